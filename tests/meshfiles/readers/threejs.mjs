// spheremesh's OBJ and PLY files read by three.js's OBJLoader and PLYLoader,
// at the version package-lock.json pins: the same counts, and positions,
// normals, texture coordinates and triangles equal to the sphere's lists.

import { readFileSync } from 'node:fs';

import { check, finish } from './checks.mjs';
import { cases, compareFloats, perCorner, setUp, writeCase } from './fixtures.mjs';

let three;
try {
  three = {
    ...(await import('three')),
    ...(await import('three/examples/jsm/loaders/OBJLoader.js')),
    ...(await import('three/examples/jsm/loaders/PLYLoader.js')),
  };
} catch (error) {
  console.error(`three.js is not installed beside this script (${error.code ?? error.message}); ` +
    'scripts/dev test installs it: npm ci --prefix tests/meshfiles/readers');
  process.exit(1);
}
console.log(`three.js r${three.REVISION}`);

const setup = setUp();
for (const sphereCase of cases) {
  const { obj, ply, lists } = writeCase(setup, sphereCase);
  const triangles = lists.indices.length / 3;
  const name = sphereCase.name;

  // OBJLoader gives every face corner a vertex of its own, in face order.
  const group = new three.OBJLoader().parse(readFileSync(obj, 'utf8'));
  check(`${name}.obj: one mesh`, group.children.length === 1, `${group.children.length} meshes`);
  const fromObj = group.children[0].geometry;
  const objCorners = fromObj.getAttribute('position').count;
  check(`${name}.obj: ${triangles} triangles`, objCorners === 3 * triangles, `${objCorners} corners`);
  for (const [attribute, list, size] of [['position', lists.positions, 3], ['normal', lists.normals, 3],
    ['uv', lists.texCoords, 2]]) {
    const { first } = compareFloats(fromObj.getAttribute(attribute).array, perCorner(list, size, lists.indices));
    check(`${name}.obj: every corner's ${attribute} as the lists hold it`, first === -1, `first differs at ${first}`);
  }

  // PLYLoader keeps the vertices and the triangles as they are numbered.
  const bytes = readFileSync(ply);
  const fromPly = new three.PLYLoader().parse(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length));
  const plyVertices = fromPly.getAttribute('position').count;
  check(`${name}.ply: ${lists.vertices} vertices`, plyVertices === lists.vertices, `${plyVertices}`);
  const index = Array.from(fromPly.getIndex().array);
  check(`${name}.ply: ${triangles} triangles, corners as the lists number them`,
    index.length === lists.indices.length && index.every((v, i) => v === lists.indices[i]),
    `${index.length / 3} triangles`);
  for (const [attribute, list] of [['position', lists.positions], ['normal', lists.normals], ['uv', lists.texCoords]]) {
    const { first } = compareFloats(fromPly.getAttribute(attribute).array, list);
    check(`${name}.ply: every ${attribute} as the lists hold it`, first === -1, `first differs at ${first}`);
  }
}
finish();
