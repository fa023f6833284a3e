// The reviewed table of the seven outline maps: the section numbers the quiz reads (label,
// stepCount, points of each outline in drawing order), each map's window and projection, and
// which coastline fills which outline. A chain is one coastline (found by a point on its land,
// lon/lat) drawn as one or more outlines: the outline slots listed share their end points, so
// the coast runs on without a gap. `near` picks, of the pieces a window cuts a coast into, the
// one closest to that lon/lat; `start` is where a closed coast begins; `sea` finds the coast of
// an inland sea (the Caspian) instead of a land mass; `lead` gives the first map points of the
// chain, where its coast enters the window, and the build fails if they lie off the coast.
// A view is fitted to its `fit` points, or, with `scale` and `at`, set to that scale with one
// place pinned to one map point (the fit points must then still fall inside the window).
'use strict';

// Continent maps are drawn at 0.8 x 0.6 of a 640 x 200 screen whose pixels are 2.4 times as
// tall as wide, so one y unit shows 1.8 times as tall as one x unit.
const continentAspect = 1.8;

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
    view: { lon: 88, lat: 32, fit: [[26, 40], [146, 44], [125, -10], [95, 6], [100, 62]] },
    firstLine: '999,999,0,0,319,0,319,167,0,167,0,0',
    fixed: { 0: [[0, 0], [319, 0], [319, 167], [0, 167], [0, 0]] },
    chains: [
      { seed: [90, 50], slots: [1, 2, 6, 9, 12], near: [100, 13] },  // Eurasia, Arabia to Kamchatka
      { seed: [90, 50], slots: [3], near: [31, 36.5] },               // Turkey and the Levant
      { seed: [138, 36], slots: [13] },                               // Honshu
      { seed: [114, 1], slots: [14] },                                // Borneo
      { seed: [102, -1], slots: [15] },                               // Sumatra
      { seed: [121, -2], slots: [16] },                               // Sulawesi
      { seed: [110, -7.3], slots: [8] },                              // Java
      { seed: [80.7, 7.8], slots: [5] },                              // Sri Lanka
      { seed: [143, 43.5], slots: [10] },                             // Hokkaido
      { seed: [121, 16], slots: [11] },                               // Luzon
      { seed: [121, 23.7], slots: [7] },                              // Taiwan
      { seed: [33, 35], slots: [4] },                                 // Cyprus
    ],
  },
  {
    region: '6', name: 'Australia', label: 32560, stepCount: 197, marker: 'second',
    counts: [36, 34, 29, 21, 11, 33, 10, 13, 28],
    box: { x0: 1, x1: 318, y0: 1, y1: 164 },
    view: { lon: 155, lat: -18, fit: [[113, -22], [154, -28], [178.5, -37.5], [166.5, -46], [134, 8], [-171, -14], [-175, -21.5], [173, 7.5]] },
    chains: [
      { seed: [134, -25], slots: [0, 1, 2], start: [142.5, -10.7] },  // Australia
      { seed: [143, -6], slots: [5] },                                // New Guinea
      { seed: [170, -44], slots: [3] },                               // South Island
      { seed: [175.5, -39], slots: [8] },                             // North Island
      { seed: [146.5, -42], slots: [4] },                             // Tasmania
      { seed: [178, -17.8], slots: [6] },                             // Viti Levu
      { seed: [165.5, -21.3], slots: [7] },                           // New Caledonia
    ],
  },
  {
    region: '0', name: 'the world', label: 35066, stepCount: 503, marker: 'first',
    counts: [131, 54, 44, 10, 33, 17, 191, 17, 8, 27, 11, 8],
    box: { x0: 1, x1: 306, y0: 5, y1: 173 },
    firstLine: null,
    chains: [
      { seed: [-100, 45], slots: [0], world: true },          // North America, after the built-in points
      { seed: [-60, -15], slots: [1], start: [-77.5, 8] },    // South America
      { seed: [20, 5], slots: [2], cut: [[32.3, 31.3], [32.6, 29.9], [20, -34]] },  // Africa, Suez to Suez
      { seed: [46.5, -19], slots: [3] },                      // Madagascar
      { seed: [-42, 70], slots: [4] },                        // Greenland
      { seed: [-2, 53], slots: [5] },                         // Great Britain
      { seed: [90, 50], slots: [6], cut: [[32.6, 29.9], [32.3, 31.3], [100, 70]] },  // Eurasia, Suez to Suez
      { seed: [138, 36], slots: [7] },                        // Honshu
      { seed: [-19, 65], slots: [8] },                        // Iceland
      { seed: [134, -25], slots: [9] },                       // Australia
      { seed: [114, 1], slots: [10] },                        // Borneo
      { seed: [143, -6], slots: [11] },                       // New Guinea
    ],
  },
];

module.exports = { maps, continentAspect };
