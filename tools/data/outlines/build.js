// Builds the quiz's outline table (quiz/OutlineData.inc) from Natural Earth land outlines and
// the reviewed map table in maps.js, and checks every section against its numbers.
// Usage: node outlines/build.js [output .inc] [folder for PNG previews]
'use strict';

const fs = require('fs');
const path = require('path');
const g = require('./geometry');
const { maps, continentAspect } = require('./maps');
const { writeGreyPng, canvas } = require('./png');
const { places } = require('./places');

const outFile = path.resolve(process.argv[2] || path.join(__dirname, '..', '..', '..', 'quiz', 'OutlineData.inc'));
const placesFile = path.join(path.dirname(outFile), 'tests', 'ReferencePlaces.inc');
const worldFile = path.join(path.dirname(outFile), 'WorldProjection.inc');
const previewDir = process.argv[3] ? path.resolve(process.argv[3]) : null;

const builtIn = [[6, 15], [7, 15], [13, 13], [21, 14], [28, 14], [30, 16], [32, 16], [34, 13], [35, 13], [37, 14],
  [38, 13], [41, 14], [42, 13], [45, 15], [47, 15], [48, 17], [51, 16], [53, 18], [54, 15], [54, 15], [60, 16],
  [62, 15], [66, 16], [72, 14], [73, 17], [75, 12]];
const worldCarryOn = [[79, 14], [77, 16], [75, 17], [73, 19]];

const rings50 = g.landRings('land-50m.json');
const seas50 = g.landRings('land-50m.json', true);
const rings110 = g.landRings('land-110m.json');

function ringAt(rings, seed) {
  // The smallest ring holding the seed (an island inside a lake would otherwise lose).
  let found = null, size = Infinity;
  for (const r of rings) {
    const lons = r.map((p) => p[0]);
    if (Math.max(...lons) - Math.min(...lons) > 300 && r.length < 100) continue;  // a sliver cut at 180 degrees
    if (g.ringContains(r, seed) && r.length < size) { found = r; size = r.length; }
  }
  if (!found) throw new Error(`no land at ${seed}`);
  return found;
}

// --- Projections ---------------------------------------------------------------------------
function fitContinent(map) {
  const v = map.view;
  const unit = g.continentProjection({ lon: v.lon, lat: v.lat, scale: 1, cx: 0, cy: 0, aspect: continentAspect });
  if (v.at) return pinnedContinent(map, unit);
  const pts = v.fit.map((p) => unit(g.unwrap([p], v.lon)[0]));
  const xs = pts.map((p) => p[0]), ys = pts.map((p) => p[1]);
  const [minX, maxX, minY, maxY] = [Math.min(...xs), Math.max(...xs), Math.min(...ys), Math.max(...ys)];
  const b = map.box;
  const margin = 3;
  const scale = Math.min((b.x1 - b.x0 - 2 * margin) / (maxX - minX), (b.y1 - b.y0 - 2 * margin) / (maxY - minY));
  const cx = (b.x0 + b.x1) / 2 - scale * (minX + maxX) / 2;
  const cy = (b.y0 + b.y1) / 2 - scale * (minY + maxY) / 2;
  const proj = g.continentProjection({ lon: v.lon, lat: v.lat, scale, cx, cy, aspect: continentAspect });
  return { proj, centreLon: v.lon };
}

// A continent at a given scale with one place pinned to one map point (where a coast must
// enter the window); the fit points must still land inside the window.
function pinnedContinent(map, unit) {
  const v = map.view;
  const [place, [x, y]] = v.at;
  const u = unit(g.unwrap([place], v.lon)[0]);
  const proj = g.continentProjection({ lon: v.lon, lat: v.lat, scale: v.scale, cx: x - v.scale * u[0], cy: y - v.scale * u[1], aspect: continentAspect });
  const b = map.box;
  for (const p of v.fit) {
    const [px, py] = proj(g.unwrap([p], v.lon)[0]);
    if (px < b.x0 || px > b.x1 || py < b.y0 || py > b.y1) throw new Error(`${map.name}: ${p} falls outside the window`);
  }
  return { proj, centreLon: v.lon };
}

