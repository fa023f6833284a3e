// menuc: compiles a hand-written menu source into the menu files of the runtime, and shows
// compiled menu files in the source form again.
#include "MenuSource.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr const char* usage =
        "usage: menuc [-o FOLDER] SOURCE     compile SOURCE into MENU.WFM and one file per submenu\n"
        "       menuc --check SOURCE         report mistakes only, write nothing\n"
        "       menuc --dump FILE...         show compiled menu files in the source form\n";

bool readFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

int dump(const std::vector<std::string>& files) {
    int status = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::string bytes, error;
        if (!readFile(files[i], bytes)) {
            std::cerr << "menuc: cannot read " << files[i] << "\n";
            status = 1;
            continue;
        }
        const std::string text = menuc::dumpMenuFile(bytes, files[i], error);
        if (!error.empty()) {
            std::cerr << "menuc: " << error << "\n";
            status = 1;
            continue;
        }
        std::cout << (i > 0 ? "\n" : "") << text;
    }
    return status;
}

int compile(const std::string& source, const std::string& folder, bool write) {
    std::string text;
    if (!readFile(source, text)) {
        std::cerr << "menuc: cannot read " << source << "\n";
        return 1;
    }
    menuc::Diagnostics diagnostics;
    const menuc::MenuTree tree = menuc::parseMenuSource(text, source, diagnostics);
    const auto files = menuc::compileMenuTree(tree, source, diagnostics);
    for (const std::string& warning : diagnostics.warnings) {
        std::cerr << warning << " (warning)\n";
    }
    for (const std::string& error : diagnostics.errors) {
        std::cerr << error << "\n";
    }
    if (!diagnostics.errors.empty()) {
        std::cerr << "menuc: " << diagnostics.errors.size() << " mistake(s); nothing written\n";
        return 1;
    }
    if (!write) {
        return 0;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (const auto& [name, bytes] : files) {
        const std::filesystem::path path = std::filesystem::path(folder) / name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::cerr << "menuc: cannot write " << path.string() << "\n";
            return 1;
        }
        std::cout << "wrote " << path.string() << "\n";
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "-h" || args[0] == "--help") {
        std::cout << usage;
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "--dump") {
        if (args.size() < 2) {
            std::cerr << usage;
            return 2;
        }
        return dump({args.begin() + 1, args.end()});
    }
    if (args[0] == "--check") {
        if (args.size() != 2) {
            std::cerr << usage;
            return 2;
        }
        return compile(args[1], ".", false);
    }
    std::string folder = ".";
    std::string source;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o" && i + 1 < args.size()) {
            folder = args[++i];
        } else if (args[i].rfind("-", 0) != 0 && source.empty()) {
            source = args[i];
        } else {
            std::cerr << usage;
            return 2;
        }
    }
    if (source.empty()) {
        std::cerr << usage;
        return 2;
    }
    return compile(source, folder, true);
}
