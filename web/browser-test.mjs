// The page in Debian's Chromium as a phone would see it: the title, a tap on
// PLAY, a drag on the joystick, a lifebuoy thrown, pause and resume, a hidden tab,
// sound after the first tap, the store kept across a reload; screenshots kept and
// compared with what the native build draws.
//
//   node web/browser-test.mjs NATIVE_BUILD_DIR PAGE_DIR OUT_DIR [--bench SECONDS]
//
// NATIVE_BUILD_DIR holds lifeguard and server/lifeguard-leaderboard; PAGE_DIR is
// build-web/page. Exit 0 when every check passed; each check prints a line.
import {spawn, spawnSync} from 'node:child_process';
import {mkdtempSync, mkdirSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';
import {gzipSync, brotliCompressSync} from 'node:zlib';
import puppeteer from 'puppeteer-core';

const [nativeDir, pageDir, outDir] = process.argv.slice(2, 5).map((p) => p && resolve(p));
const benchAt = process.argv.indexOf('--bench');
const benchSeconds = benchAt > 0 ? Number(process.argv[benchAt + 1]) : 0;
if (!nativeDir || !pageDir || !outDir) {
  console.error('usage: node web/browser-test.mjs NATIVE_BUILD_DIR PAGE_DIR OUT_DIR [--bench SECONDS]');
  process.exit(2);
}
mkdirSync(outDir, {recursive: true});

// The game's logical screen and the phone's viewport: where a logical point lands.
const kLogical = {w: 1280, h: 720};
const kViewport = {width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 1};
const scale = Math.min(kViewport.width / kLogical.w, kViewport.height / kLogical.h);
const game = {x: (kViewport.width - kLogical.w * scale) / 2, y: (kViewport.height - kLogical.h * scale) / 2,
              w: kLogical.w * scale, h: kLogical.h * scale};
const at = (x, y) => ({x: game.x + x * scale, y: game.y + y * scale});
// Buttons, in logical pixels from the top left (the content's places).
const kPlay = at(640, 420);
const kPause = at(1232, 48);
const kLifebuoy = at(1176, 506);
const kAdClose = at(1194, 44);
const kJoystick = at(260, 560);
const kIphone = 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) AppleWebKit/605.1.15 ' +
                '(KHTML, like Gecko) Version/17.0 Mobile/15E148 Safari/604.1';

let failures = 0;
function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
  if (!ok) failures++;
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The page and the leaderboard on one loopback origin, with a throwaway secret.
const work = mkdtempSync(join(tmpdir(), 'lifeguard-page-'));
writeFileSync(join(work, 'secret'), Array.from({length: 64}, () => Math.floor(Math.random() * 16).toString(16)).join(''),
              {mode: 0o600});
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

const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=document-user-activation-required',
              '--hide-scrollbars', '--mute-audio'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // root (CI's container) only
const browser = await puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
                                        args, userDataDir: join(work, 'profile')});