// The world: plate carrée from 169 W (the Bering Strait, so neither side wraps), the vertical
// scale and origin chosen so that the drawing routine's built-in points lie on the arctic coast.
const worldTop = 4;  // the map y of the top frame line
function worldProjection(params) {
  const { lonW, sx, latN, sy } = params;
  return { proj: ([lon, lat]) => [(lon - lonW) * sx, worldTop + (latN - lat) * sy], centreLon: lonW + 180 };
}

function distanceToPath(p, path) {
  let best = Infinity;
  for (let i = 0; i + 1 < path.length; i++) {
    const [ax, ay] = path[i], [bx, by] = path[i + 1];
    const dx = bx - ax, dy = by - ay;
    const t = Math.max(0, Math.min(1, ((p[0] - ax) * dx + (p[1] - ay) * dy) / (dx * dx + dy * dy || 1)));
    best = Math.min(best, Math.hypot(p[0] - ax - t * dx, p[1] - ay - t * dy));
  }
  return best;
}

function fitWorld() {
  const na = ringAt(rings110, [-100, 45]);
  const arctic = na.filter(([lon, lat]) => lat > 60 && lon < -60);
  const targets = builtIn.concat(worldCarryOn);
  let best = null;
  for (let sy = 1.0; sy <= 1.4; sy += 0.02) {
    for (let latN = 76; latN <= 86; latN += 0.25) {
      const params = { lonW: -169, sx: 307 / 360, latN, sy };
      const { proj } = worldProjection(params);
      const coast = arctic.map(proj);
      const err = targets.reduce((s, t) => s + distanceToPath(t, coast) ** 2, 0);
      if (!best || err < best.err) best = { err, params };
    }
  }
  best.params.sy = Number(best.params.sy.toFixed(2));  // as written for the quiz's pictures
  return best;
}

// --- Chains ----------------------------------------------------------------------------------
function nearestIndex(path, p) {
  let best = 0, bestD = Infinity;
  path.forEach((q, i) => {
    const d = Math.hypot(q[0] - p[0], q[1] - p[1]);
    if (d < bestD) { bestD = d; best = i; }
  });
  return best;
}

const toMap = (projection, p) => projection.proj(g.unwrap([p], projection.centreLon)[0]);

// The arc of a closed ring from the vertex nearest `from` to the one nearest `to`, the way that
// passes nearer `via` (where one land mass is cut from the one it joins: Suez, Panama).
function arcOf(pts, [from, to, via]) {
  const open = g.isClosed(pts) ? pts.slice(0, -1) : pts;
  const i = nearestIndex(open, from), j = nearestIndex(open, to);
  const forward = [];
  for (let k = i; ; k = (k + 1) % open.length) { forward.push(open[k]); if (k === j) break; }
  const backward = [];
  for (let k = i; ; k = (k - 1 + open.length) % open.length) { backward.push(open[k]); if (k === j) break; }
  return distanceToPath(via, forward) < distanceToPath(via, backward) ? forward : backward;
}

// An island walked into a coast at the coast's vertex nearest `at`: the coast runs to that
// vertex, round the whole island and back. Across a strait narrower than a map unit the two
// crossings do not show, so several land masses share one outline.
function spliceIsland(pts, island, at) {
  const i = nearestIndex(pts, at);
  const ring = g.ringFrom(island, pts[i]);
  return pts.slice(0, i + 1).concat(ring, pts.slice(i));
}

// A mark for a state too small to draw: a triangle about its capital, optionally hung from a
// frame point above or beside it by a line. The frame is drawn anyway, so the walk on to the
// next mark along the frame does not show.
function markPoints(projection, mark) {
  const [x, y] = toMap(projection, mark.at);
  const r = mark.size || 3;
  const tri = [[x, y - r], [x + r, y + r * 0.7], [x - r, y + r * 0.7], [x, y - r]];
  if (!mark.hang) return tri;
  const top = mark.hang === 'top' ? [x, mark.frame] : [mark.frame, y - r];
  return [top].concat(tri, [top]);
}

