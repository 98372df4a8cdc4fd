// A best set in the page, end to end: the run that PLAY started under the
// service's run ticket is played on by the test's own keys (walk under the
// swimmer nearest the beach, throw lifebuoys), then left to the sea's dangers
// until its game over, all in real time as a player's would be. The game sends
// the best with its recording; the service's checker (the native build)
// replays it; the score shows verified in the top ten that any game on the
// service reads. A reload then keeps the record.
import {randomBytes} from 'node:crypto';
import {check, load, sleep, state, waitFor} from './harness.mjs';
import {desktopScreen} from './desktop.mjs';

const kAdClose = desktopScreen.at(1194, 44);
const kAlignX = 0.35;          // under a swimmer: close enough to throw (world units)
const kStandY = 0.3;           // near the water line
const kThrowEvery = 600;       // ms between lifebuoys
const kPlayFor = 45000;        // ms of saving swimmers before he is left to the dangers,
const kTargetScore = 200;      // or until the score is this much, and on while it is under
const kKeepAbove = 100;        // this (swimmers that drown later take 25 each)
const kRunAtMost = 300000;     // ms for the whole run to reach its game over
const kVerifiedWithin = 90000; // ms for the service to check the recording

export async function online({page, service, consoleLines}) {
  const keys = new Set();
  const hold = async (key, down) => {
    if (down === keys.has(key)) return;
    if (down) { keys.add(key); await page.keyboard.down(key); } else { keys.delete(key); await page.keyboard.up(key); }
  };
  const letGo = async () => { for (const k of [...keys]) await hold(k, false); };

  check(consoleLines.some((l) => l.startsWith('[desktop]') && l.includes('the session\'s runs play under its ticket')),
        'the page\'s session plays under the service\'s run ticket');
  const started = Date.now();
  let lastThrow = 0, s = await state(page);
  while (!s.ended && Date.now() - started < kRunAtMost) {
    if (s.advert) {  // an interstitial after a lost life: closed once it lets go
      await letGo();
      await page.mouse.click(kAdClose.x, kAdClose.y);
      await sleep(400);
    } else if (((Date.now() - started < kPlayFor && s.score < kTargetScore) || s.score < kKeepAbove) && s.player && s.timeScale > 0) {
      // The swimmer nearest the beach (the water is below him, y down from 0).
      const me = s.player;
      const swimmer = s.swimmers.reduce((best, p) => (!best || p[1] > best[1] ? p : best), null);
      const dx = swimmer ? swimmer[0] - me.x : -me.x;
      await hold('ArrowRight', dx > kAlignX / 2);
      await hold('ArrowLeft', dx < -kAlignX / 2);
      await hold('ArrowDown', me.y > kStandY + 0.2);
      await hold('ArrowUp', me.y < kStandY - 0.2);
      if (swimmer && Math.abs(dx) < kAlignX && Date.now() - lastThrow > kThrowEvery) {
        await page.keyboard.press('KeyX');
        lastThrow = Date.now();
      }
    } else {
      await letGo();
    }
    await sleep(50);
    s = await state(page);
  }
  await letGo();
  const runSeconds = (Date.now() - started) / 1000;
  if (!check(s.ended, 'the run reaches its game over', `after ${runSeconds.toFixed(0)} s, score ${s.score}`)) return;
  check(s.score > 0 && s.maxScore === s.score, 'the run sets a record on the page', `score ${s.score}, maxScore ${s.maxScore}`);
  const best = s.maxScore;

  // The game sends the best with its run; the line comes once the service has checked it.
  const until = Date.now() + kVerifiedWithin;
  const said = (text) => consoleLines.some((l) => l.startsWith('[desktop]') && l.includes(text));
  while (Date.now() < until && !said('¡El Leaderboard se ha enviado!') && !said('Error mientras se logueaba')) await sleep(250);
  const errors = consoleLines.filter((l) => l.startsWith('[desktop]') && /HTTP [0-9]{3}|Error mientras/.test(l));
  check(said('¡El Leaderboard se ha enviado!') && errors.length === 0, 'the page\'s best is checked and accepted',
        errors.join(' | ') || `${((Date.now() - (until - kVerifiedWithin)) / 1000).toFixed(1)} s after the game over`);

  // The top ten as another game reads it, logged in as a device of its own.
  const login = await service.call('POST', '/v1/login', {customId: randomBytes(16).toString('hex'), createAccount: true});
  const top = await service.call('GET', '/v1/leaderboard?statistic=BrunzoTolvanoScore&start=0&max=10', null,
                                 login.body && login.body.sessionToken);
  const entries = (top.body && top.body.entries) || [];
  check(top.status === 200 && entries.length === 1 && entries[0].value === best && entries[0].verified === true,
        'the page\'s best is in the top ten another game reads, verified', JSON.stringify(top.body));

  // A reload keeps the record the run made.
  await sleep(500);
  await load(page);
  s = await waitFor(page, 'the title shows again after a reload', (s) => s.scene === 0);
  check(s.stored.maxScore_ === best, 'a reload keeps the record made before it', `maxScore_ ${s.stored.maxScore_} (was ${best})`);
}