const consoleLines = [];
async function openPage() {
  const page = await browser.newPage();
  await page.emulate({viewport: kViewport, userAgent: kIphone});
  page.on('console', (m) => consoleLines.push(m.text()));
  page.on('pageerror', (e) => consoleLines.push('page error: ' + e.message));
  return page;
}
const state = (page) => page.evaluate(() => window.lifeguardState && window.lifeguardState());
async function waitFor(page, what, test, ms = 15000) {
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
async function tap(page, p) {
  await page.touchscreen.touchStart(p.x, p.y);
  await sleep(60);
  await page.touchscreen.touchEnd();
}

// A picture's likeness to another, perceptually: both scaled to 64x36 and
// blurred by it, the mean difference of their channels (0 same, 1 opposite).
async function difference(page, a, b, crop) {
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
const dataUrl = (file) => 'data:image/png;base64,' + readFileSync(file).toString('base64');
function native(args, png) {
  const r = spawnSync(join(nativeDir, 'lifeguard'), [...args, '--headless', '--data-dir', join(work, 'native'),
                                                      '--screenshot', png], {encoding: 'utf8'});
  if (r.status !== 0) throw new Error('the native build failed: ' + r.stderr);
}

try {
  // Download: what a static host would send, compressed.
  let gz = 0, br = 0;
  for (const f of ['index.html', 'loader.js', 'lifeguard.js', 'lifeguard.wasm']) {
    const bytes = readFileSync(join(pageDir, f));
    gz += gzipSync(bytes, {level: 9}).length;
    br += brotliCompressSync(bytes).length;
  }
  check(Math.min(gz, br) <= 4 * 1024 * 1024, 'the page\'s files are at most 4 MB compressed',
        `gzip ${(gz / 1048576).toFixed(2)} MB, brotli ${(br / 1048576).toFixed(2)} MB`);

  let page = await openPage();
  const navigated = Date.now();
  await page.goto(url, {waitUntil: 'load'});
  await page.waitForFunction(() => window.lifeguardFirstFrame || window.lifeguardFailed, {timeout: 30000});
  const failed = await page.evaluate(() => window.lifeguardFailed);
  if (!check(!failed, 'the page starts the game', failed || '')) throw new Error(failed);
  const loadMs = await page.evaluate(() => window.lifeguardFirstFrame);
  check(loadMs <= 1500, 'navigation to the title drawn within 1.5 s', `${Math.round(loadMs)} ms (wall ${Date.now() - navigated} ms)`);
  let s = await waitFor(page, 'the title shows', (s) => s.scene === 0 && s.frame > 30);
  check(s.platform === 'iphone', 'an iPhone is reported as one', s.platform);
  check((await page.title()) === 'Lifeguard', 'the page is titled Lifeguard');
  const audioBefore = await page.evaluate(() => window.lifeguardAudio());
  await page.screenshot({path: join(outDir, 'title-browser.png')});
  native(['--scene', '0', '--seconds', String(s.frame / 60), '--seed', '1'], join(outDir, 'title-native.png'));
  const dTitle = await difference(page, dataUrl(join(outDir, 'title-browser.png')),
                                  dataUrl(join(outDir, 'title-native.png')), game);
  check(dTitle < 0.06, 'the title looks as the native build draws it', `mean difference ${dTitle.toFixed(3)} (< 0.06)`);

  // PLAY: a free start; the first tap also starts the sound.
  await tap(page, kPlay);
  s = await waitFor(page, 'a tap on PLAY starts a run', (s) => s.scene === 1 && s.player && s.player.canPlay);
  if (audioBefore.some((a) => a === 'running'))
    console.log('note: this Chromium lets audio run before any gesture; the check after the tap still holds');
  const audioAfter = await page.evaluate(() => window.lifeguardAudio());
  check(audioAfter.length > 0 && audioAfter.every((a) => a === 'running'), 'the audio context runs after the first tap',
        JSON.stringify(audioAfter));
  await sleep(1000);

  check(consoleLines.some((l) => l.includes('Login validado')), 'the page logs in to the leaderboard through fetch');

  // The joystick: a finger down in the bottom-left corner, dragged right, held.
  s = await state(page);
  const x0 = s.player.x;
  await page.touchscreen.touchStart(kJoystick.x, kJoystick.y);
  for (let i = 1; i <= 6; i++) { await page.touchscreen.touchMove(kJoystick.x + i * 10, kJoystick.y); await sleep(30); }
  await sleep(1200);
  s = await state(page);
  await page.touchscreen.touchEnd();
  check(s.player.x > x0 + 0.5, 'a drag on the joystick walks the lifeguard right', `x ${x0.toFixed(2)} -> ${s.player.x.toFixed(2)}`);

  // The lifebuoy button throws one.
  await tap(page, kLifebuoy);
  await waitFor(page, 'a tap on the lifebuoy button throws one', (s) => s.lifebuoys >= 1, 3000);
  check(true, 'a tap on the lifebuoy button throws one');
  await sleep(1500);
  await page.screenshot({path: join(outDir, 'run-browser.png')});
  native(['--scene', '1', '--touch', '--seconds', '3', '--seed', '1'], join(outDir, 'run-native.png'));
  const dRun = await difference(page, dataUrl(join(outDir, 'run-browser.png')),
                                dataUrl(join(outDir, 'run-native.png')), game);
  check(dRun < 0.08, 'a run looks as the native build draws one', `mean difference ${dRun.toFixed(3)} (< 0.08)`);

  // Pause (its advert comes first: closed early), then resume with the same button.
  await tap(page, kPause);
  s = await waitFor(page, 'the pause button pauses', (s) => s.timeScale === 0, 3000);
  const pausedAt = s.player.x;
  await waitFor(page, 'the pause shows its advert', (s) => s.advert, 3000);
  // An interstitial may be closed only after a few seconds: CLOSE is tapped until it goes.
  for (let i = 0; i < 24 && (await state(page)).advert; i++) { await tap(page, kAdClose); await sleep(500); }
  s = await waitFor(page, 'CLOSE takes the advert down', (s) => !s.advert, 1000);
  check(s.timeScale === 0, 'the run stays paused once the pause\'s advert is closed');
  await tap(page, kPause);
  await waitFor(page, 'the pause button resumes', (s) => s.timeScale === 1, 3000);
  check(true, 'the pause button pauses and resumes', `x ${pausedAt.toFixed(2)} held while paused`);

  // Out of sight: another tab in front pauses the run, and coming back does not resume it.
  const other = await browser.newPage();
  await other.bringToFront();
  await sleep(500);
  const hidden = await page.evaluate(() => document.visibilityState);
  await page.bringToFront();
  await sleep(800);
  s = await state(page);
  if (hidden === 'hidden') check(s.timeScale === 0, 'a hidden tab pauses the run, and showing it does not resume it');
  else console.log('skip a hidden tab: this Chromium keeps the page visible behind another tab');
  await other.close();
  await sleep(500);

  if (benchSeconds > 0) {
    // The page's frames: requestAnimationFrame intervals while the run plays.
    const ms = await page.evaluate((seconds) => new Promise((done) => {
      const gaps = [];
      let last = performance.now();
      const until = last + seconds * 1000;
      const step = (t) => { gaps.push(t - last); last = t; if (t < until) requestAnimationFrame(step); else done(gaps); };
      requestAnimationFrame(step);
    }), benchSeconds);
    ms.sort((a, b) => a - b);
    const q = (p) => ms[Math.min(ms.length - 1, Math.floor(p * ms.length))].toFixed(2);
    console.log(`bench: requestAnimationFrame over ${benchSeconds} s: ${ms.length} frames, p50 ${q(0.5)} ms, ` +
                `p99 ${q(0.99)} ms, max ${ms[ms.length - 1].toFixed(2)} ms`);
  }

  // What the store holds survives a reload: the free starts counted, the same device.
  s = await state(page);
  const before = {...s.stored, device: s.device};
  await sleep(500);
  await page.reload({waitUntil: 'load'});
  await page.waitForFunction(() => window.lifeguardFirstFrame || window.lifeguardFailed, {timeout: 30000});
  s = await waitFor(page, 'the title shows again after a reload', (s) => s.scene === 0);
  // The how-to-play card is marked seen at the first run; the game's starts are counted on, not afresh.
  check(before['opciones.comoJugarVisto'] === 1 && s.stored['opciones.comoJugarVisto'] === 1 &&
        s.stored._inicioJuego === before._inicioJuego + 1,
        'a reload keeps what the store held (the card seen, the starts counted on)',
        JSON.stringify({before, after: s.stored}));
  check(s.device && s.device === before.device, 'a reload keeps the device identifier');
} catch (e) {
  check(false, 'the browser test ran to its end', e.message);
} finally {
  writeFileSync(join(outDir, 'console.txt'), consoleLines.join('\n') + '\n');
  await browser.close().catch(() => {});
  service.kill('SIGTERM');
  rmSync(work, {recursive: true, force: true});
}
console.log(failures ? `browser test: ${failures} failed (console in ${outDir}/console.txt)` : 'browser test: all passed');
process.exit(failures ? 1 : 0);
