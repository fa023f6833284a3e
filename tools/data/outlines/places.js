// Reference places for the geography test of the maps (quiz/tests/MapGeography_test.cpp): per map,
// cities on the coast, spread over every coast the map draws, inland capitals, and points of
// open sea from which the test floods the sea. Longitude and latitude in degrees, to about a
// hundredth, typed from general knowledge (atlases, no package ships them).
'use strict';

const places = {
  // North America
  1: {
    coast: [
      ['Anchorage', -149.9, 61.22], ['Vancouver', -123.12, 49.28], ['San Francisco', -122.42, 37.77],
      ['Los Angeles', -118.24, 34.05], ['Acapulco', -99.89, 16.85], ['Panama City', -79.52, 8.98],
      ['Veracruz', -96.13, 19.17], ['Campeche', -90.53, 19.85], ['Belize City', -88.2, 17.5],
      ['Havana', -82.37, 23.11], ['Santo Domingo', -69.93, 18.49], ['Miami', -80.19, 25.76],
      ['New York', -74.01, 40.71], ['Halifax', -63.57, 44.65], ["St. John's", -52.71, 47.56],
      ['Churchill', -94.17, 58.77], ['Iqaluit', -68.52, 63.75], ['Nuuk', -51.72, 64.18],
    ],
    inland: [
      ['Mexico City', -99.13, 19.43], ['Ottawa', -75.7, 45.42], ['Guatemala City', -90.51, 14.63],
      ['Tegucigalpa', -87.21, 14.07], ['Denver', -104.99, 39.74], ['Winnipeg', -97.14, 49.9],
    ],
    sea: [[-140, 35], [-58, 37], [-90, 25], [-75, 14], [-85, 60]],
  },
  // South America
  2: {
    coast: [
      ['Caracas (La Guaira)', -66.93, 10.6], ['Cartagena', -75.51, 10.39], ['Guayaquil', -79.9, -2.19],
      ['Lima (Callao)', -77.15, -12.05], ['Antofagasta', -70.4, -23.65], ['Valparaíso', -71.62, -33.05],
      ['Puerto Montt', -72.94, -41.47], ['Punta Arenas', -70.91, -53.16], ['Ushuaia', -68.3, -54.8],
      ['Comodoro Rivadavia', -67.5, -45.87], ['Buenos Aires', -58.38, -34.6], ['Montevideo', -56.19, -34.9],
      ['Rio de Janeiro', -43.17, -22.91], ['Salvador', -38.5, -12.97], ['Recife', -34.88, -8.05],
      ['Fortaleza', -38.53, -3.73], ['Belém', -48.5, -1.46], ['Paramaribo', -55.2, 5.85],
      ['Georgetown', -58.16, 6.8],
    ],
    inland: [
      ['Bogotá', -74.07, 4.71], ['Quito', -78.47, -0.18], ['La Paz', -68.15, -16.5],
      ['Brasília', -47.88, -15.79], ['Asunción', -57.58, -25.26], ['Santiago', -70.65, -33.45],
      ['Manaus', -60.02, -3.12],
    ],
    sea: [[-30, -20], [-90, -20], [-77, 12], [-45, -45]],
  },
  // Europe
  3: {
    coast: [
      ['Lisbon', -9.14, 38.72], ['Cádiz', -6.29, 36.53], ['Barcelona', 2.17, 41.39],
      ['Marseille', 5.37, 43.3], ['Genoa', 8.93, 44.41], ['Naples', 14.25, 40.85],
      ['Palermo', 13.36, 38.12], ['Athens (Piraeus)', 23.64, 37.94], ['Istanbul', 28.98, 41.01],
      ['Odesa', 30.73, 46.48], ['Brest', -4.49, 48.39], ['The Hague', 4.3, 52.08],
      ['Copenhagen', 12.57, 55.68], ['Gdańsk', 18.65, 54.35], ['Helsinki', 24.94, 60.17],
      ['Stockholm', 18.07, 59.33], ['Bergen', 5.32, 60.39], ['Reykjavík', -21.9, 64.15],
      ['Dublin', -6.26, 53.35], ['Aberdeen', -2.1, 57.15], ['Algiers', 3.06, 36.75],
      ['Tunis', 10.18, 36.8],
    ],
    inland: [
      ['Madrid', -3.7, 40.42], ['Paris', 2.35, 48.86], ['Berlin', 13.4, 52.52], ['Warsaw', 21.01, 52.23],
      ['Vienna', 16.37, 48.21], ['Budapest', 19.04, 47.5], ['Moscow', 37.62, 55.75], ['Kyiv', 30.52, 50.45],
      ['Bucharest', 26.1, 44.43], ['Minsk', 27.56, 53.9],
    ],
    sea: [[-15, 47], [5, 39], [18, 35.5], [34, 43.5], [19, 57], [3, 56]],
  },
  // Africa
  4: {
    coast: [
      ['Dakar', -17.45, 14.69], ['Nouakchott', -15.98, 18.08], ['Conakry', -13.7, 9.51],
      ['Abidjan', -4.03, 5.32], ['Accra', -0.2, 5.56], ['Lagos', 3.39, 6.45], ['Douala', 9.7, 4.05],
      ['Luanda', 13.23, -8.84], ['Walvis Bay', 14.5, -22.95], ['Cape Town', 18.42, -33.92],
      ['Durban', 31.03, -29.86], ['Maputo', 32.57, -25.97], ['Dar es Salaam', 39.28, -6.8],
      ['Mombasa', 39.67, -4.05], ['Mogadishu', 45.34, 2.05], ['Djibouti', 43.15, 11.59],
      ['Port Sudan', 37.22, 19.62], ['Alexandria', 29.92, 31.2], ['Tripoli', 13.19, 32.89],
      ['Tunis', 10.18, 36.8], ['Algiers', 3.06, 36.75], ['Casablanca', -7.59, 33.57],
      ['Toamasina', 49.4, -18.15], ['Jeddah', 39.17, 21.49],
    ],
    inland: [
      ['Cairo', 31.24, 30.04], ['Khartoum', 32.53, 15.5], ['Addis Ababa', 38.75, 9.03],
      ['Nairobi', 36.82, -1.29], ['Kinshasa', 15.27, -4.44], ['Lusaka', 28.28, -15.42],
      ['Harare', 31.05, -17.83], ['Bamako', -8.0, 12.64], ['Niamey', 2.11, 13.51],
      ["N'Djamena", 15.04, 12.13], ['Pretoria', 28.19, -25.75], ['Antananarivo', 47.52, -18.91],
      ['Riyadh', 46.72, 24.71],
    ],
    sea: [[-20, 0], [45, -30], [20, 34], [38, 21], [48, 13]],
  },
  // Asia
  5: {
    coast: [
      ['Istanbul', 28.98, 41.01], ['Izmir', 27.14, 38.42], ['Antalya', 30.71, 36.89],
      ['Beirut', 35.5, 33.89], ['Tel Aviv', 34.78, 32.08], ['Trabzon', 39.72, 41.0],
      ['Batumi', 41.64, 41.64], ['Odesa', 30.73, 46.48], ['Baku', 49.87, 40.41],
      ['Türkmenbaşy', 52.97, 40.02], ['Jeddah', 39.17, 21.49], ['Aden', 45.03, 12.8],
      ['Muscat', 58.41, 23.59], ['Kuwait City', 47.98, 29.38], ['Doha', 51.53, 25.29],
      ['Karachi', 67.01, 24.86], ['Mumbai', 72.88, 19.08], ['Kochi', 76.27, 9.93],
      ['Colombo', 79.86, 6.93], ['Chennai', 80.27, 13.08], ['Chittagong', 91.8, 22.35],
      ['Bangkok', 100.5, 13.75], ['Da Nang', 108.22, 16.05], ['Hong Kong', 114.17, 22.3],
      ['Shanghai', 121.47, 31.23], ['Qingdao', 120.38, 36.07], ['Busan', 129.08, 35.18],
      ['Vladivostok', 131.89, 43.12], ['Tokyo', 139.69, 35.69], ['Hakodate', 140.73, 41.77],
      ['Manila', 120.98, 14.6], ['Singapore', 103.82, 1.35], ['Jakarta', 106.85, -6.2],
      ['Padang', 100.35, -0.95], ['Kota Kinabalu', 116.07, 5.98], ['Makassar', 119.42, -5.14],
    ],
    inland: [
      ['Ankara', 32.85, 39.93], ['Tehran', 51.39, 35.69], ['Riyadh', 46.72, 24.71],
      ['Baghdad', 44.37, 33.31], ['Kabul', 69.18, 34.53], ['Delhi', 77.21, 28.61],
      ['Kathmandu', 85.32, 27.72], ['Beijing', 116.4, 39.9], ['Ulaanbaatar', 106.92, 47.92],
      ['Hanoi', 105.85, 21.03], ['Tashkent', 69.24, 41.3], ['Astana', 71.45, 51.17],
      ['Yerevan', 44.51, 40.18], ['Tbilisi', 44.8, 41.72], ['Damascus', 36.29, 33.51],
      ['Amman', 35.93, 31.95],
    ],
    sea: [[75, 0], [130, 20], [113, 13], [34, 43.3], [51, 41.5], [51, 27], [38, 21], [33, 34], [135, 40],
      [88, 15], [63, 15], [125, 33]],
  },
  // Australia and Oceania
  6: {
    coast: [
      ['Perth', 115.75, -32.05], ['Geraldton', 114.61, -28.77], ['Broome', 122.24, -17.96],
      ['Darwin', 130.84, -12.46], ['Cairns', 145.77, -16.92], ['Brisbane', 153.03, -27.47],
      ['Sydney', 151.21, -33.87], ['Melbourne', 144.96, -37.81], ['Adelaide', 138.6, -34.93],
      ['Esperance', 121.89, -33.86], ['Hobart', 147.33, -42.88], ['Port Moresby', 147.18, -9.44],
      ['Jayapura', 140.72, -2.53], ['Auckland', 174.76, -36.85], ['Wellington', 174.78, -41.29],
      ['Christchurch', 172.64, -43.53], ['Dunedin', 170.5, -45.87], ['Suva', 178.44, -18.14],
      ['Nouméa', 166.45, -22.27], ['Ngerulmud', 134.62, 7.5], ['Palikir', 158.16, 6.92],
      ['Majuro', 171.38, 7.09], ['Yaren', 166.92, -0.55], ['South Tarawa', 173.0, 1.42],
      ['Funafuti', 179.19, -8.52], ['Apia', -171.77, -13.83], ["Nuku'alofa", -175.2, -21.14],
      ['Honiara', 159.95, -9.43], ['Port Vila', 168.32, -17.73],
    ],
    inland: [['Canberra', 149.13, -35.28], ['Alice Springs', 133.88, -23.7], ['Mount Hagen', 144.23, -5.86]],
    sea: [[160, -38], [155, -15], [139, -14], [118, -40], [-172, -30]],
  },
  // The world
  0: {
    coast: [
      ['Anchorage', -149.9, 61.22], ['San Francisco', -122.42, 37.77], ['Panama City', -79.52, 8.98],
      ['New York', -74.01, 40.71], ['Halifax', -63.57, 44.65], ['Nuuk', -51.72, 64.18],
      ['Lima (Callao)', -77.15, -12.05], ['Valparaíso', -71.62, -33.05], ['Buenos Aires', -58.38, -34.6],
      ['Rio de Janeiro', -43.17, -22.91], ['Recife', -34.88, -8.05], ['Dakar', -17.45, 14.69],
      ['Lagos', 3.39, 6.45], ['Cape Town', 18.42, -33.92], ['Mombasa', 39.67, -4.05],
      ['Toamasina', 49.4, -18.15], ['Lisbon', -9.14, 38.72], ['Reykjavík', -21.9, 64.15],
      ['Dover', 1.31, 51.13], ['Dublin', -6.26, 53.35], ['Jeddah', 39.17, 21.49], ['Muscat', 58.41, 23.59],
      ['Karachi', 67.01, 24.86], ['Mumbai', 72.88, 19.08], ['Colombo', 79.86, 6.93],
      ['Chennai', 80.27, 13.08], ['Singapore', 103.82, 1.35], ['Hong Kong', 114.17, 22.3],
      ['Shanghai', 121.47, 31.23], ['Magadan', 150.8, 59.56], ['Tokyo', 139.69, 35.69],
      ['Perth', 115.75, -32.05], ['Darwin', 130.84, -12.46], ['Sydney', 151.21, -33.87],
      ['Auckland', 174.76, -36.85], ['Port Moresby', 147.18, -9.44], ['Kota Kinabalu', 116.07, 5.98],
    ],
    inland: [
      ['Mexico City', -99.13, 19.43], ['Denver', -104.99, 39.74], ['Brasília', -47.88, -15.79],
      ['La Paz', -68.15, -16.5], ['Kinshasa', 15.27, -4.44], ['Nairobi', 36.82, -1.29],
      ['Madrid', -3.7, 40.42], ['Berlin', 13.4, 52.52], ['Moscow', 37.62, 55.75], ['Tehran', 51.39, 35.69],
      ['Delhi', 77.21, 28.61], ['Beijing', 116.4, 39.9], ['Ulaanbaatar', 106.92, 47.92],
      ['Astana', 71.45, 51.17], ['Alice Springs', 133.88, -23.7],
    ],
    sea: [[-140, 0], [-30, 20], [-20, -30], [75, -20], [160, 20], [18, 35], [-90, 25]],
  },
};

module.exports = { places };
