// The one-line hint typed in a framed strip between the map and the information panel.
#include "quiz/Maps.h"

#include "console/Console.h"
#include "quiz/CountryDatabase.h"
#include "quiz/Hints.h"
#include "quiz/TypeBanner.h"

#include <array>

namespace quiz {

std::string continentName(std::string_view regionCode) {
    static const std::array<const char*, 7> names{"",       "North America", "South America", "Europe",
                                                  "Africa", "Asia",          "Australia"};
    // The code's numeric value, as its leading digits read; anything but 1 to 6 names nothing.
    std::size_t i = 0;
    while (i < regionCode.size() && regionCode[i] == ' ') ++i;
    long value = 0;
    bool digits = false;
    for (; i < regionCode.size() && regionCode[i] >= '0' && regionCode[i] <= '9' && value < 100; ++i) {
        value = value * 10 + (regionCode[i] - '0');
        digits = true;
    }
    if (!digits || value < 1 || value > 6) return "";
    return names[static_cast<std::size_t>(value)];
}

namespace {

// The hint of the topic and form, or "" when the topic gives none (the closing screen's "End").
std::string hintText(const GameState& game, const QuestionState& q) {
    const std::string continent = continentName(game.mapRegion);
    const std::string& topic = game.topic;
    if (topic == "1" && q.form == 1) return "Hint:The capital is in " + continent;
    if (topic == "1" && q.form == 3) return "Hint:" + q.infoCountry + " is in " + continent;
    if (topic == "2" && q.form == 1) return "Hint: The country is somewhere on this planet.";
    if (topic == "2" && q.form == 2) return "Hint: " + q.questionCountry + " is in " + continent;
    if (topic == "3" || topic == "5") return "Hint:" + q.questionCountry + " is in " + continent;
    if (topic == "4") return "Hint:" + q.infoCountry + " is in " + continent;
    if (topic == "6") return "Hint:" + trimText(currentRecord().country) + " is in " + continent;
    return "";
}

}  // namespace

void showHint(const GameState& game, const QuestionState& question) {
    console::drawBox(0, 109, 580, 121, 1);
    std::string text = hintText(game, question);
    if (!text.empty()) typeBanner(15, 2, text);
}

}  // namespace quiz