// The projected coast of a chain before simplification: its land (or sea) ring, cut, with its
// islands spliced in, and for the world clamped into the frame.
function coastOf(chain, rings, projection, box) {
  const ring = g.unwrap(ringAt(rings, chain.seed), projection.centreLon);
  let pts = ring.map(projection.proj);
  if (chain.cut) {
    pts = arcOf(pts, chain.cut.map((p) => toMap(projection, p)));
    pts.push(pts[0]);  // closed along the cut, so that the land holds against the sea
  }
  for (const s of chain.splice || []) {
    const island = g.unwrap(ringAt(rings, s.seed), projection.centreLon).map(projection.proj);
    pts = spliceIsland(pts, island, toMap(projection, s.at));
  }
  if (chain.start && g.isClosed(pts)) pts = g.ringFrom(pts, toMap(projection, chain.start));
  if (chain.clamp) {
    const clamp = (v, lo, hi) => Math.min(hi, Math.max(lo, v));
    pts = pts.map(([x, y]) => [clamp(x, box.x0, box.x1), clamp(y, box.y0, box.y1)]);
  }
  return pts;
}

// Marks keep their points; a coast after them is simplified to what the outline has left.
function marksWithCoast(chain, rings, projection, box, total) {
  let pts = [];
  for (const mark of chain.marks) pts = pts.concat(markPoints(projection, mark));
  if (chain.coast) {
    const coast = chainPath(chain.coast, rings, projection, box);
    pts = pts.concat(g.simplify(coast, total - pts.length));
  }
  if (pts.length > total) throw new Error(`marks at ${chain.marks[0].at} need ${pts.length} points, the outline has ${total}`);
  // A mark may hang from the frame line just outside the window.
  const frame = { x0: box.x0 - 1, x1: box.x1 + 1, y0: box.y0 - 1, y1: box.y1 + 1 };
  return g.simplify(pts, total).map((p) => roundPoint(p, frame));
}

function chainPath(chain, rings, projection, box) {
  if (chain.marks) return [];
  const pts = coastOf(chain, rings, projection, box);
  const inBox = pts.every(([x, y]) => x >= box.x0 - 1e-9 && x <= box.x1 + 1e-9 && y >= box.y0 - 1e-9 && y <= box.y1 + 1e-9);
  if (inBox) return pts;
  const runs = g.clipPath(pts, box);
  if (!runs.length) throw new Error(`chain at ${chain.seed} lies outside the window`);
  if (chain.near) {
    const near = toMap(projection, chain.near);
    runs.sort((a, b) => distanceToPath(near, a) - distanceToPath(near, b));
  } else {
    runs.sort((a, b) => g.pathLength(b) - g.pathLength(a));
  }
  return runs[0];
}

// A chain whose first points are fixed map points (`lead`, where the coast enters the window):
// the coast is walked from the end nearest the first of them, and simplified on from the
// vertex nearest the last. Fails if a fixed point lies off the coast.
function leadIn(chain, map, pathPts, total) {
  const lead = chain.lead;
  let pts = pathPts;
  const dist = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1]);
  if (dist(pts[pts.length - 1], lead[0]) < dist(pts[0], lead[0])) pts = pts.slice().reverse();
  if (dist(pts[0], lead[0]) > 2) throw new Error(`${map.name}: the coast does not begin at ${lead[0]}`);
  const last = lead[lead.length - 1];
  const off = distanceToPath(last, pts);
  if (off > 2) throw new Error(`${map.name}: ${last} lies ${off.toFixed(1)} units off the coast`);
  const at = nearestIndex(pts, last);
  const rest = g.simplify(pts.slice(at), total - lead.length + 1).slice(1).map((p) => roundPoint(p, map.box));
  return lead.concat(rest);
}

function roundPoint([x, y], box) {
  const clamp = (v, lo, hi) => Math.min(hi, Math.max(lo, v));
  return [clamp(Math.round(x), Math.floor(box.x0), Math.ceil(box.x1)), clamp(Math.round(y), Math.floor(box.y0), Math.ceil(box.y1))];
}

