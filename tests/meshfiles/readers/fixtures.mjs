// The spheres that the reader tests have spheremesh write, and the lists of
// each as meshlists gives them.
//
// A test script is run as
//   node SCRIPT SCRATCH SPHEREMESH MESHLISTS [EMULATOR...]
// SCRATCH is a folder of its own (made afresh); the two programs run under
// EMULATOR when one is given (Wine, for the Windows build).

import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';

export const cases = [
  { name: 'smooth-36x18-y', options: [] },
  { name: 'faceted-36x18-y', options: ['--faceted'] },
  { name: 'smooth-7x5-x-inside-out', options: ['--radius', '2.5', '--sectors', '7', '--stacks', '5', '--up', 'x', '--inside-out'] },
  { name: 'faceted-5x3-z-inside-out', options: ['--radius', '0.3', '--sectors', '5', '--stacks', '3', '--faceted', '--up', 'z', '--inside-out'] },
];

export function setUp() {
  const [scratch, spheremesh, meshlists, ...emulator] = process.argv.slice(2);
  if (!meshlists) {
    console.error('usage: node SCRIPT SCRATCH SPHEREMESH MESHLISTS [EMULATOR...]');
    process.exit(2);
  }
  rmSync(scratch, { recursive: true, force: true });
  mkdirSync(scratch, { recursive: true });
  const run = (program, args) => {
    const line = [...emulator, program, ...args];
    return execFileSync(line[0], line.slice(1), { encoding: 'utf8', stdio: ['ignore', 'pipe', 'inherit'] });
  };
  return { scratch, spheremesh: (args) => run(spheremesh, args), meshlists: (args) => run(meshlists, args) };
}

// Writes NAME.obj and NAME.ply with spheremesh and returns them with the lists.
export function writeCase(setup, sphereCase) {
  const base = join(setup.scratch, sphereCase.name);
  setup.spheremesh([...sphereCase.options, `${base}.obj`]);
  setup.spheremesh([...sphereCase.options, `${base}.ply`]);
  setup.meshlists([`${base}.lists`, ...sphereCase.options]);
  return { obj: `${base}.obj`, ply: `${base}.ply`, lists: readLists(`${base}.lists`) };
}

function readLists(path) {
  const bytes = readFileSync(path);
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const vertices = view.getUint32(0, true);
  const indexCount = view.getUint32(4, true);
  let at = 8;
  const take = (count, read) => {
    const values = [];
    for (let i = 0; i < count; i++, at += 4) values.push(read(at));
    return values;
  };
  const float = (offset) => view.getFloat32(offset, true);
  const lists = {
    vertices,
    positions: new Float32Array(take(3 * vertices, float)),
    normals: new Float32Array(take(3 * vertices, float)),
    texCoords: new Float32Array(take(2 * vertices, float)),
    indices: take(indexCount, (offset) => view.getUint32(offset, true)),
  };
  if (at !== bytes.byteLength) throw new Error(`${path}: ${bytes.byteLength - at} bytes past the lists`);
  return lists;
}

// The lists' values per triangle corner, as a reader that gives every corner
// a vertex of its own holds them.
export function perCorner(values, size, indices) {
  const out = new Float32Array(indices.length * size);
  indices.forEach((index, corner) => {
    for (let i = 0; i < size; i++) out[corner * size + i] = values[index * size + i];
  });
  return out;
}

// How two float lists differ bit for bit (so -0 and 0 differ): `first`, the
// index of the first pair more than `ulps` floats apart (-1 for none), and
// `near`, how many pairs differ by `ulps` floats or fewer.
export function compareFloats(a, b, ulps = 0) {
  const bitsA = new Int32Array(Float32Array.from(a).buffer);
  const bitsB = new Int32Array(Float32Array.from(b).buffer);
  if (bitsA.length !== bitsB.length) return { first: Math.min(bitsA.length, bitsB.length), near: 0 };
  // Floats of one sign are ordered as their bits are, so their distance in
  // floats is the difference of their bits.
  let near = 0;
  const first = bitsA.findIndex((bits, i) => {
    if (bits === bitsB[i]) return false;
    const apart = (bits < 0) === (bitsB[i] < 0) ? Math.abs(bits - bitsB[i]) : Infinity;
    near += apart <= ulps ? 1 : 0;
    return apart > ulps;
  });
  return { first, near };
}
