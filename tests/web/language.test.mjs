// The page's language: a Chinese browser (navigator.language zh-CN) gets the Chinese texts, and the
// player's stored choice wins over the browser's at the next load.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { startServer, launchPhone, phone as phoneDevice, shotPath, waitForState } from "./harness.mjs";

let server, phone;
before(async () => {
  server = await startServer();
  phone = await launchPhone({ ...phoneDevice, locale: "zh-CN" });
});
after(async () => {
  await phone?.close();
  server?.stop();
});

test("a Chinese browser gets the Chinese texts, and a stored choice wins at the next load", async () => {
  const { page } = phone;
  const errors = [];
  page.on("console", (m) => m.type() === "error" && errors.push(m.text()));
  page.on("pageerror", (e) => errors.push(String(e)));
  await page.goto(server.url);
  assert.equal(await page.evaluate(() => navigator.language), "zh-CN");
  let s = await waitForState(page, "s.language && s.frames > 20", 30000);
  assert.equal(s.language, "zh");
  await page.screenshot({ path: shotPath("8-chinese") });

  await page.evaluate(() => localStorage.setItem("Studio.Language", "en"));
  await page.reload();
  s = await waitForState(page, "s.language && s.frames > 20", 30000);
  assert.equal(s.language, "en", "the choice made in the settings is kept over the browser's language");
  assert.deepEqual(errors, []);
});
