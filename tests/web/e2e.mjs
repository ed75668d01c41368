// End-to-end test of the web build in Debian's headless Chromium:
//   node tests/web/e2e.mjs --site build-web/site [--out DIR] [--chromium /usr/bin/chromium]
// Serves the page on localhost, loads it in fixed-step mode (?fixed-step: frames of exactly
// 1/60 s from a timer, so the run does not depend on how often headless Chromium paints), and
// checks: opened on a phone held sideways, the page waits paused behind the "turn your phone"
// card and starts when turned upright; a loading screen counts the download (each file sent
// once on this first visit) and gives way to the game; a non-blank portrait
// frame fills the window; a scripted touch (and a mouse click) reaches the game and starts a
// run, which asks the page to keep the screen awake; hiding and showing the tab pause and
// resume the game, and so does the window losing focus (the screen may sleep then); the stored
// record (localStorage "Kestrony") survives a reload; the web app
// manifest passes Chromium's installability check; with the server stopped the page loads
// and plays from its service worker (a nested address opens the game at the root; other
// addresses get a plain offline message), and a new build's worker replaces the old cache; a
// 390x844 phone shows the game edge to edge, a landscape phone the "turn your phone" card, and
// a landscape desktop window letterboxes the game; a session played in the page downloads
// its replay, kept in IndexedDB when the tab hides, and ?replay= of it plays back to its end
// without a mismatch (a missing or damaged replay shows a message in the page).
// Prints one line per check and "N passed, N failed" at the end; exit code 1 on a failure.
import { cpSync, mkdtempSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { Browser } from './cdp.mjs';
import { decodePng } from './png.mjs';
import { serve } from './serve.mjs';

const options = { site: 'build-web/site', out: '', chromium: '/usr/bin/chromium' };
for (let i = 2; i < process.argv.length; i += 2) {
  const key = process.argv[i].replace(/^--/, '');
  if (!(key in options) || process.argv[i + 1] === undefined) {
    console.error(`usage: node e2e.mjs [--site DIR] [--out DIR] [--chromium PATH]`);
    process.exit(2);
  }
  options[key] = process.argv[i + 1];
}

const WIDTH = 450, HEIGHT = 800, SCALE = 2;  // a phone: CSS pixels and device pixel ratio
let passed = 0, failed = 0, skipped = 0;
const check = (ok, what, detail = '') => {
  if (ok) ++passed;
  else ++failed;
  console.log(`e2e: ${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ` (${detail})` : ''}`);
  return ok;
};
const skip = (what, why) => {
  ++skipped;
  console.log(`e2e: skip ${what} (${why})`);
};

// The frame as the player sees it, with a summary of its pixels.
async function screenshot(page, name) {
  const { data } = await page.send('Page.captureScreenshot', { format: 'png' });
  const png = Buffer.from(data, 'base64');
  if (options.out) writeFileSync(join(options.out, `${name}.png`), png);
  return decodePng(png);
}

// Share of the most common colour, and how many colours cover at least 0.1 % of the image.
function colourSpread({ width, height, rgba }, x0 = 0, x1 = width) {
  const counts = new Map();
  let total = 0;
  for (let y = 0; y < height; y += 2)
    for (let x = x0; x < x1; x += 2) {
      const i = (y * width + x) * 4;
      const key = ((rgba[i] >> 3) << 10) | ((rgba[i + 1] >> 3) << 5) | (rgba[i + 2] >> 3);
      counts.set(key, (counts.get(key) || 0) + 1);
      ++total;
    }
  const sorted = [...counts.values()].sort((a, b) => b - a);
  return { top: sorted[0] / total, colours: sorted.filter((n) => n >= total / 1000).length };
}

// The game's main() has run and its hooks answer.
const RUNNING = `(typeof Module !== 'undefined' && !!Module.calledRun)`;
const frames = (page) => page.evaluate('Module._kestrony_frames()');
async function waitFrames(page, count, what) {
  const target = (await frames(page)) + count;
  await page.waitFor(`${RUNNING} && Module._kestrony_frames() >= ${target}`, what, 60000);
}

async function touch(page, type, x, y) {
  await page.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }],
  });
}