// The outlines of one map, each a list of integer points, in drawing order.
function buildOutlines(map) {
  const worldFit = map.region === '0' ? fitWorld() : null;
  const projection = worldFit ? worldProjection(worldFit.params) : fitContinent(map);
  const rings = rings50;
  const outlines = map.counts.map(() => null);
  for (const [slot, pts] of Object.entries(map.fixed || {})) outlines[slot] = pts;

  for (const chain of map.chains) {
    if (chain.world) {
      // Carry the built-in outline on from (73, 19) round the coast and back to (6, 15).
      const ring = g.ringFrom(coastOf(chain, rings, projection, map.box), worldCarryOn[3]);
      const end = nearestIndex(ring, builtIn[0]);
      // Walk the way that leaves the arctic coast southwards (down Hudson Bay's west shore).
      const forwardGoesSouth = ring[Math.min(5, ring.length - 1)][1] > ring[0][1];
      let walk = forwardGoesSouth ? ring.slice(0, end + 1) : ring.slice(end).reverse();
      walk = walk.filter(([x, y]) => y > 19.5 || x > 74);  // keep off the built-in arctic stretch
      const count = map.counts[0] - builtIn.length - worldCarryOn.length + 1;  // both ends are replaced
      const body = g.simplify(walk, count);
      const points = worldCarryOn.concat(body.slice(1, -1).map((p) => roundPoint(p, map.box)), [builtIn[0]]);
      outlines[0] = points;
      continue;
    }
    const pathPts = chainPath(chain, chain.sea ? seas50 : rings, projection, map.box);
    const counts = chain.slots.map((s) => map.counts[s]);
    const total = counts.reduce((a, b) => a + b, 0) - (counts.length - 1);
    let simple;
    if (chain.lead) simple = leadIn(chain, map, pathPts, total);
    else if (chain.marks) simple = marksWithCoast(chain, rings, projection, map.box, total);
    else simple = g.simplify(pathPts, total).map((p) => roundPoint(p, map.box));
    let at = 0;
    chain.slots.forEach((slot, k) => {
      outlines[slot] = simple.slice(at, at + counts[k]);
      at += counts[k] - 1;
    });
  }
  outlines.forEach((o, i) => {
    if (!o) throw new Error(`${map.name}: outline ${i + 1} has no coastline`);
    const drawn = map.region === '0' && i === 0 ? o.length + builtIn.length : o.length;
    if (drawn !== map.counts[i]) throw new Error(`${map.name}: outline ${i + 1} has ${drawn} points, not ${map.counts[i]}`);
  });
  return { outlines, worldFit, projection };
}

// Numbers of the section in reading order.
function sectionNumbers(map, outlines) {
  const numbers = [];
  outlines.forEach((o, i) => {
    if (map.region === '0' && i === 0) {
      for (const p of o) numbers.push(...p);
      return;
    }
    const markerPair = map.marker === 'first' ? [999, 999] : [i === 0 && map.firstMarkerX !== undefined ? map.firstMarkerX : 999, 999];
    numbers.push(...markerPair, ...o[0], ...o[1]);
    for (const p of o.slice(2)) numbers.push(...p);
  });
  return numbers;
}

function steps(map, outlines) {
  return outlines.reduce((s, o, i) => s + (map.region === '0' && i === 0 ? o.length : o.length - 2), 0);
}

// --- Output ----------------------------------------------------------------------------------
const lines = [];
const sections = [];
for (const map of maps) {
  const { outlines, worldFit, projection } = buildOutlines(map);
  if (worldFit) {
    const { lonW, sx, latN, sy } = worldFit.params;
    console.log(`world projection: ${JSON.stringify(worldFit.params)}, fit error ${worldFit.err.toFixed(1)}`);
    fs.writeFileSync(worldFile, [
      '// Generated by tools/data/outlines/build.js; do not edit.',
      '// {west longitude, map x per degree, north latitude, map y per degree, map y of the north latitude}',
      `{${lonW}, ${sx}, ${latN}, ${sy}, ${worldTop}}`,
    ].join('\n') + '\n');
  }
  const n = steps(map, outlines);
  if (n !== map.stepCount) throw new Error(`${map.name}: ${n} steps, not ${map.stepCount}`);
  sections.push({ map, outlines, projection });
}
// Sections in label order, each line's label rising by 2.
sections.sort((a, b) => a.map.label - b.map.label);
for (let s = 0; s < sections.length; s++) {
  const { map, outlines } = sections[s];
  let numbers = sectionNumbers(map, outlines);
  const text = [];
  if (map.firstLine) {
    const first = map.firstLine.split(',').map((t) => Number(t.trim()));
    if (first.some((v, i) => v !== numbers[i])) throw new Error(`${map.name}: first line does not match the data`);
    text.push(map.firstLine);
    numbers = numbers.slice(first.length);
  }
  for (let i = 0; i < numbers.length; i += 16) text.push(numbers.slice(i, i + 16).join(','));
  const next = s + 1 < sections.length ? sections[s + 1].map.label : 65536;
  const step = Math.max(1, Math.min(10, Math.floor((next - map.label) / text.length)));
  if (map.label + step * (text.length - 1) >= next) throw new Error(`${map.name}: too many lines before label ${next}`);
  text.forEach((t, i) => lines.push({ label: map.label + step * i, text: t }));
}
const header = [
  '// Generated by tools/data/outlines/build.js from Natural Earth land outlines; do not edit.',
  '// {label, "numbers"}: the outline table of the world and continent maps.',
];
fs.writeFileSync(outFile, header.concat(lines.map((l) => `{${l.label}, "${l.text}"},`)).join('\n') + '\n');
console.log(`Wrote ${lines.length} lines to ${outFile}`);

