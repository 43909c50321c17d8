// The canvas on screens of any size and density. page.css makes it as wide
// as the page allows, at most 1500 x 500 CSS pixels, always 3:1; this keeps
// its drawing buffer at that CSS size times the screen's pixel ratio, so
// that the spheres are drawn sharp, and hands every new size to the program
// (spheremodernResize), which takes it as a window resize: viewport,
// projection and window-size report follow, and a drag goes on turning one
// degree per CSS pixel.
'use strict';

(function () {
  // The drawing buffer is at most this many pixels across, 4096 x 1365 at
  // 3:1: each pixel holds its colour, its depth and stencil, and the copy
  // that the browser shows, 12 bytes or more, so 67 MB or more there. Only a
  // canvas wider than 1365 CSS pixels on a screen of 3 device pixels or more
  // to each (4500 x 1500, 81 MB or more) asks for more; phones, whose ratio
  // is 3, have far narrower pages.
  const kMostBufferWidth = 4096;

  // The drawing buffer for a canvas shown cssWidth x cssHeight CSS pixels on
  // a screen of `ratio` device pixels to each, and how many of its pixels
  // make one CSS pixel.
  function bufferFor(cssWidth, cssHeight, ratio) {
    const wanted = Number.isFinite(ratio) && ratio > 0 ? ratio : 1;
    const scale = Math.min(wanted, kMostBufferWidth / cssWidth);
    const width = Math.max(1, Math.round(cssWidth * scale));
    const height = Math.max(1, Math.round(cssHeight * scale));
    return { width, height, density: width / cssWidth };
  }

  // Calls resize(width, height, density) whenever the canvas's buffer should
  // change: now, when its CSS size changes, and when the screen's pixel ratio
  // does (a window moved to another screen, a zoom).
  function follow(canvas, resize) {
    let density = 1;  // the program starts at one pixel to a CSS pixel
    const fit = () => {
      const box = canvas.getBoundingClientRect();
      if (box.width === 0 || box.height === 0) return;  // hidden
      const buffer = bufferFor(box.width, box.height, window.devicePixelRatio);
      if (buffer.width !== canvas.width || buffer.height !== canvas.height ||
          buffer.density !== density) {
        density = buffer.density;
        resize(buffer.width, buffer.height, buffer.density);
      }
    };
    new ResizeObserver(fit).observe(canvas);
    const watchRatio = () => {
      window.matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`)
        .addEventListener('change', () => { fit(); watchRatio(); }, { once: true });
    };
    watchRatio();
    fit();
  }

  // Once the program draws, it is in charge of the canvas's buffer.
  document.addEventListener('viewerstate', () => {
    follow(document.getElementById('canvas'),
      (width, height, density) => window.Module._spheremodernResize(width, height, density));
  }, { once: true });
})();
