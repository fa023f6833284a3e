// The area of every member state, in km2, from one source and one definition: the total area
// of the CIA World Factbook (land and inland waters, without territorial sea), as it stood in
// 2024. No package ships these figures; they were typed from the published table and should be
// checked against it once more. Where a state's territory needs a word, it is given.
'use strict';

const areaSource = 'CIA World Factbook, total area (land and inland waters, no territorial sea), 2024';

const totalAreas = {
  // Africa
  DZ: 2381740, AO: 1246700, BJ: 112622, BW: 581730, BF: 274200, BI: 27830, CV: 4033, CM: 475440,
  CF: 622984, TD: 1284000,
  KM: 1861,  // the Union's three islands; the Factbook's 2235 takes in Mayotte, which France holds
  CG: 342000, CD: 2344858, CI: 322463, DJ: 23200, EG: 1001450, GQ: 28051, ER: 117600, SZ: 17364,
  ET: 1104300, GA: 267667, GM: 11300, GH: 238533, GN: 245857, GW: 36125, KE: 580367, LS: 30355,
  LR: 111369, LY: 1759540, MG: 587041, MW: 118484, ML: 1240192, MR: 1030700, MU: 2040,
  MA: 446550,  // Morocco without Western Sahara
  MZ: 799380, NA: 824292, NE: 1267000, NG: 923768, RW: 26338, ST: 964, SN: 196722, SC: 455,
  SL: 71740,
  SO: 637657,  // the whole member state, Somaliland included
  ZA: 1219090, SS: 644329, SD: 1861484, TZ: 947300, TG: 56785, TN: 163610, UG: 241038, ZM: 752618,
  ZW: 390757,
  // The Americas
  AG: 443, AR: 2780400, BS: 13880, BB: 430, BZ: 22966, BO: 1098581, BR: 8515770, CA: 9984670,
  CL: 756102, CO: 1138910, CR: 51100, CU: 110860, DM: 751, DO: 48670, EC: 283561, SV: 21041,
  GD: 344, GT: 108889, GY: 214969, HT: 27750, HN: 112090, JM: 10991, MX: 1964375, NI: 130370,
  PA: 75420, PY: 406752, PE: 1285216, KN: 261, LC: 616, VC: 389, SR: 163820, TT: 5128,
  US: 9833517, UY: 176215, VE: 912050,
  // Asia
  AF: 652230, AM: 29743, AZ: 86600, BH: 760, BD: 148460, BT: 38394, BN: 5765, KH: 181035,
  CN: 9596960,
  CY: 9251,  // the whole island state
  GE: 69700, IN: 3287263, ID: 1904569, IR: 1648195, IQ: 438317, IL: 20770, JP: 377915, JO: 89342,
  KZ: 2724900, KW: 17818, KG: 199951, LA: 236800, LB: 10400, MY: 329847, MV: 298, MN: 1564116,
  MM: 676578, NP: 147181, KP: 120538, OM: 309500, PK: 796095, PH: 300000, QA: 11586,
  SA: 2149690, SG: 719, KR: 99720, LK: 65610, SY: 187437, TJ: 144100, TH: 513120, TL: 14874,
  TR: 783562, TM: 488100, AE: 83600, UZ: 447400, VN: 331210, YE: 527968,
  // Europe
  AL: 28748, AD: 468, AT: 83871, BY: 207600, BE: 30528, BA: 51197, BG: 110879, HR: 56594,
  CZ: 78867, DK: 43094, EE: 45228, FI: 338145,
  FR: 643801,  // the whole state, its overseas regions included
  DE: 357022, GR: 131957, HU: 93028, IS: 103000, IE: 70273, IT: 301340, LV: 64589, LI: 160,
  LT: 65300, LU: 2586, MT: 316, MD: 33851, MC: 2, ME: 13812, NL: 41543, MK: 25713, NO: 323802,
  PL: 312685, PT: 92090, RO: 238391, RU: 17098242, SM: 61, RS: 77474, SK: 49035, SI: 20273,
  ES: 505370, SE: 450295, CH: 41277, UA: 603550, GB: 243610,
  // Oceania
  AU: 7741220, FJ: 18274, KI: 811, MH: 181, FM: 702, NR: 21, NZ: 268838, PW: 459, PG: 462840,
  WS: 2831, SB: 28896, TO: 747, TV: 26, VU: 12189,
};

module.exports = { totalAreas, areaSource };
