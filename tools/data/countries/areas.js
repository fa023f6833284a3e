// Country areas measured on the Natural Earth 1:10m country polygons, in km2 by ISO numeric
// code: the independent check of the packaged areas.
'use strict';

const topojson = require('topojson-client');

const earthRadiusKm = 6371.0088;

// Area of a ring on the sphere (lon/lat degrees), signed by winding.
function ringArea(ring) {
  let sum = 0;
  const rad = Math.PI / 180;
  for (let i = 0; i + 1 < ring.length; i++) {
    const [l1, p1] = ring[i];
    const [l2, p2] = ring[i + 1];
    let dl = (l2 - l1) * rad;
    if (dl > Math.PI) dl -= 2 * Math.PI;
    if (dl < -Math.PI) dl += 2 * Math.PI;
    sum += dl * (2 + Math.sin(p1 * rad) + Math.sin(p2 * rad));
  }
  return (sum * earthRadiusKm * earthRadiusKm) / 2;
}

function polygonArea(rings) {
  const outer = Math.abs(ringArea(rings[0]));
  const holes = rings.slice(1).reduce((s, r) => s + Math.abs(ringArea(r)), 0);
  return outer - holes;
}

function naturalEarthAreas() {
  const world = require('world-atlas/countries-10m.json');
  const features = topojson.feature(world, world.objects.countries).features;
  const areas = {};
  for (const f of features) {
    if (!f.geometry || f.id === undefined) continue;
    const polys = f.geometry.type === 'Polygon' ? [f.geometry.coordinates] : f.geometry.coordinates;
    const a = polys.reduce((s, p) => s + polygonArea(p), 0);
    areas[Number(f.id)] = (areas[Number(f.id)] || 0) + a;
  }
  return areas;
}

module.exports = { naturalEarthAreas };
