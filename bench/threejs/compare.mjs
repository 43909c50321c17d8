// Sphere construction beside three.js's SphereGeometry, on one machine in
// alternating rounds. Each round runs bench_sphere once (every mesh's floor
// and its construction) and times three.js building the same meshes in this
// process, the one or the other first in turn, so that both see the same
// load. Prints every round, then the medians of the rounds.
//
// The faceted mesh is compared with toNonIndexed() plus computeVertexNormals(),
// which is how three.js gives every face its own corners and normal.
//
// Usage: node --expose-gc compare.mjs BENCH_SPHERE [--rounds=N] [bench_sphere options...]

import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { REVISION, SphereGeometry } from 'three';

const meshes = [];
for (const smooth of [true, false]) {
    for (const sectors of [36, 512, 2048]) {
        const stacks = sectors / 2;
        meshes.push({ smooth, sectors, stacks, label: `${smooth ? 'smooth' : 'faceted'} ${sectors}x${stacks}` });
    }
}

function buildThree(mesh) {
    const sphere = new SphereGeometry(1, mesh.sectors, mesh.stacks);
    if (mesh.smooth) {
        return sphere;
    }
    const faceted = sphere.toNonIndexed();
    faceted.computeVertexNormals();
    return faceted;
}

// Mean seconds per build over at least half a second, as Google Benchmark
// measures ours. The garbage of the last build is collected outside the time.
let keep = 0;
function timeThree(mesh) {
    let total = 0;
    let builds = 0;
    while (total < 0.5) {
        globalThis.gc?.();
        const start = process.hrtime.bigint();
        const geometry = buildThree(mesh);
        total += Number(process.hrtime.bigint() - start) / 1e9;
        keep += geometry.attributes.position.count;
        builds += 1;
    }
    return total / builds;
}

// Seconds per mesh of the floor and of construction, by label, from one run
// of bench_sphere.
function timeOurs(benchSphere, options) {
    const folder = mkdtempSync(join(tmpdir(), 'sphere-bench-'));
    const out = join(folder, 'sphere.json');
    try {
        const run = spawnSync(benchSphere, [...options, `--benchmark_out=${out}`, '--benchmark_out_format=json'],
                              { stdio: ['ignore', 'ignore', 'pipe'], encoding: 'utf8' });
        if (run.status !== 0) {
            throw new Error(`${benchSphere} failed (${run.error ?? `status ${run.status}`}):\n${run.stderr}`);
        }
        const unitSeconds = { ns: 1e-9, us: 1e-6, ms: 1e-3, s: 1 };
        const times = {};
        for (const entry of JSON.parse(readFileSync(out, 'utf8')).benchmarks) {
            const found = /^BM_(MeshFloor|ConstructSphere)\/sectors:(\d+)\/stacks:(\d+)\/smooth:(\d)/.exec(entry.name);
            if (!found || entry.run_type !== 'iteration') {
                continue;
            }
            const label = `${found[4] === '1' ? 'smooth' : 'faceted'} ${found[2]}x${found[3]}`;
            const mine = (times[label] ??= { vertices: entry.vertices, floor: [], construct: [] });
            mine[found[1] === 'MeshFloor' ? 'floor' : 'construct'].push(entry.real_time * unitSeconds[entry.time_unit]);
        }
        // With --benchmark_repetitions a round has several runs of each: their median.
        for (const mine of Object.values(times)) {
            mine.floor = median(mine.floor);
            mine.construct = median(mine.construct);
        }
        return times;
    } finally {
        rmSync(folder, { recursive: true, force: true });
    }
}

// The lowest and highest of the rounds' ratios, as "(1.21-1.35)".
function spread(values) {
    return `(${Math.min(...values).toFixed(2)}-${Math.max(...values).toFixed(2)})`;
}

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = Math.floor(sorted.length / 2);
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const [benchSphere, ...rest] = process.argv.slice(2);
if (!benchSphere) {
    console.error('usage: node --expose-gc compare.mjs BENCH_SPHERE [--rounds=N] [bench_sphere options...]');
    process.exit(2);
}
const roundsOption = rest.find((option) => option.startsWith('--rounds='));
const rounds = roundsOption ? Number(roundsOption.slice('--rounds='.length)) : 5;
const options = rest.filter((option) => option !== roundsOption);

