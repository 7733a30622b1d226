// Serves the web build on 127.0.0.1 and opens it in Debian's chromium, headless, with WebGL 2 on
// SwiftShader. Pages are watched through the lines the game prints to the console.
import { spawn } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, "../..");
export const site = process.env.COASTER_WEB_SITE || path.join(root, "build-web/site");
export const shots = process.env.COASTER_SHOTS || path.join(root, "build-web/shots");

export async function startServer() {
  const server = spawn("python3", [path.join(root, "web/serve.py"), site, "0"], { stdio: ["ignore", "pipe", "inherit"] });
  const url = await new Promise((resolve, reject) => {
    let text = "";
    server.stdout.on("data", (chunk) => {
      text += chunk;
      const nl = text.indexOf("\n");
      if (nl >= 0) resolve(text.slice(0, nl).trim());
    });
    server.on("exit", (code) => reject(new Error("the server stopped with " + code)));
  });
  return { url, stop: () => server.kill() };
}

// soundWithoutGesture: false keeps the browser's rule that sound starts only after a touch or a key.
export async function launchBrowser({ soundWithoutGesture = true } = {}) {
  const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist", "--no-sandbox"];
  if (soundWithoutGesture) args.push("--autoplay-policy=no-user-gesture-required");
  return chromium.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true, args });
}

// Writes files into the game's saved folder (/data, kept in IndexedDB) and waits until they are kept.
export async function writeSavedFiles(page, files) {
  await page.evaluate((files) => {
    for (const [name, text] of Object.entries(files)) Module.FS.writeFile("/data/" + name, text);
    Module.coasterPersist();
  }, files);
  await page.waitForFunction(() => Module.coasterPersistIdle(), null, { timeout: 30000, polling: 100 });
}

// A server of the test's own on 127.0.0.1 that any page may fetch from; `answer(req, res)` answers.
// Every request is kept in `requests`.
export async function startTestServer(answer) {
  const http = await import("node:http");
  const requests = [];
  const server = http.createServer((req, res) => {
    requests.push({ method: req.method, url: req.url, headers: req.headers });
    res.setHeader("Access-Control-Allow-Origin", "*");
    res.setHeader("Cross-Origin-Resource-Policy", "cross-origin");
    answer(req, res);
  });
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  return { url: `http://127.0.0.1:${server.address().port}/`, requests,
           stop: () => { server.closeAllConnections?.(); server.close(); } };
}

// An address on 127.0.0.1 where nothing listens.
export async function closedAddress() {
  const net = await import("node:net");
  const s = net.createServer();
  await new Promise((r) => s.listen(0, "127.0.0.1", r));
  const port = s.address().port;
  await new Promise((r) => s.close(r));
  return `http://127.0.0.1:${port}/`;
}

// A phone held upright (412 × 915 CSS pixels) or on its side, with touch.
export async function phoneContext(browser, { landscape = false, ...more } = {}) {
  const viewport = landscape ? { width: 915, height: 412 } : { width: 412, height: 915 };
  return browser.newContext({ viewport, hasTouch: true, isMobile: true, deviceScaleFactor: 1, ...more });
}

// Opens the game with these query parameters and collects what it prints.
export async function openGame(context, base, query) {
  const page = await context.newPage();
  const started = Date.now();
  const lines = [];
  const times = [];  // ms since the page was asked for, per line
  page.on("console", (msg) => {
    lines.push(msg.text());
    times.push(Date.now() - started);
  });
  page.on("pageerror", (err) => lines.push("pageerror: " + err.message));
  await page.goto(base + query);
  return { page, lines, times, started };
}

// Waits for a printed line that passes `test`, from index `from` on; returns it.
export async function waitForLine(game, test, { timeoutMs = 60000, from = 0 } = {}) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    for (let i = from; i < game.lines.length; ++i) if (test(game.lines[i])) return { line: game.lines[i], index: i };
    const fatal = game.lines.find((l) => l.startsWith("pageerror:") || /Aborted\(|RuntimeError/.test(l));
    if (fatal) throw new Error("the game failed: " + fatal + "\n" + game.lines.slice(-20).join("\n"));
    if (Date.now() > deadline) {
      throw new Error("no such line within " + timeoutMs + " ms; the last ones:\n" + game.lines.slice(-25).join("\n"));
    }
    await new Promise((r) => setTimeout(r, 100));
  }
}

export const autoplayLine = (line) => line.startsWith("{") && line.includes('"result"');

// Distinct colours in a PNG screenshot (8-bit RGB or RGBA, as chromium writes them).
export function distinctColours(png) {
  let pos = 8;
  let width = 0, height = 0, channels = 4;
  const idat = [];
  while (pos < png.length) {
    const len = png.readUInt32BE(pos);
    const type = png.toString("ascii", pos + 4, pos + 8);
    const body = png.subarray(pos + 8, pos + 8 + len);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === "IDAT") idat.push(body);
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const prev = Buffer.alloc(stride), cur = Buffer.alloc(stride);
  const colours = new Set();
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? cur[x - channels] : 0, b = prev[x], c = x >= channels ? prev[x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      cur[x] = v & 255;
    }
    for (let x = 0; x + 2 < stride; x += channels * 7) colours.add((cur[x] << 16) | (cur[x + 1] << 8) | cur[x + 2]);
    cur.copy(prev);
  }
  return colours.size;
}

export function saveShot(name, png) {
  fs.mkdirSync(shots, { recursive: true });
  const file = path.join(shots, name);
  fs.writeFileSync(file, png);
  return file;
}
