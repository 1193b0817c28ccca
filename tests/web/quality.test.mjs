// The page's picture quality follows its frame rate: with a crowded scene (?bench=500) SwiftShader cannot
// hold the display's rate, so within some seconds the page draws fewer pixels than the device has, the
// canvas keeping its size on the page; with ?governor=0 it keeps drawing every pixel.
import { test } from "node:test";
import assert from "node:assert/strict";
import { startServer, launchPhone, phone as device, waitForState } from "./harness.mjs";

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

test("a slow frame rate lowers the render scale, and the governor can be turned off", async () => {
  const server = await startServer();
  try {
    for (const governed of [true, false]) {
      const phone = await launchPhone();
      try {
        await phone.page.goto(`${server.url}?bench=500${governed ? "" : "&governor=0"}`);
        await waitForState(phone.page, "s.frames > 0", 30000);
        const cssWidth = await phone.page.evaluate(() => document.querySelector("#canvas").getBoundingClientRect().width);
        if (governed) {
          const s = await waitForState(phone.page, "s.renderScale < 1", 60000);
          assert.ok(s.renderScale >= 0.6, `render scale ${s.renderScale}`);
          assert.ok(Math.abs(s.pixelRatio - s.renderScale * device.deviceScaleFactor) < 1e-3, JSON.stringify(s));
          const canvas = await phone.page.evaluate(() => {
            const c = document.querySelector("#canvas");
            return { width: c.width, cssWidth: c.getBoundingClientRect().width };
          });
          assert.equal(canvas.cssWidth, cssWidth, "the canvas keeps its place on the page");
          assert.ok(canvas.width < cssWidth * device.deviceScaleFactor, JSON.stringify(canvas));
        } else {
          await sleep(12000);
          const s = await waitForState(phone.page, "true");
          assert.equal(s.renderScale, 1);
          assert.equal(s.pixelRatio, device.deviceScaleFactor);
        }
      } finally {
        await phone.close();
      }
    }
  } finally {
    server.stop();
  }
});
