// The unrolled mesh below the canvas: the picture of the how-it-works page
// for the middle sphere's counts and shading, written by the program's own
// C++ (spheremodernMeshSvg) and redrawn when the mesh or the page's width
// changes. Past 64 x 32 the program answers with a line that says why there
// is no picture, which takes its place.
'use strict';

window.spheremodernDiagram = (function () {
  const section = document.getElementById('unrolled');
  const picture = document.getElementById('diagram');
  const note = document.getElementById('diagram-note');
  let latest = null;   // the viewer's latest state
  let shown = null;    // what the picture shows, as a key
  let queued = false;
  // The vertex to mark, { vertex, triangle } (a triangle of -1 for none), or null.
  let marked = null;

  function draw() {
    queued = false;
    if (latest === null) return;
    section.hidden = false;
    const s = latest;
    const width = picture.clientWidth;
    const mark = marked || { vertex: -1, triangle: -1 };
    const key = JSON.stringify([s.sectors, s.stacks, s.smooth, s.up, s.insideOut, width, mark]);
    if (key === shown) return;
    shown = key;
    const text = window.Module.UTF8ToString(window.Module._spheremodernMeshSvg(
      s.sectors, s.stacks, s.smooth ? 1 : 0, s.up, s.insideOut ? 1 : 0, mark.vertex, mark.triangle,
      width));
    const isPicture = text.startsWith('<');
    picture.innerHTML = isPicture ? text : '';
    note.textContent = isPicture ? '' : text;
    note.hidden = isPicture;
  }

  // However many changes come before it, the picture is drawn once.
  function redraw() {
    if (!queued) {
      queued = true;
      setTimeout(draw, 0);
    }
  }

  document.addEventListener('viewerstate', (event) => {
    latest = event.detail;
    redraw();
  });
  new ResizeObserver(redraw).observe(picture);

  return {
    // Marks the vertex (and its triangle, or -1), or nothing with null.
    mark(vertex, triangle = -1) {
      marked = vertex === null ? null : { vertex, triangle };
      redraw();
    },
  };
})();
