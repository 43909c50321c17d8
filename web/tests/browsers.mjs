// The browsers that the page's tests drive, both Debian's and both headless:
// Chromium over the DevTools protocol, with SwiftShader's WebGL 2, and
// Firefox ESR over WebDriver BiDi, with Mesa's WebGL 2 through the X display
// in DISPLAY (without one it offers no WebGL). Each starts with a fresh
// profile, in a home folder of its own that goes when it closes: what the
// browsers keep (crash reports, caches, a Downloads folder) never reaches the
// user's home. Never a browser that puppeteer would download.
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir, userInfo } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

export const browserNames = ['chromium', 'firefox'];

function pathOf(command) {
  try {
    return execFileSync('sh', ['-c', `command -v ${command}`], { encoding: 'utf8' }).trim();
  } catch {
    throw new Error(`${command} is not installed (scripts/deps.sh web-test installs it)`);
  }
}

const options = {
  chromium: (home) => ({
    executablePath: pathOf('chromium'),
    userDataDir: join(home, 'profile'),
    args: [
      // Chromium will not start its sandbox for root.
      ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
      '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', '--disable-quic',
    ],
  }),
  firefox: () => ({
    browser: 'firefox',
    executablePath: pathOf('firefox-esr'),
    extraPrefsFirefox: {
      // puppeteer lets a file read the files beside it; Firefox as shipped does not.
      'security.fileuri.strict_origin_policy': true,
      'app.update.enabled': false,
      'network.captive-portal-service.enabled': false,
      'network.connectivity-service.enabled': false,
    },
  }),
};

// A uid may have no name (a container's, say).
function user() {
  try {
    return `user ${userInfo().username}`;
  } catch {
    return `uid ${process.getuid()}`;
  }
}

// Chromium's own words when it finds neither user namespaces nor its setuid
// helper; the one line that says what to do instead of its page of them.
const kNoSandbox = /No usable sandbox/;

async function launch(name, home) {
  const env = { ...process.env, HOME: home, XDG_CONFIG_HOME: join(home, '.config'),
    XDG_CACHE_HOME: join(home, '.cache'), TMPDIR: join(home, 'tmp') };
  mkdirSync(env.TMPDIR);
  try {
    return await puppeteer.launch({ headless: true, env, ...options[name](home) });
  } catch (error) {
    if (name === 'chromium' && kNoSandbox.test(String(error.message))) {
      throw new Error(`Chromium's sandbox cannot start for ${user()}, since ` +
        'this machine lets no normal user make a user namespace: as root, install Debian\'s ' +
        'setuid sandbox (apt-get install chromium-sandbox), then run the tests again');
    }
    throw error;
  }
}

// Starts the browser NAME, hands it to `use`, and closes it (and removes its
// home) however `use` ends.
export async function withBrowser(name, use) {
  if (!options[name]) {
    throw new Error(`no such browser: ${name} (${browserNames.join(' or ')})`);
  }
  const home = mkdtempSync(join(tmpdir(), `${name}-home-`));
  try {
    const browser = await launch(name, home);
    try {
      return await use(browser);
    } finally {
      await browser.close();
    }
  } finally {
    rmSync(home, { recursive: true, force: true, maxRetries: 3 });
  }
}
