// The page against a real kestrony-server, in Debian's headless Chromium:
//   node tests/web/server-page.mjs --site build-web/site --server build/kestrony-server
//        --game build/kestrony [--chromium /usr/bin/chromium]
// The record of a native bot session (a few levels cleared, a survival best) is put into the
// page's storage; then: served by kestrony-server, the page finds the server on its own origin,
// signs in (the token kept beside the record, never printed) and the record's bests reach
// both boards; a page served elsewhere reaches a server allowed for its origin with ?server=;
// a server that never answers holds up no frame and the request times out; on a static server,
// or with a ?server= that is no web address, the page plays on its local services without a
// word about a server. Prints one line per check; exit code 1 on a failure.
import { spawn, spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { Browser } from './cdp.mjs';
import { serve } from './serve.mjs';

const options = { site: 'build-web/site', server: 'build/kestrony-server', game: 'build/kestrony', chromium: '/usr/bin/chromium' };
for (let i = 2; i < process.argv.length; i += 2) {
  const key = process.argv[i].replace(/^--/, '');
  if (!(key in options) || process.argv[i + 1] === undefined) {
    console.error('usage: node server-page.mjs [--site DIR] [--server PATH] [--game PATH] [--chromium PATH]');
    process.exit(2);
  }
  options[key] = process.argv[i + 1];
}

let passed = 0, failed = 0;
const check = (ok, what, detail = '') => {
  if (ok) ++passed;
  else ++failed;
  console.log(`server-page: ${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ` (${detail})` : ''}`);
  return ok;
};
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

// kestrony-server on a fresh SQLite file and a free port; resolves to { child, url }.
function startServer(dir, extra) {
  const child = spawn(resolve(options.server), ['--db', `sqlite:${join(dir, 'game.db')}`, '--listen', '127.0.0.1:0', ...extra],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  let log = '';
  return new Promise((ok, fail) => {
    const timer = setTimeout(() => fail(new Error(`kestrony-server did not start: ${log}`)), 10000);
    const read = (chunk) => {
      log += chunk;
      const m = /listening on (http:\/\/127\.0\.0\.1:\d+)\//.exec(log);
      if (m) { clearTimeout(timer); ok({ child, url: m[1] }); }
    };
    child.stdout.on('data', read);
    child.stderr.on('data', read);
    child.once('exit', (code) => { clearTimeout(timer); fail(new Error(`kestrony-server exited (${code}): ${log}`)); });
  });
}

async function board(url, name) {
  const response = await fetch(`${url}/v1/leaderboards/${name}?limit=10`);
  return response.ok ? (await response.json()).entries || [] : [];
}

// Waits until the board holds `count` entries; the values.
async function waitBoard(url, name, count) {
  const until = Date.now() + 20000;
  for (;;) {
    const entries = await board(url, name);
    if (entries.length >= count || Date.now() > until) return entries.map((e) => e.value);
    await sleep(100);
  }
}

const RUNNING = `(typeof Module !== 'undefined' && !!Module.calledRun && Module._kestrony_frames() > 30)`;

// Opens `address` in a fresh page whose origin first gets `record` as its saved game; the page
// once it runs.
async function openWithRecord(browser, origin, address, record) {
  const page = await browser.newPage();
  await page.send('Runtime.enable');
  await page.send('Page.enable');
  await page.send('Page.navigate', { url: `${origin}/manifest.webmanifest` });
  await page.waitFor(`location.href.endsWith('manifest.webmanifest') && document.readyState === 'complete'`, 'the origin');
  await page.evaluate(`localStorage.clear(), localStorage.setItem('Kestrony', ${JSON.stringify(record)})`);
  await page.send('Page.navigate', { url: address });
  await page.waitFor(RUNNING, `the page at ${address} to run`, 60000);
  return page;
}

const kept = (page, name) => page.evaluate(`localStorage.getItem(${JSON.stringify(name)})`);
const tokenOf = (text) => (text || '').split('\n')[1] || '';

async function main() {
  const dir = mkdtempSync(join(tmpdir(), 'kestrony-server-page-'));
  const children = [];
  const statics = [];
  const browser = await Browser.launch({ executable: options.chromium });
  try {
    // A record with levels cleared and a survival best: native bot sessions' (survival opens
    // at level 10).
    const game = (args) => spawnSync(resolve(options.game), ['--headless', '--autoplay', '--seed', '3',
      '--data-dir', join(dir, 'record'), ...args], { encoding: 'utf8' });
    let run = game(['--seconds', '900']);
    if (run.status === 0) run = game(['--mode', 'survival', '--seconds', '60']);
    let record = '';
    try { record = readFileSync(join(dir, 'record', 'Kestrony'), 'utf8'); } catch { /* checked below */ }
    const level = Number((/<CurrentLevel>(\d+)</.exec(record) || [])[1] || 0);
    const survival = Number((/<HighScore>(\d+)</.exec(record) || [])[1] || 0);
    if (!check(run.status === 0 && level >= 1 && survival >= 1, 'a bot session leaves a record with a best level and a survival best',
      `exit ${run.status}, level ${level}, survival ${survival}${run.status ? `: ${run.stderr.slice(-300)}` : ''}`))
      return;

    // 1. The page served by kestrony-server: its own origin is the server.
    const home = await startServer(dir, ['--site', resolve(options.site)]);
    children.push(home.child);
    const page = await openWithRecord(browser, home.url, `${home.url}/?fixed-step&seed=1`, record);
    check(await page.evaluate('Module.kestronyPage.server()') === home.url, 'the page finds the server on its own origin');
    const token = await page.waitFor(`(localStorage.getItem('server-token') || '').split('\\n')[1]`, 'the sign-in', 20000)
      .catch(() => '');
    check(/^[0-9a-f]+\.[0-9a-f]+$/.test(token) && (await kept(page, 'server-token')).startsWith(`${home.url}\n`),
      'the page signs in and keeps the token with its server');
    check(!page.console.some((line) => token && line.includes(token)), 'the token is never printed');
    const best = await waitBoard(home.url, 'best_level', 1);
    check(best.length === 1 && best[0] === level, "the record's best level reaches the board", `board ${best}, record ${level}`);
    const top = await waitBoard(home.url, 'survival', 1);
    check(top.length === 1 && top[0] === survival, "the record's survival best reaches its board", `board ${top}, record ${survival}`);
    await page.waitFor(`!localStorage.getItem('server-queue')`, 'the queue to empty', 10000).catch(() => {});
    check(!(await kept(page, 'server-queue')), 'acknowledged scores leave the queue', JSON.stringify(await kept(page, 'server-queue')));
    // A reload keeps the player: no second sign-in.
    await page.send('Page.reload', {});
    await page.waitFor(RUNNING, 'the reloaded page to run', 60000);
    await sleep(500);
    check(tokenOf(await kept(page, 'server-token')) === token, 'a reload signs in as the same player');
    await page.send('Page.close').catch(() => {});

    // 2. A page served elsewhere: ?server= reaches a server started with that origin allowed.
    const site = await serve(resolve(options.site), 0);
    statics.push(site);
    const origin = `http://127.0.0.1:${site.address().port}`;
    mkdirSync(join(dir, 'foreign'));
    const foreign = await startServer(join(dir, 'foreign'), ['--cors-origin', origin]);
    children.push(foreign.child);
    const other = await openWithRecord(browser, origin, `${origin}/?fixed-step&seed=1&server=${encodeURIComponent(foreign.url)}`, record);
    const foreignToken = await other.waitFor(`(localStorage.getItem('server-token') || '').split('\\n')[1]`, 'the sign-in', 20000)
      .catch(() => '');
    const foreignBest = await waitBoard(foreign.url, 'best_level', 1);
    check(!!foreignToken && foreignBest[0] === level, "?server= on another origin signs in and reports across origins",
      `token ${foreignToken ? 'kept' : 'missing'}, board ${foreignBest}`);
    await other.send('Page.close').catch(() => {});

    // 3. A server that takes requests and never answers: the page plays on meanwhile, and the
    // request gives up after its time.
    const silent = createServer(() => {});
    statics.push(silent);
    await new Promise((ok) => silent.listen(0, '127.0.0.1', ok));
    const hung = await openWithRecord(browser, origin,
      `${origin}/?fixed-step&seed=1&server=${encodeURIComponent(`http://127.0.0.1:${silent.address().port}`)}`, record);
    const before = await hung.evaluate('Module._kestrony_frames()');
    await sleep(1000);
    const during = await hung.evaluate('Module._kestrony_frames()');
    const timedOut = () => hung.console.some((line) => /unreachable \(timed out/.test(line));
    for (const until = Date.now() + 15000; Date.now() < until && !timedOut();) await sleep(200);
    const gaveUp = timedOut();
    check(during > before + 20 && gaveUp && /best_level/.test((await kept(hung, 'server-queue')) || ''),
      'a server that never answers holds up no frame; the request times out and the scores stay queued',
      `frames ${before} -> ${during}, timed out: ${gaveUp}`);
    await hung.send('Page.close').catch(() => {});

    // 4. No server: a static server's page, and a ?server= that is no web address, play locally.
    for (const [what, query] of [['a page with no server', ''], ['a page with ?server=ftp://…', '&server=ftp%3A%2F%2F127.0.0.1%2F']]) {
      const local = await openWithRecord(browser, origin, `${origin}/?fixed-step&seed=1${query}`, record);
      const start = await local.evaluate('Module._kestrony_frames()');
      await local.waitFor(`Module._kestrony_frames() > ${start + 60}`, 'frames', 30000);
      const server = await local.evaluate('Module.kestronyPage.server()');
      const spoken = local.console.filter((line) => /game server/.test(line));
      check(server === null && !(await kept(local, 'server-token')) && spoken.length === 0,
        `${what} plays on its local services, silently`, `server ${server}, ${spoken.join(' | ')}`);
      if (query) check(local.console.some((line) => /\?server= takes an http/.test(line)), 'the page says why it ignores ?server=');
      await local.send('Page.close').catch(() => {});
    }
  } finally {
    await browser.close();
    for (const child of children) child.kill('SIGKILL');
    for (const site of statics) site.close();
    rmSync(dir, { recursive: true, force: true });
  }
}

main().then(() => {
  console.log(`server-page: ${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}, (error) => {
  console.error(`server-page: ${error && error.stack ? error.stack : error}`);
  console.log(`server-page: ${passed} passed, ${failed + 1} failed`);
  process.exit(1);
});
