// Continent codes of the quiz: 1 North America, 2 South America, 3 Europe, 4 Africa, 5 Asia,
// 6 Australia (Oceania).
'use strict';

const continentRule =
  'a country belongs to the continent its capital lies on; North America includes Central America ' +
  'and the Caribbean (1), Oceania is 6, the Middle East and the Caucasus are Asia (5). So Russia is ' +
  'Europe (Moscow), Turkey is Asia (Ankara), Egypt is Africa (Cairo), Cyprus is Asia (Nicosia) and ' +
  'Timor-Leste is Asia (Dili).';

const fromPackage = { NA: 1, SA: 2, EU: 3, AF: 4, AS: 5, OC: 6 };

// Where the countries-list package's continent differs from the rule.
const byRule = {
  RU: 3,  // Moscow lies in Europe
  CY: 5,  // Nicosia lies in western Asia
  TL: 5,  // Dili lies in South-East Asia
};

function continentOf(code, packageContinent) {
  if (byRule[code]) return byRule[code];
  const c = fromPackage[packageContinent];
  if (!c) throw new Error(`${code}: no continent for ${packageContinent}`);
  return c;
}

module.exports = { continentOf, continentRule, byRule };
