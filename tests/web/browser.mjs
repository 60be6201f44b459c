// Debian's Chromium, headless, as the web tests and screenshots drive it: WebGL 2 on SwiftShader,
// nothing fetched from outside.
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';

export function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this name
    }
  }
  throw new Error('no chromium on PATH: run scripts/setup --web');
}

export async function launch() {
  const args = [
    '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
  ];
  // Chromium's sandbox refuses to run as root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args });
}

// A phone in portrait: `width` x `height` CSS pixels at `scale` device pixels each.
export async function openPhone(browser, { width = 360, height = 640, scale = 3 } = {}) {
  const context = await browser.newContext({
    viewport: { width, height }, deviceScaleFactor: scale, hasTouch: true, isMobile: true,
  });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
  });
  return { context, page, problems };
}

export const report = (page) => page.evaluate(() => window.quietContract.report());

// Waits for the game's first interactive frame; its time from the page's start, in ms.
export async function waitInteractive(page, timeout = 90000) {
  const handle = await page.waitForFunction(() => window.quietContract?.firstInteractiveMs(), null, { timeout });
  return handle.jsonValue();
}

// Waits until `check(report)` holds; the last report.
export async function waitReport(page, check, what, timeout = 30000) {
  const until = Date.now() + timeout;
  let last = null;
  while (Date.now() < until) {
    last = await report(page);
    if (last && check(last)) return last;
    await page.waitForTimeout(100);
  }
  throw new Error(`${what}: not within ${timeout} ms; last report ${JSON.stringify(last)}`);
}

// A finger put down at `from`, moved to `to` over `steps` frames, held `holdMs`, lifted: the
// touch events a phone sends (through the DevTools protocol, as playwright's touchscreen only taps).
export async function drag(page, from, to, { steps = 20, holdMs = 0, onHold } = {}) {
  const session = await page.context().newCDPSession(page);
  const point = (p) => [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  for (let i = 1; i <= steps; ++i) {
    const at = { x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps };
    await session.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(at) });
    await page.waitForTimeout(16);
  }
  if (onHold) await onHold();
  if (holdMs) await page.waitForTimeout(holdMs);
  await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await session.detach();
}

export { serve };
