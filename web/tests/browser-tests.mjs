// The web page in headless browsers against the native spheremodern on the X
// display in DISPLAY: the same views, compared pixel by pixel, then what only
// the page has (its text, its address, its controls, its messages). The
// native pictures are taken once and serve every browser.
//
// Usage: node browser-tests.mjs SITE_DIR NATIVE_DIR SPHEREMESH [BROWSER...]
//   SITE_DIR    the built page (build-web/)
//   NATIVE_DIR  the folder of the native spheremodern, with earth2048.bmp
//   SPHEREMESH  the native spheremesh, whose OBJ files the page's must equal
//   BROWSER     chromium or firefox (both unless named)
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, statSync, copyFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { pathToFileURL } from 'node:url';
import { extname, join, normalize, resolve } from 'node:path';
import { browserNames, withBrowser } from './browsers.mjs';
import { checkObjFiles, checkScreens, checkUnrolledMesh } from './teaching-tests.mjs';

const [siteDir, nativeDir, spheremesh, ...named] = process.argv.slice(2);
if (!siteDir || !nativeDir || !spheremesh || !process.env.DISPLAY ||
    named.some((name) => !browserNames.includes(name))) {
  console.error(`usage: DISPLAY=... node browser-tests.mjs SITE_DIR NATIVE_DIR SPHEREMESH [${browserNames.join(' ')}]`);
  process.exit(2);
}
const browsers = named.length > 0 ? named : browserNames;

// Two pictures agree at a pixel when no channel differs by more than this
// (of 255), and a view passes when this share of the pixels that either
// drew agree. One-pixel lines and points are placed by each rasteriser's own
// rounding, so in those views a pixel also agrees with a match one pixel
// away (both shares are printed).
const kTolerance = 8;
const kLeastShare = 0.99;
const kWidth = 1500;
const kHeight = 500;

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
let failures = 0;
let label = '';
function check(condition, what) {
  console.log(`${condition ? 'ok' : 'FAILED'}: ${label}${what}`);
  if (!condition) failures += 1;
}

// A group of checks that cannot go on once something throws (a page that
// never draws, say): the rest of the run still does.
async function group(name, body) {
  try {
    await body();
  } catch (error) {
    check(false, `${name}: ${String(error.message).split('\n')[0]}`);
  }
}

// --- the site, on 127.0.0.1 only. Under each folder of `imageFaults` the
// same files, but the earth image goes wrong as that says. Every request is
// kept with its answer.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.bmp': 'image/bmp', '.png': 'image/png',
  '.md': 'text/plain; charset=utf-8' };
