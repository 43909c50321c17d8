// The earth image for the right sphere, fetched by the page while the
// program starts rather than bundled with it: the spheres are drawn at once,
// the right one plain until the image is in, and a line above the canvas
// shows how much of it has come. Once the image is in and the program has
// drawn its first frame, the image is written into the program's files and
// the program makes its texture from it, as natively from its file. When it
// cannot be had (the server has no such file, the network fails) or the
// program's reader refuses it, the line names the file and the reason, and
// the program goes on without it with its own no-texture line.
'use strict';

// Starts fetching FILE (a name beside the page, and the program's name for
// it). `page` is what the tests read: it gets `texturedDrawMs`, the time of
// the first frame with the texture, and `imageDone`, true once the image's
// outcome is shown (and, with a texture, drawn). Returns the two calls the
// page makes: frameDrawn(module) after every frame the program draws, and
// textureMade(outcome) when the program says what the image gave.
window.fetchEarthImage = function (file, page) {
  const line = document.getElementById('earth-image');
  const lines = document.getElementById('image-lines');
  const megabytes = (bytes) => (bytes / (1024 * 1024)).toFixed(1);
  let fetched = null;  // { bytes } or { problem }, once the fetch has ended
  let program = null;  // the program's module, once it has drawn
  let handedOver = false;
  let waitingForTexturedFrame = false;

  function say(text, isProblem) {
    line.textContent = text;
    line.classList.toggle('problem', isProblem);
    (isProblem ? console.warn : console.log)(text);
  }

  // Content-Length counts the bytes on the wire; a compressed answer holds
  // more than that, and only the bytes come are shown then.
  function showProgress(received, total) {
    const part = total >= received && total > 0 ?
      ` of ${megabytes(total)} MB (${Math.floor((100 * received) / total)} %)` : ' MB';
    line.textContent = `Loading the earth image ${file}: ${megabytes(received)}${part}`;
  }

  async function fetchWithProgress() {
    let response;
    try {
      response = await fetch(file);
    } catch (error) {
      return { problem: `the network failed (${error.message})` };
    }
    if (!response.ok) {
      return { problem: `the server answered ${response.status} ${response.statusText}`.trim() };
    }
    const total = Number(response.headers.get('Content-Length')) || 0;
    const reader = response.body.getReader();
    const chunks = [];
    let received = 0;
    showProgress(0, total);
    try {
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        chunks.push(value);
        received += value.length;
        showProgress(received, total);
      }
    } catch (error) {
      return { problem: `the connection broke after ${received} bytes (${error.message})` };
    }
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return { bytes };
  }

  // What did not come is not written: the program finds no file, as
  // natively, and says so in its own words. While the context is lost (seen
  // here, or by the program, which then takes nothing) the image waits for
  // it to come back.
  function handOver() {
    if (fetched === null || program === null || handedOver) return;
    if (!(program.ctx && program.ctx.isContextLost())) {
      if (fetched.bytes) {
        program.FS.writeFile('/' + file, fetched.bytes);
        fetched.bytes = null;  // the program's files hold it now
      }
      handedOver = program._spheremodernUseImage() !== 0;
    }
    if (!handedOver) {
      program.canvas.addEventListener('webglcontextrestored', handOver, { once: true });
    }
  }

  fetchWithProgress().then((outcome) => {
    fetched = outcome;
    if (outcome.problem) {
      say(`The earth image ${file} could not be loaded: ${outcome.problem}.`, true);
    }
    handOver();
  });

  return {
    frameDrawn(module) {
      if (program === null) {
        program = module;
        handOver();
      } else if (waitingForTexturedFrame) {
        waitingForTexturedFrame = false;
        page.texturedDrawMs = Math.round(performance.now());
        say(`The earth image ${file} is in: the right sphere wears it from ` +
          `${page.texturedDrawMs} ms after the page began loading.`, false);
        page.imageDone = true;
      }
    },
    textureMade({ made, lines: written, refusal }) {
      lines.textContent = written;
      if (made) {
        waitingForTexturedFrame = true;
        return;
      }
      const why = fetched && fetched.problem ? `${fetched.problem}.` : refusal;
      say(`The earth image ${file} could not be loaded: ${why} ` +
        'The right sphere is drawn without it.', true);
      page.imageDone = true;
    },
  };
};
