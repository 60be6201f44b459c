// Pictures of the web build in headless Chromium at phone sizes, for the README:
// docs/web-1080x1920.png and docs/web-720x1280.png, the level a step after the start.
// Run after scripts/web: node tests/web/screenshots.mjs
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, openPhone, report, waitInteractive, waitReport, drag, serve } from './browser.mjs';

const docs = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'docs');
const server = await serve(0);
const browser = await launch();
try {
  for (const [scale, name] of [[3, 'web-1080x1920.png'], [2, 'web-720x1280.png']]) {
    const { page, context } = await openPhone(browser, { width: 360, height: 640, scale });
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await waitInteractive(page);
    const card = await report(page);
    await page.touchscreen.tap(...card.control.at);
    const menu = await waitReport(page, (r) => r.control?.name === 'start', 'the main menu');
    await page.touchscreen.tap(...menu.control.at);
    await waitReport(page, (r) => r.gameState === 'GamePlayState' && r.hudShown.includes('Game Menu'), 'the level');
    // A short step to the right, then a moment for the camera to catch up with the player.
    await drag(page, { x: 180, y: 480 }, { x: 230, y: 470 }, { steps: 3 });
    await page.waitForTimeout(1500);
    await page.screenshot({ path: join(docs, name) });
    console.log(`${name}: ${JSON.stringify((await report(page)).screen)}`);
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