const kImage = 'earth2048.bmp';
function headers(name, body) {
  return { 'Content-Type': types[extname(name)] || 'application/octet-stream',
    'Content-Length': body.length };
}
const imageFaults = {
  // Its first bytes are not a bitmap's, so the program's reader refuses it.
  '/no-image/': (body, response) => {
    response.writeHead(200, headers(kImage, body)).end(Buffer.concat([Buffer.from('XX'), body.subarray(2)]));
  },
  '/missing-image/': (body, response) => response.writeHead(404).end(),
  // Half of it, then the connection is cut.
  '/cut-image/': (body, response) => {
    response.writeHead(200, headers(kImage, body));
    response.write(body.subarray(0, body.length >> 1), () => response.destroy());
  },
};
const served = [];
const server = createServer((request, response) => {
  let path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
  const folder = Object.keys(imageFaults).find((prefix) => path.startsWith(prefix));
  if (folder) path = path.slice(folder.length - 1);
  const name = path === '/' ? 'index.html' : normalize(path.slice(1));
  let body = null;
  if (!name.startsWith('..') && !name.split('/').some((part) => part.startsWith('.'))) {
    try {
      body = readFileSync(join(siteDir, name));
    } catch { /* none such */ }
  }
  if (!body) {
    response.writeHead(404).end();
  } else if (folder && name === kImage) {
    imageFaults[folder](body, response);
  } else {
    response.writeHead(200, headers(name, body)).end(body);
  }
  served.push({ path: request.url, status: response.statusCode });
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const site = `http://127.0.0.1:${server.address().port}`;

// --- pictures as raw RGB bytes, through ImageMagick.
function rgbOf(png) {
  return execFileSync('convert', ['png:-', '-alpha', 'off', '-depth', '8', 'rgb:-'],
    { input: png, maxBuffer: 1 << 26 });
}

function matches(a, i, b, j) {
  return Math.abs(a[i] - b[j]) <= kTolerance && Math.abs(a[i + 1] - b[j + 1]) <= kTolerance &&
    Math.abs(a[i + 2] - b[j + 2]) <= kTolerance;
}

// Whether pixel (x, y) of `a` has a match in `b` within `reach` pixels.
function matchedNear(a, b, x, y, reach) {
  const i = (y * kWidth + x) * 3;
  for (let dy = -reach; dy <= reach; dy += 1) {
    for (let dx = -reach; dx <= reach; dx += 1) {
      const u = x + dx;
      const v = y + dy;
      if (u >= 0 && u < kWidth && v >= 0 && v < kHeight && matches(a, i, b, (v * kWidth + u) * 3)) {
        return true;
      }
    }
  }
  return false;
}

function agreement(a, b, reach = 0) {
  let compared = 0;
  let agreeing = 0;
  for (let y = 0; y < kHeight; y += 1) {
    for (let x = 0; x < kWidth; x += 1) {
      const i = (y * kWidth + x) * 3;
      if (!(a[i] || a[i + 1] || a[i + 2] || b[i] || b[i + 1] || b[i + 2])) continue;
      compared += 1;
      if (matchedNear(a, b, x, y, reach) && matchedNear(b, a, x, y, reach)) agreeing += 1;
    }
  }
  return { compared, share: compared === 0 ? 0 : agreeing / compared };
}

// The share of drawn pixels that agree, checked against the bar, and the
// view's line.
function checkAgreement(name, nativeRgb, webRgb, reach = 0) {
  const { compared, share } = agreement(nativeRgb, webRgb, reach);
  const strict = reach ? `, ${(100 * agreement(nativeRgb, webRgb).share).toFixed(2)} % at the same pixel` : '';
  check(share >= kLeastShare && compared > 10000,
    `${name}: ${(100 * share).toFixed(2)} % of ${compared} drawn pixels within ${kTolerance}/255` +
    `${reach ? ' and one pixel' : ''}${strict}`);
}

// WEB_TEST_PICTURES=DIR keeps both pictures of every view, to look at.
function keepPictures(name, nativeRgb, webPng) {
  const dir = process.env.WEB_TEST_PICTURES;
  if (!dir) return;
  const base = join(dir, `${label}${name}`.replace(/[^a-z0-9]+/gi, '-'));
  execFileSync('convert', ['-size', `${kWidth}x${kHeight}`, '-depth', '8', 'rgb:-', `${base}native.png`],
    { input: nativeRgb });
  execFileSync('convert', ['png:-', `${base}browser.png`], { input: webPng });
}

// --- the native program: one run per view, driven with xdotool.
function xdotool(...args) {
  return execFileSync('xdotool', args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).trim();
}

// `image`: 'real', the earth image; 'refused', one whose first bytes are not
// a bitmap's; 'missing', none.
async function nativeView(view, { image = 'real' } = {}) {
  let dir = nativeDir;
  if (image !== 'real') {
    dir = mkdtempSync(join(tmpdir(), 'spheremodern-'));
    copyFileSync(join(nativeDir, 'spheremodern'), join(dir, 'spheremodern'));
  }
  if (image === 'refused') {
    const bmp = readFileSync(join(nativeDir, kImage));
    bmp.write('XX', 0);
    execFileSync('sh', ['-c', `cat > ${kImage}`], { cwd: dir, input: bmp });
  }
  const program = spawn('./spheremodern', [], { cwd: dir });
  let output = '';
  let errors = '';
  program.stdout.on('data', (chunk) => { output += chunk; });
  program.stderr.on('data', (chunk) => { errors += chunk; });
  try {
    let window = '';
    for (let i = 0; i < 200 && !window; i += 1) {
      await sleep(50);
      try { window = xdotool('search', '--onlyvisible', '--name', '^spheremodern').split('\n')[0]; } catch { /* not yet */ }
    }
    if (!window) throw new Error('the native window did not appear');
    const shoot = () => rgbOf(execFileSync('import', ['-window', window, 'png:-'], { maxBuffer: 1 << 26 }));
    for (let i = 0; i < 200; i += 1) {
      const shot = shoot();
      const middle = (250 * kWidth + 750) * 3;
      if (shot.length === kWidth * kHeight * 3 && (shot[middle] || shot[middle + 1])) break;
      await sleep(50);
    }
    for (const step of view.native) {
      if (step === 'drag') {
        xdotool('mousemove', '--window', window, '750', '250', 'mousedown', '1',
          'mousemove', '--window', window, '810', '290', 'mouseup', '1');
      } else if (step.rightDrag) {
        xdotool('mousemove', '--window', window, '750', '250', 'mousedown', '3',
          'mousemove', '--window', window, '750', String(250 + step.rightDrag), 'mouseup', '3');
      } else {
        xdotool('key', '--window', window, step);
      }
      await sleep(100);
    }
    await sleep(400);
    return { rgb: shoot(), title: xdotool('getwindowname', window), output, errors, dir };
  } finally {
    program.kill();
    if (dir !== nativeDir) rmSync(dir, { recursive: true, force: true });
  }
}

// --- the page.

// Scripts that run in a page before its own.
function hideWebgl2() {
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
    return type === 'webgl2' ? null : getContext.call(this, type, ...rest);
  };
}

// Keeps every address that the page shows, in window.addressesSeen: looked at
// every few milliseconds and after every rewrite.
function watchAddress() {
  const seen = [window.location.search];
  const look = () => {
    if (seen[seen.length - 1] !== window.location.search) seen.push(window.location.search);
  };
  const replaceState = history.replaceState;
  history.replaceState = function (...args) {
    replaceState.apply(this, args);
    look();
  };
  setInterval(look, 5);
  window.addressesSeen = seen;
}

// Opens PATH of the site (or a file: address) on a screen of `viewport`
// with the scripts given run first, hands the page to `use`, and closes it
// however `use` ends.
const kScreen = { width: 1600, height: 1200, deviceScaleFactor: 1 };
async function withPage(browser, path, use, { before = [], viewport = kScreen } = {}) {
  const page = await browser.newPage();
  try {
    await page.setViewport(viewport);
    for (const script of before) await page.evaluateOnNewDocument(script);
    await page.goto(path.startsWith('file:') ? path : site + path);
    return await use(page);
  } finally {
    await page.close();
  }
}

// Waits until the viewer has drawn a frame in which `wanted` holds, with
// the earth image's outcome shown, then a few more frames.
async function settle(page, wanted = () => true) {
  await page.waitForFunction(
    'window.spheremodernPage.state !== null && window.spheremodernPage.imageDone && ' +
    `(${wanted.toString()})(window.spheremodernPage.state)`, { timeout: 30000 });
  await page.evaluate(() => new Promise((done) => setTimeout(done, 300)));
}

// The pointer's steps of a view on the page, at canvas pixels. A touch
// drag goes as the mouse's drag; a pinch's two fingers part (or close) by
// `pinch` CSS pixels in all. The right-button drag and the wheel point at
// the background above the right of the middle sphere, which stays
// background at every distance of the zoom's range, so that nothing under
// the pointer is marked.
async function pointerStep(page, step) {
  const box = await (await page.$('#canvas')).boundingBox();
  const to = (x, y) => [box.x + x, box.y + y];
  if (step === 'drag') {
    await page.mouse.move(...to(750, 250));
    await page.mouse.down();
    await page.mouse.move(...to(810, 290), { steps: 4 });
    await page.mouse.up();
  } else if (step === 'touch drag') {
    const finger = await page.touchscreen.touchStart(...to(750, 250));
    for (let i = 1; i <= 4; i += 1) await finger.move(...to(750 + 15 * i, 250 + 10 * i));
    await finger.end();
  } else if (step.rightDrag) {
    await page.mouse.move(...to(960, 10));
    await page.mouse.down({ button: 'right' });
    await page.mouse.move(...to(960, 10 + step.rightDrag));
    await page.mouse.up({ button: 'right' });
  } else if (step.wheelNotches) {
    await page.mouse.move(...to(960, 10));
    // 100 pixels a notch; a negative delta turns the wheel up.
    await page.mouse.wheel({ deltaY: -100 * step.wheelNotches });
  } else if (step.pinch) {
    const a = await page.touchscreen.touchStart(...to(700, 250));
    const b = await page.touchscreen.touchStart(...to(800, 250));
    for (let i = 1; i <= 3; i += 1) {
      const half = (step.pinch / 2) * (i / 3);
      await a.move(...to(700 - half, 250));
      await b.move(...to(800 + half, 250));
    }
    await a.end();
    await b.end();
  }
}

function browserView(browser, view) {
  return withPage(browser, '/' + (view.query || ''), async (page) => {
    await settle(page, view.startedWhen);
    for (const step of view.browser) {
      if (step === 'drag' || step === 'touch drag' || typeof step === 'object') {
        await pointerStep(page, step);
      } else if (typeof step === 'function') {
        await page.evaluate(step);
      } else {
        await page.keyboard.press(step);
      }
      await sleep(100);
    }
    await settle(page, view.doneWhen);
    const png = await canvasShot(page);
    const text = await page.evaluate(() => ({
      overlay: document.getElementById('overlay').textContent,
      reports: document.getElementById('reports').textContent,
      meshReport: document.getElementById('mesh-report').textContent,
      address: window.location.search,
      firstDrawMs: window.spheremodernPage.firstDrawMs,
      texturedDrawMs: window.spheremodernPage.texturedDrawMs,
    }));
    return { rgb: rgbOf(png), png, ...text };
  });
}

async function canvasShot(page) {
  return (await page.$('#canvas')).screenshot({ type: 'png' });
}

const setSectorsSlider = () => {
  const slider = document.getElementById('sectors');
  slider.value = 37;
  slider.dispatchEvent(new Event('input', { bubbles: true }));
};

const views = [
  { name: 'start', native: [], browser: [] },
  { name: 'after a drag', native: ['drag'], browser: ['drag'] },
  { name: 'after a touch drag, as the drag', native: ['drag'], browser: ['touch drag'] },
  // 2 pixels of drag and 2 notches of 2 pixels each: 1.2 units nearer.
  { name: 'a right-button drag down by 2 pixels and the wheel up 2 notches, as a drag by 6',
    native: [{ rightDrag: 6 }], browser: [{ rightDrag: 2 }, { wheelNotches: 2 }] },
  // 300 CSS pixels would take the row 60 units nearer, far behind the eye.
  { name: 'a pinch far past the near bound stays at it, as a drag to 2 units away',
    native: [{ rightDrag: 10 }], browser: [{ pinch: 300 }] },
  { name: 'lines', native: ['d'], browser: ['d'], doneWhen: (s) => s.mode === 1, reach: 1 },
  { name: 'points', native: ['d', 'd'], browser: ['d', 'd'], doneWhen: (s) => s.mode === 2,
    reach: 1 },
  { name: 'inside out', native: ['space'], browser: [' '], doneWhen: (s) => s.insideOut },
  { name: 'faceted counts from the address (72 x 36)', query: '?sectors=72&stacks=36&shading=faceted',
    native: ['plus', 'f'], browser: [],
    startedWhen: (s) => s.sectors === 72 && s.stacks === 36 && !s.smooth, counts: [72, 36, false] },
  { name: 'sectors from the slider (37)', native: ['Right'], browser: [setSectorsSlider],
    doneWhen: (s) => s.sectors === 37, counts: [37, 18, true] },
];

// The report of the mesh drawn, as the native program words the report of
// its start mesh: the same eleven lines, with this mesh's counts and shading
// and the figures of the native title (the vertices and indices of the
// middle mesh; a triangle has three indices, every vertex a normal and a
// texture coordinate).
function expectedMeshReport(nativeOutput, [sectors, stacks, smooth], title) {
  const [, vertices, indices] = title.match(/\| (\d+) vertices, (\d+) indices \|/).map(Number);
  const values = new Map([['Sector Count', sectors], ['Stack Count', stacks],
    ['Smooth Shading', String(smooth)], ['Triangle Count', indices / 3], ['Index Count', indices],
    ['Vertex Count', vertices], ['Normal Count', vertices], ['TexCoord Count', vertices]]);
  const lines = nativeOutput.split('\n').slice(0, kMeshReportLines).map((line) => {
    const label = line.split(': ')[0];
    return values.has(label.trim()) ? `${label}: ${values.get(label.trim())}` : line;
  });
  return lines.join('\n') + '\n';
}
const kMeshReportLines = 11;

async function checkViews(browser, natives) {
  const draws = { first: [], textured: [] };
  let startShot = null;
  for (const view of views) {
    await group(view.name, async () => {
      const native = natives.get(view);
      const web = await browserView(browser, view);
      draws.first.push(web.firstDrawMs);
      draws.textured.push(web.texturedDrawMs);
      keepPictures(view.name, native.rgb, web.png);
      checkAgreement(view.name, native.rgb, web.rgb, view.reach || 0);
      if (view.name === 'start') {
        startShot = web.png;
        check(web.reports === native.output,
          'the reports in the panel are the native standard output, line for line');
      }
      if (view.counts) {
        // The rest of the panel follows as the native output follows its report.
        const report = expectedMeshReport(native.output, view.counts, native.title);
        const rest = native.output.split('\n').slice(kMeshReportLines).join('\n');
        check(web.meshReport === report && web.reports === report + rest,
          `${view.name}: the panel holds the report of the mesh drawn, then the native output` +
          (web.meshReport === report ? '' : `, not ${JSON.stringify(web.meshReport)}`));
        const [sectors, stacks] = view.counts;
        const figures = native.title.match(/\| (\d+) vertices, (\d+) indices \|/);
        const lines = [`Sector Count: ${sectors}`, `Stack Count: ${stacks}`,
          `Vertex Count: ${figures[1]}`, `Index Count: ${figures[2]}`];
        check(lines.every((line) => web.overlay.includes(line + '\n')),
          `${view.name}: the page shows ${lines.join(', ')} (the native title's figures)`);
        check(web.address.includes(`sectors=${sectors}&stacks=${stacks}`),
          `${view.name}: the address keeps the counts (${web.address})`);
      }
    });
  }
  return { startShot, draws };
}

// The vertex under the pointer at the start view: canvas pixels, the lines
// that the lists give there (ring 9 is the equator; vertex (i, j) of the
// smooth 36 x 18 mesh is number 37i + j), as the native pick gives them, and
// the vertex that the unrolled mesh of the middle sphere marks then: none for
// the left sphere, whose faceted mesh is not the middle one's.
const dot = ' \u00b7 ';
const middle = `middle sphere${dot}`;
const nothing = 'nothing under the pointer';
const leftLine = `left sphere${dot}ring 9, sector 30, vertex 1380${dot}face 354 (stack 9, ` +
  `sector 30), corner 1 of 4${dot}position (0.500, 0.000, 0.866)${dot}normal (0.571, -0.087, 0.816)` +
  `${dot}texture (0.833, 0.500)`;
const readoutCases = [
  { x: 750, y: 250, line: `${middle}ring 9, sector 27, vertex 360${dot}position (0.000, 0.000, 1.000)` +
    `${dot}normal (0.000, 0.000, 1.000)${dot}texture (0.750, 0.500)`, unrolled: '360' },
  { x: 750, y: 420, line: `${middle}ring 15, sector 27, vertex 582${dot}position (0.000, -0.866, 0.500)` +
    `${dot}normal (0.000, -0.866, 0.500)${dot}texture (0.750, 0.833)`, unrolled: '582' },
  { x: 321, y: 250, line: leftLine, unrolled: null },
  { x: 1179, y: 250, line: `right sphere${dot}ring 9, sector 24, vertex 357${dot}position (-0.500, ` +
    `0.000, 0.866)${dot}normal (-0.500, 0.000, 0.866)${dot}texture (0.667, 0.500)`, unrolled: '357' },
  { x: 750, y: 20, line: nothing, unrolled: null },
  { x: 540, y: 250, line: nothing, unrolled: null },
  { x: 0, y: 0, line: nothing, unrolled: null },
];
// A tap names what it touches; so does a pen over the canvas, and a burst of
// its moves within one frame is picked once, where it ended.
const tapped = { x: 750, y: 80, line: `${middle}ring 3, sector 27, vertex 138${dot}position ` +
  `(0.000, 0.866, 0.500)${dot}normal (0.000, 0.866, 0.500)${dot}texture (0.750, 0.167)` };

const magenta = (rgb, x, y) => {
  const i = (y * kWidth + x) * 3;
  return rgb[i] > 200 && rgb[i + 1] < 60 && rgb[i + 2] > 200;
};

// The line under the canvas once the page has made one more pick than `before`.
async function readoutAfterPick(page, before) {
  await page.waitForFunction((count) => window.spheremodernPointer.picks > count,
    { timeout: 10000 }, before);
  return page.evaluate(() => document.getElementById('readout').textContent);
}

const picksSoFar = (page) => page.evaluate(() => window.spheremodernPointer.picks);

// The vertex and triangle that the unrolled mesh marks, once it marks
// `wanted` (a vertex number's text, or null for none) or time is up; and the
// triangle of the page's latest pick.
async function unrolledMark(page, wanted) {
  await page.waitForFunction((vertex) => {
    const mark = document.querySelector('#diagram svg .marked-vertex');
    return (mark ? mark.dataset.vertex : null) === vertex;
  }, { timeout: 5000 }, wanted).catch(() => {});
  return page.evaluate(() => {
    const mark = document.querySelector('#diagram svg .marked-vertex');
    const triangle = document.querySelector('#diagram svg .marked-triangle');
    return { vertex: mark ? mark.dataset.vertex : null,
      triangle: triangle ? Number(triangle.dataset.triangle) : null,
      picked: window.spheremodernPointer.pick && window.spheremodernPointer.pick.triangle };
  });
}

function checkUnrolledMark(what, got, wanted) {
  const same = got.vertex === wanted && (wanted === null || got.triangle === got.picked);
  check(same, `${what}: the unrolled mesh marks ` +
    (wanted === null ? 'nothing' : `vertex ${wanted} and the triangle picked (${got.picked})`) +
    (same ? '' : `, not vertex ${got.vertex} and triangle ${got.triangle}`));
}

// Clicks the shading's radio button and waits for the re-pick of the mesh it
// gives, under a pointer that stays.
async function shadeAndRepick(page, shading) {
  const before = await picksSoFar(page);
  await page.evaluate((value) => document.querySelector(`input[value=${value}]`).click(), shading);
  await page.waitForFunction((smooth) => window.spheremodernPage.state.smooth === smooth,
    { timeout: 10000 }, shading === 'smooth');
  return readoutAfterPick(page, before);
}

// A pen's hover over the canvas in 41 moves, from (600, 250) to `to`, all in
// one task, before any frame is drawn.
function penBurst(to) {
  const canvas = document.getElementById('canvas');
  const box = canvas.getBoundingClientRect();
  for (let i = 0; i <= 40; i += 1) {
    const x = 600 + (to.x - 600) * (i / 40) + 0.5;
    const y = 250 + (to.y - 250) * (i / 40) + 0.5;
    canvas.dispatchEvent(new PointerEvent('pointermove', { bubbles: true, pointerId: 7,
      pointerType: 'pen', clientX: box.left + x, clientY: box.top + y, buttons: 0 }));
  }
}

async function checkReadout(browser, nativeStart) {
  await withPage(browser, '/', async (page) => {
    await settle(page);
    const box = await (await page.$('#canvas')).boundingBox();
    // Pixel (x, y)'s centre, as the native click's.
    const over = (x, y) => page.mouse.move(box.x + x + 0.5, box.y + y + 0.5);
    const readout = () => page.evaluate(() => document.getElementById('readout').textContent);
    for (const { x, y, line, unrolled } of readoutCases) {
      const before = await picksSoFar(page);
      await over(x, y);
      const got = await readoutAfterPick(page, before);
      check(got === line, `the mouse over (${x}, ${y}) reads "${line}"` +
        (got === line ? '' : `, not "${got}"`));
      checkUnrolledMark(`the mouse over (${x}, ${y})`, await unrolledMark(page, unrolled), unrolled);
      if (x === 750 && y === 250) {
        await sleep(200);
        check(magenta(rgbOf(await canvasShot(page)), 750, 250), 'the vertex under the mouse is marked (magenta at it)');
      }
    }

    // The middle mesh faceted like the left one: the left sphere's vertex is
    // the unrolled mesh's, picked again under the mouse that stays.
    let before = await picksSoFar(page);
    await over(321, 250);
    await readoutAfterPick(page, before);
    const faceted = await shadeAndRepick(page, 'faceted');
    check(faceted === leftLine, `over the left sphere, the middle made faceted: "${faceted}"`);
    checkUnrolledMark('the left sphere, the middle faceted too', await unrolledMark(page, '1380'),
      '1380');
    await shadeAndRepick(page, 'smooth');
    checkUnrolledMark('the middle smooth again', await unrolledMark(page, null), null);

    before = await picksSoFar(page);
    await page.touchscreen.tap(box.x + tapped.x + 0.5, box.y + tapped.y + 0.5);
    const got = await readoutAfterPick(page, before);
    check(got === tapped.line, `a tap at (${tapped.x}, ${tapped.y}) reads its vertex 138` +
      (got === tapped.line ? '' : `, not "${got}"`));
    checkUnrolledMark('the tap', await unrolledMark(page, '138'), '138');

    before = await picksSoFar(page);
    await page.evaluate(penBurst, readoutCases[1]);
    const burst = await readoutAfterPick(page, before);
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    const picks = (await picksSoFar(page)) - before;
    check(picks === 1 && burst === readoutCases[1].line,
      `41 pen moves within one frame: ${picks} pick(s), at the last (${burst.split(dot)[1]})`);

    // Off the canvas: no line, no mark; a wheel there scrolls the page and
    // leaves the view as it was.
    await page.mouse.move(5, 5);
    const hint = await readout();
    check(hint.startsWith('Point at a sphere'), `off the canvas the line says "${hint}"`);
    checkUnrolledMark('off the canvas', await unrolledMark(page, null), null);
    await page.evaluate(() => { document.body.style.paddingBottom = '3000px'; });
    const heading = await (await page.$('h1')).boundingBox();
    await page.mouse.move(heading.x + 10, heading.y + 5);
    await page.mouse.wheel({ deltaY: 300 });
    const scrolled = await page.waitForFunction(() => window.scrollY > 0, { timeout: 5000 })
      .then(() => true, () => false);
    check(scrolled, 'a wheel over the heading scrolls the page');
    // The page has scrolled the canvas under the pointer, which points at it:
    // off it again, left of it.
    await page.mouse.move(5, 5);
    await sleep(300);
    const name = 'the view after the pointer left and the wheel turned off the canvas, unmarked, ' +
      'as the start';
    const png = await canvasShot(page);
    keepPictures(name, nativeStart.rgb, png);
    checkAgreement(name, nativeStart.rgb, rgbOf(png));
  });
}

// An earth image that cannot be had: the page names the file and says why;
// the right sphere is drawn plain, as natively without a texture; and the
// panel has the native program's no-texture line for the file it then finds
// (none, when nothing came), its folder being / in the page.
const imageFailures = [
  { folder: '/missing-image/', native: 'missing', why: 'the server answered 404 Not Found' },
  { folder: '/cut-image/', native: 'missing', why: 'the connection broke after ' },
  { folder: '/no-image/', native: 'refused', why: 'Magic ID is invalid.' },
];

async function checkImageFailure(browser, natives, { folder, native: kind, why }) {
  const native = natives[kind];
  const got = await withPage(browser, folder, async (page) => {
    await settle(page);
    return {
      png: await canvasShot(page),
      ...await page.evaluate(() => ({
        line: document.getElementById('earth-image').textContent,
        lines: document.getElementById('image-lines').textContent,
      })),
    };
  });
  checkAgreement(`${folder}: no texture`, native.rgb, rgbOf(got.png));
  const says = `The earth image ${kImage} could not be loaded: ${why}`;
  check(got.line.startsWith(says), `${folder}: the page says "${got.line}"`);
  const nativeLine = native.errors.split(native.dir).join('/');
  check(nativeLine.startsWith('spheremodern: no earth texture: ') && got.lines === nativeLine,
    `${folder}: the panel has the native no-texture line` +
    (got.lines === nativeLine ? '' : `, not ${JSON.stringify(got.lines)}`));
}

// A lost context: the page says so while it lasts, a key pressed meanwhile
// (d: lines) takes effect once it is back, and the picture is drawn as
// before (d twice more: filled again).
async function checkLostContext(browser, linesView) {
  await withPage(browser, '/', async (page) => {
    await settle(page);
    const before = rgbOf(await canvasShot(page));
    const lostLine = () => {
      const line = document.getElementById('context-lost');
      return line.hidden ? '' : line.textContent;
    };
    await page.evaluate(() => {
      window.contextLoser = document.getElementById('canvas').getContext('webgl2')
        .getExtension('WEBGL_lose_context');
      window.contextLoser.loseContext();
    });
    await page.waitForFunction(lostLine, { timeout: 5000 });
    const said = await page.evaluate(lostLine);
    check(said.startsWith('The WebGL context is lost'), `while the context is lost the page says "${said}"`);
    await page.keyboard.press('d');
    await sleep(200);
    await page.evaluate(() => window.contextLoser.restoreContext());
    await settle(page, (s) => s.mode === 1);
    check(await page.evaluate(lostLine) === '', 'once the context is back the line is gone');
    checkAgreement('lines pressed while the context was lost, once it is back',
      linesView.rgb, rgbOf(await canvasShot(page)), 1);
    await page.keyboard.press('d');
    await page.keyboard.press('d');
    await settle(page, (s) => s.mode === 0);
    checkAgreement('the context back: the picture before it was lost', before,
      rgbOf(await canvasShot(page)));
  });
}

// Addresses as typed, the lines that the panel gives for each (and no other
// address lines), and the checked address that the page settles on: bad
// values clamped or ignored, and the names that every JavaScript object
// inherits (toString, __proto__) unknown like any other. On the way the
// address shows only what was typed or that checked form, so that a reload
// at any moment comes back to the same state.
const defaults = 'shading=smooth&up=y&mode=filled&insideout=no';
const addressCases = [
  { typed: '?sectors=abc&stacks=5000&up=w&shading=faceted&colour=red',
    lines: ['sectors=abc is not a whole number: ignored',
      'stacks=5000 is outside 2 to 1024: 1024 is used', 'up=w is not a known value: ignored',
      'colour is not a setting of this page: ignored'],
    checked: '?sectors=36&stacks=1024&shading=faceted&up=y&mode=filled&insideout=no' },
  { typed: '?sectors=9999999999&stacks=-5',
    lines: ['sectors=9999999999 is outside 3 to 2048: 2048 is used',
      'stacks=-5 is outside 2 to 1024: 2 is used'],
    checked: `?sectors=2048&stacks=2&${defaults}` },
  { typed: '?toString=1', lines: ['toString is not a setting of this page: ignored'],
    checked: `?sectors=36&stacks=18&${defaults}` },
  { typed: '?sectors=72&constructor=5&__proto__=1&hasOwnProperty=2',
    lines: ['constructor is not a setting of this page: ignored',
      '__proto__ is not a setting of this page: ignored',
      'hasOwnProperty is not a setting of this page: ignored'],
    checked: `?sectors=72&stacks=18&${defaults}` },
  // The largest mesh takes long enough to build that an early rewrite shows.
  { typed: '?sectors=2048&stacks=1024&shading=faceted&up=x&mode=points&insideout=yes', lines: [],
    checked: '?sectors=2048&stacks=1024&shading=faceted&up=x&mode=points&insideout=yes' },
];

async function checkAddress(browser, { typed, lines, checked }) {
  const got = await withPage(browser, '/' + typed, async (page) => {
    await page.waitForFunction((address) => window.spheremodernPage.state !== null &&
      window.location.search === address, { timeout: 30000 }, checked).catch(async () => {
      const now = await page.evaluate(() => `${window.location.search}; reports: ` +
        JSON.stringify(document.getElementById('reports').textContent));
      throw new Error(`never settled on ${checked}: ${now}`);
    });
    await page.evaluate(() => new Promise((done) => setTimeout(done, 300)));
    return page.evaluate(() => ({
      seen: window.addressesSeen,
      reports: document.getElementById('reports').textContent,
    }));
  }, { before: [watchAddress] });
  const told = got.reports.split('\n').filter((line) => line.startsWith('address: '))
    .map((line) => line.slice('address: '.length));
  const same = JSON.stringify(told) === JSON.stringify(lines);
  check(same, `${typed}: the panel's address lines are ${JSON.stringify(lines)}` +
    (same ? '' : `, not ${JSON.stringify(told)}`));
  const strays = got.seen.filter((address) => address !== typed && address !== checked);
  check(strays.length === 0,
    `${typed}: the address shows only that or ${checked}${strays.length ? `, not ${strays.join(', ')}` : ''}`);
}

// A slider dragged fast at the largest mesh: one rebuild per drawn frame,
// not one per event, one report in the panel per rebuild, and the last
// value wins.
async function checkSliderBurst(browser) {
  const { calls, reports, report } = await withPage(browser, '/', async (page) => {
    await settle(page);
    return page.evaluate(() => {
      const before = window.spheremodernPage.meshRequests;
      const reportsBefore = window.spheremodernPage.meshReports;
      const sectors = document.getElementById('sectors');
      const stacks = document.getElementById('stacks');
      stacks.value = 1024;
      for (let value = 1008; value <= 2048; value += 16) {
        sectors.value = value;
        sectors.dispatchEvent(new Event('input', { bubbles: true }));
      }
      return new Promise((done) => {
        const wait = () => {
          const { state: s, meshRequests, meshReports } = window.spheremodernPage;
          if (s.sectors === 2048 && s.stacks === 1024) {
            done({ calls: meshRequests - before, reports: meshReports - reportsBefore,
              report: document.getElementById('mesh-report').textContent });
          } else {
            setTimeout(wait, 100);
          }
        };
        wait();
      });
    });
  });
  check(calls <= 2, `66 slider events at 2048 x 1024 made ${calls} rebuild(s)`);
  check(reports === calls && /Sector Count: 2048\n {3}Stack Count: 1024\n/.test(report),
    `... and ${reports} report(s) in the panel, the last of 2048 x 1024`);
}

// What a page shows in place of the spheres when it cannot draw them: the
// message's visible text, and whether the canvas and the boxes beside it
// (overlay, controls) take any room.
function stoppedPage() {
  const shown = (id) => document.getElementById(id).getClientRects().length > 0;
  return { text: document.body.innerText, canvas: shown('canvas'), readout: shown('readout'),
    overlay: shown('overlay'), controls: shown('controls') };
}

function checkStopped(what, got, words) {
  check(got.text.includes(words), `${what} the page says so ("${words}")`);
  const shown = ['canvas', 'readout', 'overlay', 'controls'].filter((name) => got[name]);
  check(shown.length === 0, `${what} no canvas, line under it, overlay or controls take room` +
    (shown.length ? `, but ${shown.join(', ')} do` : ''));
}

// No WebGL 2: a plain message, and the program is never fetched.
async function checkWithoutWebgl2(browser) {
  const asked = served.length;
  const got = await withPage(browser, '/', async (page) => {
    await sleep(500);
    return page.evaluate(stoppedPage);
  }, { before: [hideWebgl2] });
  checkStopped('without WebGL 2', got, 'This browser offers no WebGL 2');
  const files = served.slice(asked).map((entry) => entry.path);
  check(files.includes('/page.js') &&
    !files.some((path) => path.startsWith('/spheremodern.') || path === `/${kImage}`),
    `without WebGL 2 neither the program nor the image is loaded (asked for: ${files.join(' ')})`);
}

// Every link of the page within the site answers (the comparison of the two
// pipelines is carried by the site).
async function checkLinks(browser) {
  const answers = await withPage(browser, '/', (page) => page.evaluate(() => Promise.all(
    [...document.links].filter((link) => link.origin === window.location.origin)
      .map((link) => fetch(link.href).then((response) => `${link.pathname} ${response.status}`)))));
  check(answers.every((answer) => answer.endsWith(' 200')),
    `the page's links within the site answer: ${answers.join(', ') || 'none such'}`);
}

// Opened as a file, the page cannot fetch its program: it says how to serve it.
async function checkOpenedAsFile(browser) {
  const got = await withPage(browser, pathToFileURL(resolve(siteDir, 'index.html')).href,
    async (page) => {
      await sleep(1000);
      return page.evaluate(stoppedPage);
    });
  checkStopped('opened as a file', got, 'scripts/dev web serve');
}

// The native pictures, once for every browser.
const started = Date.now();
const natives = new Map();
const nativeRuns = new Map();  // views with the same native steps share one run
for (const view of views) {
  const steps = JSON.stringify(view.native);
  if (!nativeRuns.has(steps)) nativeRuns.set(steps, await nativeView(view));
  natives.set(view, nativeRuns.get(steps));
}
const nativesWithoutImage = {
  refused: await nativeView({ native: [] }, { image: 'refused' }),
  missing: await nativeView({ native: [] }, { image: 'missing' }),
};
console.log(`native pictures: ${((Date.now() - started) / 1000).toFixed(1)} s`);

// The WebGL that a browser draws with, as its driver names itself.
async function rendererOf(browser) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(() => {
      const gl = document.createElement('canvas').getContext('webgl2');
      const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
      return gl ? gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) : 'no WebGL 2';
    });
  } finally {
    await page.close();
  }
}