// The first builds run in V8's interpreter; warm the compiled code first.
for (const mesh of meshes.filter((m) => m.sectors === 512)) {
    buildThree(mesh);
    buildThree(mesh);
}

// Per label: the times and the same-round ratios of every round.
const results = Object.fromEntries(
    meshes.map((m) => [m.label, { floor: [], ours: [], three: [], oursToFloor: [], threeToOurs: [] }]));
const vertices = {};
let measured = meshes;  // narrowed after the first round to what bench_sphere ran
for (let round = 1; round <= rounds; ++round) {
    let ours;
    const three = {};
    const runThree = () => measured.forEach((mesh) => { three[mesh.label] = timeThree(mesh); });
    if (round % 2 === 1) {
        ours = timeOurs(benchSphere, options);
        measured = measured.filter((mesh) => ours[mesh.label]?.construct > 0);
        runThree();
    } else {
        runThree();
        ours = timeOurs(benchSphere, options);
    }
    console.log(`round ${round} (${round % 2 === 1 ? 'ours first' : 'three.js first'}), ms per mesh: floor / ours / three.js, then the round's x_floor and three/ours`);
    for (const mesh of measured) {
        const mine = ours[mesh.label];
        vertices[mesh.label] = mine.vertices;
        const r = results[mesh.label];
        r.floor.push(mine.floor);
        r.ours.push(mine.construct);
        r.three.push(three[mesh.label]);
        r.oursToFloor.push(mine.construct / mine.floor);
        r.threeToOurs.push(three[mesh.label] / mine.construct);
        console.log(`  ${mesh.label.padEnd(18)} ${(mine.floor * 1e3).toFixed(3)} / ${(mine.construct * 1e3).toFixed(3)} / ${(three[mesh.label] * 1e3).toFixed(3)}`
                    + `  ${r.oursToFloor.at(-1).toFixed(3)} ${r.threeToOurs.at(-1).toFixed(3)}`);
    }
}

console.log(`\n== summary: Sphere construction beside three.js r${REVISION} SphereGeometry`);
console.log(`ns per vertex of our mesh, medians of ${rounds} alternating rounds; ratios are medians of same-round ratios, with their lowest and highest`);
console.log(`${'mesh'.padEnd(18)} ${'floor'.padStart(9)} ${'construct'.padStart(10)} ${'three.js'.padStart(10)} ${'x_floor'.padStart(8)} ${'(spread)'.padStart(11)} ${'three/ours'.padStart(11)} ${'(spread)'.padStart(13)}`);
const missed = [];
for (const mesh of meshes) {
    const r = results[mesh.label];
    if (r.ours.length === 0) {
        if (mesh.sectors >= 512) {
            missed.push(`${mesh.label} not measured`);
        }
        continue;
    }
    const perVertex = 1e9 / vertices[mesh.label];
    const oursToFloor = median(r.oursToFloor);
    const threeToOurs = median(r.threeToOurs);
    console.log(`${mesh.label.padEnd(18)} ${(median(r.floor) * perVertex).toFixed(2).padStart(9)} ${(median(r.ours) * perVertex).toFixed(2).padStart(10)} ${(median(r.three) * perVertex).toFixed(2).padStart(10)} ${oursToFloor.toFixed(2).padStart(8)} ${spread(r.oursToFloor).padStart(11)} ${threeToOurs.toFixed(2).padStart(11)} ${spread(r.threeToOurs).padStart(13)}`);
    if (mesh.sectors >= 512 && oursToFloor > 1.2) {
        missed.push(`${mesh.label} x_floor ${oursToFloor.toFixed(2)}`);
    }
    if (mesh.sectors >= 512 && threeToOurs < 5) {
        missed.push(`${mesh.label} three/ours ${threeToOurs.toFixed(2)}`);
    }
}
console.log('targets: x_floor at most 1.2 and three/ours at least 5, at 512x256 and 2048x1024');
console.log(missed.length === 0 ? 'all targets met' : `not met: ${missed.join('; ')}`);
if (keep === 0) {
    console.log('(no three.js mesh was built)');
}
