// The page's frame time in headless Chromium (SwiftShader where there is no GPU): the intervals
// between animation frames over ten seconds of play, once the game scene is in. Prints p50, p99 and
// the worst, in milliseconds.   node bench/web/frames.mjs http://127.0.0.1:PORT/
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import path from 'node:path';

const require = createRequire(path.join(process.env.PUMPED_WEB_MODULES || path.resolve('build/web/node_modules'), 'x.js'));
const { chromium } = require('playwright-core');
const chromiumPath = process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser']).toString().trim();
const browser = await chromium.launch({ executablePath: chromiumPath,
  args: ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
         '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'] });
const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
await page.goto(process.argv[2]);
await page.waitForFunction(() => {
  try { const p = JSON.parse(Module.ccall('pumped_probe', 'string', [], [])); return p.player && p.gameTime > 2; }
  catch (e) { return false; }
}, null, { timeout: 90000, polling: 250 });
const intervals = await page.evaluate(() => new Promise(done => {
  const out = []; let last = performance.now(); const end = last + 10000;
  function frame(now) { out.push(now - last); last = now; if (now < end) requestAnimationFrame(frame); else done(out); }
  requestAnimationFrame(frame);
}));
intervals.sort((a, b) => a - b);
const at = q => intervals[Math.min(intervals.length - 1, Math.floor(q * intervals.length))].toFixed(1);
console.log(`page frames: ${intervals.length} in 10 s, p50 ${at(0.5)} ms, p99 ${at(0.99)} ms, worst ${intervals[intervals.length - 1].toFixed(1)} ms`);
await browser.close();
