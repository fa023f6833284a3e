// Reviewed corrections to the packaged sources, each with the year it holds for and its source.
'use strict';

// Capitals where the quiz's answer differs from the countries-list package, or where the
// spelling is changed for the quiz.
const capitals = {
  SZ: { capital: 'Mbabane', year: 2026, source: 'Government of Eswatini: Mbabane is the administrative capital (Lobamba the royal and legislative one)' },
  MN: { capital: 'Ulaanbaatar', year: 2026, source: 'current official English spelling (Ulan Bator is the old form)' },
  SM: { capital: 'San Marino', year: 2026, source: 'short form of City of San Marino' },
  IS: { capital: 'Reykjavík', year: 2026, source: 'spelling with its accent, which code page 437 has' },
  US: { capital: 'Washington D.C.', year: 2026, source: 'unchanged' },
  GD: { capital: "St. George's", year: 2026, source: 'unchanged' },
};

// Capitals that changed since the stale source (country-json) was made; the generator checks
// that the chosen capital is the one listed here.
const capitalChanges = {
  KZ: { capital: 'Astana', year: 2022, source: 'Constitution of Kazakhstan, amendment of 17 September 2022 (Nur-Sultan renamed Astana)' },
  BI: { capital: 'Gitega', year: 2019, source: 'Law of 4 February 2019 making Gitega the political capital of Burundi' },
  MM: { capital: 'Naypyidaw', year: 2006, source: 'seat of government of Myanmar since 2006' },
  CI: { capital: 'Yamoussoukro', year: 1983, source: "official capital of Côte d'Ivoire since 1983" },
};

// Currencies that changed since the stale source was made: code, year and source.
const currencyChanges = {
  HR: { code: 'EUR', year: 2023, source: 'Croatia adopted the euro on 1 January 2023 (Council Regulation (EU) 2022/1208)' },
  BG: { code: 'EUR', year: 2026, source: 'Bulgaria adopted the euro on 1 January 2026 (Council decision of 8 July 2025)' },
  SL: { code: 'SLE', year: 2022, source: 'Bank of Sierra Leone: new leone (SLE) from 1 July 2022' },
  ZW: { code: 'ZWG', year: 2024, source: 'Reserve Bank of Zimbabwe: Zimbabwe Gold (ZiG) from 5 April 2024' },
  VE: { code: 'VES', year: 2021, source: 'Banco Central de Venezuela: bolívar (VES), redenominated 1 October 2021' },
  MR: { code: 'MRU', year: 2018, source: 'Central Bank of Mauritania: new ouguiya (MRU) from 1 January 2018' },
  ST: { code: 'STN', year: 2018, source: 'Central Bank of São Tomé and Príncipe: new dobra (STN) from 1 January 2018' },
  BY: { code: 'BYN', year: 2016, source: 'National Bank of Belarus: new rouble (BYN) from 1 July 2016' },
  LT: { code: 'EUR', year: 2015, source: 'Lithuania adopted the euro on 1 January 2015' },
  LV: { code: 'EUR', year: 2014, source: 'Latvia adopted the euro on 1 January 2014' },
  SS: { code: 'SSP', year: 2011, source: 'Bank of South Sudan: South Sudanese pound from 2011' },
  ZM: { code: 'ZMW', year: 2013, source: 'Bank of Zambia: rebased kwacha (ZMW) from 1 January 2013' },
  TM: { code: 'TMT', year: 2009, source: 'Central Bank of Turkmenistan: new manat from 1 January 2009' },
  GH: { code: 'GHS', year: 2007, source: 'Bank of Ghana: Ghana cedi from July 2007' },
  MZ: { code: 'MZN', year: 2006, source: 'Banco de Moçambique: new metical from 1 July 2006' },
  MG: { code: 'MGA', year: 2005, source: 'Central Bank of Madagascar: ariary from 1 January 2005' },
  SD: { code: 'SDG', year: 2007, source: 'Central Bank of Sudan: Sudanese pound from 2007' },
  AZ: { code: 'AZN', year: 2006, source: 'Central Bank of Azerbaijan: new manat from 1 January 2006' },
  RS: { code: 'RSD', year: 2006, source: 'National Bank of Serbia: Serbian dinar' },
  UY: { code: 'UYU', year: 1993, source: 'Banco Central del Uruguay: peso uruguayo' },
  SV: { code: 'USD', year: 2001, source: 'Ley de Integración Monetaria: the US dollar is the currency of El Salvador' },
  EC: { code: 'USD', year: 2000, source: 'Ecuador adopted the US dollar in 2000' },
  CU: { code: 'CUP', year: 2021, source: 'Banco Central de Cuba: the convertible peso (CUC) was withdrawn in 2021' },
};

