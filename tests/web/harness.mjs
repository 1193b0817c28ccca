// Starts the page's static server and the machine's Chromium (headless, WebGL through SwiftShader) for the
// tests and the budget script; a phone-sized context with touch.
import { spawn, execFileSync } from "node:child_process";
import { mkdtempSync, mkdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const shotDir = path.join(root, "build", "web-tests");

export const phone = {
  viewport: { width: 390, height: 844 },
  // SwiftShader draws a 2x phone screen at a few frames a second here; the tests run at 1x in half the time
  // (AGRIMO_DPR=2 runs them at 2x).
  deviceScaleFactor: Number(process.env.AGRIMO_DPR || 1),
  isMobile: true,
  hasTouch: true,
};

// The chromium on PATH (or $CHROMIUM), so no browser is ever downloaded.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {
      // next name
    }
  }
  throw new Error("no chromium on PATH: install it with tools/install-deps --web");
}

// Serves the built page, or another site folder (the budget's empty page; AGRIMO_SITE for side-by-side
// measurements of another build).
export async function startServer(dir = process.env.AGRIMO_SITE) {
  const args = [path.join(root, "tools", "serve-web"), "--port", "0", ...(dir ? ["--dir", dir] : [])];
  const server = spawn("python3", args, {
    env: { ...process.env, AGRIMO_SERVE_QUIET: "1" },
    stdio: ["ignore", "pipe", "inherit"],
  });
  const url = await new Promise((resolve, reject) => {
    let out = "";
    server.stdout.on("data", (chunk) => {
      out += chunk;
      const m = /(http:\/\/[^\s]+)/.exec(out);
      if (m) resolve(m[1]);
    });
    server.on("exit", (code) => reject(new Error(`serve-web exited with ${code}`)));
  });
  process.on("exit", () => server.kill());
  return { url, stop: () => server.kill() };
}

export const desktop = { viewport: { width: 900, height: 800 }, deviceScaleFactor: 1, isMobile: false, hasTouch: false };

// A fresh profile (so a fresh localStorage) with a phone-sized, touch-enabled page (or another device);
// close() removes it.
export async function launchPhone(device = phone) {
  const profile = mkdtempSync(path.join(tmpdir(), "agrimo-chromium-"));
  const args = [
    "--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync",
    // WebGL 2 without a GPU: ANGLE on SwiftShader.
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
  ];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const context = await chromium.launchPersistentContext(profile, { executablePath: findChromium(), args, ...device });
  const page = context.pages()[0] || (await context.newPage());
  return {
    context,
    page,
    close: async () => {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

export function shotPath(name) {
  mkdirSync(shotDir, { recursive: true });
  return path.join(shotDir, `${name}.png`);
}

// Waits until the game answers state() with the given condition true; returns that state.
export async function waitForState(page, test, timeoutMs = 15000) {
  const handle = await page.waitForFunction(
    (src) => {
      const s = window.agrimo && window.agrimo.state();
      return s && new Function("s", `return (${src});`)(s) ? s : null;
    },
    test,
    { timeout: timeoutMs, polling: 100 },
  );
  return handle.jsonValue();
}

// Touches sent through the DevTools protocol session of a page: one finger or several, a drag in steps a
// few frames apart, and a tap whose down and up arrive together (so no frame falls between them and it
// stays a short tap even when frames are slow).
export function touchFingers(cdp) {
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  const touch = async (type, points) => {
    await cdp.send("Input.dispatchTouchEvent", {
      type,
      touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id ?? i, radiusX: 4, radiusY: 4, force: 1 })),
    });
  };
  return {
    touch,
    async drag(from, to, steps = 16, pauseMs = 40) {
      await touch("touchStart", [from]);
      await sleep(150);
      for (let i = 1; i <= steps; ++i) {
        const t = i / steps;
        await touch("touchMove", [{ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t }]);
        await sleep(pauseMs);
      }
      await sleep(200);
      await touch("touchEnd", []);
    },
    async tap(at) {
      await Promise.all([touch("touchStart", [at]), touch("touchEnd", [])]);
    },
  };
}