// How long after the page began loading its first frame and its first
// textured frame were drawn, over the views' loads (one each, the first in
// a browser just started): median and range. On SwiftShader, Chromium's
// software WebGL, the medians must stay within the page's bars.
const kFirstDrawBarMs = 500;
const kTexturedDrawBarMs = 1500;
const firstDrawLines = [];

function summariseDraws(name, renderer, draws) {
  const spread = (list) => {
    const sorted = [...list].sort((a, b) => a - b);
    const middle = sorted.length >> 1;
    const median = sorted.length % 2 ? sorted[middle] : Math.round((sorted[middle - 1] + sorted[middle]) / 2);
    return { median, text: `median ${median} ms (${sorted[0]} to ${sorted[sorted.length - 1]} ms)` };
  };
  const complete = draws.first.length === views.length && draws.first.every(Number.isFinite) &&
    draws.textured.every(Number.isFinite);
  if (!complete) {
    check(false, `first draws: not every view's load was timed (${JSON.stringify(draws)})`);
    return;
  }
  const first = spread(draws.first);
  const textured = spread(draws.textured);
  const summary = `first spheres: ${first.text}; textured: ${textured.text}; ${views.length} loads`;
  firstDrawLines.push(`${name}: ${renderer}`, `  ${summary}`);
  if (name === 'chromium') {
    check(first.median <= kFirstDrawBarMs && textured.median <= kTexturedDrawBarMs,
      `${summary}; bars ${kFirstDrawBarMs} and ${kTexturedDrawBarMs} ms`);
  } else {
    console.log(`${label}${summary}`);
  }
}

