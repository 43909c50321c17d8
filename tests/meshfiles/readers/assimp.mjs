// spheremesh's OBJ and PLY files read by Debian's assimp (assimp-utils):
// `assimp info -r` gives the same counts, and `assimp export` of what it
// read, as binary PLY, gives positions, normals, texture coordinates and
// triangles equal to the sphere's lists.
//   node assimp.mjs SCRATCH SPHEREMESH MESHLISTS [EMULATOR...]   (ASSIMP=PATH: another assimp)

import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';

import { check, finish } from './checks.mjs';
import { cases, compareFloats, perCorner, setUp, writeCase } from './fixtures.mjs';

const assimp = process.env.ASSIMP || 'assimp';
const run = (...args) => execFileSync(assimp, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });

// "Vertices:   703" and the like from `assimp info -r` (no post-processing,
// which would join equal vertices and drop those no face uses).
function infoCounts(path) {
  const text = run('info', path, '-r');
  const count = (label) => Number((text.match(new RegExp(`^${label}:\\s+(\\d+)`, 'm')) ?? [])[1]);
  return { vertices: count('Vertices'), faces: count('Faces'), meshes: count('Meshes'),
    primitives: (text.match(/^Primitive Types:\s+(.*)$/m) ?? [])[1]?.trim() };
}

// The vertex floats and face corners of a binary little-endian PLY file
// whose vertex properties are all floats and whose faces are lists of
// uchar count and int (or uint) corners, as assimp exports them.
function readBinaryPly(path) {
  const bytes = readFileSync(path);
  const end = bytes.indexOf('end_header\n');
  const header = bytes.subarray(0, end).toString('latin1').split('\n');
  if (!header.includes('format binary_little_endian 1.0')) throw new Error(`${path}: not little-endian binary`);
  const elements = [];
  for (const line of header) {
    const words = line.trim().split(/\s+/);
    if (words[0] === 'element') elements.push({ name: words[1], count: Number(words[2]), properties: [] });
    if (words[0] === 'property') elements.at(-1).properties.push(words.at(-1));
  }
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let at = end + 'end_header\n'.length;
  const vertex = elements.find((element) => element.name === 'vertex');
  const columns = Object.fromEntries(vertex.properties.map((name) => [name, []]));
  for (let k = 0; k < vertex.count; k++) {
    for (const name of vertex.properties) { columns[name].push(view.getFloat32(at, true)); at += 4; }
  }
  const faces = elements.find((element) => element.name === 'face');
  const corners = [];
  let allTriangles = true;
  for (let f = 0; f < faces.count; f++) {
    const n = view.getUint8(at++);
    allTriangles &&= n === 3;
    for (let c = 0; c < n; c++, at += 4) corners.push(view.getUint32(at, true));
  }
  if (at !== bytes.length) throw new Error(`${path}: ${bytes.length - at} bytes past the faces`);
  const interleave = (...names) => {
    const out = [];
    for (let k = 0; k < vertex.count; k++) for (const name of names) out.push(columns[name]?.[k]);
    return out;
  };
  return { vertices: vertex.count, faces: faces.count, allTriangles, corners,
    positions: interleave('x', 'y', 'z'), normals: interleave('nx', 'ny', 'nz'), texCoords: interleave('s', 't') };
}

console.log(`assimp: ${run('version').match(/Version\s+([\d.]+)/)?.[1] ?? 'version unknown'}`);
const setup = setUp();
for (const sphereCase of cases) {
  const files = writeCase(setup, sphereCase);
  const { lists } = files;
  const triangles = lists.indices.length / 3;
  for (const kind of ['obj', 'ply']) {
    const name = `${sphereCase.name}.${kind}`;
    // assimp's OBJ import gives every face corner a vertex of its own, in
    // face order; its PLY import keeps the vertices as they are numbered.
    const vertices = kind === 'obj' ? 3 * triangles : lists.vertices;
    const info = infoCounts(files[kind]);
    check(`${name}: info says 1 mesh, ${vertices} vertices, ${triangles} faces, triangles`,
      info.meshes === 1 && info.vertices === vertices && info.faces === triangles && info.primitives === 'triangles',
      JSON.stringify(info));

    const exported = `${files[kind]}.assimp.ply`;
    run('export', files[kind], exported, '-fplyb');
    const read = readBinaryPly(exported);
    const corners = kind === 'obj' ? read.corners.map((corner) => lists.indices[corner]) : read.corners;
    check(`${name}: ${triangles} triangles, corners as the lists number them`,
      read.allTriangles && corners.length === lists.indices.length && corners.every((v, i) => v === lists.indices[i]),
      `${read.faces} faces`);
    for (const [what, list, size] of [['position', lists.positions, 3], ['normal', lists.normals, 3],
      ['texture coordinate', lists.texCoords, 2]]) {
      const expected = kind === 'obj' ? perCorner(list, size, lists.indices) : list;
      const got = read[{ position: 'positions', normal: 'normals', 'texture coordinate': 'texCoords' }[what]];
      // assimp reads OBJ numbers with a fast routine that is not correctly
      // rounded: some tiny values (1e-8 and the like) come out a float
      // away. Its PLY reading takes the bytes as they are.
      const ulps = kind === 'obj' ? 1 : 0;
      const { first, near } = compareFloats(got, expected, ulps);
      check(`${name}: every ${what} as the lists hold it` +
        (ulps ? `, within 1 float (${near} of ${expected.length} were 1 float away)` : ''),
        first === -1, `first differs at ${first}`);
    }
  }
}
finish();
