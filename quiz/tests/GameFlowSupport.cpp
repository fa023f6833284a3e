#include "quiz/tests/GameFlowSupport.h"

#include "console/Console.h"
#include "console/ConsoleState.h"
#include "console/Trace.h"
#include "quiz/CountryDatabase.h"
#include "tests/support/InProcess.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quiz {

namespace fs = std::filesystem;

namespace gameflow {
namespace {

void writePicture(const fs::path& path, unsigned char fill) {
    std::ofstream out(path, std::ios::binary);
    const unsigned char header[7] = {0xFD, 0x00, 0xB8, 0x00, 0x00, 0x00, 0x40};
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    out << std::string(16384, static_cast<char>(fill));
}

struct Country {
    const char *city, *country, *continent, *money, *population, *language, *area;
};

// Ten capitals on six continents, every field different, so that every topic can be asked.
constexpr Country countries[] = {
        {"Arlen", "Arland", "1", "Arl", "1.5", "Arlish", "120"},
        {"Bosk", "Boskia", "2", "Bosk mark", "2.5", "Boskan", "230"},
        {"Cendra", "Cendravia", "3", "Cen", "3.5", "Cendric", "340"},
        {"Dunmoor", "Dunland", "4", "Dun", "4.5", "Dunnish", "450"},
        {"Elvet", "Elvetia", "5", "Elv", "5.5", "Elvetic", "560"},
        {"Fennick", "Fenmark", "6", "Fen crown", "6.5", "Fennic", "670"},
        {"Galt", "Galtania", "1", "Galt", "7.5", "Galtic", "780"},
        {"Harrow", "Harrowland", "2", "Har", "8.5", "Harrish", "890"},
        {"Istra", "Istria", "3", "Istran", "9.5", "Istrian", "910"},
        {"Jorvik", "Jorvia", "4", "Jor", "10.5", "Jorvish", "1020"},
};

std::string recordBytes(const Country& c) {
    std::string bytes(recordLength, ' ');
    auto put = [&bytes](const char* name, const std::string& text) {
        for (const FieldLayout& l : recordLayout)
            if (std::string(l.name) == name)
                bytes.replace(static_cast<std::size_t>(l.offset), text.size(), text);
    };
    put("city", c.city);
    put("country", c.country);
    put("continentCode", c.continent);
    put("capitalMark", "Y");
    put("money", c.money);
    put("population", c.population);
    put("language", c.language);
    put("area", c.area);
    return bytes;
}

using testsupport::readFile;

}  // namespace

void writeFixtureFiles(const fs::path& folder) {
    writePicture(folder / "names.pic", 0x55);  // colour 1 all over
    writePicture(folder / "quiz.pic", 0xAA);   // every second pixel white
    std::ofstream city(folder / cityFileName, std::ios::binary);
    for (const Country& c : countries) city << recordBytes(c);
    std::ofstream(folder / pointerFileName) << std::size(countries) + 1 << "\n";
}

const std::vector<fs::path>& fixtureFiles() {
    static const std::vector<fs::path> files = [] {
        fs::path folder = testsupport::scratchFolder();
        writeFixtureFiles(folder);
        return std::vector<fs::path>{folder / "names.pic", folder / "quiz.pic", folder / pointerFileName,
                                     folder / cityFileName};
    }();
    return files;
}

std::string Screen::row(int r) const {
    std::string text = rows[static_cast<std::size_t>(r)];
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string Screen::at(int r, int column, int n) const {
    return rows[static_cast<std::size_t>(r)].substr(static_cast<std::size_t>(column - 1),
                                                    static_cast<std::size_t>(n));
}

bool Screen::shows(const std::string& text) const {
    for (int r = 1; r <= 25; ++r)
        if (rows[static_cast<std::size_t>(r)].find(text) != std::string::npos) return true;
    return false;
}

std::vector<Print> printsOf(const std::vector<std::string>& trace) {
    std::vector<Print> prints;
    for (const std::string& line : trace) {
        if (testsupport::traceField(line, "op") != "print") continue;
        prints.push_back({std::stoi(testsupport::traceField(line, "row")),
                          std::stoi(testsupport::traceField(line, "col")),
                          testsupport::traceField(line, "text")});
    }
    return prints;
}

std::vector<Screen> screensOf(const std::vector<std::string>& trace) {
    auto blank = [] {
        Screen s;
        for (int r = 1; r <= 25; ++r) s.rows[static_cast<std::size_t>(r)] = std::string(80, ' ');
        return s;
    };
    std::vector<Screen> screens{blank()};
    for (const std::string& line : trace) {
        const std::string op = testsupport::traceField(line, "op");
        if (op == "clear" || op == "mode") {
            screens.push_back(blank());
        } else if (op == "print") {
            int r = std::stoi(testsupport::traceField(line, "row"));
            int c = std::stoi(testsupport::traceField(line, "col"));
            std::string text = testsupport::traceField(line, "text");
            screens.back().rows[static_cast<std::size_t>(r)].replace(static_cast<std::size_t>(c - 1),
                                                                     text.size(), text);
        } else if (op == "key") {
            screens.back().keys.push_back(testsupport::traceField(line, "key"));
        } else if (op == "beep") {
            ++screens.back().beeps;
        }
    }
    return screens;
}

std::vector<Screen> screensShowing(const std::vector<Screen>& screens, const std::string& text) {
    std::vector<Screen> found;
    for (const Screen& s : screens)
        if (s.shows(text)) found.push_back(s);
    return found;
}

std::vector<std::string> traceOf(const std::string& keys, const std::function<void()>& action,
                                 console::Mode mode) {
    testsupport::resetScreen(mode);
    std::vector<std::string> texts;
    for (char k : keys) texts.emplace_back(1, k);
    fs::path file = testsupport::scratchFolder() / "trace.jsonl";
    if (console::Status opened = console::trace::open(file.string(), false); !opened)
        throw std::runtime_error(opened.error());
    for (const std::string& k : texts) console::state().keys.push_back(k);
    action();
    console::trace::close();
    std::vector<std::string> lines;
    std::istringstream in(readFile(file));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

testsupport::RunResult playQuiz(const std::string& keys) {
    testsupport::RunOptions options;
    options.keys = keys;
    options.files = fixtureFiles();
    return testsupport::runHeadless("quiz", options);
}

}  // namespace gameflow

}  // namespace quiz
