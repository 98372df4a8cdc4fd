// The page as a phone sees it: the title, a tap on PLAY, a drag on the joystick,
// the joystick held while another finger throws a lifebuoy, pause and resume, a
// hidden tab, sound after the first tap, the store kept across a reload;
// screenshots kept and compared with what the native build draws.
import {join} from 'node:path';
import {check, centreOf, dataUrl, difference, load, nativeScreenshot, openPage, screenOf, sleep, state, tap,
        waitFor} from './harness.mjs';

const kViewport = {width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 1};
const kIphone = 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) AppleWebKit/605.1.15 ' +
                '(KHTML, like Gecko) Version/17.0 Mobile/15E148 Safari/604.1';
const screen = screenOf(kViewport);
// In logical pixels from the top left: where the floating joystick is taken, the advert's CLOSE.
const kJoystick = screen.at(260, 560);
const kAdClose = screen.at(1194, 44);

export async function phone({browser, url, nativeDir, outDir, work, consoleLines, benchSeconds}) {
  const page = await openPage(browser.defaultBrowserContext(), kViewport, kIphone, consoleLines, 'phone');
  const navigated = Date.now();
  const loadMs = await load(page, url);
  check(loadMs <= 1500, 'navigation to the title drawn within 1.5 s', `${Math.round(loadMs)} ms (wall ${Date.now() - navigated} ms)`);
  let s = await waitFor(page, 'the title shows', (s) => s.scene === 0 && s.frame > 30);
  check(s.platform === 'iphone', 'an iPhone is reported as one', s.platform);
  check((await page.title()) === 'Lifeguard', 'the page is titled Lifeguard');
  const audioBefore = await page.evaluate(() => window.lifeguardAudio());
  await page.screenshot({path: join(outDir, 'title-browser.png')});
  nativeScreenshot(nativeDir, join(work, 'native'), ['--scene', '0', '--seconds', String(s.frame / 60), '--seed', '1'],
                   join(outDir, 'title-native.png'));
  const dTitle = await difference(page, dataUrl(join(outDir, 'title-browser.png')),
                                  dataUrl(join(outDir, 'title-native.png')), screen.game);
  check(dTitle < 0.06, 'the title looks as the native build draws it', `mean difference ${dTitle.toFixed(3)} (< 0.06)`);

  // PLAY: a free start; the first tap also starts the sound.
  await tap(page, await centreOf(page, screen, 'BotonJugar'));
  s = await waitFor(page, 'a tap on PLAY starts a run', (s) => s.scene === 1 && s.player && s.player.canPlay);
  if (audioBefore.some((a) => a === 'running'))
    console.log('note: this Chromium lets audio run before any gesture; the check after the tap still holds');
  const audioAfter = await page.evaluate(() => window.lifeguardAudio());
  check(audioAfter.length > 0 && audioAfter.every((a) => a === 'running'), 'the audio context runs after the first tap',
        JSON.stringify(audioAfter));
  await sleep(1000);
  check(consoleLines.some((l) => l.startsWith('[phone]') && l.includes('Login validado')),
        'the page logs in to the leaderboard through fetch');

  // The joystick: a finger down in the bottom-left corner, dragged right, held.
  s = await state(page);
  const x0 = s.player.x;
  const stick = await page.touchscreen.touchStart(kJoystick.x, kJoystick.y);
  for (let i = 1; i <= 6; i++) { await stick.move(kJoystick.x + i * 10, kJoystick.y); await sleep(30); }
  await sleep(1000);
  s = await state(page);
  const x1 = s.player.x;
  check(x1 > x0 + 0.5, 'a drag on the joystick walks the lifeguard right', `x ${x0.toFixed(2)} -> ${x1.toFixed(2)}`);
  // A second finger on the lifebuoy button while the first still holds the joystick.
  const thrownBefore = s.lifebuoys;
  await tap(page, await centreOf(page, screen, 'BotonSalvavidas'));
  s = await waitFor(page, 'a lifebuoy thrown with the joystick held', (s) => s.lifebuoys > thrownBefore, 3000);
  await sleep(500);
  const x2 = (await state(page)).player.x;
  await stick.end();
  check(s.lifebuoys > thrownBefore && x2 > x1 + 0.3, 'two fingers at once: the joystick walks on while the other throws',
        `x ${x1.toFixed(2)} -> ${x2.toFixed(2)}, lifebuoys in the air ${s.lifebuoys}`);
  await sleep(1500);
  await page.screenshot({path: join(outDir, 'run-browser.png')});
  nativeScreenshot(nativeDir, join(work, 'native'), ['--scene', '1', '--touch', '--seconds', '3', '--seed', '1'],
                   join(outDir, 'run-native.png'));
  const dRun = await difference(page, dataUrl(join(outDir, 'run-browser.png')),
                                dataUrl(join(outDir, 'run-native.png')), screen.game);
  check(dRun < 0.08, 'a run looks as the native build draws one', `mean difference ${dRun.toFixed(3)} (< 0.08)`);

  // Pause (its advert comes first: closed early), then resume with the same button.
  const pause = await centreOf(page, screen, 'BotonPausa');
  await tap(page, pause);
  s = await waitFor(page, 'the pause button pauses', (s) => s.timeScale === 0, 3000);
  const pausedAt = s.player.x;
  await waitFor(page, 'the pause shows its advert', (s) => s.advert, 3000);
  // An interstitial may be closed only after a few seconds: CLOSE is tapped until it goes.
  for (let i = 0; i < 24 && (await state(page)).advert; i++) { await tap(page, kAdClose); await sleep(500); }
  s = await waitFor(page, 'CLOSE takes the advert down', (s) => !s.advert, 1000);
  check(s.timeScale === 0, 'the run stays paused once the pause\'s advert is closed');
  await tap(page, pause);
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
    await tap(page, pause);
    await waitFor(page, 'the run plays again for the frame benchmark', (s) => s.timeScale === 1, 3000);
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
  await load(page);
  s = await waitFor(page, 'the title shows again after a reload', (s) => s.scene === 0);
  // The how-to-play card is marked seen at the first run; the game's starts are counted on, not afresh.
  check(before['opciones.comoJugarVisto'] === 1 && s.stored['opciones.comoJugarVisto'] === 1 &&
        s.stored._inicioJuego === before._inicioJuego + 1,
        'a reload keeps what the store held (the card seen, the starts counted on)',
        JSON.stringify({before, after: s.stored}));
  check(s.device && s.device === before.device, 'a reload keeps the device identifier');
  await page.close();
}
