// Measures the web build's budgets in headless Chromium over loopback and prints them (exit status 1 when a
// budget is exceeded), each beside the same figure of an empty WebGL 2 page built with the same flags
// (tools/web-budget builds it into build/web-empty/site) and measured in the same run:
// - transfer: the bytes one load moves as sent (brotli where accepted) and what the same files weigh as gzip;
// - first frame: the time from navigation to the first frame drawn (median of three loads), and the split of
//   the game's start between its marks (window.agrimo.marks); also the first frame that shows the farm, where
//   the first frames show its loading cover alone;
// - frame time: the steady interval between animation frames on a fresh farm and with 500 land pieces
//   (?bench=500; SwiftShader, so a CPU figure), with the quality governor off (?governor=0) and on;
// - the wasm heap with those pieces, which outnumber the tiles of the largest farm (12 x 12).
import { statSync, existsSync } from "node:fs";
import path from "node:path";
import { startServer, launchPhone, root } from "./harness.mjs";

const Budget = {
  transferBrotliBytes: 400 * 1024,
  transferGzipBytes: 550 * 1024,
  firstFrameMs: 300,
  firstFrameToEmpty: 2,
  frameFreshMs: 33,
  frame500Ms: 60,
  heapBytes: 64 * 1024 * 1024,
};
const gameSite = path.join(root, "build", "web", "site");
const emptySite = path.join(root, "build", "web-empty", "site");
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function load(url, { countBytes = false } = {}) {
  const phone = await launchPhone();
  const { page } = phone;
  const transfer = { sent: 0, files: [] };
  if (countBytes) {
    const cdp = await phone.context.newCDPSession(page);
    await cdp.send("Network.enable");
    await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
    const urls = new Map();
    cdp.on("Network.responseReceived", (e) => urls.set(e.requestId, e.response.url));
    cdp.on("Network.loadingFinished", (e) => {
      transfer.sent += e.encodedDataLength;
      if (urls.has(e.requestId)) transfer.files.push(new URL(urls.get(e.requestId)).pathname);
    });
  }
  await page.goto(url);
  await page.waitForFunction(() => window.agrimo && window.agrimo.firstFrameMs, null, { timeout: 60000 });
  const firstFrameMs = await page.evaluate(() => window.agrimo.firstFrameMs);
  // The first frames may show the loading cover alone: the farm comes with the frame marked farmShown (a
  // build without that mark gives none).
  await page.waitForFunction(() => window.agrimo.marks.farmShown, null, { timeout: 5000 }).catch(() => {});
  const marks = await page.evaluate(() => window.agrimo.marks || {});
  return { phone, page, firstFrameMs, marks, transfer };
}