async function pressKey(page, key, code, keyCode) {
  for (const type of ['keyDown', 'keyUp'])
    await page.send('Input.dispatchKeyEvent', { type, key, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode });
}

async function click(page, x, y) {
  await page.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
  await page.send('Input.dispatchMouseEvent', { type: 'mousePressed', x, y, button: 'left', buttons: 1, clickCount: 1 });
  await waitFrames(page, 5, 'frames with the button down');
  await page.send('Input.dispatchMouseEvent', { type: 'mouseReleased', x, y, button: 'left', buttons: 0, clickCount: 1 });
}

async function setVisible(page, visible) {
  // The tab's visibility as the browser reports it when the player switches tabs.
  await page.evaluate(`(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => ${!visible} });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => '${visible ? 'visible' : 'hidden'}' });
    document.dispatchEvent(new Event('visibilitychange'));
  })()`);
}

// Near-black pixels: the letterbox.
function isBlack({ width, rgba }, x, y) {
  const i = (y * width + x) * 4;
  return rgba[i] < 12 && rgba[i + 1] < 12 && rgba[i + 2] < 12;
}
// Rows at the top and at the bottom that are black over nine tenths of their width.
function blackBars(image) {
  const blackRow = (y) => {
    let black = 0;
    for (let x = 0; x < image.width; x += 3) black += isBlack(image, x, y);
    return black >= 0.9 * Math.ceil(image.width / 3);
  };
  let top = 0, bottom = 0;
  while (top < image.height && blackRow(top)) ++top;
  while (bottom < image.height - top && blackRow(image.height - 1 - bottom)) ++bottom;
  return { top, bottom };
}

// Stops a server and drops its open connections (a browser keeps them alive).
function stopServer(server) {
  if (!server.listening) return Promise.resolve();
  return new Promise((ok) => {
    server.close(() => ok());
    if (server.closeAllConnections) server.closeAllConnections();
  });
}

const record = (page) => page.evaluate(`localStorage.getItem('Kestrony')`);

