// The web build in a real browser: the menu drawn in portrait and left by a tap, a level completed by the
// autoplay driver with its saved coins kept over a reload, and the phone's tilt steering a tilt section.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { autoplayLine, distinctColours, launchBrowser, openGame, phoneContext, root, saveShot, startServer,
         waitForLine } from "./harness.mjs";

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

describe("web build", () => {
  test("draws the menu in portrait, and taps lead through the first-start dialogs to the level selection", async () => {
    const context = await phoneContext(browser);
    const game = await openGame(context, server.url, "?skip-splash=1");
    const menu = await waitForLine(game, sceneLoaded("Menu"), { timeoutMs: 60000 });
    await sleep(2000);
    // A first start asks for notifications, then for consent; a player taps Allow, then Consent (where the
    // portrait layout puts them in a 412 x 915 window, as the desktop build draws it at that size too).
    await game.page.touchscreen.tap(253, 491);
    await sleep(1000);
    await game.page.touchscreen.tap(292, 537);
    await sleep(1500);
    const shot = await game.page.screenshot();
    saveShot("menu-portrait-412x915.png", shot);
    assert.ok(distinctColours(shot) > 40, "the menu screenshot is nearly blank");
    // Play, at the left of the portrait menu, leads to the level selection.
    await game.page.touchscreen.tap(70, 429);
    await waitForLine(game, sceneLoaded("LevelSelection"), { from: menu.index + 1, timeoutMs: 30000 });
    await context.close();
  });

  test("at half the render scale the ride fills the whole canvas and the menu's taps still hit their buttons", async () => {
    const ride = await phoneContext(browser, { landscape: true });
    const game = await openGame(ride, server.url, "?autoplay=1&theme=1&level=1&render-scale=0.5&no-offline=1");
    await waitForLine(game, sceneLoaded("InGame1"), { timeoutMs: 90000 });
    await sleep(3000);
    assert.equal(await game.page.evaluate(() => Module._coaster_render_stat(3)), 0.5);
    assert.equal(await game.page.evaluate(() => Module._coaster_render_stat(6)), 2, "a first start plays at Low");
    // The scene stretched over the canvas, not a smaller copy in a corner: every quarter shows the ride.
    const { width, height } = game.page.viewportSize();
    for (const [x, y] of [[0, 0], [width / 2, 0], [0, height / 2], [width / 2, height / 2]]) {
      const quarter = await game.page.screenshot({ clip: { x, y, width: width / 2, height: height / 2 } });
      assert.ok(distinctColours(quarter) > 20, `the quarter at ${x},${y} is nearly blank`);
    }
    await ride.close();

    // The same taps as at the full scale lead from the menu to the level selection.
    const context = await phoneContext(browser);
    const menu = await openGame(context, server.url, "?skip-splash=1&render-scale=0.5&no-offline=1");
    const loaded = await waitForLine(menu, sceneLoaded("Menu"), { timeoutMs: 60000 });
    await sleep(2000);
    await menu.page.touchscreen.tap(253, 491);
    await sleep(1000);
    await menu.page.touchscreen.tap(292, 537);
    await sleep(1500);
    await menu.page.touchscreen.tap(70, 429);
    await waitForLine(menu, sceneLoaded("LevelSelection"), { from: loaded.index + 1, timeoutMs: 30000 });
    await context.close();
  });

  test("autoplay completes theme 1 level 1 as on the desktop, and a reload keeps the coins", async () => {
    const context = await phoneContext(browser, { landscape: true });
    const game = await openGame(context, server.url, "?autoplay=1&theme=1&level=1");
    await waitForLine(game, sceneLoaded("InGame1"), { timeoutMs: 90000 });
    await sleep(35000);  // past the opening camera, with the HUD up
    const shot = await game.page.screenshot();
    saveShot("ride-landscape-915x412.png", shot);
    assert.ok(distinctColours(shot) > 40, "the ride screenshot is nearly blank");

    const first = await waitForLine(game, autoplayLine, { timeoutMs: 400000 });
    const result = JSON.parse(first.line);
    assert.equal(result.result, "complete", first.line);
    for (const key of ["theme", "level", "result", "game_seconds", "reward", "totalMoney"]) assert.ok(key in result, key);
    const desktop = process.env.COASTER_DESKTOP_BINARY;
    if (desktop && fs.existsSync(desktop)) {
      const data = fs.mkdtempSync(path.join(os.tmpdir(), "coaster-web-"));
      const out = execFileSync(desktop, ["--headless", "--autoplay", "--theme", "1", "--level", "1", "--data-dir", data],
                               { env: { ...process.env, SDL_AUDIODRIVER: "dummy" }, stdio: ["ignore", "pipe", "ignore"] });
      const line = out.toString().trim().split("\n").filter(autoplayLine).pop();
      const d = JSON.parse(line);
      assert.deepEqual(Object.keys(result), Object.keys(d), "the browser's line has the desktop's fields");
      for (const key of ["theme", "level", "result", "reward", "totalMoney"]) assert.equal(result[key], d[key], key);
      fs.rmSync(data, { recursive: true, force: true });
    }

    // The run ends and its store is copied to IndexedDB before the page goes.
    await game.page.waitForFunction(() => window.coasterExitCode !== undefined, null, { timeout: 60000 });
    assert.equal(await game.page.evaluate(() => window.coasterExitCode), 0);
    // The store's close is copied too; the copy is done when nothing more is queued.
    await game.page.waitForFunction(() => Module.coasterPersistIdle() && (Module.coasterPersisted || 0) > 0, null,
                                    { timeout: 30000, polling: 100 });
    const from = game.lines.length;
    await game.page.reload();
    const second = JSON.parse((await waitForLine(game, autoplayLine, { from, timeoutMs: 400000 })).line);
    assert.equal(second.result, "complete");
    assert.ok(second.reward > 0);
    assert.equal(second.totalMoney, result.totalMoney + second.reward, "the coins of the first run were lost");
    await context.close();
  });

  test("the phone's tilt steers through a tilt section", async () => {
    // Theme 1 level 3 opens with a right-tilt section; this driver leaves the tilt to the phone.
    const play = async (rollDegrees) => {
      const context = await phoneContext(browser, { landscape: true });
      const game = await openGame(context, server.url, "?autoplay=1&theme=1&level=3&policy=untilted");
      if (rollDegrees !== null) {
        await game.page.evaluate((roll) => {
          // Gravity of a phone held 30° from flat and rolled, in screen axes; the events carry its
          // reaction in the device's portrait axes.
          const phi = (roll * Math.PI) / 180, theta = (30 * Math.PI) / 180, g = 9.80665;
          const G = [Math.sin(phi) * Math.cos(theta), -Math.sin(theta), -Math.cos(phi) * Math.cos(theta)];
          const send = () => {
            const angle = screen.orientation ? screen.orientation.angle : 0;
            let d = G;
            if (angle === 90) d = [G[1], -G[0], G[2]];
            else if (angle === 270) d = [-G[1], G[0], G[2]];
            else if (angle === 180) d = [-G[0], -G[1], G[2]];
            const v = { x: -g * d[0], y: -g * d[1], z: -g * d[2] };
            window.dispatchEvent(new DeviceMotionEvent("devicemotion", { accelerationIncludingGravity: v, interval: 16 }));
          };
          setInterval(send, 50);
        }, rollDegrees);
      }
      const r = JSON.parse((await waitForLine(game, autoplayLine, { timeoutMs: 400000 })).line);
      await context.close();
      return r;
    };
    const untilted = await play(null);
    assert.equal(untilted.result, "failed");
    const tilted = await play(35);
    assert.ok(tilted.result === "complete" || tilted.game_seconds > untilted.game_seconds + 5,
              `tilting right did not carry the train past the first tilt section: ${JSON.stringify(tilted)} vs ` +
              JSON.stringify(untilted));
  });

  test("a damaged save is moved aside and the game starts; once visited, it starts offline", async () => {
    const context = await phoneContext(browser);
    const game = await openGame(context, server.url, "?skip-splash=1");
    await waitForLine(game, sceneLoaded("Menu"), { timeoutMs: 60000 });
    // The offline worker has kept the game's files.
    await game.page.waitForFunction(async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      if (!reg || !reg.active) return false;
      const cache = await caches.open("coaster-drive-v1");
      return (await cache.keys()).length >= 8;
    }, null, { timeout: 60000, polling: 500 });

    // The store the browser keeps, damaged while the game is away: the next start moves it aside and
    // begins afresh. The page is left first, so the game writes nothing over the damage.
    await game.page.goto(server.url + "manifest.webmanifest");
    await game.page.evaluate(() => new Promise((resolve, reject) => {
      const open = indexedDB.open("/data");
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const tx = open.result.transaction("FILE_DATA", "readwrite");
        const files = tx.objectStore("FILE_DATA");
        const junk = new TextEncoder().encode("this is not a database, " + "x".repeat(4000));
        files.put({ timestamp: new Date(), mode: 0o100666, contents: junk }, "/data/prefs.sqlite");
        files.delete("/data/prefs.sqlite-wal");
        tx.oncomplete = () => resolve();
        tx.onerror = () => reject(tx.error);
      };
    }));
    await context.setOffline(true);
    const from = game.lines.length;
    await game.page.goto(server.url + "?skip-splash=1");
    await waitForLine(game, (l) => l.includes("is damaged") && l.includes("moved it to"), { from, timeoutMs: 60000 });
    await waitForLine(game, sceneLoaded("Menu"), { from, timeoutMs: 60000 });
    const moved = await game.page.evaluate(() => Module.FS.readdir("/data").filter((n) => n.includes(".corrupt-")));
    assert.ok(moved.length >= 1, "the damaged file was not kept beside the new store");
    await context.close();
  });
});
