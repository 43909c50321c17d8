// The canvas on other screens: its size and sharpness on a small screen and
// on dense ones. Takes the helpers of browser-tests.mjs: withPage, settle
// and check.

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
