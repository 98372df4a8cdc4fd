// The page in Debian's Chromium, against the real leaderboard service on one
// loopback origin: as a phone (touch, several fingers, pause, a hidden tab, the
// store across a reload, pictures against the native build's), on a desktop
// (keyboard, a gamepad, OPTIONS' volumes and mute in the browser's audio), and a
// best set in the page end to end, verified by the native checker and kept
// across a reload.
//
//   node web/browser-test.mjs NATIVE_BUILD_DIR PAGE_DIR OUT_DIR [--bench SECONDS]
//
// NATIVE_BUILD_DIR holds lifeguard, lifeguard-verify and server/lifeguard-leaderboard;
// PAGE_DIR is build-web/page. Exit 0 when every check passed; each check prints a line.
import {mkdirSync, readFileSync, writeFileSync} from 'node:fs';
import {join, resolve} from 'node:path';
import {gzipSync, brotliCompressSync} from 'node:zlib';
import {check, failed, launchBrowser, startService} from './test/harness.mjs';
import {phone} from './test/phone.mjs';
import {desktop} from './test/desktop.mjs';
import {online} from './test/online.mjs';

const [nativeDir, pageDir, outDir] = process.argv.slice(2, 5).map((p) => p && resolve(p));
const benchAt = process.argv.indexOf('--bench');
const benchSeconds = benchAt > 0 ? Number(process.argv[benchAt + 1]) : 0;
if (!nativeDir || !pageDir || !outDir) {
  console.error('usage: node web/browser-test.mjs NATIVE_BUILD_DIR PAGE_DIR OUT_DIR [--bench SECONDS]');
  process.exit(2);
}
mkdirSync(outDir, {recursive: true});

const consoleLines = [];
const service = await startService(nativeDir, pageDir);
const browser = await launchBrowser(join(service.work, 'profile'));
const started = Date.now();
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

  const shared = {browser, url: service.url, nativeDir, outDir, work: service.work, consoleLines, benchSeconds, service};
  await phone(shared);
  const {page} = await desktop(shared);
  await online({...shared, page});
} catch (e) {
  check(false, 'the browser test ran to its end', e.stack || e.message);
} finally {
  writeFileSync(join(outDir, 'console.txt'), consoleLines.join('\n') + '\n');
  await browser.close().catch(() => {});
  service.stop();
}
const n = failed();
console.log(n ? `browser test: ${n} failed after ${((Date.now() - started) / 1000).toFixed(0)} s (console in ${outDir}/console.txt)`
              : `browser test: all passed in ${((Date.now() - started) / 1000).toFixed(0)} s`);
process.exit(n ? 1 : 0);
