// What each topic's question keeps apart among its choices: the text of a record it compares,
// as stored or trimmed. The questions compare these texts, and databaseShortfall counts the
// different ones, so both follow the same rule.
#pragma once

#include "quiz/CountryDatabase.h"

#include <string>

namespace quiz::keepapart {

// Topic "1", the statement: another city than the subject's, as stored.
inline std::string capitalCity(const CountryRecord& r) { return r.city; }

// Topic "2": countries (form 1) and populations (form 2), trimmed.
inline std::string populationCountry(const CountryRecord& r) { return trimText(r.country); }
inline std::string population(const CountryRecord& r) { return trimText(r.population); }

// Topic "3": areas, trimmed.
inline std::string area(const CountryRecord& r) { return trimText(r.area); }

// Topic "4": languages as stored among four choices (form 1); trimmed in the statement (form 2).
inline std::string language(const CountryRecord& r) { return r.language; }
inline std::string statedLanguage(const CountryRecord& r) { return trimText(r.language); }

// Topic "5": currencies, as stored.
inline std::string money(const CountryRecord& r) { return r.money; }

// Topic "6": cities as stored, and no city of the asked country (countries trimmed).
inline std::string city(const CountryRecord& r) { return r.city; }
inline std::string cityCountry(const CountryRecord& r) { return trimText(r.country); }

}  // namespace quiz::keepapart
