// Measures the web build's budgets in headless Chromium over loopback and prints them (exit status 1 when a
// budget is exceeded): the bytes transferred for one load (as sent, gzip where accepted), the time from
// navigation to the first frame the game drew, the steady frame time with 500 land pieces in the scene
// (?bench=500; SwiftShader, so a CPU figure) and the wasm heap with those pieces, which outnumber the tiles
// of the largest farm (12 x 12).
import { startServer, launchPhone } from "./harness.mjs";

const Budget = { transferBytes: 1024 * 1024, firstFrameMs: 1000, heapBytes: 64 * 1024 * 1024 };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function load(url, { countBytes = false } = {}) {
  const phone = await launchPhone();
  const { page } = phone;
  let bytes = 0;
  if (countBytes) {
    const cdp = await phone.context.newCDPSession(page);
    await cdp.send("Network.enable");
    await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
    cdp.on("Network.loadingFinished", (e) => (bytes += e.encodedDataLength));
  }
  await page.goto(url);
  await page.waitForFunction(() => window.agrimo && window.agrimo.firstFrameMs, null, { timeout: 30000 });
  const firstFrameMs = await page.evaluate(() => window.agrimo.firstFrameMs);
  return { phone, page, firstFrameMs, bytes };
}

// Frame intervals of the page's animation frames over `ms` milliseconds.
async function frameTimes(page, ms) {
  return page.evaluate(
    (duration) =>
      new Promise((resolve) => {
        const times = [];
        let last = performance.now();
        const end = last + duration;
        const step = (now) => {
          times.push(now - last);
          last = now;
          if (now < end) requestAnimationFrame(step);
          else resolve(times);
        };
        requestAnimationFrame(step);
      }),
    ms,
  );
}

function summary(times) {
  const sorted = [...times].sort((a, b) => a - b);
  const mean = times.reduce((a, b) => a + b, 0) / times.length;
  return { frames: times.length, meanMs: +mean.toFixed(1), p95Ms: +sorted[Math.floor(sorted.length * 0.95)].toFixed(1) };
}

const server = await startServer();
const results = {};
try {
  const first = await load(server.url, { countBytes: true });
  results.transferBytes = first.bytes;
  const loads = [first.firstFrameMs];
  await first.phone.close();
  for (let i = 0; i < 2; ++i) {
    const again = await load(server.url);
    loads.push(again.firstFrameMs);
    if (i === 1) {
      await sleep(4000);
      results.steadyFrameFreshFarm = summary(await frameTimes(again.page, 5000));
      results.heapBytesFreshFarm = await again.page.evaluate(() => window.agrimo.heapBytes());
    }
    await again.phone.close();
  }
  results.firstFrameMs = { median: +[...loads].sort((a, b) => a - b)[1].toFixed(0), all: loads.map((x) => +x.toFixed(0)) };

  const bench = await load(`${server.url}?bench=500`);
  await sleep(6000);  // the pieces come 3 s after the start, then settle
  results.steadyFrame500 = summary(await frameTimes(bench.page, 5000));
  results.heapBytes = await bench.page.evaluate(() => window.agrimo.heapBytes());
  results.pixelRatio = await bench.page.evaluate(() => window.devicePixelRatio);
  await bench.page.screenshot({ path: "../../build/web-tests/bench-500.png" });
  await bench.phone.close();
} finally {
  server.stop();
}

const failures = [];
if (results.transferBytes > Budget.transferBytes) failures.push("transfer");
if (results.firstFrameMs.median > Budget.firstFrameMs) failures.push("first frame");
if (results.heapBytes > Budget.heapBytes) failures.push("heap");
console.log(JSON.stringify(results, null, 2));
console.log(failures.length ? `web-budget: over budget: ${failures.join(", ")}` : "web-budget: within budget");
process.exit(failures.length ? 1 : 0);
