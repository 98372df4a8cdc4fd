// The page on a desktop: a mouse, the keyboard and a gamepad (faked for the page
// through the Gamepad API, as a browser reports a standard one), and OPTIONS'
// volumes and mute as the browser's own audio nodes carry them.
import {check, centreOf, click, load, openPage, screenOf, sleep, sound, state, waitFor} from './harness.mjs';

export const kDesktop = {width: 1280, height: 720, isMobile: false, hasTouch: false, deviceScaleFactor: 1};
export const desktopScreen = screenOf(kDesktop);

// A standard-mapping gamepad the page's JS sees from its first line on: the
// test moves its stick and presses its buttons (0 A, 1 B, 2 X, 9 Start).
function fakeGamepad() {
  const buttons = Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}));
  const pad = {id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard', timestamp: 1,
               axes: [0, 0, 0, 0], buttons};
  window.testGamepad = {
    stick(x, y) { pad.axes[0] = x; pad.axes[1] = y; pad.timestamp++; },
    button(i, down) { pad.buttons[i] = {pressed: down, touched: down, value: down ? 1 : 0}; pad.timestamp++; },
  };
  Object.defineProperty(navigator, 'getGamepads', {value: () => [pad], configurable: true});
}

// The gain of each of the game's sound sources named in `names`, as the browser applies it.
async function gains(page) {
  const [s, g] = [await state(page), await sound(page)];
  const byId = new Map(g.sources.map((x) => [x.id, x]));
  const out = {master: g.master};
  for (const src of s.sounds) if (byId.has(src.id)) out[src.name] = {...byId.get(src.id), music: src.music};
  return out;
}
const near = (a, b) => Math.abs(a - b) < 1e-4;

export async function desktop({browser, url, consoleLines}) {
  const context = await browser.createBrowserContext();  // a store and a device of its own
  const page = await openPage(context, kDesktop, null, consoleLines, 'desktop');
  await page.evaluateOnNewDocument(fakeGamepad);
  await load(page, url);
  let s = await waitFor(page, 'the title shows on a desktop', (s) => s.scene === 0 && s.frame > 30);
  check(s.platform === 'desktop', 'a desktop browser is reported as one', s.platform);

  // The title's music plays through the browser's audio, at the options' levels.
  s = await waitFor(page, 'the title\'s music plays', (s) => s.sounds.some((x) => x.music), 5000);
  const music = s.sounds.find((x) => x.music).name;
  let g = await gains(page);
  check(g[music] && g[music].playing && g[music].looping && g[music].gain > 0, 'the title\'s music plays in the page',
        JSON.stringify(g[music]));
  const heard = g[music].gain;

  // OPTIONS: music down two steps (each step the same), mute, unmute, back up.
  await click(page, await centreOf(page, desktopScreen, 'BotonOpciones'));
  await sleep(300);
  const press = async (name) => { await click(page, await centreOf(page, desktopScreen, name)); await sleep(250); };
  await press('MusicMenos');
  const down1 = (await gains(page))[music].gain;
  await press('MusicMenos');
  const down2 = (await gains(page))[music].gain;
  check(down1 < heard && down2 < down1 && near(heard - down1, down1 - down2),
        'OPTIONS\' music volume sets the music\'s gain in the page, step by step',
        `${heard.toFixed(3)} -> ${down1.toFixed(3)} -> ${down2.toFixed(3)}`);
  // The buttons' click is an effect: its level follows Effects, not Music.
  await press('EffectsMenos');
  g = await gains(page);
  const click1 = g.SonidoBoton && g.SonidoBoton.gain;
  await press('EffectsMenos');
  g = await gains(page);
  const click2 = g.SonidoBoton && g.SonidoBoton.gain;
  check(click1 > 0 && click2 < click1 && near(g[music].gain, down2), 'OPTIONS\' effects volume sets the effects\' gain alone',
        `click ${click1 && click1.toFixed(3)} -> ${click2 && click2.toFixed(3)}, music ${g[music].gain.toFixed(3)}`);
  await press('Mute');
  g = await gains(page);
  const sounding = Object.entries(g).filter(([k, v]) => k !== 'master' && v.gain !== 0);
  check(g[music].gain === 0 && sounding.length === 0, 'Mute silences every source in the page',
        sounding.length ? JSON.stringify(sounding) : `music ${g[music].gain}`);
  await press('Mute');
  for (const name of ['MusicMas', 'MusicMas', 'EffectsMas', 'EffectsMas']) await press(name);
  g = await gains(page);
  check(near(g[music].gain, heard), 'unmuted and turned back up, the music is heard as before', `${g[music].gain.toFixed(3)}`);
  await press('BotonVolver');

  // PLAY with the keyboard: Return on the title's first button.
  await page.keyboard.press('Enter');
  s = await waitFor(page, 'Return on PLAY starts a run', (s) => s.scene === 1 && s.player && s.player.canPlay);

  // The keyboard walks him and throws.
  const x0 = s.player.x;
  await page.keyboard.down('ArrowRight');
  await sleep(800);
  await page.keyboard.up('ArrowRight');
  s = await state(page);
  check(s.player.x > x0 + 0.5, 'the right arrow walks the lifeguard right', `x ${x0.toFixed(2)} -> ${s.player.x.toFixed(2)}`);
  await waitFor(page, 'nothing thrown yet', (s) => s.lifebuoys === 0, 5000);
  await page.keyboard.press('KeyX');
  s = await waitFor(page, 'X throws a lifebuoy', (s) => s.lifebuoys >= 1, 3000);
  check(s.lifebuoys >= 1, 'X throws a lifebuoy');

  // The gamepad: the stick walks him left (a stick passes through small values
  // on its way, as here), B throws a lifebuoy.
  await waitFor(page, 'the lifebuoy comes down', (s) => s.lifebuoys === 0, 5000);
  const x1 = (await state(page)).player.x;
  await page.evaluate(() => window.testGamepad.stick(-0.3, 0));
  await sleep(50);
  await page.evaluate(() => window.testGamepad.stick(-1, 0));
  await sleep(800);
  await page.evaluate(() => window.testGamepad.stick(0, 0));
  s = await state(page);
  check(s.player.x < x1 - 0.5, 'a gamepad\'s stick walks the lifeguard left', `x ${x1.toFixed(2)} -> ${s.player.x.toFixed(2)}`);
  await page.evaluate(() => window.testGamepad.button(1, true));
  await sleep(100);
  await page.evaluate(() => window.testGamepad.button(1, false));
  s = await waitFor(page, 'a gamepad\'s B throws a lifebuoy', (s) => s.lifebuoys >= 1, 3000);
  check(s.lifebuoys >= 1, 'a gamepad\'s B throws a lifebuoy');
  return {context, page};
}
