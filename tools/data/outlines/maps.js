// The reviewed table of the seven outline maps: the section numbers the quiz reads (label,
// stepCount, points of each outline in drawing order), each map's window and projection, and
// which coastline fills which outline. A chain is one coastline (found by a point on its land,
// lon/lat) drawn as one or more outlines: the outline slots listed share their end points, so
// the coast runs on without a gap. `near` picks, of the pieces a window cuts a coast into, the
// one closest to that lon/lat; `start` is where a closed coast begins; `sea` finds the coast of
// an inland sea (the Caspian) instead of a land mass; `lead` gives the first map points of the
// chain, where its coast enters the window, and the build fails if they lie off the coast.
// `cut` [from, to, via] keeps the arc of a ring between two places that passes `via`, closed
// across the cut (the Americas at Panama, Africa and Eurasia at Suez); `splice` walks islands
// into the coast across narrow straits; `clamp` (the world) holds the coast inside the frame
// instead of clipping it. A chain of `marks` draws triangles at the capitals of states too small
// to draw, hung from a frame line or joined along an island chain, with an optional `coast` after.
// A view is fitted to its `fit` points, or, with `scale` and `at`, set to that scale with one
// place pinned to one map point (the fit points must then still fall inside the window).
'use strict';

// Continent maps are drawn at 0.8 x 0.6 of a 640 x 200 screen whose pixels are 2.4 times as
// tall as wide, so one y unit shows 1.8 times as tall as one x unit.
const continentAspect = 1.8;

// Where joined land masses part: the canal towns of Panama and Suez, and a point on the side kept.
const northAmerica = [-100, 45], southAmerica = [-60, -15], africa = [20, 5], eurasia = [90, 50];
const panama = (via) => [[-79.9, 9.35], [-79.5, 8.95], via];
const suez = (via) => [[32.3, 31.3], [32.6, 29.9], via];
// Islands walked into the coast across straits narrower than a world map unit.
const eurasiaIslands = [
  { seed: [-2, 53], at: [1.7, 50.9] },       // Great Britain, across the Strait of Dover
  { seed: [-8, 53], at: [-5.7, 55.3] },      // Ireland, across the North Channel
  { seed: [80.7, 7.8], at: [79.3, 9.3] },    // Sri Lanka, across Adam's Bridge
  { seed: [102, -1], at: [103.5, 1.4] },     // Sumatra, across the Strait of Malacca
  { seed: [142.7, 50], at: [141.6, 52.2] },  // Sakhalin, across the Strait of Tartary
];
const japanIslands = [
  { seed: [142.5, 43.5], at: [140.9, 41.4] },  // Hokkaido, across the Tsugaru Strait
  { seed: [131, 32.5], at: [130.95, 33.95] },  // Kyushu, across the Kanmon Strait
  { seed: [133.5, 33.6], at: [133.9, 34.45] }, // Shikoku, across the Seto Inland Sea
];

