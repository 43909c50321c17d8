// What the page shows beyond the canvas, and the canvas on other screens:
// its size and sharpness on a small screen and on dense ones, the unrolled
// mesh that the program's C++ writes, and the OBJ file that it saves, byte
// for byte the native spheremesh's. Each takes the helpers of
// browser-tests.mjs: withPage, settle and check.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

// The canvas, its buffer, the page's width, and the last size the program's
// window-size report gave.
function canvasSizes() {
  const canvas = document.getElementById('canvas');
  const box = canvas.getBoundingClientRect();
  const reports = document.getElementById('reports').textContent.match(/window resized: \d+ x \d+/g);
  return { css: [box.width, box.height], right: box.right, buffer: [canvas.width, canvas.height],
    page: document.documentElement.clientWidth, scroll: document.documentElement.scrollWidth,
    reported: reports ? reports[reports.length - 1] : '' };
}

// A drag of 60 x 40 CSS pixels from the middle of the canvas, and the turn
// the program took from it.
async function dragAndRead(page) {
  const box = await (await page.$('#canvas')).boundingBox();
  const x = Math.round(box.x + box.width / 2);
  const y = Math.round(box.y + box.height / 2);
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(x + 60, y + 40, { steps: 4 });
  await page.mouse.up();
  return page.evaluate(() => [window.Module._spheremodernOrbitAngle(2),
    window.Module._spheremodernOrbitAngle(1)]);
}

// An 800-pixel screen, where the canvas fits; screens of 2 and 4 device
// pixels to a CSS pixel, where the buffer is twice the CSS size, and at 4
// held at 4096 pixels across. On each the program's report gives the
// buffer's size, and a drag turns a degree per CSS pixel.
const screens = [
  { width: 800, height: 600, deviceScaleFactor: 1 },
  { width: 1600, height: 1200, deviceScaleFactor: 2, buffer: [3000, 1000] },
  { width: 1600, height: 1200, deviceScaleFactor: 4, buffer: [4096, 1365] },
];

export async function checkScreens(browser, { withPage, settle, check }) {
  for (const screen of screens) {
    const name = `${screen.width} x ${screen.height} at ${screen.deviceScaleFactor}`;
    const got = await withPage(browser, '/', async (page) => {
      await settle(page);
      // Until the buffer is what the layout asks for, and the program said so.
      await page.waitForFunction((ratio, wanted) => {
        const canvas = document.getElementById('canvas');
        const box = canvas.getBoundingClientRect();
        const [width, height] = wanted || [Math.round(box.width * ratio), Math.round(box.height * ratio)];
        return canvas.width === width && canvas.height === height &&
          document.getElementById('reports').textContent.includes(`window resized: ${width} x ${height}\n`);
      }, { timeout: 30000 }, screen.deviceScaleFactor, screen.buffer || null);
      const sizes = await page.evaluate(canvasSizes);
      return { ...sizes, turn: await dragAndRead(page) };
    }, { viewport: screen });
    const [width, height] = got.css;
    if (screen.width === 800) {
      check(got.right <= got.page && got.scroll <= got.page && Math.abs(width / height - 3) < 0.02,
        `${name}: the canvas fits at 3:1 (${width} x ${height} CSS pixels, page ${got.page} ` +
        `wide, ${got.scroll} with all it holds)`);
    }
    const wanted = screen.buffer ||
      [Math.round(width * screen.deviceScaleFactor), Math.round(height * screen.deviceScaleFactor)];
    check(got.buffer.join(' x ') === wanted.join(' x ') &&
      got.reported === `window resized: ${wanted.join(' x ')}`,
    `${name}: the drawing buffer is ${got.buffer.join(' x ')} for ${width} x ${height} CSS ` +
      `pixels, and the program's report says "${got.reported}"`);
    const [aboutY, aboutX] = got.turn;
    check(Math.abs(aboutY - 60) <= 1 && Math.abs(aboutX - 40) <= 1,
      `${name}: a drag of 60 x 40 CSS pixels turns ${aboutY} and ${aboutX} degrees`);
  }
}

// The picture the page shows: how many vertex dots, triangles and numbers,
// the marked vertex if any, and the line that stands for a picture.
function shownDiagram() {
  const count = (selector) => document.querySelectorAll(`#diagram svg ${selector}`).length;
  const marked = document.querySelector('#diagram svg .marked-vertex');
  return { vertices: count('.vertex'), triangles: count('.triangle'),
    numbers: count('.vertex-number'), marked: marked ? marked.dataset.vertex : null,
    note: document.getElementById('diagram-note').textContent };
}

const docsPicture = (name) => readFileSync(new URL(`../../docs/${name}`, import.meta.url), 'utf8');

