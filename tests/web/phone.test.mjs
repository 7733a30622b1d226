// What the page does for the phone around the game: web requests through fetch, notifications through the
// browser or the game's toast, the back gesture and key, full screen with the orientation lock in the ride,
// sound started by the first touch, and the game standing still while the page is hidden.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { closedAddress, launchBrowser, openGame, phoneContext, startServer, startTestServer, waitForLine,
         writeSavedFiles } from "./harness.mjs";

let server, browser;
before(async () => {
  server = await startServer();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  server?.stop();
});

const sceneLoaded = (name) => (line) => line.includes("Loaded scene " + name);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Opens the menu once on a fresh profile, so that the saved folder exists, and writes `files` into it;
// the next start reads them.
async function gameWithSavedFiles(context, files) {
  const game = await openGame(context, server.url, "?skip-splash=1&no-offline=1");
  await waitForLine(game, sceneLoaded("Menu"), { timeoutMs: 60000 });
  await writeSavedFiles(game.page, files);
  const from = game.lines.length;
  await game.page.reload();
  await waitForLine(game, sceneLoaded("Menu"), { from, timeoutMs: 60000 });
  return { game, from };
}

// Waits until the game has run `frames` more frames and returns its clock then.
async function clockAfterFrames(page, frames) {
  const start = await page.evaluate(() => Module._coaster_frames());
  await page.waitForFunction((n) => Module._coaster_frames() >= n, start + frames, { timeout: 60000, polling: 50 });
  return page.evaluate(() => Module._coaster_game_time());
}