const maps = [
  {
    region: '1', name: 'North America', label: 29810, stepCount: 342, marker: 'second',
    counts: [5, 48, 35, 13, 10, 129, 15, 42, 23, 32, 12],
    box: { x0: 1, x1: 313, y0: 1, y1: 166 },
    view: { lon: -100, lat: 50, fit: [[-168, 65.5], [-166, 68.9], [-156.5, 71.4], [-165, 54.5], [-79, 7.5], [-77.5, 7], [-52.6, 47.5], [-95, 72], [-60, 60]] },
    firstLine: '999,999,  0,0,314,0,314,167,0,167,0,0',
    fixed: { 0: [[0, 0], [314, 0], [314, 167], [0, 167], [0, 0]] },
    chains: [
      { seed: [-100, 45], slots: [5, 7], start: [-79.5, 9] },  // the mainland, Alaska to Panama
      { seed: [-42, 70], slots: [1] },                       // Greenland
      { seed: [-72, 70], slots: [2] },                       // Baffin Island
      { seed: [-110, 71], slots: [9] },                      // Victoria Island
      { seed: [-80, 80], slots: [8] },                       // Ellesmere Island
      { seed: [-79, 22], slots: [6] },                       // Cuba
      { seed: [-121, 72.5], slots: [3] },                    // Banks Island
      { seed: [-71, 19], slots: [10] },                      // Hispaniola
      { seed: [-56, 48.5], slots: [4] },                     // Newfoundland
    ],
  },
  {
    region: '2', name: 'South America', label: 30480, stepCount: 157, marker: 'second',
    counts: [64, 14, 30, 22, 37],
    box: { x0: 1, x1: 318, y0: 1, y1: 166 },
    view: { lon: -60, lat: -22, fit: [[-81.5, 12.5], [-34.5, -7], [-68, -55.5], [-75, -52], [-60, 11]] },
    chains: [
      { seed: [-60, -15], slots: [0, 2, 3, 4], start: [-77.5, 8] },  // the mainland
      { seed: [-69, -54], slots: [1] },                             // Tierra del Fuego
    ],
  },
  {
    region: '3', name: 'Europe', label: 31216, stepCount: 559, marker: 'second',
    counts: [33, 32, 29, 29, 29, 29, 31, 35, 38, 35, 32, 27, 25, 19, 37, 32, 19, 17, 14, 12, 9, 40],
    box: { x0: 1, x1: 318, y0: 5, y1: 166 },
    // The section opens with the Caspian's north shore entering at (318, 96): the scale is the
    // largest that keeps Iceland's west tip in the window with that shore pinned there.
    view: { lon: 14.5, lat: 53, scale: 398, at: [[53.0411, 45.9683], [318, 96]], fit: [[-10.5, 36], [-24.5, 66], [31, 71.2], [44, 40], [20, 34.8]] },
    firstMarkerX: 9,
    firstLine: '9,999,318,96,312,94',
    chains: [
      { seed: [50, 42], sea: true, slots: [0], lead: [[318, 96], [312, 94]], near: [53.04, 45.97] },  // the Caspian, north shore to west shore
      { seed: [30, 55], slots: [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 21], near: [44, 42] },  // Eurasia
      { seed: [10, 30], slots: [12, 13], near: [10, 36] },    // the north coast of Africa
      { seed: [-2, 53], slots: [15] },                        // Great Britain
      { seed: [-8, 53], slots: [16] },                        // Ireland
      { seed: [-19, 65], slots: [17] },                       // Iceland
      { seed: [14, 37.5], slots: [18] },                      // Sicily
      { seed: [9, 40], slots: [19] },                         // Sardinia
      { seed: [25, 35.2], slots: [20] },                      // Crete
    ],
  },
  {
    region: '4', name: 'Africa', label: 31894, stepCount: 234, marker: 'second',
    counts: [34, 30, 33, 39, 35, 34, 17, 28],
    box: { x0: 1, x1: 318, y0: 1, y1: 177 },
    view: { lon: 17, lat: 2, fit: [[-17.5, 14.7], [51.3, 11.8], [20, -34.8], [10, 37.3], [32, 31.5]] },
    chains: [
      { seed: [20, 5], slots: [0, 1, 2, 3, 4, 5], cut: [[32.3, 31.3], [32.6, 29.9], [20, -34]] },  // Africa, Suez to Suez
      { seed: [46.5, -19], slots: [6] },                            // Madagascar
      { seed: [45, 22], slots: [7], cut: [[32.6, 29.9], [56.3, 26.3], [45, 13]] },  // Arabia
    ],
  },
  {
    region: '5', name: 'Asia', label: 32922, stepCount: 290, marker: 'second',
    counts: [5, 34, 33, 25, 4, 14, 34, 3, 11, 35, 11, 5, 40, 20, 18, 14, 18],
    box: { x0: 1, x1: 318, y0: 1, y1: 166 },
    view: { lon: 88, lat: 32, fit: [[25.5, 40.5], [29.5, 31], [146, 44], [141.5, 38.5], [141, 35], [125, -10], [95, 6], [100, 62]] },
    firstLine: '999,999,0,0,319,0,319,167,0,167,0,0',
    fixed: { 0: [[0, 0], [319, 0], [319, 167], [0, 167], [0, 0]] },
    chains: [
      // The coast of Eurasia and Africa crosses the window twice.
      { seed: [90, 50], slots: [1, 2, 6, 12], near: [100, 13] },  // Kamchatka, South Asia, Arabia, the Red Sea
      { seed: [90, 50], slots: [9, 3], near: [35.5, 33.5] },      // Egypt, the Levant, Anatolia, the Black Sea, the Balkans
      { seed: [50, 42], sea: true, slots: [15] },                 // the Caspian
      { seed: [138, 36], slots: [13], splice: japanIslands },     // Japan
      { seed: [114, 1], slots: [14] },                            // Borneo
      { seed: [102, -1], slots: [10] },                           // Sumatra
      { seed: [121, -2], slots: [16] },                           // Sulawesi
      { seed: [110, -7.3], slots: [8] },                          // Java
      { seed: [80.7, 7.8], slots: [11] },                         // Sri Lanka
      { seed: [121, 16], slots: [5] },                            // Luzon
      { seed: [121, 23.7], slots: [7] },                          // Taiwan
      { seed: [33, 35], slots: [4] },                             // Cyprus
    ],
  },
  {
    region: '6', name: 'Australia', label: 32560, stepCount: 197, marker: 'second',
    counts: [36, 34, 29, 21, 11, 33, 10, 13, 28],
    box: { x0: 1, x1: 318, y0: 1, y1: 164 },
    // The south reaches past New Zealand's, so that the states of Micronesia stand at the top frame.
    view: { lon: 155, lat: -18, fit: [[113, -22], [154, -28], [178.5, -37.5], [166.5, -57], [134, 8], [-171, -14], [-175, -21.5], [173, 7.5]] },
    chains: [
      { seed: [134, -25], slots: [0, 2], start: [142.5, -10.7] },  // Australia
      { seed: [143, -6], slots: [5] },                                // New Guinea
      { seed: [175.5, -39], slots: [8], splice: [{ seed: [170, -44], at: [174.8, -41.3] }] },  // New Zealand
      { seed: [146.5, -42], slots: [4] },                             // Tasmania
      { seed: [178, -17.8], slots: [7], splice: [{ seed: [179.2, -16.6], at: [178.4, -17.3] }] },  // Fiji: Viti Levu, Vanua Levu
      // The states too small to draw are marks at their capitals: hung from the top frame, or
      // joined along an island chain (the Marshalls, Gilberts and Ellice; the Solomons and New
      // Hebrides to New Caledonia; Samoa and Tonga from the right frame).
      { slots: [1], marks: [
        { at: [134.48, 7.5], hang: 'top', frame: 0 },    // Palau, Ngerulmud
        { at: [158.16, 6.92], hang: 'top', frame: 0 },   // Micronesia, Palikir
        { at: [166.92, -0.55], hang: 'top', frame: 0 },  // Nauru, Yaren
        { at: [171.38, 7.09], hang: 'top', frame: 0 },   // Marshall Islands, Majuro
        { at: [173.0, 1.42] },                           // Kiribati, South Tarawa
        { at: [179.19, -8.52] },                         // Tuvalu, Funafuti
      ] },
      { slots: [3], marks: [
        { at: [159.95, -9.43] },                         // Solomon Islands, Honiara
        { at: [168.32, -17.73] },                        // Vanuatu, Port Vila
      ], coast: { seed: [165.5, -21.3], start: [166.45, -22.27] } },  // New Caledonia, from Nouméa
      { slots: [6], marks: [
        { at: [-171.77, -13.83], hang: 'right', frame: 319 },  // Samoa, Apia
        { at: [-175.2, -21.14] },                              // Tonga, Nuku'alofa
      ] },
    ],
  },
  {
    region: '0', name: 'the world', label: 35066, stepCount: 503, marker: 'first',
    counts: [131, 54, 44, 10, 33, 17, 191, 17, 8, 27, 11, 8],
    box: { x0: 1, x1: 306, y0: 5, y1: 173 },
    firstLine: null,
    // Every coast is clamped into the frame: north Greenland and Taymyr run along its top.
    chains: [
      { seed: [-100, 45], slots: [0], world: true, clamp: true, cut: panama(northAmerica) },  // North America, after the built-in points
      { seed: [-60, -15], slots: [1], clamp: true, cut: panama(southAmerica), start: [-77.5, 8] },  // South America
      { seed: [20, 5], slots: [2], clamp: true, cut: suez(africa) },  // Africa
      { seed: [46.5, -19], slots: [3], clamp: true },                   // Madagascar
      { seed: [-42, 70], slots: [4], clamp: true },                     // Greenland
      { seed: [175.5, -39], slots: [5], clamp: true, splice: [{ seed: [170, -44], at: [174.8, -41.3] }] },  // New Zealand
      { seed: [90, 50], slots: [6], clamp: true, cut: suez(eurasia), splice: eurasiaIslands },  // Eurasia
      { seed: [138, 36], slots: [7], clamp: true, splice: japanIslands },  // Japan
      { seed: [-19, 65], slots: [8], clamp: true },                     // Iceland
      { seed: [134, -25], slots: [9], clamp: true },                    // Australia
      { seed: [114, 1], slots: [10], clamp: true },                     // Borneo
      { seed: [143, -6], slots: [11], clamp: true },                    // New Guinea
    ],
  },
];

module.exports = { maps, continentAspect };
