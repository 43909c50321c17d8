// The button that saves the middle sphere's mesh as it is drawn (counts,
// shading, up axis, inside out) as a Wavefront OBJ file: the program writes
// it with its own OBJ writer (spheremodernWriteObj), in pieces that the page
// gathers into one Blob, saved under a name that says the settings.
'use strict';

(function () {
  const axisNames = ['', 'x', 'y', 'z'];
  const button = document.getElementById('save-obj');

  // sphere-36x18-smooth-y.obj, sphere-7x3-faceted-z-inside-out.obj
  function fileName(state) {
    return `sphere-${state.sectors}x${state.stacks}-${state.smooth ? 'smooth' : 'faceted'}-` +
      `${axisNames[state.up]}${state.insideOut ? '-inside-out' : ''}.obj`;
  }

  function objBlob(state) {
    const pieces = [];
    window.Module.onObjPiece = (bytes) => pieces.push(bytes);
    try {
      window.Module._spheremodernWriteObj(state.sectors, state.stacks, state.smooth ? 1 : 0,
        state.up, state.insideOut ? 1 : 0);
    } finally {
      window.Module.onObjPiece = null;
    }
    return new Blob(pieces, { type: 'model/obj' });
  }

  function save() {
    const state = window.spheremodernPage.state;
    if (state === null) return;
    const link = document.createElement('a');
    link.href = URL.createObjectURL(objBlob(state));
    link.download = fileName(state);
    link.click();
    // The browser has the file by then; the address is of no more use.
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  button.addEventListener('click', () => {
    // A large mesh takes a while to write: the label says so first.
    const label = button.textContent;
    button.textContent = 'Writing the OBJ file\u2026';
    button.disabled = true;
    setTimeout(() => {
      try {
        save();
      } finally {
        button.textContent = label;
        button.disabled = false;
      }
    }, 20);
  });
  document.addEventListener('viewerstate', () => { button.disabled = false; }, { once: true });
})();