// Everything in one browser; its start picture, for WEB_SCREENSHOT.
async function checkInBrowser(browser, name) {
  const firstAsked = served.length;
  const version = await browser.version();
  const renderer = await rendererOf(browser);
  const drawsWith = `${version}, WebGL 2 by ${renderer}`;
  console.log(`${label}${drawsWith}`);
  const { startShot, draws } = await checkViews(browser, natives);
  summariseDraws(name, drawsWith, draws);
  await group('the vertex under the pointer', () => checkReadout(browser, natives.get(views[0])));
  for (const failure of imageFailures) {
    await group(failure.folder, () => checkImageFailure(browser, nativesWithoutImage, failure));
  }
  const linesView = natives.get(views.find((view) => view.name === 'lines'));
  await group('a lost context', () => checkLostContext(browser, linesView));
  for (const entry of addressCases) {
    await group(entry.typed, () => checkAddress(browser, entry));
  }
  await group('a slider dragged fast', () => checkSliderBurst(browser));
  await group('without WebGL 2', () => checkWithoutWebgl2(browser));
  await group('opened as a file', () => checkOpenedAsFile(browser));
  await group('links', () => checkLinks(browser));
  const helpers = { withPage, settle, check };
  await group('screens', () => checkScreens(browser, helpers));
  await group('the unrolled mesh', () => checkUnrolledMesh(browser, helpers));
  await group('OBJ files', () => checkObjFiles(browser, spheremesh, helpers));
  // The image that the server has not is the tests' own doing.
  const missing = served.slice(firstAsked).filter((entry) => entry.status !== 200 &&
    entry.path !== `/missing-image/${kImage}`);
  check(missing.length === 0, 'every file that the pages asked for was there' +
    (missing.length ? `, not ${[...new Set(missing.map((entry) => entry.path))].join(' ')}` : ''));
  return startShot;
}

