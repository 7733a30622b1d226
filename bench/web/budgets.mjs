// The web build's budgets, measured: the compressed download, the time to the first menu frame from a
// local server, and the ride's frame rate at 1280×720, all in headless chromium with SwiftShader.
// Run with `scripts/web --bench`; prints one line per figure and a JSON summary.
import fs from "node:fs";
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

  // The ride at 1280×720: frames counted over 10 s of theme 1 level 1 under the autoplay driver.
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const game = await openGame(context, server.url, "?autoplay=1&theme=1&level=1&no-offline=1");
  await waitForLine(game, (l) => l.includes("Loaded scene InGame1"), { timeoutMs: 90000 });
  await new Promise((r) => setTimeout(r, 5000));
  const fps = await game.page.evaluate(() => new Promise((resolve) => {
    let frames = 0;
    const start = performance.now();
    const tick = () => {
      ++frames;
      if (performance.now() - start < 10000) requestAnimationFrame(tick);
      else resolve((frames * 1000) / (performance.now() - start));
    };
    requestAnimationFrame(tick);
  }));
  summary.rideFps = Math.round(fps * 10) / 10;
  console.log(`ride: ${summary.rideFps} frames per second at 1280x720`);
  await context.close();
} finally {
  await browser.close();
  server.stop();
}
console.log(JSON.stringify(summary));