// What the loaded files weigh in the site folder as brotli and as gzip copies (the file itself where the
// site has no such copy).
function weigh(site, files) {
  const sum = (suffix) =>
    files.reduce((total, f) => {
      const file = path.join(site, f === "/" ? "index.html" : f.replace(/^\//, ""));
      if (!existsSync(file)) return total;
      return total + statSync(existsSync(file + suffix) ? file + suffix : file).size;
    }, 0);
  return { brotliBytes: sum(".br"), gzipBytes: sum(".gz") };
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
  return {
    frames: times.length,
    meanMs: +mean.toFixed(1),
    medianMs: +sorted[Math.floor(sorted.length / 2)].toFixed(1),
    p95Ms: +sorted[Math.floor(sorted.length * 0.95)].toFixed(1),
  };
}

const median = (xs) => +[...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)].toFixed(0);

// The start between consecutive marks, in the order they came.
function split(marks, firstFrameMs) {
  const steps = Object.entries({ ...marks, shown: firstFrameMs }).sort((a, b) => a[1] - b[1]);
  const out = {};
  let last = 0;
  for (const [name, at] of steps) {
    out[name] = +(at - last).toFixed(0);
    last = at;
  }
  return out;
}

// Three loads for the first frame (the first one counting the bytes), then steady frames of each scene.
async function measure(site, scenes) {
  const server = await startServer(site);
  const r = {};
  try {
    const first = await load(server.url, { countBytes: true });
    r.transfer = { sentBytes: first.transfer.sent, ...weigh(site, first.transfer.files), files: first.transfer.files.length };
    const loads = [first.firstFrameMs];
    const farmLoads = [first.marks.farmShown];
    const splits = [split(first.marks, first.firstFrameMs)];
    await first.phone.close();
    for (let i = 0; i < 2; ++i) {
      const again = await load(server.url);
      loads.push(again.firstFrameMs);
      farmLoads.push(again.marks.farmShown);
      splits.push(split(again.marks, again.firstFrameMs));
      await again.phone.close();
    }
    r.firstFrameMs = { median: median(loads), all: loads.map((x) => +x.toFixed(0)) };
    if (farmLoads.every((x) => x !== undefined)) {
      r.firstFarmFrameMs = { median: median(farmLoads), all: farmLoads.map((x) => +x.toFixed(0)) };
    }
    // The split of the load whose first frame was the median one.
    r.firstFrameSplitMs = splits[loads.indexOf([...loads].sort((a, b) => a - b)[1])];
    for (const [name, query, settleMs] of scenes) {
      const page = await load(server.url + query);
      await sleep(settleMs);
      r[name] = summary(await frameTimes(page.page, 5000));
      if (name === "frames500GovernorOff") r.heapBytes500 = await page.page.evaluate(() => window.agrimo.heapBytes());
      if (query.includes("bench") && !query.includes("governor=0")) {
        r.renderScale500 = await page.page.evaluate(() => window.agrimo.state().renderScale);
      }
      await page.phone.close();
    }
  } finally {
    server.stop();
  }
  return r;
}

const empty = await measure(emptySite, [["frames", "", 2000]]);
// The pieces come 3 s after the start; the governor needs some seconds more to settle its level.
const gameScenes = [
  ["framesFreshGovernorOff", "?governor=0", 4000],
  ["framesFreshGovernorOn", "", 12000],
  ["frames500GovernorOff", "?bench=500&governor=0", 6000],
  ["frames500GovernorOn", "?bench=500", 20000],
];
// AGRIMO_BASE_SITE names another build's site (an earlier commit's build/web/site, copied) measured the same
// way in the same run, for a before-and-after beside each other; its figures are printed, not judged.
const baseSite = process.env.AGRIMO_BASE_SITE;
const base = baseSite ? await measure(path.resolve(baseSite), gameScenes) : undefined;
const game = await measure(gameSite, gameScenes);
const ratio = (a, b) => +(a / b).toFixed(2);
const results = {
  pixelRatio: Number(process.env.AGRIMO_DPR || 1),
  game,
  ...(base ? { base } : {}),
  empty,
  ratios: {
    transferBrotli: ratio(game.transfer.brotliBytes, empty.transfer.brotliBytes),
    transferGzip: ratio(game.transfer.gzipBytes, empty.transfer.gzipBytes),
    firstFrame: ratio(game.firstFrameMs.median, empty.firstFrameMs.median),
    frameFreshGovernorOff: ratio(game.framesFreshGovernorOff.medianMs, empty.frames.medianMs),
    frame500GovernorOff: ratio(game.frames500GovernorOff.medianMs, empty.frames.medianMs),
  },
};

const failures = [];
if (game.transfer.brotliBytes > Budget.transferBrotliBytes) failures.push("transfer (brotli)");
if (game.transfer.gzipBytes > Budget.transferGzipBytes) failures.push("transfer (gzip)");
if (game.firstFrameMs.median > Budget.firstFrameMs) failures.push("first frame");
if (results.ratios.firstFrame > Budget.firstFrameToEmpty) failures.push("first frame against the empty page");
if (game.framesFreshGovernorOff.medianMs > Budget.frameFreshMs) failures.push("frame time, fresh farm");
if (game.frames500GovernorOff.medianMs > Budget.frame500Ms) failures.push("frame time, 500 pieces");
if (game.heapBytes500 > Budget.heapBytes) failures.push("heap");
console.log(JSON.stringify(results, null, 2));
console.log(failures.length ? `web-budget: over budget: ${failures.join(", ")}` : "web-budget: within budget");
process.exit(failures.length ? 1 : 0);
