// The page against a real kestrony-server, in Debian's headless Chromium:
//   node tests/web/server-page.mjs --site build-web/site --server build/kestrony-server
//        --game build/kestrony [--chromium /usr/bin/chromium]
// The server verifies replays with the native game beside it (--game, a build of the same
// commit as the page). Served by kestrony-server, the page finds the server on its own origin
// and signs in a new player (the token kept beside the record, never printed); the game's bot
// (?autoplay) clears the first level; each time the page is hidden its visit's replay reaches the server, which
// plays it back and ranks the best level; a reload keeps the player and the cloud save's sync
// state, and the next visit's replay, from the record the last one ended on, is verified too.
// A page served elsewhere reaches a server allowed for its origin with ?server=, and the replay
// of a record the server never saw stays unverified; a server that never answers holds up no
// frame and the request times out; on a static server, or with a ?server= that is no web
// address, the page plays on its local services without a word about a server. Prints one line
// per check; exit code 1 on a failure.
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

// kestrony-server on the SQLite file in `dir` and a free port (or `listen`); resolves to
// { child, url }.
function startServer(dir, extra, listen = '127.0.0.1:0') {
  const child = spawn(resolve(options.server), ['--db', `sqlite:${join(dir, 'game.db')}`, '--listen', listen, ...extra],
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

// The player's claims, oldest first, once there are `count` of them and none is pending.
async function waitClaims(url, token, count) {
  const until = Date.now() + 30000;
  for (;;) {
    const response = await fetch(`${url}/v1/players/me/replays`, { headers: { Authorization: `Bearer ${token}` } });
    const claims = response.ok ? ((await response.json()).claims || []).reverse() : [];
    if ((claims.length >= count && claims.every((c) => c.status !== 'pending')) || Date.now() > until) return claims;
    await sleep(200);
  }
}
const describe = (claims) => claims.map((c) => `${c.status}${c.best_level ? ` level ${c.best_level}` : ''}${c.reason ? `: ${c.reason}` : ''}`).join(', ');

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

// Opens `address` in a fresh page whose origin first gets `record` as its saved game (none when
// null); the page once it runs.
async function openWithRecord(browser, origin, address, record) {
  const page = await browser.newPage();
  await page.send('Runtime.enable');
  await page.send('Page.enable');
  await page.send('Page.navigate', { url: `${origin}/manifest.webmanifest` });
  await page.waitFor(`location.href.endsWith('manifest.webmanifest') && document.readyState === 'complete'`, 'the origin');
  await page.evaluate(record === null ? 'localStorage.clear()'
    : `localStorage.clear(), localStorage.setItem('Kestrony', ${JSON.stringify(record)})`);
  await page.send('Page.navigate', { url: address });
  await page.waitFor(RUNNING, `the page at ${address} to run`, 60000);
  return page;
}

const kept = (page, name) => page.evaluate(`localStorage.getItem(${JSON.stringify(name)})`);
const frames = (page) => page.evaluate('Module._kestrony_frames()');
async function waitFrames(page, count, what) {
  const target = (await frames(page)) + count;
  await page.waitFor(`${RUNNING} && Module._kestrony_frames() >= ${target}`, what, 60000);
}

// The tab's visibility as the browser reports it when the player switches tabs.
async function setVisible(page, visible) {
  await page.evaluate(`(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => ${!visible} });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => '${visible ? 'visible' : 'hidden'}' });
    document.dispatchEvent(new Event('visibilitychange'));
  })()`);
}

const tokenOf = (text) => (text || '').split('\n')[1] || '';
const levelOf = (record) => Number((/<CurrentLevel>(\d+)</.exec(record || '') || [])[1] || 0);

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

    // 1. The page served by kestrony-server, a new player on it: its own origin is the server.
    const home = await startServer(dir, ['--site', resolve(options.site)]);
    children.push(home.child);
    const page = await openWithRecord(browser, home.url, `${home.url}/?fixed-step&autoplay&seed=1`, null);
    check(await page.evaluate('Module.kestronyPage.server()') === home.url, 'the page finds the server on its own origin');
    const token = await page.waitFor(`(localStorage.getItem('server-token') || '').split('\\n')[1]`, 'the sign-in', 20000)
      .catch(() => '');
    check(/^[0-9a-f]+\.[0-9a-f]+$/.test(token) && (await kept(page, 'server-token')).startsWith(`${home.url}\n`),
      'the page signs in and keeps the token with its server');
    const played = await page.waitFor(`(/<CurrentLevel>([1-9][0-9]*)</.exec(localStorage.getItem('Kestrony') || '') || [])[1]`,
      'the first level cleared', 60000).catch(() => 0);
    check(Number(played) >= 1, "the game's bot clears the first level in the page", `record level ${played}`);
    // Hidden, the visit's replay goes to the server; played back by the native game, it ranks.
    await setVisible(page, false);
    let claims = await waitClaims(home.url, token, 1);
    const hiddenLevel = levelOf(await kept(page, 'Kestrony'));
    const best = await waitBoard(home.url, 'best_level', 1);
    check(claims.length === 1 && claims[0].status === 'verified' && claims[0].best_level === hiddenLevel && best[0] === hiddenLevel,
      "hidden, the page's replay is verified and its best level ranks", `${describe(claims)}; board ${best}, record ${hiddenLevel}`);
    await setVisible(page, true);
    await waitFrames(page, 60, 'frames after coming back');
    check(!(await kept(page, 'server-replays')), "shown again, the replay the server took leaves the page's storage",
      `${((await kept(page, 'server-replays')) || '').length} characters kept`);
    await page.waitFor(`!localStorage.getItem('server-queue')`, 'the queue to empty', 10000).catch(() => {});
    check(!(await kept(page, 'server-queue')), 'acknowledged scores leave the queue', JSON.stringify(await kept(page, 'server-queue')));
    // Shown, the visit goes on being recorded: hidden again, the visit so far goes and is verified.
    await setVisible(page, false);
    claims = await waitClaims(home.url, token, 2);
    check(claims.length === 2 && claims[1].status === 'verified', 'hidden again, the visit so far is verified', describe(claims));
    // A reload keeps the player and the cloud save's sync state; the next visit starts from the
    // record the last replay ended on, byte for byte, so its replay is verified too.
    const sync = await kept(page, 'cloud-sync');
    const seen = page.console.length;
    await page.evaluate('window.beforeReload = true');
    await page.send('Page.reload', {});
    await page.waitFor(`!window.beforeReload && ${RUNNING}`, 'the reloaded page to run', 60000);
    await waitFrames(page, 120, 'frames after the reload');
    check(tokenOf(await kept(page, 'server-token')) === token, 'a reload signs in as the same player');
    const cloudLines = page.console.slice(seen).filter((line) => /cloud save/.test(line));
    check(/^kestrony cloud sync 1\n/.test(sync || '') && /^kestrony cloud sync 1\n/.test((await kept(page, 'cloud-sync')) || '') &&
      !cloudLines.some((line) => /never synced|both have progress|newer progress/.test(line)),
      "a reload keeps the cloud save's sync state", `${JSON.stringify((sync || '').split('\n')[0])}; ${cloudLines.join(' | ')}`);
    check(!page.console.some((line) => token && line.includes(token)), 'the token is never printed');
    await setVisible(page, false);
    claims = await waitClaims(home.url, token, 3);
    // A reload is itself a leave: its replay may or may not have reached the server too.
    check(claims.length >= 3 && claims.every((c) => c.status === 'verified'), "the next visit's replay, from the record the last one ended on, is verified",
      describe(claims));
    // The server gone when the page hides: the replay waits in the page's storage and goes at
    // the next visit before that visit's own, which starts where it ended (out of order, or
    // not the same record byte for byte, the later one would not be verified).
    await setVisible(page, true);
    await waitFrames(page, 120, 'frames after coming back');
    const gone = new Promise((ok) => home.child.once('exit', ok));
    home.child.kill('SIGKILL');
    await gone;
    await setVisible(page, false);
    const waiting = (await kept(page, 'server-replays')) || '';
    const again = await startServer(dir, ['--site', resolve(options.site)], home.url.replace('http://', ''));
    children.push(again.child);
    await page.evaluate('window.beforeReload = true');
    await page.send('Page.reload', {});
    await page.waitFor(`!window.beforeReload && ${RUNNING}`, 'the reloaded page to run', 60000);
    const sent = await page.waitFor(`!localStorage.getItem('server-replays')`, 'the waiting replay to go', 20000).then(() => true, () => false);
    await waitFrames(page, 60, 'frames after the reload');
    await setVisible(page, false);
    claims = await waitClaims(again.url, token, 5);
    check(/^kestrony replays 1\n\d+ \{"replay": "/.test(waiting) && sent && claims.length >= 5 && claims.every((c) => c.status === 'verified'),
      'a replay the server did not take waits in the page and goes first at the next visit', `${waiting.length} characters kept; ${describe(claims)}`);
    await page.send('Page.close').catch(() => {});

    // 2. A page served elsewhere: ?server= reaches a server started with that origin allowed.
    // Its record is one this server never saw, so the replay that starts from it is not ranked.
    const site = await serve(resolve(options.site), 0);
    statics.push(site);
    const origin = `http://127.0.0.1:${site.address().port}`;
    mkdirSync(join(dir, 'foreign'));
    const foreign = await startServer(join(dir, 'foreign'), ['--cors-origin', origin]);
    children.push(foreign.child);
    const other = await openWithRecord(browser, origin, `${origin}/?fixed-step&seed=1&server=${encodeURIComponent(foreign.url)}`, record);
    const foreignToken = await other.waitFor(`(localStorage.getItem('server-token') || '').split('\\n')[1]`, 'the sign-in', 20000)
      .catch(() => '');
    await waitFrames(other, 60, 'frames after the sign-in');
    await setVisible(other, false);
    const foreignClaims = foreignToken ? await waitClaims(foreign.url, foreignToken, 1) : [];
    check(!!foreignToken && foreignClaims.length === 1 && foreignClaims[0].best_level === level,
      '?server= on another origin signs in and sends its replay across origins', `token ${foreignToken ? 'kept' : 'missing'}, ${describe(foreignClaims)}`);
    check(foreignClaims.length === 1 && foreignClaims[0].status === 'unverified' && /starts from a record/.test(foreignClaims[0].reason || '') &&
      (await board(foreign.url, 'best_level')).length === 0,
      'the replay of a record the server never saw stays off the board', describe(foreignClaims));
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
