// The web build end to end in headless Chromium on a phone-sized touch screen: the page loads without
// console errors, scripted touches play the tutorial's first steps (a land dragged out of the inventory bar,
// confirmed, tapped until it harvests; audio waits for the first touch and then runs, the drop vibrates
// through navigator.vibrate, stubbed before the page loads), a two-finger pinch zooms, a reload continues the
// save from localStorage, a lost WebGL context saves and comes back through a reload, and a settings toggle is
// kept after a reload. Each step leaves a screenshot in build/web-tests/.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { startServer, launchPhone, shotPath, touchFingers, waitForState } from "./harness.mjs";

const Gameplay = 1, Selection = 2;
const ShowValidatePosition = 1, ShowTapToSpeed = 2;

let server, phone, page, cdp;
const consoleErrors = [];

before(async () => {
  server = await startServer();
  phone = await launchPhone();
  page = phone.page;
  page.on("console", (m) => {
    if (m.type() === "error") consoleErrors.push(m.text());
  });
  page.on("pageerror", (e) => consoleErrors.push(String(e)));
  cdp = await phone.context.newCDPSession(page);
  // The page's vibrations, recorded instead of felt.
  await page.addInitScript(() => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => {
      window.vibrations.push(pattern);
      return true;
    };
  });
});

after(async () => {
  await phone?.close();
  server?.stop();
});

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const fingers = () => touchFingers(cdp);
const touch = (type, points) => fingers().touch(type, points);
const drag = (from, to, steps, pauseMs) => fingers().drag(from, to, steps, pauseMs);
const tap = (at) => fingers().tap(at);

// The game has loaded the farm and the covering transition is gone.
async function waitUntilPlayable() {
  const s = await waitForState(page, "s.barButton && s.freeTile && s.tutorialStep !== undefined && s.frames > 20", 30000);
  await sleep(2500);
  return s;
}

test("the page loads and draws the farm without console errors", async () => {
  const response = await page.goto(server.url);
  assert.equal(response.status(), 200);
  const s = await waitUntilPlayable();
  await page.screenshot({ path: shotPath("1-loaded") });
  assert.equal(s.tutorialStep, 0, "a fresh browser starts the tutorial at its first step");
  assert.equal(s.audio.state, "waiting", "no audio before the first touch");
  assert.ok(await page.evaluate(() => window.agrimo.firstFrameMs > 0), "the loading bar was taken away");
  assert.deepEqual(consoleErrors, []);
});

test("a land dragged out of the inventory bar is confirmed and tapped until it harvests", async () => {
  let s = await page.evaluate(() => window.agrimo.state());
  await drag(s.barButton, s.freeTile);
  s = await waitForState(page, `s.gameState === ${Selection} && s.tutorialStep === ${ShowValidatePosition}`);
  await page.screenshot({ path: shotPath("2-dragged") });
  s = await waitForState(page, `s.audio.state === "running"`, 5000);
  assert.equal(s.audio.muted, false);
  assert.deepEqual(await page.evaluate(() => window.vibrations), [], "lifting a land does not vibrate");

  // Once the piece has snapped over its tiles, a short tap on the ground above the farm confirms it.
  await sleep(1500);
  await tap({ x: 195, y: 250 });
  s = await waitForState(page, `s.gameState === ${Gameplay} && s.placedTiles >= 1 && s.tutorialStep === ${ShowTapToSpeed}`);
  await sleep(800);
  const pulses = await page.evaluate(() => window.vibrations);
  assert.ok(pulses.length >= 1 && pulses.every((ms) => ms > 0 && ms <= 400), `the drop vibrated (${JSON.stringify(pulses)})`);
  assert.ok((await page.evaluate(() => window.agrimo.state())).audio.music, "the music loop plays");
  await page.screenshot({ path: shotPath("3-placed") });

  // Taps speed the cycle up; once it has run out a tap harvests and the items reach the stock.
  // The piece stands up from its tile and its harvest bubble floats above it: the taps go up that line.
  const deadline = Date.now() + 40000;
  const rise = [0, -25, -50, -90];
  for (let i = 0; Date.now() < deadline; ++i) {
    s = await page.evaluate(() => window.agrimo.state());
    if (s.resourceStock > 0) break;
    await tap({ x: s.placedTile.x, y: s.placedTile.y + rise[i % rise.length] });
    await sleep(300);
  }
  await page.screenshot({ path: shotPath("4-harvested") });
  assert.ok(s.resourceStock > 0, `the tapped land harvested (state ${JSON.stringify(s)})`);
  assert.deepEqual(consoleErrors, []);
});

