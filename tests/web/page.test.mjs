// The browser build tested as a player meets it, in headless Chromium: the page loads and draws
// the gym, a drag moves the player, a purchase survives a reload, and a second tab on the same data
// is refused. Run by ./web --test (after it has built and started serving the page).
//   node tests/web/page.test.mjs http://127.0.0.1:PORT/
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { decodePng } from './png.mjs';

// playwright-core comes from the build folder's node_modules (./web installs it there).
const require = createRequire(path.join(process.env.PUMPED_WEB_MODULES || path.resolve('build/web/node_modules'), 'x.js'));
const { chromium } = require('playwright-core');

const url = process.argv[2];
const shots = process.env.PUMPED_WEB_SHOTS || fs.mkdtempSync(path.join(os.tmpdir(), 'pumped-web-'));
const chromiumPath = process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser']).toString().trim();
let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

const browser = await chromium.launch({
  executablePath: chromiumPath,
  // A software GPU where the machine has none, and none of the browser's own network traffic.
  args: ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
         '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
});
const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
const errors = [];

async function open() {
  const page = await context.newPage();
  page.on('pageerror', e => errors.push(e.message));
  page.on('console', m => { if (process.env.PUMPED_WEB_VERBOSE) console.log('  page: ' + m.text()); });
  await page.goto(url);
  return page;
}
async function probe(page) {
  return JSON.parse(await page.evaluate(() => Module.ccall('pumped_probe', 'string', [], [])));
}
// Waits until the game scene is in play (the player stands in it) and a second of it has passed.
async function inPlay(page) {
  await page.waitForFunction(() => {
    try { const p = JSON.parse(Module.ccall('pumped_probe', 'string', [], [])); return p.player && p.gameTime > 1; }
    catch (e) { return false; }
  }, null, { timeout: 90000, polling: 250 });
}
// Where a held key moves the player, measured on the spot (the camera decides the mapping).
async function keyDirection(page, key) {
  const a = (await probe(page)).player;
  await page.keyboard.down(key);
  await page.waitForTimeout(350);
  await page.keyboard.up(key);
  await page.waitForTimeout(150);
  const b = (await probe(page)).player;
  const dx = b[0] - a[0], dz = b[2] - a[2], len = Math.hypot(dx, dz) || 1;
  return [dx / len, dz / len];
}
// Walks the player to (x, z) with the keys, looking where it stands after each short hold.
async function walkTo(page, dirs, x, z, within = 0.35) {
  for (let i = 0; i < 120; ++i) {
    const p = (await probe(page)).player;
    const dx = x - p[0], dz = z - p[2];
    if (Math.hypot(dx, dz) < within) return true;
    const keys = [];
    for (const [key, [kx, kz]] of Object.entries(dirs)) if (kx * dx + kz * dz > 0.3 * Math.hypot(dx, dz)) keys.push(key);
    for (const k of keys) await page.keyboard.down(k);
    await page.waitForTimeout(Math.min(250, 60 + 120 * Math.hypot(dx, dz)));
    for (const k of keys) await page.keyboard.up(k);
  }
  return false;
}

try {
  const page = await open();
  await inPlay(page);
  // The gym is drawn: the picture holds many colours, not a cleared canvas.
  await page.waitForTimeout(1000);
  const shot = await page.screenshot({ path: path.join(shots, 'start.png') });
  const png = decodePng(shot);
  const colours = new Set();
  for (let i = 0; i < png.pixels.length; i += png.channels * 97)
    colours.add((png.pixels[i] << 16) | (png.pixels[i + 1] << 8) | png.pixels[i + 2]);
  check(colours.size > 60, `the gym is drawn (${colours.size} colours in the picture)`);

  // A drag anywhere is the joystick: the player walks.
  const before = (await probe(page)).player;
  await page.mouse.move(640, 500);
  await page.mouse.down();
  await page.mouse.move(760, 500, { steps: 8 });
  await page.waitForTimeout(1200);
  await page.mouse.up();
  await page.waitForTimeout(300);
  const after = (await probe(page)).player;
  const moved = Math.hypot(after[0] - before[0], after[2] - before[2]);
  check(moved > 0.5, `a drag moves the player (${moved.toFixed(2)} units)`);
  await page.screenshot({ path: path.join(shots, 'after-drag.png') });

  // A purchase: the tutorial's money lies on the floor left of the start; it pays for the
  // treadmill's spot.
  const dirs = { d: await keyDirection(page, 'd'), a: await keyDirection(page, 'a'),
                 w: await keyDirection(page, 'w'), s: await keyDirection(page, 's') };
  for (const [x, z] of [[-1.6, -1.4], [-4.4, -1.4], [-4.4, -2.2], [-1.6, -2.2], [-2.8, -1.8]]) await walkTo(page, dirs, x, z);
  const wallet = (await probe(page)).wallet;
  await walkTo(page, dirs, -5.0, 5.2, 0.25);
  await page.waitForFunction(() => JSON.parse(Module.ccall('pumped_probe', 'string', [], [])).level >= 1, null,
                             { timeout: 20000, polling: 250 }).catch(() => {});
  const bought = await probe(page);
  check(bought.level >= 1, `a purchase is made in the page (wallet ${wallet} before, level ${bought.level})`);
  await page.screenshot({ path: path.join(shots, 'bought.png') });

  // A second tab on the same game is refused while the first is open.
  const second = await context.newPage();
  await second.goto(url);
  await second.waitForTimeout(3000);
  const refused = await second.evaluate(() => !!window.pumpedRefused);
  check(refused, 'a second tab on the same data is refused');
  await second.close();

  // The purchase survives a reload: the page writes the data folder to the browser's storage.
  await page.waitForTimeout(1500);
  const sync = await page.evaluate(() => Module.pumpedSyncFigures());
  const closing = await probe(page);
  await page.close();
  const again = await open();
  await inPlay(again);
  const restored = await probe(again);
  check(restored.level >= 1 && restored.level === closing.level,
        `the purchase survives a reload (level ${restored.level}, ${closing.level} when the page closed; ` +
        `${sync.syncs} writes to storage, mean ${sync.meanMs.toFixed(1)} ms)`);
  await again.screenshot({ path: path.join(shots, 'reloaded.png') });
  check(errors.length === 0, `no page errors${errors.length ? ': ' + errors.slice(0, 3).join(' | ') : ''}`);
} catch (e) {
  check(false, 'the page test ran: ' + e.message);
} finally {
  await browser.close();
}
console.log(`screenshots in ${shots}`);
process.exit(failures ? 1 : 0);
