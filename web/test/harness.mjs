// What the browser test's parts share: the checks' tally, the leaderboard service
// with the page on one loopback origin, Debian's Chromium, and ways to read the
// game's state, press its buttons and compare its pictures.
import {spawn, spawnSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {randomBytes} from 'node:crypto';
import puppeteer from 'puppeteer-core';

export const kLogical = {w: 1280, h: 720};
export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

let failures = 0;
export function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
  if (!ok) failures++;
  return ok;
}
export const failed = () => failures;

// Where a logical point of the game's screen lands in a viewport (the game keeps
// its shape, with bars).
export function screenOf(viewport) {
  const scale = Math.min(viewport.width / kLogical.w, viewport.height / kLogical.h);
  const game = {x: (viewport.width - kLogical.w * scale) / 2, y: (viewport.height - kLogical.h * scale) / 2,
                w: kLogical.w * scale, h: kLogical.h * scale};
  return {game, at: (x, y) => ({x: game.x + x * scale, y: game.y + y * scale})};
}

// The page and the leaderboard on one loopback origin, with a throwaway secret
// and database, and the checker beside the service (the native build's).
export async function startService(nativeDir, pageDir) {
  const work = mkdtempSync(join(tmpdir(), 'lifeguard-page-'));
  writeFileSync(join(work, 'secret'), randomBytes(32).toString('hex'), {mode: 0o600});
  const service = spawn(join(nativeDir, 'server', 'lifeguard-leaderboard'),
                        ['--listen', '127.0.0.1:0', '--db', join(work, 'leaderboard.db'), '--secret-file',
                         join(work, 'secret'), '--web-root', pageDir, '--quiet'],
                        {stdio: ['ignore', 'pipe', 'inherit']});
  const url = await new Promise((ok, no) => {
    let said = '';
    service.stdout.on('data', (d) => {
      said += d;
      const m = /serving on (http:\/\/[0-9.:]+)/.exec(said);
      if (m) ok(m[1] + '/');
    });
    service.on('exit', (code) => no(new Error('the leaderboard service ended with ' + code)));
    setTimeout(() => no(new Error('the leaderboard service did not start')), 10000);
  });
  return {
    url, work,
    // A request as any game makes it, JSON both ways.
    async call(method, path, body, token) {
      const headers = {'Content-Type': 'application/json'};
      if (token) headers.Authorization = 'Bearer ' + token;
      const r = await fetch(new URL(path, url), {method, headers, body: body ? JSON.stringify(body) : undefined});
      return {status: r.status, body: await r.json().catch(() => null)};
    },
    stop() {
      service.kill('SIGTERM');
      rmSync(work, {recursive: true, force: true});
    },
  };
}

export async function launchBrowser(profile) {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                '--autoplay-policy=document-user-activation-required', '--hide-scrollbars', '--mute-audio'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // root (CI's container) only
  return puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args,
                           userDataDir: profile});
}

// One page of the game, its console kept under `label`.
export async function openPage(context, viewport, userAgent, consoleLines, label) {
  const page = await context.newPage();
  await page.emulate({viewport, userAgent: userAgent || (await context.browser().userAgent())});
  page.on('console', (m) => consoleLines.push(`[${label}] ${m.text()}`));
  page.on('pageerror', (e) => consoleLines.push(`[${label}] page error: ${e.message}`));
  return page;
}

// Navigates (or reloads) and waits for the game's first frame; the time to it in ms.
export async function load(page, url) {
  if (url) await page.goto(url, {waitUntil: 'load'});
  else await page.reload({waitUntil: 'load'});
  await page.waitForFunction(() => window.lifeguardFirstFrame || window.lifeguardFailed, {timeout: 30000});
  const failedWith = await page.evaluate(() => window.lifeguardFailed);
  if (failedWith) throw new Error('the page did not start: ' + failedWith);
  return page.evaluate(() => window.lifeguardFirstFrame);
}

export const state = (page) => page.evaluate(() => window.lifeguardState && window.lifeguardState());
export const sound = (page) => page.evaluate(() => window.lifeguardSound && window.lifeguardSound());

export async function waitFor(page, what, test, ms = 15000) {
  const until = Date.now() + ms;
  let s = null;
  while (Date.now() < until) {
    s = await state(page);
    if (s && test(s)) return s;
    await sleep(100);
  }
  check(false, what, 'timed out; last state ' + JSON.stringify(s));
  return s;
}

// The centre of a switched-on element of the game's screen, by name, in the page.
export async function centreOf(page, screen, name) {
  const r = await page.evaluate((n) => window.lifeguardFind(n), name);
  if (!r) throw new Error(`no ${name} on the game's screen`);
  return screen.at(r.x + r.w / 2, r.y + r.h / 2);
}

export async function tap(page, p) {
  const finger = await page.touchscreen.touchStart(p.x, p.y);
  await sleep(60);
  await finger.end();
}

export async function click(page, p) {
  await page.mouse.move(p.x, p.y);
  await page.mouse.down();
  await sleep(60);
  await page.mouse.up();
}

// A picture's likeness to another, perceptually: both scaled to 64x36 and
// blurred by it, the mean difference of their channels (0 same, 1 opposite).
export async function difference(page, a, b, crop) {
  return page.evaluate(async (a, b, crop) => {
    const load = (src) => new Promise((ok) => { const i = new Image(); i.onload = () => ok(i); i.src = src; });
    const pixels = (img, c) => {
      const canvas = document.createElement('canvas');
      canvas.width = 64; canvas.height = 36;
      const g = canvas.getContext('2d');
      g.imageSmoothingQuality = 'high';
      g.drawImage(img, c.x, c.y, c.w, c.h, 0, 0, 64, 36);
      return g.getImageData(0, 0, 64, 36).data;
    };
    const [ia, ib] = [await load(a), await load(b)];
    const pa = pixels(ia, crop), pb = pixels(ib, {x: 0, y: 0, w: ib.width, h: ib.height});
    let sum = 0, n = 0;
    for (let i = 0; i < pa.length; i += 4)
      for (let k = 0; k < 3; k++) { sum += Math.abs(pa[i + k] - pb[i + k]) / 255; n++; }
    return sum / n;
  }, a, b, crop);
}
export const dataUrl = (file) => 'data:image/png;base64,' + readFileSync(file).toString('base64');

// The native build's picture of the same frame, headless.
export function nativeScreenshot(nativeDir, dataDir, args, png) {
  const r = spawnSync(join(nativeDir, 'lifeguard'), [...args, '--headless', '--data-dir', dataDir, '--screenshot', png],
                      {encoding: 'utf8'});
  if (r.status !== 0) throw new Error('the native build failed: ' + r.stderr);
}
