// The web build with a desktop mouse: the left button is one finger and the wheel zooms in pinch steps.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { startServer, launchPhone, desktop, shotPath, waitForState } from "./harness.mjs";

let server, browser;
before(async () => {
  server = await startServer();
  browser = await launchPhone(desktop);
});
after(async () => {
  await browser?.close();
  server?.stop();
});

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

test("the wheel zooms the camera and a mouse drag pulls a land out of the bar", async () => {
  const { page } = browser;
  const errors = [];
  page.on("console", (m) => m.type() === "error" && errors.push(m.text()));
  await page.goto(server.url);
  let s = await waitForState(page, "s.barButton && s.freeTile && s.frames > 20", 30000);
  await sleep(2500);
  const before = (await page.evaluate(() => window.agrimo.state())).zoom;
  await page.mouse.move(450, 300);
  for (let i = 0; i < 4; ++i) {
    await page.mouse.wheel(0, -100);  // away from the user: zoom in
    await sleep(300);
  }
  s = await page.evaluate(() => window.agrimo.state());
  assert.ok(s.zoom < before, `the wheel zoomed in (${before} -> ${s.zoom})`);

  await page.mouse.move(s.barButton.x, s.barButton.y);
  await page.mouse.down();
  await sleep(150);
  await page.mouse.move(s.freeTile.x, s.freeTile.y, { steps: 16 });
  await sleep(300);
  await page.mouse.up();
  await waitForState(page, "s.gameState === 2 && s.tutorialStep === 1");
  await page.screenshot({ path: shotPath("desktop-dragged") });
  assert.deepEqual(errors, []);
});
