// Coastlines, projections, clipping and simplification for the outline maps.
'use strict';

const topojson = require('topojson-client');

const rad = Math.PI / 180;

// All land rings of a Natural Earth land file as [lon, lat] arrays: the outer rings, or with
// `holes` the inner ones (inland seas such as the Caspian).
function landRings(file, holes = false) {
  const topo = require(`world-atlas/${file}`);
  const land = topojson.feature(topo, topo.objects.land);
  const rings = [];
  const geoms = land.type === 'FeatureCollection' ? land.features.map((f) => f.geometry) : [land.geometry];
  for (const g of geoms) {
    const polys = g.type === 'Polygon' ? [g.coordinates] : g.coordinates;
    for (const p of polys) {
      if (holes) rings.push(...p.slice(1));
      else rings.push(p[0]);
    }
  }
  return rings;
}

// Lambert azimuthal equal-area about (lon0, lat0); returns km-like units on a unit sphere.
function azimuthal(lon0, lat0) {
  const l0 = lon0 * rad, p0 = lat0 * rad;
  return ([lon, lat]) => {
    const l = lon * rad - l0, p = lat * rad;
    const c = Math.sin(p0) * Math.sin(p) + Math.cos(p0) * Math.cos(p) * Math.cos(l);
    const k = Math.sqrt(2 / (1 + c));
    return [k * Math.cos(p) * Math.sin(l), k * (Math.cos(p0) * Math.sin(p) - Math.sin(p0) * Math.cos(p) * Math.cos(l))];
  };
}

// A continent map: azimuthal about the window's centre, `scale` map x units per unit, y units
// shortened by `aspect` (one y unit shows taller than one x unit), centre at (cx, cy).
function continentProjection({ lon, lat, scale, cx, cy, aspect }) {
  const az = azimuthal(lon, lat);
  return (p) => {
    const [X, Y] = az(p);
    return [cx + scale * X, cy - (scale * Y) / aspect];
  };
}

// Liang-Barsky clipping of a polyline to a rectangle; returns the runs inside it.
function clipPath(points, box) {
  const runs = [];
  let run = [];
  const inside = ([x, y]) => x >= box.x0 && x <= box.x1 && y >= box.y0 && y <= box.y1;
  const clipSegment = (a, b) => {
    let t0 = 0, t1 = 1;
    const dx = b[0] - a[0], dy = b[1] - a[1];
    const edges = [[-dx, a[0] - box.x0], [dx, box.x1 - a[0]], [-dy, a[1] - box.y0], [dy, box.y1 - a[1]]];
    for (const [p, q] of edges) {
      if (p === 0) {
        if (q < 0) return null;
      } else {
        const r = q / p;
        if (p < 0) { if (r > t1) return null; if (r > t0) t0 = r; }
        else { if (r < t0) return null; if (r < t1) t1 = r; }
      }
    }
    return [[a[0] + t0 * dx, a[1] + t0 * dy], [a[0] + t1 * dx, a[1] + t1 * dy]];
  };
  for (let i = 0; i + 1 < points.length; i++) {
    const a = points[i], b = points[i + 1];
    const seg = clipSegment(a, b);
    if (!seg) {
      if (run.length > 1) runs.push(run);
      run = [];
      continue;
    }
    if (run.length === 0) run.push(seg[0]);
    run.push(seg[1]);
    if (!inside(b)) {
      if (run.length > 1) runs.push(run);
      run = [];
    }
  }
  if (run.length > 1) runs.push(run);
  // A closed ring cut open at its start: join its last run onto its first.
  if (runs.length > 1 && isClosed(points) && inside(points[0])) {
    const last = runs.pop();
    runs[0] = last.concat(runs[0].slice(1));
  }
  return runs;
}

function isClosed(points) {
  const a = points[0], b = points[points.length - 1];
  return a[0] === b[0] && a[1] === b[1];
}

function pathLength(points) {
  let s = 0;
  for (let i = 1; i < points.length; i++) s += Math.hypot(points[i][0] - points[i - 1][0], points[i][1] - points[i - 1][1]);
  return s;
}

// Visvalingam-Whyatt: drops the point of least effective area until `count` points remain.
// The first and last points always stay.
function simplify(points, count) {
  if (count < 2) throw new Error('simplify needs at least 2 points');
  if (points.length < count) {
    // Too few points: add midpoints of the longest segments so the outline keeps its count.
    const pts = points.slice();
    while (pts.length < count) {
      let best = 0, bestLen = -1;
      for (let i = 0; i + 1 < pts.length; i++) {
        const l = Math.hypot(pts[i + 1][0] - pts[i][0], pts[i + 1][1] - pts[i][1]);
        if (l > bestLen) { bestLen = l; best = i; }
      }
      pts.splice(best + 1, 0, [(pts[best][0] + pts[best + 1][0]) / 2, (pts[best][1] + pts[best + 1][1]) / 2]);
    }
    return pts;
  }
  const n = points.length;
  const prev = new Int32Array(n), next = new Int32Array(n), area = new Float64Array(n);
  for (let i = 0; i < n; i++) { prev[i] = i - 1; next[i] = i + 1; }
  const tri = (i) => {
    const a = points[prev[i]], b = points[i], c = points[next[i]];
    return Math.abs((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1])) / 2;
  };
  area[0] = area[n - 1] = Infinity;
  for (let i = 1; i < n - 1; i++) area[i] = tri(i);
  // Simple heap-free version: the point counts are small enough (a few thousand).
  const alive = new Uint8Array(n).fill(1);
  let left = n;
  while (left > count) {
    let best = -1, bestArea = Infinity;
    for (let i = 1; i < n - 1; i++) if (alive[i] && area[i] < bestArea) { bestArea = area[i]; best = i; }
    alive[best] = 0;
    left--;
    const p = prev[best], q = next[best];
    next[p] = q; prev[q] = p;
    if (p > 0) area[p] = Math.max(tri(p), bestArea);
    if (q < n - 1) area[q] = Math.max(tri(q), bestArea);
  }
  const out = [];
  for (let i = 0; i < n; i++) if (alive[i]) out.push(points[i]);
  return out;
}

// The ring rotated to start (and end) at the vertex nearest `start`.
function ringFrom(ring, start) {
  const open = isClosed(ring) ? ring.slice(0, -1) : ring.slice();
  let best = 0, bestD = Infinity;
  open.forEach((p, i) => {
    const d = Math.hypot(p[0] - start[0], p[1] - start[1]);
    if (d < bestD) { bestD = d; best = i; }
  });
  const rotated = open.slice(best).concat(open.slice(0, best));
  rotated.push(rotated[0]);
  return rotated;
}

// Whether (lon, lat) lies inside a ring (even-odd rule on lon/lat).
function ringContains(ring, [x, y]) {
  let inside = false;
  for (let i = 0, j = ring.length - 1; i < ring.length; j = i++) {
    const [xi, yi] = ring[i], [xj, yj] = ring[j];
    if ((yi > y) !== (yj > y) && x < ((xj - xi) * (y - yi)) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

// Unwraps longitudes so a ring crossing the date line stays continuous around `centre`.
function unwrap(ring, centreLon) {
  return ring.map(([lon, lat]) => {
    let l = lon;
    while (l - centreLon > 180) l -= 360;
    while (l - centreLon < -180) l += 360;
    return [l, lat];
  });
}

module.exports = { landRings, continentProjection, clipPath, simplify, ringFrom, ringContains, unwrap, pathLength, isClosed };
