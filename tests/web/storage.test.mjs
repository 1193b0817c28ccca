// A browser whose localStorage refuses writes (a full quota): the game keeps running, says so once in the
// console, and nothing is lost in memory. A foreign key the page's scripts cannot list cleanly does not make
// the stored save look absent.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { root, startServer, launchPhone, waitForState } from "./harness.mjs";

let server, phone;
before(async () => {
  server = await startServer();
  phone = await launchPhone();
});
after(async () => {
  await phone?.close();
  server?.stop();
});

test("a full localStorage is reported once and the game plays on", async () => {
  const { page } = phone;
  await page.addInitScript(() => {
    Storage.prototype.setItem = function () {
      throw new DOMException("the quota has been exceeded", "QuotaExceededError");
    };
  });
  const errors = [];
  page.on("console", (m) => m.type() === "error" && errors.push(m.text()));
  page.on("pageerror", (e) => errors.push(String(e)));
  await page.goto(server.url);
  const first = await waitForState(page, "s.barButton && s.frames > 20", 30000);
  // Hiding the page is a pause: the game saves, and the store tries to write.
  await page.evaluate(() => {
    Object.defineProperty(document, "hidden", { value: true, configurable: true });
    Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
    Object.defineProperty(document, "hidden", { value: false, configurable: true });
    Object.defineProperty(document, "visibilityState", { value: "visible", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  const later = await waitForState(page, `s.frames > ${first.frames + 20}`);
  assert.ok(later.frames > first.frames, "frames go on");
  const storageErrors = errors.filter((e) => e.includes("cannot write to local storage"));
  assert.equal(storageErrors.length, 1, `one storage error in ${JSON.stringify(errors)}`);
  assert.ok(storageErrors[0].includes("QuotaExceededError"));
  assert.equal(errors.length, 1, `no other errors: ${JSON.stringify(errors)}`);
});

test("a foreign key holding a lone surrogate leaves the stored progress loaded and kept", async () => {
  const saved = readFileSync(path.join(root, "tests", "fixtures", "save-0.4-farm2.json"), "utf8");
  const progress = JSON.parse(saved).progression;
  const stock = progress.inventoryData.resources.reduce((sum, r) => sum + r.count, 0);
  const own = await launchPhone();
  try {
    const { page } = own;
    await page.addInitScript((text) => {
      // Once per profile: a later load must find what the game itself wrote.
      if (localStorage.getItem("test.seeded")) return;
      localStorage.setItem("test.seeded", "1");
      localStorage.setItem("Studio.Save", text);
      localStorage.setItem("foreign\uD800key", "\uDC00");
    }, saved);
    await page.goto(server.url);
    const pieces = progress.farmsData[progress.currentFarmIndex].gridData.GridObjectDatas.length;
    const state = await waitForState(page, `s.barButton && s.frames > 20 && s.placedTiles >= ${pieces}`, 30000);
    assert.equal(state.tutorialStep, undefined, "the tutorial is over, as saved (a new game shows step 0)");
    assert.equal(state.resourceStock, stock, "the saved stock");
    await page.evaluate(() => {
      Object.defineProperty(document, "hidden", { value: true, configurable: true });
      Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    });
    await page.waitForTimeout(500);
    const written = JSON.parse(await page.evaluate(() => localStorage.getItem("Studio.Save")));
    assert.equal(written.progression.currentFarmIndex, progress.currentFarmIndex);
    assert.deepEqual(written.progression.experienceData, progress.experienceData);
    assert.deepEqual(written.progression.inventoryData, progress.inventoryData);
  } finally {
    await own.close();
  }
});
