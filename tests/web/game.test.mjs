// The web build as a phone player meets it, in headless Chromium: the page loads, touches on a
// bonus card and the start control start the level, dragging the stick walks the player, and after a reload the
// record saved in browser storage is there before anything is touched. Turning the phone, hiding
// the page and a copy to storage that the browser refuses are met on the way.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openPhone, report, waitInteractive, waitReport, drag, serve } from './browser.mjs';

const distance = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1]);

test('a phone player taps in, walks with the stick, turns the phone, leaves and returns, and finds the record after a reload', async (t) => {
  const server = await serve(0);
  const browser = await launch();
  t.after(async () => {
    await browser.close();
    server.close();
  });
  const url = `http://127.0.0.1:${server.address().port}/`;
  const { page, problems } = await openPhone(browser, { width: 360, height: 640, scale: 3 });

  await page.goto(url);
  const interactiveMs = await waitInteractive(page);
  const fresh = await report(page);
  assert.deepEqual(fresh.screen, [1080, 1920], 'the canvas is the phone screen in device pixels');
  assert.equal(fresh.storedPreferences?.gamesPlayedSaveName, undefined, 'a new browser profile has played no game');

  // A new contract opens on the bonus choice: a tap on its first card gives the main menu, and a
  // tap on start the level, each a finger's tap.
  assert.equal(fresh.control?.name, 'card', 'the first thing to tap is a bonus card');
  await page.touchscreen.tap(...fresh.control.at);
  const menu = await waitReport(page, (r) => r.control?.name === 'start', 'the main menu after the card');
  await page.touchscreen.tap(...menu.control.at);
  const playing = await waitReport(page, (r) => r.gameState === 'GamePlayState' && r.player && r.hudShown.includes('Game Menu'),
    'the level after the tap on start');

  // The stick: a finger down in the lower half, pushed a little to the right and held until the
  // player has walked (however slowly this machine draws frames). A small push walks slowly, and
  // to the right the room's wall is near: at a few frames a second a full push up would carry him
  // into the lift and on to the next level between two looks.
  const startAt = playing.player.position;
  let walked = null;
  await drag(page, { x: 180, y: 480 }, { x: 192, y: 480 }, {
    steps: 4,
    onHold: async () => {
      walked = await waitReport(page, (r) => distance(r.player.position, startAt) > 0.5, 'the player walking with the stick held');
    },
  });
  assert.ok(walked.player.position[0] > startAt[0], `pushed right, the player walks right: from ${startAt} to ${walked.player.position}`);
  assert.equal(walked.scenes.at(-1).name, playing.scenes.at(-1).name, 'in the same level');

  // Frames a second: frames counted over two seconds of the page's own time.
  const a = await page.evaluate(() => ({ frames: window.quietContract.report().frames, at: performance.now() }));
  await page.waitForTimeout(2000);
  const b = await page.evaluate(() => ({ frames: window.quietContract.report().frames, at: performance.now() }));
  const fps = ((b.frames - a.frames) * 1000) / (b.at - a.at);

  // Turned to landscape and back, the canvas follows the page at the device's pixel ratio.
  await page.setViewportSize({ width: 640, height: 360 });
  await waitReport(page, (r) => r.screen[0] === 1920 && r.screen[1] === 1080, 'the screen in landscape');
  await page.setViewportSize({ width: 360, height: 640 });
  await waitReport(page, (r) => r.screen[0] === 1080 && r.screen[1] === 1920, 'the screen back in portrait');

  // Hidden (another tab, the phone locked), the game stands still; shown again, it goes on.
  const setHidden = (hidden) => page.evaluate((hidden) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  const hiddenAt = await report(page);
  await page.waitForTimeout(1000);
  assert.equal((await report(page)).gameTime, hiddenAt.gameTime, 'no game time passes while the page is hidden');
  await setHidden(false);
  await waitReport(page, (r) => r.gameTime > hiddenAt.gameTime, 'the game going on once shown');

  const saved = await waitReport(page, (r) => r.record && r.storageSettled, 'the record copied to browser storage');
  assert.equal(saved.storageFailedCopies, 0);
  assert.equal(saved.storedPreferences.gamesPlayedSaveName, 1, 'hiding the page stored what the game kept pending: the count of games played');
  assert.ok(saved.storedEvents >= 1, 'the level start waits in the analytics queue');

  // A copy the browser refuses (here once, as a full disk would) is logged and tried again until
  // it succeeds; hiding the page asks for a copy.
  await page.evaluate(() => {
    const transaction = IDBDatabase.prototype.transaction;
    let refusals = 1;
    IDBDatabase.prototype.transaction = function (...args) {
      if (refusals-- > 0) throw new DOMException('refused once by the test', 'QuotaExceededError');
      return transaction.apply(this, args);
    };
  });
  await setHidden(true);
  await setHidden(false);
  const retried = await waitReport(page, (r) => r.storageFailedCopies === 1 && r.storageSettled, 'the refused copy tried again');
  assert.deepEqual(retried.storedPreferences, saved.storedPreferences);
  const refusal = problems.findIndex((p) => p.includes('browser storage: copy failed'));
  assert.ok(refusal >= 0, `the refused copy is logged: ${problems}`);
  problems.splice(refusal, 1);

  await page.reload();
  await waitInteractive(page);
  const reloaded = await report(page);
  assert.deepEqual(reloaded.record, saved.record, 'the record survives the reload');
  assert.equal(reloaded.storedPreferences.gamesPlayedSaveName, 1, 'so does the count of games played');
  assert.ok(reloaded.storedEvents >= saved.storedEvents, 'and the queued analytics events');
  assert.deepEqual(problems, [], 'the page logs no errors');

  console.log(`web: first interactive frame ${Math.round(interactiveMs)} ms after the page started; ` +
              `${fps.toFixed(1)} frames a second after the walk (SwiftShader, 1080x1920)`);
});