// Currency names as shown (15 characters at most), from the ISO 4217 name of the code.
// Only names that are too long or read badly are listed; every entry was reviewed.
const currencyNames = {
  TZS: 'TZ Shilling',
  TTD: 'Trinidad Dollar',
  XCD: 'EC Dollar',
  SSP: 'S. Sudan Pound',
  SBD: 'Solomon Dollar',
  NZD: 'NZ Dollar',
  AUD: 'Austral. Dollar',
  SGD: 'Sing. Dollar',
  MYR: 'Ringgit',
  MZN: 'Metical',
  ILS: 'New Shekel',
  TMT: 'Turkmen Manat',
  AZN: 'Azeri Manat',
  KGS: 'Kyrgyz Som',
  KRW: 'S. Korean Won',
  KPW: 'N. Korean Won',
  OMR: 'Omani Rial',
  SCR: 'Seych. Rupee',
  BYN: 'Belarus Ruble',
  BAM: 'Bosnian Mark',
  MKD: 'Macedonian Dnr',
  CVE: 'Escudo',
  CRC: 'Colón',
  NIO: 'Córdoba',
  VES: 'Bolívar',
  UYU: 'Uruguayan Peso',
  KMF: 'Comorian Franc',
  LAK: 'Kip',
  ISK: 'Icelandic Krona',
  CUP: 'Cuban Peso',
  PYG: 'Guaraní',
};

// Other cities: names shown in English where GeoNames gives another form.
const cityNames = {
  'Köln': 'Cologne', 'Antwerpen': 'Antwerp', 'Gent': 'Ghent', 'Genève': 'Geneva', 'Zürich': 'Zurich',
  'Göteborg': 'Gothenburg', 'Århus': 'Aarhus', 'Thessaloníki': 'Thessaloniki', 'Pátra': 'Patras',
  'Sevilla': 'Seville', "Homyel'": 'Gomel', 'Mahilyow': 'Mogilev', 'Odessa': 'Odesa', 'Łódź': 'Lodz',
  'Nizhniy Novgorod': 'Nizhny Novgorod', 'Luimneach': 'Limerick', 'Gaillimh': 'Galway',
  'Nazrēt': 'Adama', "Mek'ele": 'Mekelle', 'Mişrātah': 'Misrata', 'Basrah': 'Basra', 'Ḩamāh': 'Hama',
  'Ar Rifā‘': 'Riffa', 'Madīnat Ḩamad': 'Hamad Town', 'Ar Rayyān': 'Al Rayyan', 'Al Ḩudaydah': 'Hodeidah',
  'Ta‘izz': 'Taiz', 'Şalālah': 'Salalah', 'Pātan': 'Lalitpur', 'Karagandy': 'Karaganda', 'Darhan': 'Darkhan',
  'Qŭrghonteppa': 'Bokhtar', 'Daşoguz': 'Dashoguz', 'Kŭlob': 'Kulob', 'Mueang Nonthaburi': 'Nonthaburi',
  'Santa Cruz de la Sierra': 'Santa Cruz', 'Santiago de los Caballeros': 'Santiago', 'Ajman City': 'Ajman',
  'Ras Al Khaimah City': 'Ras Al Khaimah', 'Caloocan City': 'Caloocan', 'les Escaldes': 'Escaldes',
  'Hamhŭng': 'Hamhung', 'Namp’o': 'Nampo', 'Sunch’ŏn': 'Sunchon', 'Ebaye': 'Ebeye', 'Al Aḩmadī': 'Al Ahmadi',
  'Ḩawallī': 'Hawalli', 'Al Farwānīyah': 'Al Farwaniyah', Okap: 'Cap-Haïtien', Sale: 'Salé',
  // Held to 19 characters, so that a capital statement ends before the question box's frame.
  'San Pedro de Macorís': 'S. Pedro de Macorís',
};

