// The shipped data files: the country database and the three pictures, validated as the quiz
// and the title program read them.
#include "quiz/CountryDatabase.h"

#include "console/Console.h"
#include "console/Cp437.h"
#include "quiz/GameState.h"
#include "tests/support/InProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace quiz {

namespace {

std::string dataDir() {
    const char* dir = std::getenv("DATA_DIR");
    return dir ? dir : "../../data";
}

std::string readBytes(const std::string& name) {
    std::ifstream in(dataDir() + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The records of the shipped CITY file, in file order.
std::vector<CountryRecord> shippedRecords() {
    std::string city = readBytes("CITY");
    std::vector<CountryRecord> records;
    for (std::size_t n = 0; (n + 1) * recordLength <= city.size(); ++n)
        records.push_back(recordFromBytes(std::string_view(city).substr(n * recordLength, recordLength)));
    return records;
}

// Widths the quiz shows (the city question cuts countries at 17, the panel languages at 17; a
// city over 19 characters pushes a capital statement into the question box's frame).
const std::map<std::string, std::size_t> shownWidth = {{"city", 19},       {"country", 17},  {"money", 15},
                                                       {"population", 10}, {"language", 17}, {"area", 10}};

bool isLetterOrSign(unsigned char c) {
    if (c >= 32 && c < 127) return true;
    char32_t u = console::cp437ToUnicode(c);
    return (u >= 0xC0 && u <= 0xFF) || u == 0xDF;  // the accented Latin letters of the code page
}

TEST(ShippedDataTest, CountryDatabaseIsWellFormed) {
    std::string city = readBytes("CITY");
    std::string pointer = readBytes("POINTER");
    ASSERT_FALSE(city.empty());
    ASSERT_EQ(city.size() % recordLength, 0u);
    std::size_t records = city.size() / recordLength;
    EXPECT_EQ(std::stoul(pointer), records + 1);  // one more than the records

    std::map<std::string, int> capitals;
    std::set<std::string> countries, continents;
    for (std::size_t n = 0; n < records; ++n) {
        CountryRecord r = recordFromBytes(std::string_view(city).substr(n * recordLength, recordLength));
        std::string country = trimText(r.country);
        countries.insert(country);
        continents.insert(r.continentCode);
        ASSERT_TRUE(r.continentCode >= "1" && r.continentCode <= "6") << country;
        if (r.capitalMark == "Y") ++capitals[country];
        for (const FieldLayout& f : recordLayout) {
            const std::string& raw = r.*(f.field);
            std::string text = trimText(raw);
            for (unsigned char c : raw) EXPECT_TRUE(isLetterOrSign(c) || c == 0) << country << " " << f.name;
            auto shown = shownWidth.find(f.name);
            if (shown != shownWidth.end()) {
                EXPECT_FALSE(text.empty()) << country << " " << f.name;
                EXPECT_LE(text.size(), shown->second) << country << " " << f.name << " \"" << text << "\"";
            }
        }
        std::string population = trimText(r.population), area = trimText(r.area);
        EXPECT_EQ(population.find_first_not_of("0123456789."), std::string::npos) << country;
        EXPECT_EQ(area.find_first_not_of("0123456789."), std::string::npos) << country;
    }
    EXPECT_EQ(countries.size(), 193u);  // the UN member states
    EXPECT_EQ(continents.size(), 6u);
    for (const std::string& c : countries) EXPECT_EQ(capitals[c], 1) << c << " needs exactly one capital";
}

TEST(ShippedDataTest, FactsThatChangedRecentlyAreCurrent) {
    std::map<std::string, CountryRecord> capitalOf;
    for (const CountryRecord& r : shippedRecords())
        if (r.capitalMark == "Y") capitalOf[trimText(r.country)] = r;
    struct Fact {
        const char* country;
        std::string CountryRecord::*field;
        const char* value;
    };
    const Fact facts[] = {
            {"Kazakhstan", &CountryRecord::city, "Astana"},
            {"Croatia", &CountryRecord::money, "Euro"},
            {"Bulgaria", &CountryRecord::money, "Euro"},
            {"Sierra Leone", &CountryRecord::money, "Leone"},
            {"Zimbabwe", &CountryRecord::money, "Zimbabwe Gold"},
            {"Germany", &CountryRecord::area, "357"},
            // Areas from one source and definition (total area: land and inland waters).
            {"Poland", &CountryRecord::area, "313"},
            {"Bhutan", &CountryRecord::area, "38.4"},
            {"United States", &CountryRecord::area, "9834"},
            {"Monaco", &CountryRecord::area, "0.002"},
            {"Singapore", &CountryRecord::area, "0.719"},
            {"Bahrain", &CountryRecord::area, "0.760"},
            // Three significant digits, trailing zeros kept.
            {"Uruguay", &CountryRecord::population, "3.38"},
            {"Nicaragua", &CountryRecord::population, "7.01"},
            {"Belarus", &CountryRecord::population, "9.00"},
            {"Russia", &CountryRecord::continentCode, "3"},
            {"Turkey", &CountryRecord::continentCode, "5"},
            {"Egypt", &CountryRecord::continentCode, "4"},
            {"Cyprus", &CountryRecord::continentCode, "5"},
            {"Timor-Leste", &CountryRecord::continentCode, "5"},
            {"Mexico", &CountryRecord::continentCode, "1"},
            {"Cuba", &CountryRecord::continentCode, "1"},
            {"Fiji", &CountryRecord::continentCode, "6"},
    };
    for (const Fact& f : facts) {
        ASSERT_TRUE(capitalOf.count(f.country)) << f.country;
        EXPECT_EQ(trimText(capitalOf[f.country].*(f.field)), f.value) << f.country;
    }
}

std::map<std::string, std::vector<std::string>> citiesByCountry() {
    std::map<std::string, std::vector<std::string>> cities;
    for (const CountryRecord& r : shippedRecords()) cities[trimText(r.country)].push_back(trimText(r.city));
    return cities;
}

// Cities are a country's largest by one measure; these were wrong when provinces' or
// districts' figures ranked them.
TEST(ShippedDataTest, CitiesAreTheLargest) {
    auto cities = citiesByCountry();
    struct Case {
        const char* country;
        const char* has;
        const char* hasNot;
    };
    const Case cases[] = {
            {"Haiti", "Cap-Ha\x8Btien", nullptr},  // code page 437: \x8B is i with diaeresis
            {"Cambodia", "Siem Reap", "Takeo"},         {"Cabo Verde", "Espargos", "Cova Figueira"},
            {"Estonia", "P\x84rnu", "Kohtla-J\x84rve"}, {"Trinidad & Tobago", "Arima", "Rio Claro"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string>& list = cities[c.country];
        EXPECT_NE(std::find(list.begin(), list.end(), c.has), list.end()) << c.country << " lacks " << c.has;
        if (c.hasNot) {
            EXPECT_EQ(std::find(list.begin(), list.end(), c.hasNot), list.end()) << c.country;
        }
    }
}

// A false capital statement types any city and " is the capitol of " from column 42 of row 3;
// it must end before the question box's frame in column 80.
TEST(ShippedDataTest, EveryCapitalStatementEndsInsideTheFrame) {
    constexpr std::size_t statementColumn = 42, frameColumn = 80;
    const std::string joining = " is the capitol of ";
    for (const auto& [country, list] : citiesByCountry())
        for (const std::string& city : list)
            EXPECT_LT(statementColumn + city.size() + joining.size() - 1, frameColumn)
                    << country << ": " << city;
}

// Populations and areas below 100 show three significant digits ("3.38", "9.00", "0.0119"),
// areas no finer than 1 km2 ("0.002"); from 100 up whole numbers.
TEST(ShippedDataTest, NumbersShowThreeSignificantDigits) {
    auto significant = [](const std::string& text) {
        std::string digits;
        for (char c : text)
            if (c != '.') digits += c;
        return digits.substr(std::min(digits.find_first_not_of('0'), digits.size())).size();
    };
    for (const CountryRecord& r : shippedRecords()) {
        std::string country = trimText(r.country), population = trimText(r.population),
                    area = trimText(r.area);
        if (std::stod(population) < 100)
            EXPECT_EQ(significant(population), 3u) << country << " population " << population;
        else
            EXPECT_EQ(population.find('.'), std::string::npos) << country << " population " << population;
        if (std::stod(area) < 100) {
            std::size_t decimals = area.size() - area.find('.') - 1;
            EXPECT_TRUE(significant(area) == 3 || decimals == 3) << country << " area " << area;
            EXPECT_LE(decimals, 3u) << country << " area " << area;
        } else {
            EXPECT_EQ(area.find('.'), std::string::npos) << country << " area " << area;
        }
    }
}

TEST(ShippedDataTest, EveryTopicCanBeAsked) {
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dataDir());
    GameState state;
    openDatabase(state);
    for (const char* topic : {"1", "2", "3", "4", "5", "6"})
        EXPECT_EQ(databaseShortfall(state, topic), "") << topic;
    std::filesystem::current_path(previous);
}

TEST(ShippedDataTest, PicturesAreFullScreens) {
    for (const char* name : {"names.pic", "quiz.pic", "TERRAPIN.PIC"}) {
        std::string bytes = readBytes(name);
        ASSERT_EQ(bytes.size(), 7u + 16384u) << name;
        EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFD) << name;
        unsigned length = static_cast<unsigned char>(bytes[5]) | static_cast<unsigned char>(bytes[6]) << 8;
        EXPECT_EQ(length, 16384u) << name;
    }
}

// The topic menu's prompt blinks by XORing the region (292, 125)-(382, 184) onto itself: nothing
// of the picture may cross its edge, or every other blink cuts it (a topic's lower rows, a box
// line left under a topic). The ring of pixels just outside the region stays dark.
TEST(ShippedDataTest, NothingCrossesTheTopicPromptsBlinkingRegion) {
    constexpr int x1 = 292, y1 = 125, x2 = 382, y2 = 184;
    testsupport::resetScreen(console::Mode::Graphics640);
    console::loadPicture(dataDir() + "/quiz.pic");
    int lit = 0;
    for (int x = x1 - 1; x <= x2 + 1; ++x)
        lit += (console::pixel(x, y1 - 1) != 0) + (console::pixel(x, y2 + 1) != 0);
    for (int y = y1; y <= y2; ++y) lit += (console::pixel(x1 - 1, y) != 0) + (console::pixel(x2 + 1, y) != 0);
    EXPECT_EQ(lit, 0);
    int inside = 0;  // the prompt itself is there
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) inside += console::pixel(x, y) != 0;
    EXPECT_GT(inside, 200);
}

}  // namespace

}  // namespace quiz