describe("the page on a phone", () => {
  test("remote configuration comes through fetch; a failed or slow fetch is handled as on the desktop", async () => {
    const config = { Sheet1: [{ mkey: "AppVersion", mvalues: "99.0.0" }, { mkey: "Greeting", mvalues: "hello from the test" }] };
    const answers = await startTestServer((req, res) => {
      if (req.url === "/game.json") {
        res.setHeader("Content-Type", "application/json");
        res.end(JSON.stringify(config));
      } else if (req.url === "/slow.json") {
        setTimeout(() => res.end("{}"), 8000);  // past the game's timeout
      } else {
        res.statusCode = 404;
        res.end();
      }
    });
    const closed = await closedAddress();
    const cases = [
      { name: "answered, then the shared document unreachable",
        settings: { gameConfigUrl: answers.url + "game.json", commonConfigUrl: closed + "common.json" },
        expect: [(l) => l.includes("Config Greeting: hello from the test"), (l) => l.includes("Config AppVersion: 99.0.0"),
                 (l) => l.includes("Remote configuration: shared document from") && l.includes("failed: network error")] },
      { name: "the game's document unreachable",
        settings: { gameConfigUrl: closed + "game.json" },
        expect: [(l) => l.includes("Remote configuration: game document from") && l.includes("failed: network error"),
                 (l) => l.includes("LastDataDownloaded:")] },
      { name: "the game's document too slow",
        settings: { gameConfigUrl: answers.url + "slow.json", requestTimeout: 1 },
        expect: [(l) => l.includes("Remote configuration: game document from") && l.includes("failed: timed out")] },
    ];
    try {
      for (const c of cases) {
        const context = await phoneContext(browser);
        const { game, from } = await gameWithSavedFiles(context, { "services.json": JSON.stringify(c.settings) });
        for (const e of c.expect) await waitForLine(game, e, { from, timeoutMs: 30000 });
        // The game goes on in the menu, with no error in the page.
        await game.page.waitForFunction((n) => Module._coaster_frames() > n + 5,
                                        await game.page.evaluate(() => Module._coaster_frames()), { timeout: 30000 });
        assert.ok(!game.lines.some((l) => l.startsWith("pageerror")), c.name + ": " + game.lines.join("\n"));
        await context.close();
      }
      const asked = answers.requests.find((r) => r.url === "/game.json");
      assert.ok(asked, "the test server was never asked for the game's document");
      assert.equal(asked.method, "GET");
    } finally {
      answers.stop();
    }
  });

  test("an announced update opens the store in a new tab that cannot reach back to the game", async () => {
    const store = await startTestServer((req, res) => {
      res.setHeader("Content-Type", req.url.startsWith("/store") ? "text/html" : "application/json");
      res.end(req.url.startsWith("/store") ? "<p>the store</p>" : JSON.stringify({ Sheet1: [{ mkey: "AppVersion", mvalues: "99.0.0" }] }));
    });
    try {
      const context = await phoneContext(browser);
      const { game, from } = await gameWithSavedFiles(context, { "services.json": JSON.stringify({
        gameConfigUrl: store.url + "game.json", commonConfigUrl: store.url + "common.json", storeUrl: store.url + "store?from=game" }) });
      await waitForLine(game, (l) => l.includes("App version 99.0.0 announced"), { from, timeoutMs: 30000 });
      await sleep(1500);
      // The first start's dialogs come first: Allow, then Consent; then the update prompt's Update.
      await game.page.touchscreen.tap(253, 491);
      await sleep(1000);
      await game.page.touchscreen.tap(292, 537);
      await sleep(1500);
      const opened = context.waitForEvent("page", { timeout: 20000 });
      await game.page.touchscreen.tap(253, 493);
      const tab = await opened;
      await tab.waitForLoadState();
      assert.equal(tab.url(), store.url + "store?from=game");
      assert.equal(await tab.evaluate(() => window.opener), null, "the store's tab holds the game's page");
      await waitForLine(game, (l) => l.includes("Opened link " + store.url + "store"), { from, timeoutMs: 10000 });
      assert.equal(game.page.url().startsWith(server.url), true, "the game's page was navigated away");
      await context.close();
    } finally {
      store.stop();
    }
  });

  test("a message becomes a browser notification when allowed, and the game's toast otherwise", async () => {
    const cases = [
      { name: "allowed", grant: true, shownAs: "desktop", browserNotifications: 1 },
      { name: "not allowed", grant: false, shownAs: "toast", browserNotifications: 0 },
    ];
    for (const c of cases) {
      const context = await phoneContext(browser);
      if (c.grant) await context.grantPermissions(["notifications"], { origin: new URL(server.url).origin });
      // Every notification the page makes is noted.
      await context.addInitScript(() => {
        window.coasterNotes = [];
        const Real = window.Notification;
        if (!Real) return;
        const Spy = function (title, options) {
          window.coasterNotes.push({ title, body: options && options.body });
          return new Real(title, options);
        };
        Object.defineProperty(Spy, "permission", { get: () => Real.permission });
        Spy.requestPermission = (...a) => Real.requestPermission(...a);
        window.Notification = Spy;
      });
      const game = await openGame(context, server.url, "?skip-splash=1&no-offline=1");
      await waitForLine(game, (l) => l.includes("Messaging initialised"), { timeoutMs: 60000 });
      const from = game.lines.length;
      await game.page.evaluate(() => {
        const message = { from: "test", data: { title: "Park news", body: "A new ride opened" } };
        Module.FS.writeFile("/data/messages/news.tmp", JSON.stringify(message));
        Module.FS.rename("/data/messages/news.tmp", "/data/messages/news.json");
      });
      await waitForLine(game, (l) => l.includes("Local notification triggered"), { from, timeoutMs: 30000 });
      const record = await game.page.evaluate(() => {
        const lines = Module.FS.readFile("/data/notifications.jsonl", { encoding: "utf8" }).trim().split("\n");
        return JSON.parse(lines[lines.length - 1]);
      });
      assert.equal(record.title, "Park news", c.name);
      assert.equal(record.shownAs, c.shownAs, c.name);
      const notes = await game.page.evaluate(() => window.coasterNotes);
      assert.equal(notes.length, c.browserNotifications, c.name + ": " + JSON.stringify(notes));
      if (notes.length) assert.deepEqual(notes[0], { title: "Park news", body: "A new ride opened" });
      await context.close();
    }
  });

  test("Allow in the game's notification dialog asks the browser too, right after the player's tap", async () => {
    const context = await phoneContext(browser);
    await context.addInitScript(() => {
      window.coasterAsked = 0;
      if (!window.Notification) return;
      const ask = Notification.requestPermission.bind(Notification);
      Notification.requestPermission = (...a) => {
        ++window.coasterAsked;
        return ask(...a);
      };
    });
    const game = await openGame(context, server.url, "?skip-splash=1&no-offline=1");
    await waitForLine(game, sceneLoaded("Menu"), { timeoutMs: 60000 });
    await sleep(2000);
    assert.equal(await game.page.evaluate(() => window.coasterAsked), 0, "the browser was asked before the player");
    const from = game.lines.length;
    await game.page.touchscreen.tap(253, 491);  // Allow, where the portrait layout puts it
    await waitForLine(game, (l) => l.includes("Permission android.permission.POST_NOTIFICATIONS granted"),
                      { from, timeoutMs: 20000 });
    await game.page.waitForFunction(() => window.coasterAsked > 0, null, { timeout: 10000 });
    await sleep(1000);
    assert.equal(await game.page.evaluate(() => window.coasterAsked), 1, "the browser was asked more than once");
    await context.close();
  });

  test("the back gesture and the Escape key are the back key: the ride pauses and plays on", async () => {
    const context = await phoneContext(browser, { landscape: true });
    // Theme 1 level 2 has no lesson before the ride; this driver only holds the accelerator.
    const game = await openGame(context, server.url, "?autoplay=1&theme=1&level=2&policy=throttle&no-offline=1");
    await waitForLine(game, sceneLoaded("InGame1"), { timeoutMs: 90000 });
    const address = game.page.url();
    const frozen = async () => {
      const a = await clockAfterFrames(game.page, 3);
      const b = await clockAfterFrames(game.page, 3);
      return b === a;
    };
    const backGesture = () => game.page.evaluate(() => history.back());
    const escapeKey = () => game.page.keyboard.press("Escape");
    // The ride takes the back key once it is under way: until the clock stops, the gesture is tried again.
    let paused = false;
    for (let i = 0; i < 30 && !paused; ++i) {
      await backGesture();
      await sleep(300);
      paused = await frozen();
      if (!paused) await sleep(1000);
    }
    assert.ok(paused, "the back gesture never paused the ride");
    assert.equal(game.page.url(), address, "the back gesture left the game's page");
    await sleep(1000);
    assert.ok(await frozen(), "the paused ride's clock moved");
    await escapeKey();
    await sleep(300);
    assert.ok(!(await frozen()), "the Escape key did not let the ride play on");
    await escapeKey();
    await sleep(300);
    assert.ok(await frozen(), "the Escape key did not pause the ride");
    await backGesture();
    await sleep(300);
    assert.ok(!(await frozen()), "the back gesture did not let the ride play on");
    assert.ok(!game.lines.some((l) => l.startsWith("pageerror")), game.lines.slice(-20).join("\n"));
    await context.close();
  });

  test("several fingers at once reach the game, each where it touches", async () => {
    const context = await phoneContext(browser, { landscape: true });
    const game = await openGame(context, server.url, "?autoplay=1&theme=1&level=2&policy=idle&no-offline=1");
    await waitForLine(game, sceneLoaded("InGame1"), { timeoutMs: 90000 });
    const cdp = await context.newCDPSession(game.page);
    const height = await game.page.evaluate(() => innerHeight);
    // The accelerator held at the left while a second finger taps at the right (brake, switch).
    const accel = { x: 80, y: 300, id: 1 }, tap = { x: 840, y: 250, id: 2 };
    // A start lists the fingers down after it, an end the fingers it lifts.
    const steps = [
      { type: "touchStart", points: [accel], want: [accel] },
      { type: "touchStart", points: [accel, tap], want: [accel, tap] },
      { type: "touchEnd", points: [tap], want: [accel] },
      { type: "touchStart", points: [accel, tap], want: [accel, tap] },
      { type: "touchEnd", points: [accel], want: [tap] },
      { type: "touchEnd", points: [tap], want: [] },
    ];
    for (const [i, step] of steps.entries()) {
      await cdp.send("Input.dispatchTouchEvent", { type: step.type, touchPoints: step.points.map((p) => ({ ...p })) });
      await clockAfterFrames(game.page, 2);
      const seen = await game.page.evaluate(() => {
        const out = [];
        for (let t = 0; t < Module._coaster_touch_count(); ++t) out.push([Module._coaster_touch(t, 0), Module._coaster_touch(t, 1)]);
        return out;
      });
      const want = step.want.map((p) => [p.x, height - p.y]);
      const key = (a) => a.map(([x, y]) => `${Math.round(x)},${Math.round(y)}`).sort().join(" ");
      assert.equal(key(seen), key(want), `step ${i} (${step.type}): the game saw ${JSON.stringify(seen)}`);
    }
    await context.close();
  });

  test("without motion readings the page's tilt buttons tilt the train; a reading takes over from them", async () => {
    const context = await phoneContext(browser, { landscape: true });
    const game = await openGame(context, server.url, "?autoplay=1&theme=1&level=2&policy=idle&no-offline=1");
    await waitForLine(game, sceneLoaded("InGame1"), { timeoutMs: 90000 });
    await game.page.waitForSelector("#tilt-right", { state: "visible", timeout: 10000 });
    const tiltX = async () => {
      await clockAfterFrames(game.page, 3);
      return game.page.evaluate(() => Module._coaster_acceleration(0));
    };
    const cases = [
      { button: "#tilt-right", sign: 1 },
      { button: "#tilt-left", sign: -1 },
    ];
    for (const c of cases) {
      const box = await game.page.locator(c.button).boundingBox();
      const at = { x: box.x + box.width / 2, y: box.y + box.height / 2, id: 5 };
      const cdp = await context.newCDPSession(game.page);
      await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [at] });
      await sleep(1500);  // the tilt eases in
      const held = await tiltX();
      await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      assert.ok(held * c.sign > 0.2, `${c.button} held: x ${held}`);
      await sleep(1500);
      assert.ok(Math.abs(await tiltX()) < 0.1, `${c.button} let go: the tilt stayed`);
    }
    // A phone rolled right in landscape: the buttons go and the reading is the tilt.
    await game.page.evaluate(() => {
      // Gravity of a phone held 30° from flat and rolled 30° right, in screen axes, turned into the device's
      // portrait axes as the events carry it.
      const phi = Math.PI / 6, theta = Math.PI / 6, g = 9.80665;
      const G = [Math.sin(phi) * Math.cos(theta), -Math.sin(theta), -Math.cos(phi) * Math.cos(theta)];
      const angle = screen.orientation ? screen.orientation.angle : 0;
      let d = G;
      if (angle === 90) d = [G[1], -G[0], G[2]];
      else if (angle === 270) d = [-G[1], G[0], G[2]];
      else if (angle === 180) d = [-G[0], -G[1], G[2]];
      const v = { x: -g * d[0], y: -g * d[1], z: -g * d[2] };
      setInterval(() => window.dispatchEvent(new DeviceMotionEvent("devicemotion",
                                                                   { accelerationIncludingGravity: v, interval: 16 })), 50);
    });
    await game.page.waitForSelector("#tilt-right", { state: "hidden", timeout: 10000 });
    const x = await tiltX();
    assert.ok(Math.abs(x - 0.433) < 0.05, `the device's reading did not reach the game: x ${x}, want sin 30° cos 30°`);
    await context.close();
  });

  test("the first touch asks for motion readings and full screen; the ride asks for landscape where full screen was given", async () => {
    const context = await phoneContext(browser, { landscape: true });
    await context.addInitScript(() => {
      window.coasterRequests = [];
      // As browsers that ask the player before they send motion events.
      DeviceMotionEvent.requestPermission = () => {
        window.coasterRequests.push("motion");
        return Promise.resolve("granted");
      };
      const full = Element.prototype.requestFullscreen;
      Element.prototype.requestFullscreen = function (...a) {
        window.coasterRequests.push("fullscreen");
        return full.apply(this, a);
      };
      if (window.ScreenOrientation && ScreenOrientation.prototype.lock) {
        const lock = ScreenOrientation.prototype.lock;
        ScreenOrientation.prototype.lock = function (o) {
          window.coasterRequests.push("lock " + o);
          return lock.call(this, o);
        };
      }
      window.coasterRejections = [];
      addEventListener("unhandledrejection", (e) => window.coasterRejections.push(String(e.reason)));
    });
    const game = await openGame(context, server.url, "?autoplay=1&theme=1&level=2&policy=throttle&no-offline=1");
    await waitForLine(game, sceneLoaded("InGame1"), { timeoutMs: 90000 });
    await game.page.touchscreen.tap(450, 60);  // sky, clear of the ride's buttons
    await game.page.waitForFunction(() => window.coasterRequests.includes("fullscreen"), null, { timeout: 10000 });
    const fullscreen = await game.page.evaluate(() => document.fullscreenElement !== null);
    if (fullscreen) {
      await game.page.waitForFunction(() => window.coasterRequests.includes("lock landscape"), null, { timeout: 10000 });
    }
    await sleep(1000);
    const state = await game.page.evaluate(() => ({ requests: window.coasterRequests, rejections: window.coasterRejections }));
    assert.deepEqual(state.rejections, [], "a refused request was left unhandled");
    for (const once of ["fullscreen", "motion"]) {
      assert.equal(state.requests.filter((r) => r === once).length, 1, once + ": " + JSON.stringify(state.requests));
    }
    // A second touch asks for nothing again.
    await game.page.touchscreen.tap(450, 80);
    await sleep(500);
    assert.equal((await game.page.evaluate(() => window.coasterRequests)).filter((r) => r !== "lock landscape").length, 2);
    assert.ok(!game.lines.some((l) => l.startsWith("pageerror")), game.lines.slice(-20).join("\n"));
    await context.close();
  });

  test("sound starts on the first touch", async () => {
    // A browser that keeps sound for a gesture, as phones do.
    const strict = await launchBrowser({ soundWithoutGesture: false });
    try {
      const context = await phoneContext(strict);
      const game = await openGame(context, server.url, "?skip-splash=1&no-offline=1");
      await waitForLine(game, sceneLoaded("Menu"), { timeoutMs: 60000 });
      await game.page.waitForFunction(() => Module.SDL2 && Module.SDL2.audioContext, null, { timeout: 30000 });
      await sleep(500);
      assert.equal(await game.page.evaluate(() => Module.SDL2.audioContext.state), "suspended");
      await game.page.touchscreen.tap(206, 40);  // the title, clear of the buttons and dialogs
      await game.page.waitForFunction(() => Module.SDL2.audioContext.state === "running", null, { timeout: 10000 });
      await context.close();
    } finally {
      await strict.close();
    }
  });

  test("a hidden page stands the game still, silences it and keeps the saves; shown again, it plays on", async () => {
    const context = await phoneContext(browser);
    const game = await openGame(context, server.url, "?skip-splash=1&no-offline=1");
    await waitForLine(game, sceneLoaded("Menu"), { timeoutMs: 60000 });
    await game.page.waitForFunction(() => Module.SDL2 && Module.SDL2.audioContext, null, { timeout: 30000 });
    await game.page.waitForFunction(() => Module.SDL2.audioContext.state === "running", null, { timeout: 10000 });
    const setHidden = (hidden) => game.page.evaluate((hidden) => {
      // The page as a browser leaves it when the player switches away (headless pages are never hidden).
      Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (hidden ? "hidden" : "visible") });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
    const persisted = await game.page.evaluate(() => Module.coasterPersisted || 0);
    const from = game.lines.length;
    await setHidden(true);
    await waitForLine(game, (l) => l.includes("OnApplicationPause: true"), { from, timeoutMs: 10000 });
    const frames = await game.page.evaluate(() => Module._coaster_frames());
    await sleep(1500);
    const after = await game.page.evaluate(() => ({ frames: Module._coaster_frames(), audio: Module.SDL2.audioContext.state,
                                                    persisted: Module.coasterPersisted || 0 }));
    assert.equal(after.frames, frames, "the game ran frames while the page was hidden");
    assert.equal(after.audio, "suspended", "the game's sound went on while the page was hidden");
    assert.ok(after.persisted > persisted, "the saves were not kept as the page was hidden");

    await setHidden(false);
    await waitForLine(game, (l) => l.includes("OnApplicationPause: false"), { from, timeoutMs: 10000 });
    await game.page.waitForFunction((n) => Module._coaster_frames() > n + 3, frames, { timeout: 10000, polling: 50 });
    await game.page.waitForFunction(() => Module.SDL2.audioContext.state === "running", null, { timeout: 10000 });
    await context.close();
  });
});