// GeoNames places that are parts of a larger city, lie outside the state's control, or carry
// a doubtful population; they are not offered as one of a country's largest cities.
const excludedCities = {
  US: ['Brooklyn', 'Queens', 'Manhattan', 'The Bronx', 'Staten Island'],
  IN: ['Delhi'], CD: ['Masina'], CI: ['Abobo'], GN: ['Camayenne'], ZA: ['Soweto'], GH: ['Atsiaman'],
  MX: ['Iztapalapa', 'Ecatepec de Morelos', 'Gustavo A. Madero', 'Álvaro Obregón', 'Coyoacán', 'Tlalpan'],
  HT: ['Delmas 73', 'Pétionville', 'Carrefour', 'Croix-des-Bouquets'], DO: ['Santo Domingo Oeste', 'Santo Domingo Este'],
  TT: ['Mon Repos'], CL: ['Puente Alto'], MY: ['Kampung Baru Subang'], PH: ['Budta'],
  IQ: ['Abū Ghurayb'], JO: ['Wādī as Sīr'], KW: ['Şabāḩ as Sālim'], SN: ['Pikine', 'Thiès Nones'],
  SS: ['Winejok'], NE: ['Alaghsas'], DK: ['Frederiksberg'], IE: ['Tallaght'], PT: ['Amadora'],
  RS: ['Zemun'], GE: ['Sokhumi'], MD: ['Tiraspol', 'Bender', 'Rîbniţa'], CY: ['Stróvolos'],
  CR: ['San Francisco'], PA: ['Juan Díaz'], OM: ['Bawshar'], BH: ['Dār Kulayb'], QA: ['Umm Şalāl Muḩammad'],
  NZ: ['Manukau City'], DZ: ['Boumerdas', 'Tébessa'], AO: ['N’dalatando'], SB: ['Malango'], PW: ['Koror Town'],
  LK: ['Dehiwala-Mount Lavinia'], AR: ['La Plata'], UA: ['Donetsk'],
};

// Populations that replace GeoNames' figure where it is that of a province, district or
// municipality larger than the town, or decades old, so that every country's cities are ranked
// by one measure: the town's own population at its latest census or official estimate. Typed
// from general knowledge (national statistics offices); no package ships them.
const cityPopulations = {
  KH: { Takeo: 40000 },                      // GeoNames gives Takeo province
  CV: { 'Cova Figueira': 2000, Espargos: 17100, 'Santa Maria': 6300, Assomada: 12000 },  // 2010 census towns
  EE: { 'Kohtla-Järve': 32600, 'Pärnu': 51600, Narva: 54000 },  // 2021 census
  TT: { 'Rio Claro': 3500 },                 // GeoNames gives the region
  HT: { Okap: 274000, 'Gonaïves': 356000 },  // 2015 commune estimates (IHSI); GeoNames' are older
  GB: {                                      // 2021 and 2022 censuses, local authority
    Birmingham: 1144900, Leeds: 812000, Glasgow: 622800, Sheffield: 556500, Manchester: 552000,
    Edinburgh: 512700, Liverpool: 486100, Bristol: 472400, Leicester: 368600, Nottingham: 323700,
  },
  TH: { 'Samut Prakan': 51000 },             // GeoNames gives the province
  MY: { 'Kota Bharu': 315000 },              // GeoNames gives the district
  DZ: { Biskra: 205000 },                    // 2008 census commune
};

// Entries of the second source that are plainly wrong (typing errors in currency codes); the
// cross-check reports them and keeps the ISO 4217 code of countries-list.
const secondSourceErrors = {
  GW: 'country-json gives "CFA" for the CFA franc BCEAO (XOF)',
  GT: 'country-json gives "QTQ" for the quetzal (GTQ)',
  MM: 'country-json gives "MMR" for the kyat (MMK)',
};

// Why the packaged area is kept where the Natural Earth polygon differs by more than a fifth.
const areaChecks = {
  MA: 'Natural Earth draws Western Sahara apart from Morocco but the polygon still takes in part of it; the area of Morocco proper is kept',
  SO: 'Natural Earth draws Somaliland apart; the area of the whole UN member is kept',
  CY: 'Natural Earth draws Northern Cyprus and the buffer zone apart; the area of the whole island state is kept',
  MV: 'coral islands too small for 1:10m outlines; official land area kept',
  MC: 'city-state smaller than the 1:10m outline resolution; official area kept',
  KI: 'atolls too small for 1:10m outlines; official land area kept',
  NR: 'island too small for 1:10m outlines; official area kept',
  BH: 'the 1:10m outline leaves out the land reclaimed from the sea and the smaller islands; the total area is kept',
  SG: 'the 1:10m outline leaves out the land reclaimed from the sea and the smaller islands; the total area is kept',
};

module.exports = { areaChecks, secondSourceErrors, capitals, capitalChanges, currencyChanges, currencyNames, cityNames, cityPopulations, excludedCities };
