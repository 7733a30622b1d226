// The web build's budgets, measured: the compressed download, the time to the first menu frame from a
// local server, and the ride's frame rate at 1280×720, all in headless chromium with SwiftShader.
// Run with `scripts/web --bench`; prints one line per figure and a JSON summary.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { launchBrowser, openGame, site, startServer, waitForLine } from "../../tests/web/harness.mjs";

const files = ["coaster.wasm", "coaster.data", "coaster.js", "coaster.worker.js"];
let compressed = 0, raw = 0;
for (const f of files) {
  const p = path.join(site, f);
  if (!fs.existsSync(p)) continue;
  const bytes = fs.readFileSync(p);
  raw += bytes.length;
  compressed += zlib.gzipSync(bytes, { level: 9 }).length;
}
const mb = (n) => (n / 1e6).toFixed(2) + " MB";
console.log(`download: ${mb(compressed)} gzip (${mb(raw)} raw) for ${files.join(", ")}`);

const server = await startServer();
const browser = await launchBrowser();
const summary = { downloadGzipBytes: compressed, downloadRawBytes: raw };
try {
  // First menu frame: a fresh profile, the splash left out; the menu's first frame follows its load line.
  const menuTimes = [];
  for (let i = 0; i < 3; ++i) {
    const context = await browser.newContext({ viewport: { width: 412, height: 915 }, hasTouch: true, isMobile: true });
    const game = await openGame(context, server.url, "?skip-splash=1&no-offline=1");
    const hit = await waitForLine(game, (l) => l.includes("Loaded scene Menu"), { timeoutMs: 60000 });
    await game.page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    menuTimes.push(Math.max(game.times[hit.index], Date.now() - game.started));
    await context.close();
  }
  menuTimes.sort((a, b) => a - b);
  summary.firstMenuFrameMs = menuTimes[1];
  console.log(`first menu frame: ${menuTimes[1]} ms median of ${menuTimes.join(", ")}`);

  // The ride at 1280×720: every frame's interval over 10 s of theme 1 level 1 under the autoplay
  // driver, with the game's own frame count beside the page's (a frame the game skips is no frame).
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const game = await openGame(context, server.url, "?autoplay=1&theme=1&level=1&no-offline=1");
  await waitForLine(game, (l) => l.includes("Loaded scene InGame1"), { timeoutMs: 90000 });
  await new Promise((r) => setTimeout(r, 5000));
  const load = os.loadavg();
  const ride = await game.page.evaluate(() => new Promise((resolve) => {
    const gaps = [];
    const start = performance.now();
    const gameStart = Module._coaster_frames();
    let last = start;
    const tick = (now) => {
      gaps.push(now - last);
      last = now;
      if (now - start < 10000) requestAnimationFrame(tick);
      else resolve({ gaps, seconds: (now - start) / 1000, gameFrames: Module._coaster_frames() - gameStart });
    };
    requestAnimationFrame(tick);
  }));
  const gaps = ride.gaps.slice(1).sort((a, b) => a - b);
  const p95 = gaps[Math.min(gaps.length - 1, Math.floor(gaps.length * 0.95))];
  summary.rideFps = Math.round((ride.gameFrames / ride.seconds) * 10) / 10;
  summary.rideP95FrameMs = Math.round(p95 * 10) / 10;
  summary.loadAverage = load.map((l) => Math.round(l * 10) / 10);
  summary.cores = os.cpus().length;
  console.log(`ride: ${summary.rideFps} frames per second at 1280x720 (mean), p95 frame ${summary.rideP95FrameMs} ms ` +
              `(${Math.round(10000 / p95) / 10} fps); load ${summary.loadAverage.join(" ")} on ${summary.cores} cores`);
  await context.close();
} finally {
  await browser.close();
  server.stop();
}
console.log(JSON.stringify(summary));