// The docs' pictures come from the same C++ as the page's; the page draws
// the mesh it shows, marks a vertex, and says why there is none past 64 x 32.
export async function checkUnrolledMesh(browser, { withPage, settle, check }) {
  const smooth = docsPicture('smooth-mesh.svg');
  const faceted = docsPicture('faceted-mesh.svg');
  await withPage(browser, '/?sectors=8&stacks=4', async (page) => {
    await settle(page, (s) => s.sectors === 8);
    const written = await page.evaluate(() => [1, 0].map((shading) => window.Module.UTF8ToString(
      window.Module._spheremodernMeshSvg(8, 4, shading, 2, 0, -1, -1, 0))));
    check(written[0] === smooth && written[1] === faceted,
      'the program writes docs/smooth-mesh.svg and docs/faceted-mesh.svg for 8 x 4, byte for byte');

    const steps = [
      { what: '8 x 4 smooth', shown: { vertices: 45, triangles: 48, numbers: 45, marked: null } },
      { what: '8 x 4 faceted', act: () => document.querySelector('input[value=faceted]').click(),
        shown: { vertices: 112, triangles: 48, numbers: 111, marked: '39' },
        mark: [39, 15] },
    ];
    for (const step of steps) {
      if (step.act) await page.evaluate(step.act);
      if (step.mark) await page.evaluate((mark) => window.spheremodernDiagram.mark(...mark), step.mark);
      const wanted = step.shown;
      await page.waitForFunction((vertices, marked) => {
        const svg = document.querySelector('#diagram svg');
        const mark = svg && svg.querySelector('.marked-vertex');
        return svg && svg.querySelectorAll('.vertex').length === vertices &&
          (mark ? mark.dataset.vertex : null) === marked;
      }, { timeout: 30000 }, wanted.vertices, wanted.marked).catch(() => {});
      const got = await page.evaluate(shownDiagram);
      check(got.vertices === wanted.vertices && got.triangles === wanted.triangles &&
        got.numbers === wanted.numbers && got.marked === wanted.marked,
      `${step.what}: the page shows ${got.vertices} vertices, ${got.triangles} triangles, ` +
        `${got.numbers} numbers${got.marked ? `, vertex ${got.marked} marked` : ''}`);
    }

    await page.evaluate(() => {
      const slider = document.getElementById('sectors');
      slider.value = 72;
      slider.dispatchEvent(new Event('input', { bubbles: true }));
    });
    await settle(page, (s) => s.sectors === 72);
    const got = await page.evaluate(shownDiagram);
    check(got.vertices === 0 && got.note.includes('up to 64 sectors and 32 stacks: at 72 \u00d7 4'),
      `72 x 4: no picture, and the line "${got.note}"`);
  });
}

// Keeps each file the page saves, as its link's name and the Blob behind its
// address, in window.savedFiles, and saves nothing: the test reads the bytes
// that the page hands to the browser, the same way in both browsers.
function catchSavedFiles() {
  const blobs = new Map();
  const createObjectURL = URL.createObjectURL;
  URL.createObjectURL = (blob) => {
    const address = createObjectURL.call(URL, blob);
    blobs.set(address, blob);
    return address;
  };
  window.savedFiles = [];
  const click = HTMLAnchorElement.prototype.click;
  HTMLAnchorElement.prototype.click = function () {
    if (!this.download) return click.call(this);
    window.savedFiles.push({ name: this.download, blob: blobs.get(this.href) });
  };
}

// The start state, then every setting changed through the controls.
const objCases = [
  { name: 'sphere-36x18-smooth-y.obj', options: [] },
  { name: 'sphere-7x3-faceted-z-inside-out.obj',
    options: ['--sectors', '7', '--stacks', '3', '--faceted', '--up', 'z', '--inside-out'],
    act: () => {
      for (const [id, value] of [['sectors', 7], ['stacks', 3]]) {
        document.getElementById(id).value = value;
      }
      document.querySelector('input[value=faceted]').checked = true;
      document.querySelector('input[name=up][value=z]').checked = true;
      document.getElementById('insideout').checked = true;
      document.getElementById('sectors').dispatchEvent(new Event('input', { bubbles: true }));
    },
    drawn: (s) => s.sectors === 7 && s.stacks === 3 && !s.smooth && s.up === 3 && s.insideOut },
];

export async function checkObjFiles(browser, spheremesh, { withPage, settle, check }) {
  const scratch = mkdtempSync(join(tmpdir(), 'page-obj-'));
  try {
    await withPage(browser, '/', async (page) => {
      await settle(page);
      for (const [n, entry] of objCases.entries()) {
        if (entry.act) {
          await page.evaluate(entry.act);
          await settle(page, entry.drawn);
        }
        await page.click('#save-obj');
        await page.waitForFunction((count) => window.savedFiles.length === count,
          { timeout: 30000 }, n + 1);
        const saved = await page.evaluate(async (index) => {
          const file = window.savedFiles[index];
          return { name: file.name, size: file.blob.size, text: await file.blob.text() };
        }, n);
        const native = join(scratch, entry.name);
        execFileSync(spheremesh, [...entry.options, native], { stdio: 'ignore' });
        const bytes = readFileSync(native);
        check(saved.name === entry.name && saved.size === bytes.length &&
          saved.text === bytes.toString('latin1'),
        `${entry.name}: the saved file (${saved.name}, ${saved.size} bytes) is that of ` +
          `spheremesh ${[...entry.options, 'FILE'].join(' ')}, byte for byte`);
      }
    }, { before: [catchSavedFiles] });
  } finally {
    rmSync(scratch, { recursive: true, force: true });
  }
}