async function main() {
  if (options.out) mkdirSync(options.out, { recursive: true });
  const server = await serve(resolve(options.site), 0);
  const url = `http://127.0.0.1:${server.address().port}/?fixed-step&seed=1`;
  const browser = await Browser.launch({ executable: options.chromium });
  let next = '', nextServer = null;  // the "new build" of the update check
  let firstTapFullscreen = null;
  try {
    const page = await browser.newPage();
    await page.send('Runtime.enable');
    await page.send('Page.enable');
    // Opened on a phone held sideways.
    await page.send('Emulation.setDeviceMetricsOverride', { width: 844, height: 390, deviceScaleFactor: 3, mobile: true,
      screenOrientation: { type: 'landscapePrimary', angle: 90 } });
    await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });

    // Loads and runs; every value the loading bar shows is noted on the way.
    await page.send('Page.addScriptToEvaluateOnNewDocument', { source: `
      window.kestronyBar = [];
      document.addEventListener('DOMContentLoaded', () => {
        const bar = document.getElementById('loading');
        if (!bar) return;
        const note = () => window.kestronyBar.push(Number(bar.getAttribute('aria-valuenow')));
        note();
        new MutationObserver(note).observe(bar, { attributes: true, attributeFilter: ['aria-valuenow'] });
      });` });
    await page.send('Page.navigate', { url });
    await page.waitFor(`${RUNNING} && (Module._kestrony_paused() === 1 || Module._kestrony_frames() > 0)`,
      'the game to start (behind the card)', 60000);
    await new Promise((ok) => setTimeout(ok, 300));
    const behind = await page.evaluate(`[Module.kestronyPage.turnCardShown(), Module._kestrony_paused(), Module._kestrony_frames()]`);
    check(behind[0] && behind[1] === 1 && behind[2] === 0, 'a page opened sideways waits paused behind the card',
      `card ${behind[0]}, paused ${behind[1]}, ${behind[2]} frames`);
    await page.send('Emulation.setDeviceMetricsOverride', { width: WIDTH, height: HEIGHT, deviceScaleFactor: SCALE, mobile: true,
      screenOrientation: { type: 'portraitPrimary', angle: 0 } });
    await page.waitFor(`${RUNNING} && Module._kestrony_frames() > 0`, 'the first frame', 60000);
    await waitFrames(page, 60, 'a second of frames');
    check(!(await page.evaluate('Module.kestronyPage.turnCardShown()')), 'the page loads and runs frames once upright',
      `${await frames(page)} frames`);
    const bar = await page.evaluate('window.kestronyBar');
    const rising = bar.every((v, i) => i === 0 || v >= bar[i - 1]);
    const between = bar.filter((v) => v > 0 && v < 100).length;
    check(rising && between >= 2 && bar[bar.length - 1] === 100, 'the loading bar climbs over the download to 100 %',
      bar.slice(0, 12).join(' ') + (bar.length > 12 ? ' ...' : ''));
    await page.waitFor(`document.getElementById('loading').hidden`, 'the loading screen to go', 5000).catch(() => {});
    check(await page.evaluate(`document.getElementById('loading').hidden`), 'the loading screen gives way to the game');

    // Portrait: the canvas fills the window and shows a picture.
    const canvas = await page.evaluate(`(() => { const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
      return { w: c.width, h: c.height, cssW: r.width, cssH: r.height, scrollW: document.documentElement.scrollWidth, scrollH: document.documentElement.scrollHeight }; })()`);
    check(canvas.cssW === WIDTH && canvas.cssH === HEIGHT, 'the canvas fills the portrait window', `${canvas.cssW}x${canvas.cssH} CSS px`);
    check(canvas.w === WIDTH * SCALE && canvas.h === HEIGHT * SCALE, 'the canvas draws at the device pixel ratio', `${canvas.w}x${canvas.h} px`);
    check(canvas.scrollW <= WIDTH && canvas.scrollH <= HEIGHT, 'the page has nothing to scroll');
    const styles = await page.evaluate(`(() => { const s = getComputedStyle(document.body), c = getComputedStyle(document.getElementById('canvas'));
      return [s.overflow, s.touchAction, c.touchAction, s.userSelect || s.webkitUserSelect,
              document.querySelector('meta[name=viewport]').content]; })()`);
    check(styles[0] === 'hidden' && styles[1] === 'none' && styles[2] === 'none' && styles[3] === 'none' && /user-scalable=no/.test(styles[4]),
      'the page neither scrolls, zooms nor selects', styles.join(' | '));
    const portrait = await screenshot(page, 'portrait');
    const spread = colourSpread(portrait);
    check(portrait.height > portrait.width, 'the frame is portrait', `${portrait.width}x${portrait.height}`);
    check(spread.top < 0.97 && spread.colours >= 3, 'the frame is not blank',
      `${spread.colours} colours, commonest ${(spread.top * 100).toFixed(1)} %`);

    // A phone with a notch and a home bar: the canvas keeps inside the safe area and the game
    // draws at its new size (skipped where the browser cannot pretend to have insets).
    const insets = { top: 47, bottom: 34, left: 0, right: 0 };
    const inset = await page.send('Emulation.setSafeAreaInsetsOverride', { insets }).then(() => true, () => false);
    if (inset) {
      const shape = `(() => { const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
        return { top: r.top, cssH: r.height, h: c.height }; })()`;
      const innerH = HEIGHT - insets.top - insets.bottom;
      await page.waitFor(`${shape}.h === ${innerH * SCALE}`, 'the canvas to follow the safe area', 3000).catch(() => {});
      const safe = await page.evaluate(shape);
      check(safe.top === insets.top && safe.cssH === innerH && safe.h === innerH * SCALE,
        'the canvas keeps inside a notch and a home bar', `top ${safe.top}, ${safe.cssH} CSS px, ${safe.h} px high`);
      await page.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 0, bottom: 0, left: 0, right: 0 } });
      await page.waitFor(`${shape}.h === ${HEIGHT * SCALE}`, 'the canvas to fill the window again', 3000).catch(() => {});
    } else {
      skip('the canvas keeps inside a notch and a home bar', 'no safe-area emulation in this browser');
    }

    // Leaving the tab pauses the game at once and saves the record; coming back resumes it.
    const stage = await page.evaluate(`UTF8ToString(Module._kestrony_stage())`).catch(() => '');
    await setVisible(page, false);
    check((await page.evaluate('Module._kestrony_paused()')) === 1, 'hiding the tab pauses the game at once');
    const hiddenAt = await frames(page);
    await new Promise((ok) => setTimeout(ok, 300));
    check((await frames(page)) === hiddenAt, 'no frame runs while the tab is hidden');
    const first = await record(page);
    if (stage) check(first !== null && first.includes('<NumPlay>'), 'pausing saves the record to localStorage "Kestrony"');
    await setVisible(page, true);
    await waitFrames(page, 5, 'frames after coming back');
    check((await page.evaluate('Module._kestrony_paused()')) === 0, 'showing the tab resumes the game');

    // A new player is first offered the day's reward: the back key collects it, as on a phone.
    if (stage) {
      await pressKey(page, 'Escape', 'Escape', 27);
      await waitFrames(page, 120, 'frames after collecting the daily reward');
    }

    // A scripted touch reaches the game and starts a run: the record counts one more run.
    const audioBefore = await page.evaluate(`(Module.SDL2 && Module.SDL2.audioContext) ? Module.SDL2.audioContext.state : 'none'`);
    const downs = await page.evaluate('Module._kestrony_pointer_downs()');
    const awakeInMenu = await page.evaluate('Module.kestronyPage.keepAwake()');
    await touch(page, 'touchStart', WIDTH / 2, HEIGHT * 0.62);
    await waitFrames(page, 10, 'frames with the finger down');
    await touch(page, 'touchEnd');
    await waitFrames(page, 60, 'frames after the touch');
    check((await page.evaluate('Module._kestrony_pointer_downs()')) === downs + 1, 'the touch reaches the game as one pointer');
    // true: full screen; null: the browser has no full screen (headless); false: not asked for.
    firstTapFullscreen = await page.evaluate(`document.fullscreenElement ? true : (document.fullscreenEnabled ? false : null)`);
    if (stage) {
      const awakeInRun = await page.evaluate('Module.kestronyPage.keepAwake()');
      check(!awakeInMenu && awakeInRun, 'the page keeps the screen awake during a run, not in the menu',
        `menu ${awakeInMenu}, run ${awakeInRun}`);
      // The window loses focus with the tab still shown (another window in front): the game
      // freezes and lets the screen sleep; focus back, the run goes on awake.
      await page.evaluate(`window.dispatchEvent(new FocusEvent('blur'))`);
      await page.waitFor(`Module._kestrony_paused() === 1`, 'the game to freeze', 3000).catch(() => {});
      const frozen = await page.evaluate(`[Module._kestrony_paused(), Module.kestronyPage.keepAwake()]`);
      await page.evaluate(`window.dispatchEvent(new FocusEvent('focus'))`);
      await waitFrames(page, 5, 'frames after the focus comes back');
      const back = await page.evaluate('Module.kestronyPage.keepAwake()');
      check(frozen[0] === 1 && !frozen[1], 'a window without focus freezes the run and lets the screen sleep',
        `paused ${frozen[0]}, awake ${frozen[1]} while frozen, ${back} after`);
      const held = await page.evaluate('Module.kestronyPage.wakeLockHeld()');
      if (!held) skip('the wake lock is let go in a hidden tab', 'this browser grants no screen wake lock');
      else {
        await setVisible(page, false);
        check(!(await page.evaluate('Module.kestronyPage.wakeLockHeld()')), 'the wake lock is let go in a hidden tab');
        await setVisible(page, true);
        await waitFrames(page, 5, 'frames after coming back');
      }
    }
    const audioAfter = await page.evaluate(`(Module.SDL2 && Module.SDL2.audioContext) ? Module.SDL2.audioContext.state : 'none'`);
    if (audioAfter === 'none') skip('sound runs after the first touch', 'the game opened no sound output');
    else check(audioAfter === 'running', 'sound runs after the first touch', `${audioBefore} before, ${audioAfter} after`);
    await screenshot(page, 'after-touch');
    const runs = (text) => (text && /<NumPlay>(\d+)<\/NumPlay>/.test(text) ? Number(RegExp.$1) : NaN);
    await setVisible(page, false);
    const second = await record(page);
    if (stage) {
      check(runs(second) === runs(first) + 1, 'the touch starts a run', `runs played ${runs(first)} -> ${runs(second)}`);
    } else {
      skip('the touch starts a run', 'this build loads no stage');
    }

    // The first visit, once the service worker keeps every file, has been sent each file once;
    // the page itself twice at most (the worker cannot have the copy the browser fetched before
    // it ran). Served with no-store, nothing comes from the browser's HTTP cache.
    const kept = Object.keys(JSON.parse(/const DIGESTS = (\{[^}]*\})/
      .exec(readFileSync(join(resolve(options.site), 'sw.js'), 'utf8'))[1].replace(/'/g, '"')));
    await page.waitFor(`caches.keys().then(async (all) => {
        const names = all.filter((n) => n.startsWith('kestrony-site-'));
        return names.length === 1 && (await (await caches.open(names[0])).keys()).length >= ${kept.length + 1}; })`,
      'the service worker to keep every file', 30000).catch(() => {});
    {
      const sent = (file) => server.served.get(`/${file}`) || [];
      const pageSent = sent('').length + sent('index.html').length;
      const twice = kept.filter((file) => file !== 'index.html' && sent(file).length !== 1);
      const bytes = [...server.served.values()].flat().reduce((a, b) => a + b, 0);
      check(twice.length === 0 && pageSent <= 2, 'a first visit downloads each file once',
        twice.length ? `sent other than once: ${twice.map((f) => `${f} ${sent(f).length}x`).join(', ')}`
          : `${(bytes / 1e6).toFixed(2)} MB in ${[...server.served.values()].flat().length} responses, the page ${pageSent} times`);
    }

    // The stored record survives a reload: the reloaded game reads it and saves it again.
    if (second === null) {
      skip('the record survives a reload', 'this build stores no record');
    } else {
      await page.evaluate('window.kestronyBeforeReload = true');
      await page.send('Page.reload', { ignoreCache: true });
      await page.waitFor(`!window.kestronyBeforeReload && ${RUNNING} && Module._kestrony_frames() > 30`, 'frames after the reload', 60000);
      check(await page.evaluate(`localStorage.getItem('Kestrony') !== null`), 'localStorage "Kestrony" is still there after a reload');
      await setVisible(page, false);
      const third = await record(page);
      check(runs(third) === runs(second), 'the reloaded game goes on from the stored record', `runs played ${runs(second)} -> ${runs(third)}`);
      await setVisible(page, true);
      await waitFrames(page, 5, 'frames after coming back');

      // The mouse plays as well as a finger.
      const downsBefore = await page.evaluate('Module._kestrony_pointer_downs()');
      await click(page, WIDTH / 2, HEIGHT * 0.62);
      await waitFrames(page, 30, 'frames after the click');
      check((await page.evaluate('Module._kestrony_pointer_downs()')) === downsBefore + 1, 'a mouse click reaches the game as one pointer');
      await setVisible(page, false);
      const fourth = await record(page);
      check(runs(fourth) === runs(third) + 1, 'a mouse click starts a run too', `runs played ${runs(third)} -> ${runs(fourth)}`);
      await setVisible(page, true);
      await waitFrames(page, 5, 'frames after coming back');
    }

    // The web app: Chromium finds the manifest installable (localhost is a secure context).
    const manifest = await page.send('Page.getAppManifest');
    check(manifest.errors.length === 0 && /"name": "Kestrony"/.test(manifest.data || ''), 'the manifest parses',
      manifest.errors.map((e) => e.message).join(' / '));
    const { installabilityErrors } = await page.send('Page.getInstallabilityErrors');
    check(installabilityErrors.length === 0, 'Chromium finds the web app installable',
      installabilityErrors.map((e) => e.errorId).join(', '));

    // Offline: once the service worker holds the files, the page loads and plays without the server.
    const cached = await page.waitFor(`navigator.serviceWorker.ready.then(async () => {
        const names = (await caches.keys()).filter((n) => n.startsWith('kestrony-site-'));
        if (names.length !== 1) return false;
        const keys = await (await caches.open(names[0])).keys();
        return keys.length >= 6 ? names[0] : false; })`, 'the service worker to keep the files', 30000).catch(() => false);
    check(!!cached, 'the service worker keeps the page\'s files', cached || 'no cache');
    const port = server.address().port;
    await stopServer(server);
    const gone = await fetch(`http://127.0.0.1:${port}/`).then(() => false, () => true);
    await page.evaluate('window.kestronyBeforeReload = true');
    await page.send('Page.navigate', { url });  // a new visit: the worker answers it
    const offline = await page.waitFor(`!window.kestronyBeforeReload && ${RUNNING} && Module._kestrony_frames() > 30`,
      'frames with the server stopped', 60000).then(() => true, () => false);
    check(gone && offline, 'with the server stopped the page loads from its service worker', gone ? '' : 'the server still answers');
    if (offline && stage) {
      const before = await page.evaluate('Module._kestrony_pointer_downs()');
      await touch(page, 'touchStart', WIDTH / 2, HEIGHT * 0.62);
      await waitFrames(page, 10, 'frames with the finger down');
      await touch(page, 'touchEnd');
      await waitFrames(page, 30, 'frames after the touch');
      check((await page.evaluate('Module._kestrony_pointer_downs()')) === before + 1 &&
              (await page.evaluate('Module.kestronyPage.keepAwake()')),
        'with the server stopped a touch starts a run');
    }
    if (offline) {
      // A nested address (a bookmark) opens the game at the root, where its files are found;
      // a file that is not kept gets a plain message.
      await page.evaluate('window.kestronyBeforeReload = true');
      await page.send('Page.navigate', { url: `http://127.0.0.1:${port}/play/level?fixed-step&seed=1` });
      const nested = await page.waitFor(`!window.kestronyBeforeReload && ${RUNNING} && Module._kestrony_frames() > 30`,
        'frames from a nested address offline', 30000).then(() => true, () => false);
      const where = await page.evaluate('location.pathname + location.search');
      check(nested && where === '/?fixed-step&seed=1', 'offline, a nested address opens the game at the root', where);
      const other = await page.evaluate(`fetch('/play/level/art.png').then(async (r) => [r.status, r.headers.get('Content-Type'), await r.text()])`);
      check(other[0] === 503 && /^text\/plain/.test(other[1]) && /offline/.test(other[2]),
        'offline, an address that is not kept gets a plain offline message', `${other[0]} ${other[2].trim()}`);
    }

    // A new build (here: the same files under a new version) replaces the old cache. A running
    // game keeps headless Chromium from looking for a new worker, so a quiet page of the same
    // site asks for the update.
    next = mkdtempSync(join(tmpdir(), 'kestrony-site-'));
    cpSync(resolve(options.site), next, { recursive: true });
    const worker = readFileSync(join(next, 'sw.js'), 'utf8').replace(/const VERSION = '([^']*)'/, "const VERSION = '$1-next'");
    writeFileSync(join(next, 'sw.js'), worker);
    writeFileSync(join(next, 'update.html'), '<!doctype html><title>update</title>' +
      '<script>navigator.serviceWorker.getRegistration().then((r) => r.update()).then(() => { window.asked = true; })</script>');
    nextServer = await serve(next, port);
    await page.send('Page.navigate', { url: `http://127.0.0.1:${port}/update.html` });
    const replaced = await page.waitFor(`caches.keys().then((all) => {
        const names = all.filter((n) => n.startsWith('kestrony-site-'));
        return names.length === 1 && names[0].endsWith('-next') ? names[0] : false; })`,
      'the new worker to take over', 30000).catch(() => false);
    check(!!replaced, 'a new build\'s service worker replaces the old cache', replaced || 'the old cache is kept');
    await page.send('Page.navigate', { url });
    await page.waitFor(`${RUNNING} && Module._kestrony_frames() > 30`, 'frames of the new build', 60000);

    // A tall phone (390x844 at 3x): the game reaches the top and bottom edges.
    await page.send('Emulation.setDeviceMetricsOverride', { width: 390, height: 844, deviceScaleFactor: 3, mobile: true });
    await waitFrames(page, 20, 'frames on the tall phone');
    const tall = await screenshot(page, 'phone-390x844');
    const bars = blackBars(tall);
    check(bars.top === 0 && bars.bottom === 0, 'a 390x844 phone shows the game without black bars',
      `bars of ${bars.top} px at the top and ${bars.bottom} px at the bottom of ${tall.width}x${tall.height}`);

    // A phone on its side: the "turn your phone" card, and the game waits behind it.
    await page.send('Emulation.setDeviceMetricsOverride', { width: 844, height: 390, deviceScaleFactor: 3, mobile: true,
      screenOrientation: { type: 'landscapePrimary', angle: 90 } });
    await page.waitFor(`Module.kestronyPage.turnCardShown() && Module._kestrony_paused() === 1`, 'the card', 5000).catch(() => {});
    const sideways = await screenshot(page, 'phone-landscape');
    const skyAt = (x, y) => {
      const i = (y * sideways.width + x) * 4, [r, g, b] = sideways.rgba.subarray(i, i + 3);
      return b > 200 && b > r + 30 && g > r;
    };
    const pausedAt = await frames(page);
    await new Promise((ok) => setTimeout(ok, 300));
    check(await page.evaluate('Module.kestronyPage.turnCardShown()'), 'a landscape phone shows the "turn your phone" card');
    const corners = [[2, 2], [sideways.width - 3, 2], [2, sideways.height - 3], [sideways.width - 3, sideways.height - 3]];
    check(corners.every(([x, y]) => skyAt(x, y)), 'the card covers the screen in the game\'s sky');
    check((await page.evaluate('Module._kestrony_paused()')) === 1 && (await frames(page)) === pausedAt,
      'the game waits behind the card');
    await page.send('Emulation.setDeviceMetricsOverride', { width: WIDTH, height: HEIGHT, deviceScaleFactor: SCALE, mobile: true });
    await waitFrames(page, 5, 'frames after turning back');
    check(!(await page.evaluate('Module.kestronyPage.turnCardShown()')), 'turning the phone upright takes the card away and resumes');
    check(await page.evaluate('Module.kestronyPage.fullscreenSetting()') && firstTapFullscreen !== false,
      'a phone goes full screen on the first tap by default',
      firstTapFullscreen ? 'full screen after the first tap' : 'this browser grants no full screen: the setting only');

    // A landscape desktop window: the game keeps its portrait picture between bars.
    await page.send('Emulation.setTouchEmulationEnabled', { enabled: false });
    await page.send('Emulation.setDeviceMetricsOverride', { width: 1280, height: 720, deviceScaleFactor: 1, mobile: false });
    await waitFrames(page, 20, 'frames in the wide window');
    const landscape = await screenshot(page, 'landscape');
    const side = colourSpread(landscape, 0, Math.floor(landscape.width * 0.15));
    const middle = colourSpread(landscape, Math.floor(landscape.width * 0.4), Math.floor(landscape.width * 0.6));
    check(!(await page.evaluate('Module.kestronyPage.turnCardShown()')) && landscape.width > landscape.height &&
        side.top > 0.99 && middle.top < side.top,
      'a landscape desktop window letterboxes the game', `bars ${(side.top * 100).toFixed(1)} % one colour`);
    check(!(await page.evaluate('Module.kestronyPage.fullscreenSetting()')), 'a desktop does not go full screen by default');

    // A session played in the page is recorded; its replay downloads from the page, is kept
    // when the tab hides, and ?replay= of it plays back to its end matching every second.
    {
      const base = `http://127.0.0.1:${port}`;
      const played = await browser.newPage();
      await played.send('Runtime.enable');
      await played.send('Page.enable');
      await played.send('Emulation.setDeviceMetricsOverride', { width: WIDTH, height: HEIGHT, deviceScaleFactor: SCALE, mobile: true,
        screenOrientation: { type: 'portraitPrimary', angle: 0 } });
      await played.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
      await played.send('Page.navigate', { url: `${base}/?fixed-step&seed=7` });
      await played.waitFor(`${RUNNING} && Module._kestrony_frames() > 60`, 'frames of the recorded session', 60000);
      await pressKey(played, 'Escape', 'Escape', 27);
      await waitFrames(played, 120, 'frames after the daily reward');
      await touch(played, 'touchStart', WIDTH / 2, HEIGHT * 0.62);
      await waitFrames(played, 20, 'frames with the finger down');
      await touch(played, 'touchMove', WIDTH * 0.3, HEIGHT * 0.62);
      await waitFrames(played, 20, 'frames of the drag');
      await touch(played, 'touchEnd');
      await waitFrames(played, 300, 'frames of the run');
      const path = await played.evaluate('Module.kestronyPage.recordingPath()');
      const offered = await played.evaluate(`Module.kestronyPage.downloadReplay()`);
      const got = await played.evaluate(`(async () => {
        const d = Module.kestronyPage.lastDownload();
        if (!d) return null;
        const bytes = new Uint8Array(await (await fetch(d.url)).arrayBuffer());
        let text = '';
        for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
        return { name: d.name, base64: btoa(text) };
      })()`);
      const replay = got ? Buffer.from(got.base64, 'base64') : Buffer.alloc(0);
      check(!!path && offered && got && /^kestrony-session-\d{8}-\d{6}\.kreplay$/.test(got.name) &&
          replay.subarray(0, 8).toString('latin1') === 'KRPLAY\r\n',
        'the page records the session and downloads its replay', got ? `${got.name}, ${replay.length} bytes` : `path ${path}`);
      await setVisible(played, false);
      const kept = await played.waitFor(`new Promise((ok) => {
          const open = indexedDB.open('kestrony-replays');
          open.onsuccess = () => { const get = open.result.transaction('replays').objectStore('replays').get('last');
            get.onsuccess = () => ok(get.result ? get.result.bytes.length : 0); get.onerror = () => ok(0); };
          open.onerror = () => ok(0); })`, 'the replay to be kept', 5000).catch(() => 0);
      check(kept >= replay.length && kept > 0, 'hiding the tab keeps the session\'s replay in IndexedDB', `${kept} bytes`);

      writeFileSync(join(next, 'e2e-session.kreplay'), replay);
      if (options.out) writeFileSync(join(options.out, 'page-session.kreplay'), replay);  // for other builds to play
      writeFileSync(join(next, 'e2e-bad.kreplay'), 'not a replay at all');
      await played.evaluate('window.kestronyBeforeReload = true');
      await played.send('Page.navigate', { url: `${base}/?fixed-step&replay=e2e-session.kreplay` });
      await played.waitFor(`!window.kestronyBeforeReload && ${RUNNING} && Module.kestronyPage.replayEnded() !== null`,
        'the replay to play to its end', 120000).catch(() => {});
      const ended = await played.evaluate(`[Module.kestronyPage.replayEnded(), Module.kestronyPage.replayOutcome(),
        Module.kestronyPage.previousReplaySize()]`);
      check(ended[0] === 0 && /seconds checked/.test(ended[1] || '') && !/differs/.test(ended[1]),
        '?replay= plays the downloaded replay to its end without a mismatch', ended[1] || `ended ${ended[0]}`);
      check(ended[2] >= replay.length, 'the last session\'s replay is still kept after a reload', `${ended[2]} bytes`);
      for (const [file, what, expect] of [['e2e-missing.kreplay', 'a replay that is not there', /could not fetch the replay.*HTTP 404/],
        ['e2e-bad.kreplay', 'a file that is not a replay', /Kestrony stopped: --replay: /]]) {
        await played.send('Page.navigate', { url: `${base}/?fixed-step&replay=${file}` });
        const shown = await played.waitFor(`(() => { const n = document.getElementById('loading-note');
            return !document.getElementById('loading').hidden && ${expect}.test(n.textContent) ? n.textContent : false; })()`,
          `the message for ${what}`, 30000).catch(() => '');
        check(!!shown, `${what} shows a clear message in the page`, shown || 'no message');
      }
      await played.send('Page.navigate', { url: 'about:blank' });
    }

    const errors = page.console.filter((line) => /^uncaught|abort|exception thrown/i.test(line));
    check(errors.length === 0, 'no script errors', errors.slice(0, 3).join(' / '));
    if (failed) {
      console.log('e2e: the page printed:');
      for (const line of page.console.slice(-40)) console.log(`  | ${line}`);
    }
  } finally {
    await browser.close();
    await stopServer(server);
    if (nextServer) await stopServer(nextServer);
    if (next) rmSync(next, { recursive: true, force: true });
  }
  console.log(`e2e: ${passed} passed, ${failed} failed, ${skipped} skipped`);
  process.exitCode = failed ? 1 : 0;
}

main().catch((e) => {
  console.error(`e2e: ${e.stack || e}`);
  process.exitCode = 1;
});
