// The page around spheremodern: reads the start state from the address,
// keeps the address, the controls and the overlay text in step with the
// viewer, and shows the viewer's reports. The viewer hands its state over
// after every frame it draws (Module.onViewerState) and the report of every
// mesh it builds (Module.onMeshReport); the controls ask for changes through
// its two exported functions. The earth image (earth-image.js), a lost
// context (lost-context.js) and the canvas's pointer (pointer.js, which this
// hands the viewer's picks and changes of state) have modules of their own.
'use strict';

(function () {
  const ranges = { sectors: [3, 2048], stacks: [2, 1024] };
  const axisNames = ['', 'x', 'y', 'z'];
  const modeNames = ['filled', 'lines', 'points'];
  const $ = (id) => document.getElementById(id);

  // What the tests read: the first-draw times, the latest state, and the
  // mesh changes asked for and reported.
  const page = { firstDrawMs: null, texturedDrawMs: null, imageDone: false, state: null,
    problems: [], meshRequests: 0, meshReports: 0 };
  window.spheremodernPage = page;

  // The reports panel's parts other than the mesh's and the image's: lines
  // in the order written.
  function report(line, isError, part = 'later-lines') {
    $(part).textContent += line + '\n';
    (isError ? console.warn : console.log)(line);
  }

  // The address's settings, each checked: a count out of range is clamped,
  // as the viewer's own controls clamp it; a count that is no whole number,
  // or a word that is not known, is ignored, each with a line. Only the
  // page's own names count: "toString" or "__proto__" is a name like any other.
  function readAddress(search) {
    const wanted = {};
    const problems = [];
    for (const [name, text] of new URLSearchParams(search)) {
      if (Object.hasOwn(ranges, name)) {
        const [least, most] = ranges[name];
        if (!/^[+-]?[0-9]+$/.test(text)) {
          problems.push(`${name}=${text} is not a whole number: ignored`);
          continue;
        }
        // Read as decimal, leading zeros and all; digits past a double's
        // range read as Infinity, which is clamped like any other.
        const count = Number(text);
        const held = Math.min(most, Math.max(least, count));
        if (held !== count) {
          problems.push(`${name}=${text} is outside ${least} to ${most}: ${held} is used`);
        }
        wanted[name] = held;
      } else if (name === 'shading' && (text === 'smooth' || text === 'faceted')) {
        wanted.smooth = text === 'smooth';
      } else if (name === 'up' && axisNames.indexOf(text.toLowerCase()) > 0) {
        wanted.up = axisNames.indexOf(text.toLowerCase());
      } else if (name === 'mode' && modeNames.includes(text)) {
        wanted.mode = modeNames.indexOf(text);
      } else if (name === 'insideout' && (text === 'yes' || text === 'no')) {
        wanted.insideOut = text === 'yes';
      } else if (['shading', 'up', 'mode', 'insideout'].includes(name)) {
        problems.push(`${name}=${text} is not a known value: ignored`);
      } else {
        problems.push(`${name} is not a setting of this page: ignored`);
      }
    }
    return { wanted, problems };
  }

  function addressOf(state) {
    const query = new URLSearchParams({
      sectors: state.sectors,
      stacks: state.stacks,
      shading: state.smooth ? 'smooth' : 'faceted',
      up: axisNames[state.up],
      mode: modeNames[state.mode],
      insideout: state.insideOut ? 'yes' : 'no',
    });
    return '?' + query.toString();
  }

  function checked(name) {
    return document.querySelector(`input[name=${name}]:checked`).value;
  }

  function readControls() {
    return {
      sectors: Number($('sectors').value),
      stacks: Number($('stacks').value),
      smooth: checked('shading') === 'smooth',
      up: axisNames.indexOf(checked('up')),
      mode: modeNames.indexOf(checked('mode')),
      insideOut: $('insideout').checked,
    };
  }

  function showOnControls(state) {
    $('sectors').value = state.sectors;
    $('sectors-value').value = state.sectors;
    $('stacks').value = state.stacks;
    $('stacks-value').value = state.stacks;
    const pick = (name, value) => {
      document.querySelector(`input[name=${name}][value=${value}]`).checked = true;
    };
    pick('shading', state.smooth ? 'smooth' : 'faceted');
    pick('up', axisNames[state.up]);
    pick('mode', modeNames[state.mode]);
    $('insideout').checked = state.insideOut;
  }

  // A change asked for, waiting for the viewer. Only the latest one counts,
  // and it goes to the viewer once the frame after the last change has been
  // drawn: a slider dragged fast or a burst of changes costs one rebuild per
  // frame, not one per event.
  let pending = null;
  let waitingForFrame = false;

  function sendPending() {
    if (pending === null || waitingForFrame || page.state === null) {
      return;
    }
    const now = page.state;
    const wanted = Object.assign({}, now, pending);
    pending = null;
    if (wanted.sectors !== now.sectors || wanted.stacks !== now.stacks ||
        wanted.smooth !== now.smooth || wanted.up !== now.up) {
      Module._spheremodernSetMesh(wanted.sectors, wanted.stacks, wanted.smooth ? 1 : 0, wanted.up);
      page.meshRequests += 1;
      waitingForFrame = true;
    }
    for (let mode = now.mode; mode !== wanted.mode; mode = (mode + 1) % 3) {
      Module._spheremodernKey(100);  // d
      waitingForFrame = true;
    }
    if (wanted.insideOut !== now.insideOut) {
      Module._spheremodernKey(32);  // space
      waitingForFrame = true;
    }
  }

  function ask(change) {
    pending = Object.assign(pending || {}, change);
    sendPending();
  }

  function onViewerState(state) {
    if (page.state === null) {
      page.firstDrawMs = Math.round(performance.now());
      $('timing').textContent = `First frame drawn ${page.firstDrawMs} ms after the page began loading.`;
      console.log(`spheremodern: first frame drawn after ${page.firstDrawMs} ms`);
    }
    const changed = page.state === null || JSON.stringify(state) !== JSON.stringify(page.state);
    page.state = state;
    waitingForFrame = false;
    if (changed) {
      // For the page's other parts (layout.js, diagram.js, download.js).
      document.dispatchEvent(new CustomEvent('viewerstate', { detail: state }));
      window.spheremodernPointer.viewChanged();
      $('overlay').textContent = state.overlay;
      $('title').textContent = state.title;
      if (pending === null) {
        showOnControls(state);
      }
    }
    sendPending();
    // The address follows the viewer only once it shows what was last asked
    // for: while the start state is on its way the address keeps what was
    // typed, so that a reload meanwhile comes back to it, not to the defaults.
    const address = addressOf(state);
    if (pending === null && !waitingForFrame && address !== window.location.search) {
      history.replaceState(null, '', address);
    }
  }

  // Keys typed into the controls belong to them: the viewer's GLUT listens on
  // the whole window and would take them too (and stop a slider's arrows).
  for (const type of ['keydown', 'keyup', 'keypress']) {
    window.addEventListener(type, (event) => {
      if (event.target instanceof HTMLInputElement) {
        event.stopImmediatePropagation();
      }
    }, true);
  }
  $('controls').addEventListener('input', (event) => {
    const id = event.target.id;
    if (id === 'sectors' || id === 'stacks') {
      $(id + '-value').value = event.target.value;
    }
    ask(readControls());
  });

  const start = readAddress(window.location.search);
  page.problems = start.problems;
  for (const problem of start.problems) {
    report('address: ' + problem, true, 'address-lines');
  }

  // When nothing can be drawn, the message takes the place of the canvas, the
  // line under it, and the overlay and controls beside it, which would stand
  // there empty.
  function stop(message, line) {
    $('stopped').textContent = message;
    $('stopped').hidden = false;
    $('canvas').hidden = true;
    $('readout').hidden = true;
    $('beside').hidden = true;
    $('earth-image').hidden = true;
    report(line, true);
  }

  const probe = document.createElement('canvas');
  if (!probe.getContext('webgl2')) {
    stop('This browser offers no WebGL 2, which spheremodern needs to draw its spheres: ' +
      'nothing can be shown here. A browser with WebGL 2 turned on (and working graphics ' +
      'drivers) shows them.', 'no WebGL 2 in this browser');
    return;
  }

  const earth = window.fetchEarthImage('earth2048.bmp', page);
  // The program runs from the moment its main is called, which makes its GL objects.
  window.watchForLostContext($('canvas'), () => (window.Module.calledRun ? window.Module : null));
  let startApplied = false;
  window.Module = {
    canvas: $('canvas'),
    print: (text) => report(text, false),
    onPick: (pick) => window.spheremodernPointer.showPick(pick),
    printErr: (text) => report(text, true),
    // Opened as a file, most browsers refuse to fetch the program beside it.
    onAbort: () => {
      if (window.location.protocol === 'file:') {
        stop('This page must be served, not opened as a file: in the project\'s folder run ' +
          'scripts/dev web serve, then open the address that it prints.',
          'opened as a file: the program cannot be fetched');
      }
    },
    onViewerState: (state) => {
      if (!startApplied) {
        startApplied = true;
        pending = Object.keys(start.wanted).length > 0 ? start.wanted : null;
      }
      onViewerState(state);
      earth.frameDrawn(window.Module);
    },
    onMeshReport: (text) => {
      $('mesh-report').textContent = text;
      page.meshReports += 1;
    },
    onEarthTexture: (outcome) => earth.textureMade(outcome),
  };
  const script = document.createElement('script');
  script.src = 'spheremodern.js';
  document.body.appendChild(script);
})();
