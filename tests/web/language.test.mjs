// The page's language: a Chinese browser (navigator.language zh-CN) gets the Chinese texts, the page's own
// lines included, and the player's stored choice wins over the browser's at the next load.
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
  // The Chinese glyphs are not packed with the page: they are fetched when a text first needs them.
  let fallbackFetches = 0;
  page.on("request", (r) => new URL(r.url()).pathname.endsWith("/ui-fallback.font") && ++fallbackFetches);
  const fallbackArrived = page.waitForResponse((r) => new URL(r.url()).pathname.endsWith("/ui-fallback.font"), { timeout: 30000 });
  await page.goto(server.url);
  assert.equal(await page.evaluate(() => navigator.language), "zh-CN");
  let s = await waitForState(page, "s.language && s.frames > 20", 30000);
  assert.equal(s.language, "zh");
  assert.equal((await fallbackArrived).status(), 200);
  await page.waitForTimeout(500);  // joined into the atlas at the next frames
  const chineseGlyphs = (await waitForState(page, "s.glyphs > 0")).glyphs;
  assert.equal(fallbackFetches, 1, "the Chinese glyphs are fetched once");
  await page.screenshot({ path: shotPath("8-chinese") });
  const startFailedLine = () => page.evaluate(() => {
    Module.onStartFailed("WebGL 2");
    return document.getElementById("status").textContent;
  });
  assert.equal(await startFailedLine(), "游戏无法在此启动：WebGL 2", "the page's own lines are Chinese too");

  await page.evaluate(() => localStorage.setItem("Studio.Language", "en"));
  fallbackFetches = 0;
  await page.reload();
  s = await waitForState(page, "s.language && s.frames > 20", 30000);
  assert.equal(s.language, "en", "the choice made in the settings is kept over the browser's language");
  assert.ok(s.glyphs < chineseGlyphs, "the Chinese page's atlas has the fetched glyphs too");
  assert.equal(fallbackFetches, 0, "an English page never fetches the Chinese glyphs");
  assert.equal(await startFailedLine(), "The game cannot start here: WebGL 2");
  assert.deepEqual(errors, []);
});