// --- Reference places, projected by each map's own projection -----------------------------------
const kinds = { coast: 'c', inland: 'i', sea: 's' };
const placeLines = [];
const outside = [];
for (const { map, projection } of sections.slice().sort((a, b) => a.map.region.localeCompare(b.map.region))) {
  const table = places[map.region];
  for (const [kind, tag] of Object.entries(kinds)) {
    for (const entry of table[kind]) {
      const [name, lon, lat] = entry.length === 3 ? entry : [`sea ${entry[0]},${entry[1]}`, ...entry];
      const [x, y] = toMap(projection, [lon, lat]);
      const b = map.box;
      if (x < b.x0 || x > b.x1 || y < b.y0 || y > b.y1) outside.push(`${map.name}: ${name} (${x.toFixed(0)}, ${y.toFixed(0)})`);
      placeLines.push(`{'${map.region}', '${tag}', "${name.replace(/"/g, '\\"')}", ${x.toFixed(2)}f, ${y.toFixed(2)}f},`);
    }
  }
}
if (outside.length) throw new Error(`reference places outside their map's window:\n${outside.join('\n')}`);
fs.writeFileSync(placesFile, [
  '// Generated by tools/data/outlines/build.js from outlines/places.js; do not edit.',
  "// {region, kind ('c' coast, 'i' inland, 's' open sea), name, x, y in map units}",
].concat(placeLines).join('\n') + '\n');
console.log(`Wrote ${placeLines.length} places to ${placesFile}`);

// --- Previews ----------------------------------------------------------------------------------
function roundHalfEven(v) {
  const f = Math.floor(v), d = v - f;
  if (d > 0.5 || (d === 0.5 && f % 2 !== 0)) return f + 1;
  return f;
}
if (previewDir) {
  fs.mkdirSync(previewDir, { recursive: true });
  for (const { map, outlines } of sections) {
    for (const [tag, w, h, sx, sy, px, py] of [['play', 640, 200, 0.8, 0.6, 1, 2.4], ['full', 320, 200, 1, 1, 2, 2.4]]) {
      const c = canvas(w, h);
      const pix = ([x, y]) => [roundHalfEven(x * sx), roundHalfEven(y * sy)];
      const draw = (pts) => {
        for (let i = 0; i + 1 < pts.length; i++) {
          const a = pix(pts[i]), b = pix(pts[i + 1]);
          c.line(a[0], a[1], b[0], b[1]);
        }
      };
      if (map.region === '0') draw(builtIn);
      outlines.forEach(draw);
      const b = map.box;
      draw([[b.x0 - 1, b.y0 - 1], [b.x1 + 1, b.y0 - 1], [b.x1 + 1, b.y1 + 1], [b.x0 - 1, b.y1 + 1], [b.x0 - 1, b.y0 - 1]]);
      writeGreyPng(path.join(previewDir, `map${map.region}-${tag}.png`), w, h, (x, y) => (c.bits[y * w + x] ? 255 : 0), px, py);
    }
  }
}
