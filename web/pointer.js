// The canvas's pointer: a mouse, a pen and touch, all through Pointer Events
// on the canvas. A drag with the left button (a pen's tip, one finger) turns
// the spheres and one with the right button moves the row, as in the desktop
// program; two fingers pinch the row nearer or away, and the wheel over the
// canvas zooms as the desktop program's does. Pointing at a sphere (a mouse
// or a pen over it, or a tap) names the vertex under the pointer in the line
// under the canvas; the viewer marks it in the picture, and the unrolled mesh
// (diagram.js) marks it too. The viewer's inspect mode is on while the page
// points. The viewer gets positions in CSS pixels with the canvas's CSS size,
// and finds the window pixel under them itself. page.js hands over the
// viewer's picks (showPick) and its changes of state (viewChanged).
'use strict';

window.spheremodernPointer = (function () {
  const canvas = document.getElementById('canvas');
  const readout = document.getElementById('readout');
  const kHint = 'Point at a sphere (or tap it) to name the vertex under the pointer.';
  const kNothing = 'nothing under the pointer';
  // Pointer Events' buttons bits and freeglut's codes for them: left (a
  // pen's tip, a finger), middle, right (a pen's barrel button).
  const kButtons = [[1, 0], [4, 1], [2, 2]];
  // How far a wheel's delta goes for one notch, by its deltaMode: pixels,
  // lines (three a notch on most desktops), pages (a page a notch, where a
  // notch is set to scroll a page).
  const kDeltaPerNotch = [100, 3, 1];
  // A finger that ends nearer than this (CSS pixels) to where it began taps.
  const kTapReach = 10;

  // What the tests read: the picks made so far and the latest one.
  const pointer = { picks: 0, pick: null };

  // The viewer takes input once it has drawn its first frame.
  const ready = () => window.spheremodernPage && window.spheremodernPage.state !== null;

  function cssPoint(event) {
    const box = canvas.getBoundingClientRect();
    return { x: event.clientX - box.left, y: event.clientY - box.top,
      width: box.width, height: box.height };
  }

  // --- pointing: one pick per drawn frame at most, at the latest position.
  let pointedAt = null;
  let pickAsked = false;
  let inspecting = false;

  function setInspect(on) {
    if (on !== inspecting) {
      Module._spheremodernInspect(on ? 1 : 0);
      inspecting = on;
    }
  }

  function pickNow() {
    pickAsked = false;
    if (pointedAt === null || !ready()) return;
    setInspect(true);
    Module._spheremodernPick(pointedAt.x, pointedAt.y, pointedAt.width, pointedAt.height);
  }

  function pointAt(at) {
    pointedAt = at;
    if (!pickAsked) {
      pickAsked = true;
      requestAnimationFrame(pickNow);
    }
  }

  // The unrolled mesh (diagram.js) is the middle mesh's, which the middle and
  // the right sphere are drawn from; the left sphere's, always faceted, has
  // the same numbers only while the middle is faceted too.
  function markInDiagram(pick) {
    const state = window.spheremodernPage.state;
    const same = pick !== null && state !== null &&
      (pick.sphere === 1 || pick.sphere === 2 || (pick.sphere === 0 && !state.smooth));
    window.spheremodernDiagram.mark(same ? pick.vertex : null, same ? pick.triangle : -1);
  }

  function stopPointing() {
    pointedAt = null;
    readout.textContent = kHint;
    markInDiagram(null);
  }

  pointer.showPick = (pick) => {
    pointer.picks += 1;
    pointer.pick = pick;
    readout.textContent = pick.sphere < 0 ? kNothing : pick.line;
    markInDiagram(pick);
  };

  // The picture changed under a pointer that stays: what it points at may too.
  pointer.viewChanged = () => {
    if (pointedAt !== null) pointAt(pointedAt);
  };

  // --- the drag: one pointer at a time drives the viewer's buttons.
  let driver = null;  // { id, buttons, at }
  const fingers = new Map();  // pointerId: { at, from, tap }
  let spread = null;  // the first two fingers' distance while they pinch

  function sendButtons(now, at) {
    for (const [bit, button] of kButtons) {
      if ((driver.buttons & bit) !== (now & bit)) {
        Module._spheremodernButton(button, now & bit ? 1 : 0, at.x, at.y, at.width, at.height);
      }
    }
    driver.buttons = now;
  }

  // A move with buttons held drags; then the buttons become what they are
  // now (a press or release of a second button comes as a move).
  function drive(buttons, at) {
    if (driver.buttons !== 0) {
      Module._spheremodernMove(at.x, at.y, at.width, at.height);
    }
    if (buttons !== driver.buttons) {
      if (driver.buttons === 0) stopPointing();  // and the press drops the mark
      sendButtons(buttons, at);
    }
    driver.at = at;
    if (driver.buttons === 0) driver = null;
  }

  function capture(event) {
    try {
      canvas.setPointerCapture(event.pointerId);
    } catch {
      // A pointer already gone: its pointerup or pointercancel ends the drag.
    }
  }

  function fingerSpread() {
    const [a, b] = [...fingers.values()];
    return Math.hypot(a.at.x - b.at.x, a.at.y - b.at.y);
  }

  function fingerDown(event, at) {
    fingers.set(event.pointerId, { at, from: at, tap: fingers.size === 0 });
    if (fingers.size === 1 && driver === null) {
      driver = { id: event.pointerId, buttons: 0, at };
      drive(1, at);
    } else if (fingers.size === 2) {
      // Two fingers pinch: the one that was turning lets go where it is.
      if (driver !== null && fingers.has(driver.id)) drive(0, driver.at);
      for (const finger of fingers.values()) finger.tap = false;
      spread = fingerSpread();
    }
  }

  function fingerMove(event, at) {
    const finger = fingers.get(event.pointerId);
    finger.at = at;
    if (Math.hypot(at.x - finger.from.x, at.y - finger.from.y) >= kTapReach) finger.tap = false;
    if (spread !== null) {
      const now = fingerSpread();
      Module._spheremodernPinch(now - spread, at.height);
      spread = now;
    } else if (driver !== null && driver.id === event.pointerId) {
      drive(1, at);
    }
  }

  function fingerUp(event, at, cancelled) {
    const finger = fingers.get(event.pointerId);
    fingers.delete(event.pointerId);
    if (driver !== null && driver.id === event.pointerId) drive(0, cancelled ? driver.at : at);
    if (finger.tap && !cancelled) pointAt(at);
    if (fingers.size >= 2) {
      spread = fingerSpread();
    } else if (fingers.size === 1 && spread !== null) {
      // The finger that stays turns from where it is.
      spread = null;
      const [[id, stays]] = [...fingers.entries()];
      driver = { id, buttons: 0, at: stays.at };
      drive(1, stays.at);
    }
  }

  canvas.addEventListener('pointerdown', (event) => {
    if (!ready()) return;
    event.preventDefault();
    capture(event);
    const at = cssPoint(event);
    if (event.pointerType === 'touch') {
      fingerDown(event, at);
    } else if (driver === null || driver.id === event.pointerId) {
      driver = driver || { id: event.pointerId, buttons: 0, at };
      drive(event.buttons, at);
    }
  });

  canvas.addEventListener('pointermove', (event) => {
    if (!ready()) return;
    const at = cssPoint(event);
    if (event.pointerType === 'touch') {
      if (fingers.has(event.pointerId)) fingerMove(event, at);
    } else if (driver !== null && driver.id === event.pointerId) {
      drive(event.buttons, at);
    } else if (driver === null && event.buttons === 0) {
      pointAt(at);
    }
  });

  for (const type of ['pointerup', 'pointercancel']) {
    canvas.addEventListener(type, (event) => {
      if (!ready()) return;
      const at = cssPoint(event);
      const cancelled = type === 'pointercancel';
      if (event.pointerType === 'touch') {
        if (fingers.has(event.pointerId)) fingerUp(event, at, cancelled);
      } else if (driver !== null && driver.id === event.pointerId) {
        drive(cancelled ? 0 : event.buttons, cancelled ? driver.at : at);
      }
    });
  }

  // A mouse or a pen that leaves the canvas points at nothing any more; a
  // finger leaves each time it lifts, and its tap keeps what it named.
  canvas.addEventListener('pointerleave', (event) => {
    if (event.pointerType === 'touch' || !ready()) return;
    stopPointing();
    setInspect(false);
  });

  // The wheel over the canvas only: elsewhere it scrolls the page. A wheel
  // that the browser could not stop is one that it is already scrolling the
  // page with, from elsewhere, though the canvas has come under the pointer.
  canvas.addEventListener('wheel', (event) => {
    if (!event.cancelable) return;
    event.preventDefault();
    if (!ready()) return;
    const notches = -event.deltaY / (kDeltaPerNotch[event.deltaMode] || kDeltaPerNotch[0]);
    if (notches !== 0) {
      Module._spheremodernWheel(notches);
      pointer.viewChanged();
    }
  }, { passive: false });

  // The i key of the desktop program turns inspect mode on and off; here the
  // pointer does, so the key would only leave it at odds with the pointer.
  for (const type of ['keydown', 'keyup']) {
    window.addEventListener(type, (event) => {
      if ((event.key === 'i' || event.key === 'I') && !(event.target instanceof HTMLInputElement)) {
        event.stopImmediatePropagation();
      }
    }, true);
  }

  readout.textContent = kHint;
  return pointer;
})();