test("two fingers opening zoom the camera in, closing zoom it out", async () => {
  const before = (await page.evaluate(() => window.agrimo.state())).zoom;
  const c = { x: 195, y: 230 };  // open ground above the farm, clear of the placed land and the HUD
  const pinch = async (from, to) => {
    await touch("touchStart", [{ x: c.x - from, y: c.y, id: 10 }, { x: c.x + from, y: c.y, id: 11 }]);
    await sleep(80);
    for (let i = 1; i <= 10; ++i) {
      const d = from + ((to - from) * i) / 10;
      await touch("touchMove", [{ x: c.x - d, y: c.y, id: 10 }, { x: c.x + d, y: c.y, id: 11 }]);
      await sleep(50);
    }
    await touch("touchEnd", []);
    await sleep(300);
  };
  await pinch(40, 150);
  const zoomedIn = (await page.evaluate(() => window.agrimo.state())).zoom;
  await page.screenshot({ path: shotPath("5-pinched-in") });
  assert.ok(zoomedIn < before, `opening fingers narrow the field of view (${before} -> ${zoomedIn})`);
  await pinch(150, 40);
  const zoomedOut = (await page.evaluate(() => window.agrimo.state())).zoom;
  assert.ok(zoomedOut > zoomedIn, `closing fingers widen it again (${zoomedIn} -> ${zoomedOut})`);
});

test("a reload continues the same save from localStorage", async () => {
  const before = await page.evaluate(() => window.agrimo.state());
  // Leaving the page (pagehide) is the game's quit, which saves.
  await page.reload();
  const stored = await page.evaluate(() => window.localStorage.getItem("Studio.Save"));
  assert.ok(stored && stored.includes('"appVersion":"0.4"'), "the save is in localStorage under Studio.Save");
  const s = await waitUntilPlayable();
  await page.screenshot({ path: shotPath("6-reloaded") });
  assert.equal(s.placedTiles, before.placedTiles, "the placed land is back");
  assert.equal(s.tutorialStep, before.tutorialStep, "the tutorial continues where it was");
  assert.deepEqual(consoleErrors, []);
});

test("a lost WebGL context saves, and its restoration starts the page again from that save", async () => {
  const before = await page.evaluate(() => window.agrimo.state());
  await page.evaluate(() => localStorage.removeItem("Studio.Save"));
  const lose = await page.evaluateHandle(() => document.getElementById("canvas").getContext("webgl2").getExtension("WEBGL_lose_context"));
  await lose.evaluate((ext) => ext.loseContext());
  await sleep(300);
  assert.ok(await page.evaluate(() => localStorage.getItem("Studio.Save")), "the loss saved the game");
  const reloaded = page.waitForNavigation();
  await lose.evaluate((ext) => ext.restoreContext());
  await reloaded;
  const s = await waitUntilPlayable();
  assert.equal(s.placedTiles, before.placedTiles);
  assert.equal(s.tutorialStep, before.tutorialStep);
  assert.deepEqual(consoleErrors, []);
});

test("the gear opens the settings, and a sound toggle is written at once and kept after a reload", async () => {
  let s = await waitForState(page, "s.settings && s.settings.gear", 15000);
  const was = s.settings.soundsOn;
  assert.equal(s.language, "en", "the page's English browser gives English texts");
  await tap(s.settings.gear);
  s = await waitForState(page, "s.settings.open && s.settings.sound", 10000);
  await sleep(600);  // the panel's scale-in
  await tap(s.settings.sound);
  s = await waitForState(page, `s.settings.soundsOn === ${!was}`, 10000);
  await page.screenshot({ path: shotPath("7-settings") });
  // Saved at once into the store, which reaches localStorage at its next flush (at most a second later).
  const stored = await page
    .waitForFunction((want) => {
      const text = localStorage.getItem("Studio.Save");
      return text !== null && JSON.parse(text).settings.isSoundsOn === want;
    }, !was, { timeout: 3000 })
    .then(() => !was, () => was);
  assert.equal(stored, !was, "the change is in localStorage within the store's flush");
  await page.reload();
  s = await waitUntilPlayable();
  assert.equal(s.settings.soundsOn, !was, "the toggle is kept after a reload");
  assert.equal(s.settings.open, false);
  assert.deepEqual(consoleErrors, []);
});
