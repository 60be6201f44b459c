// Measures the web build in headless Chromium on this machine (not a test: numbers for the
// notes). For each phone size, over five fresh page loads: the time from the page's start to the
// first frame whose control takes taps, and frames a second on the bonus choice over three seconds.
// Run after scripts/web: node tests/web/measure.mjs
import { launch, openPhone, waitInteractive, serve } from './browser.mjs';

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const server = await serve(0);
const browser = await launch();
try {
  for (const [scale, label] of [[2, '720x1280'], [3, '1080x1920']]) {
    const loads = [];
    const rates = [];
    for (let run = 0; run < 5; ++run) {
      const { page, context } = await openPhone(browser, { width: 360, height: 640, scale });
      await page.goto(`http://127.0.0.1:${server.address().port}/`);
      loads.push(await waitInteractive(page));
      const sample = () => page.evaluate(() => ({ frames: window.quietContract.report().frames, at: performance.now() }));
      const a = await sample();
      await page.waitForTimeout(3000);
      const b = await sample();
      rates.push(((b.frames - a.frames) * 1000) / (b.at - a.at));
      await context.close();
    }
    console.log(`${label}: first interactive frame median ${Math.round(median(loads))} ms ` +
                `(${loads.map(Math.round).join(', ')}); ${median(rates).toFixed(1)} frames a second median ` +
                `(${rates.map((r) => r.toFixed(1)).join(', ')})`);
  }
} finally {
  await browser.close();
  server.close();
}
