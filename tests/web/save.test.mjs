// Leaving the page and hiding it each write the latest progress to localStorage at once: a browser may freeze
// or discard a hidden tab, and a page kept in the back-forward cache may be left again, without a later
// chance. Each check reads the stored save just before and just after the event, in one step of the page.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { startServer, launchPhone, touchFingers, waitForState } from "./harness.mjs";

const Gameplay = 1, Selection = 2;

let server, phone, page, fingers;
const consoleErrors = [];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

before(async () => {
  server = await startServer();
  phone = await launchPhone();
  page = phone.page;
  page.on("console", (m) => m.type() === "error" && consoleErrors.push(m.text()));
  page.on("pageerror", (e) => consoleErrors.push(String(e)));
  fingers = touchFingers(await phone.context.newCDPSession(page));
});

after(async () => {
  await phone?.close();
  server?.stop();
});

// What the stored save holds, read in the page: placed pieces on the first farm and resources in stock.
const storedProgress = `(() => {
  const text = localStorage.getItem("Studio.Save");
  if (!text) return { pieces: 0, resources: 0 };
  const p = JSON.parse(text).progression;
  return {
    pieces: p.farmsData.length ? p.farmsData[0].gridData.GridObjectDatas.length : 0,
    resources: p.inventoryData.resources.reduce((n, r) => n + r.count, 0),
  };
})()`;

test("every pagehide and every hiding of the page write the latest progress at once", async () => {
  await page.goto(server.url);
  let s = await waitForState(page, "s.barButton && s.freeTile && s.tutorialStep !== undefined && s.frames > 20", 30000);
  await sleep(2500);
  // Into the back-forward cache and back: the page lives on, and a later pagehide must save again.
  await page.evaluate(() => {
    window.dispatchEvent(new PageTransitionEvent("pagehide", { persisted: true }));
    window.dispatchEvent(new PageTransitionEvent("pageshow", { persisted: true }));
  });

  await fingers.drag(s.barButton, s.freeTile);
  await waitForState(page, `s.gameState === ${Selection}`);
  // Long enough for the write the drop asked for to be done: the store then holds no placed piece.
  await sleep(3500);
  await fingers.tap({ x: 195, y: 250 });
  s = await waitForState(page, `s.gameState === ${Gameplay} && s.placedTiles >= 1`);
  const aroundPageHide = await page.evaluate(`(() => {
    const before = ${storedProgress};
    window.dispatchEvent(new PageTransitionEvent("pagehide", { persisted: true }));
    const after = ${storedProgress};
    window.dispatchEvent(new PageTransitionEvent("pageshow", { persisted: true }));
    return { before, after };
  })()`);
  assert.equal(aroundPageHide.before.pieces, 0, "the confirmed land was not written yet");
  assert.equal(aroundPageHide.after.pieces, 1, "the second pagehide wrote it");

  // Taps speed the land up until it harvests; the harvest is booked at the tap.
  await sleep(3500);
  const deadline = Date.now() + 40000;
  const rise = [0, -25, -50, -90];
  let aroundHide = null;
  for (let i = 0; Date.now() < deadline && !aroundHide; ++i) {
    await fingers.tap({ x: s.placedTile.x, y: s.placedTile.y + rise[i % rise.length] });
    aroundHide = await page.evaluate(`(() => {
      if (window.agrimo.state().resourceStock === 0) return null;
      const before = ${storedProgress};
      const set = (hidden) => {
        Object.defineProperty(document, "hidden", { value: hidden, configurable: true });
        Object.defineProperty(document, "visibilityState", { value: hidden ? "hidden" : "visible", configurable: true });
        document.dispatchEvent(new Event("visibilitychange"));
      };
      set(true);
      const after = ${storedProgress};
      set(false);
      return { before, after };
    })()`);
    if (!aroundHide) await sleep(300);
  }
  assert.ok(aroundHide, "the land harvested");
  assert.equal(aroundHide.before.resources, 0, "the harvest was not written yet");
  assert.ok(aroundHide.after.resources > 0, "hiding the page wrote it");
  assert.deepEqual(consoleErrors, []);
});
