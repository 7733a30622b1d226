// The web build's budgets, measured: the compressed download, the time to the first menu frame from a
// local server, and the ride's frame rate at 1280×720, all in headless chromium with SwiftShader.
// Run with `scripts/web --bench`; prints one line per figure and a JSON summary.
import { execFileSync } from "node:child_process";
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

// CPU time (ms) each kind of the browser's processes has used so far, by --type (the GPU process runs
// SwiftShader): on a loaded machine a frame's CPU cost says more than its wall time.
function browserCpuMs() {
  const rows = execFileSync("ps", ["-eo", "pid=,ppid=,args="]).toString().trim().split("\n")
    .map((l) => l.trim().match(/^(\d+)\s+(\d+)\s+(.*)$/)).filter(Boolean);
  const children = new Map();
  for (const [, pid, ppid] of rows) children.set(ppid, [...(children.get(ppid) || []), pid]);
  const mine = [];
  const walk = (p) => { for (const c of children.get(p) || []) { mine.push(c); walk(c); } };
  walk(String(process.pid));
  const ticks = 1000 / 100;  // USER_HZ
  const used = {};
  for (const pid of mine) {
    try {
      const args = rows.find((r) => r[1] === pid)[3];
      if (!/chrom/.test(args)) continue;  // the test's own server
      const kind = (args.match(/--type=([\w-]+)/) || [null, "browser"])[1];
      const f = fs.readFileSync(`/proc/${pid}/stat`, "utf8").split(") ")[1].split(" ");
      used[kind] = (used[kind] || 0) + (Number(f[11]) + Number(f[12])) * ticks;
    } catch {
      // gone meanwhile
    }
  }
  return used;
}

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
  // The budget holds at Medium (the web build starts at Low); COASTER_BENCH_QUALITY=low measures that,
  // COASTER_BENCH_RIDE adds query parameters (`&render-scale=0.5` fixes the scale) to compare.
  summary.rideQuality = process.env.COASTER_BENCH_QUALITY || "medium";
  const game = await openGame(context, server.url, `?autoplay=1&theme=1&level=1&no-offline=1&quality=${summary.rideQuality}` +
                              (process.env.COASTER_BENCH_RIDE || ""));
  await waitForLine(game, (l) => l.includes("Loaded scene InGame1"), { timeoutMs: 90000 });
  await new Promise((r) => setTimeout(r, 5000));
  const load = os.loadavg();
  const uploadsBefore = await game.page.evaluate(() => [4, 5].map((i) => Module._coaster_render_stat(i)));
  const cpuBefore = browserCpuMs();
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
  const cpuAfter = browserCpuMs();
  summary.rideCpuMsPerFrame = {};
  for (const kind of Object.keys(cpuAfter)) {
    if (kind === "zygote") continue;
    summary.rideCpuMsPerFrame[kind] = Math.round((cpuAfter[kind] - (cpuBefore[kind] || 0)) / Math.max(1, ride.gameFrames));
  }
  summary.rideDrawCalls = await game.page.evaluate(() => Module._coaster_render_stat(0));
  summary.rideShadowCasters = await game.page.evaluate(() => Module._coaster_render_stat(1));
  summary.rideRenderScale = await game.page.evaluate(() => Module._coaster_render_stat(3));
  summary.rideTriangles = await game.page.evaluate(() => Module._coaster_render_stat(2));
  const uploadsAfter = await game.page.evaluate(() => [4, 5].map((i) => Module._coaster_render_stat(i)));
  summary.rideUploadsPerFrame = uploadsAfter.map((n, i) => Math.round(((n - uploadsBefore[i]) / Math.max(1, ride.gameFrames)) * 100) / 100);
  const gaps = ride.gaps.slice(1).sort((a, b) => a - b);
  const p95 = gaps[Math.min(gaps.length - 1, Math.floor(gaps.length * 0.95))];
  summary.rideFps = Math.round((ride.gameFrames / ride.seconds) * 10) / 10;
  summary.rideP95FrameMs = Math.round(p95 * 10) / 10;
  summary.loadAverage = load.map((l) => Math.round(l * 10) / 10);
  summary.cores = os.cpus().length;
  console.log(`ride: ${summary.rideFps} frames per second at 1280x720 ${summary.rideQuality} (mean), p95 frame ${summary.rideP95FrameMs} ms ` +
              `(${Math.round(10000 / p95) / 10} fps); load ${summary.loadAverage.join(" ")} on ${summary.cores} cores`);
  console.log(`ride: CPU ms per frame by process ${JSON.stringify(summary.rideCpuMsPerFrame)}; ` +
              `${summary.rideDrawCalls} draw calls, ${summary.rideShadowCasters} shadow casters, ` +
              `${summary.rideTriangles} triangles, render scale ${summary.rideRenderScale} at the end; ` +
              `mesh and texture uploads per frame ${summary.rideUploadsPerFrame.join(", ")}`);
  await context.close();
} finally {
  await browser.close();
  server.stop();
}
console.log(JSON.stringify(summary));
