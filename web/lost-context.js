// A lost WebGL context: the browser has taken the canvas's graphics back (a
// GPU reset, too many contexts, or WEBGL_lose_context), and every program,
// buffer and texture in it has gone. The page says so while it lasts, keeps
// the context restorable (a lost context whose event is not prevented never
// comes back), and has the program draw nothing meanwhile. When the context
// is back the program remakes its GL objects from its state, the texture
// from the image in its files, and draws the same picture as before, with
// what the keys pressed meanwhile changed.
'use strict';

// Watches `canvas`. `program()` gives the program's module once it runs,
// else null: a context lost before then has nothing of the program's in it.
window.watchForLostContext = function (canvas, program) {
  const line = document.getElementById('context-lost');
  canvas.addEventListener('webglcontextlost', (event) => {
    event.preventDefault();
    line.textContent = 'The WebGL context is lost: the browser has taken this page\'s ' +
      'graphics back (after a graphics reset, say), so nothing can be drawn. The spheres ' +
      'come back when the browser gives it back, with what any keys pressed meanwhile changed.';
    line.hidden = false;
    console.warn('spheremodern: the WebGL context is lost');
    const module = program();
    if (module) module._spheremodernContextLost();
  });
  canvas.addEventListener('webglcontextrestored', () => {
    const module = program();
    if (module && !module._spheremodernContextRestored()) {
      line.textContent = 'The WebGL context is back, but the program\'s shaders do not build ' +
        'in it (see the reports): reload the page.';
      return;
    }
    line.hidden = true;
    console.log('spheremodern: the WebGL context is back');
  });
};