const timings = [];
let startShot = null;
for (const name of browsers) {
  label = `${name}: `;
  const browserStarted = Date.now();
  try {
    startShot = (await withBrowser(name, (browser) => checkInBrowser(browser, name))) || startShot;
  } catch (error) {
    // It did not start (or it died): one line, and on to the next.
    check(false, String(error.message).split('\n')[0]);
  }
  timings.push(`${name} ${((Date.now() - browserStarted) / 1000).toFixed(1)} s`);
}
label = '';
server.close();

console.log(firstDrawLines.join('\n'));
// WEB_TEST_FIRST_DRAWS=FILE: the lines above, for the page's docs.
if (process.env.WEB_TEST_FIRST_DRAWS && firstDrawLines.length > 0) {
  writeFileSync(process.env.WEB_TEST_FIRST_DRAWS, firstDrawLines.join('\n') + '\n');
}
// The page's own scripts, as index.html loads them.
const pageScripts = [...readFileSync(join(siteDir, 'index.html'), 'utf8')
  .matchAll(/<script src="([^"]+)">/g)].map((match) => match[1]);
const sizes = ['spheremodern.js', 'spheremodern.wasm', kImage, 'index.html', ...pageScripts]
  .map((name) => `${name} ${(statSync(join(siteDir, name)).size / 1024).toFixed(0)} KB`);
console.log(`sizes: ${sizes.join(', ')}`);
console.log(`browser runs: ${timings.join(', ')}`);
if (process.env.WEB_SCREENSHOT && startShot) {
  execFileSync('convert', ['png:-', '-strip', process.env.WEB_SCREENSHOT], { input: startShot });
  console.log(`wrote ${process.env.WEB_SCREENSHOT}`);
}
console.log(failures === 0 ? 'all browser checks passed' : `${failures} browser check(s) FAILED`);
process.exit(failures === 0 ? 0 : 1);
