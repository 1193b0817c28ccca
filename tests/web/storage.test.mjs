// A browser whose localStorage refuses writes (a full quota): the game keeps running, says so once in the
// console, and nothing is lost in memory.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { startServer, launchPhone, waitForState } from "./harness.mjs";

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
