// The page around the game: its command line from the address, the phone's tilt, the back gesture,
// audio and full screen on the first touch, saves on hide, and the offline cache.
"use strict";

(function () {
  const query = new URLSearchParams(location.search);
  // Only these parameters reach the game, each as its own argument; the game checks every value.
  const flags = { autoplay: "--autoplay", "from-menu": "--from-menu", "skip-splash": "--skip-splash" };
  const options = { theme: "--theme", level: "--level", policy: "--policy", seed: "--seed", scene: "--scene",
                    frames: "--frames", "ads-fill": "--ads-fill", quality: "--quality",
                    "render-scale": "--render-scale" };
  const args = ["--data-dir", "/data", "--width", String(innerWidth), "--height", String(innerHeight)];
  for (const [name, flag] of Object.entries(flags)) {
    const v = query.get(name);
    if (v !== null && v !== "0" && v !== "false") args.push(flag);
  }
  for (const [name, flag] of Object.entries(options)) {
    const v = query.get(name);
    if (v !== null && v !== "") args.push(flag, v);
  }

  const loading = document.getElementById("loading");
  const canvas = document.getElementById("canvas");
  let ready = false;  // the game's functions may be called once its runtime is up
  window.coasterLog = [];  // every line the game printed, for whoever drives the page
  const keep = (line) => { if (window.coasterLog.length < 5000) window.coasterLog.push(line); };

  window.Module = {
    canvas: canvas,
    arguments: args,
    print: (line) => { keep(line); console.log(line); },
    printErr: (line) => {
      keep(line);
      console.warn(line);
      if (line.includes("Loaded scene")) loading.hidden = true;  // the game draws from here on
    },
    onRuntimeInitialized: () => { ready = true; },
    coasterExited: (code) => { window.coasterExitCode = code; console.log("coaster: exited with " + code); },
  };

  // Tilt: the motion events where the browser gives them; the page's buttons until a reading comes.
  const tiltButtons = document.getElementById("tilt-buttons");
  let motionSeen = false;
  const angle = () => (screen.orientation ? screen.orientation.angle : (window.orientation || 0));
  window.addEventListener("devicemotion", (e) => {
    const g = e.accelerationIncludingGravity;
    if (!g || g.x === null || !ready) return;
    motionSeen = true;
    tiltButtons.hidden = true;
    Module._coaster_device_motion(g.x, g.y, g.z, angle());
  });
  const showTiltButtons = () => {
    // The ride is played in landscape; the menus in portrait need no tilt.
    tiltButtons.hidden = motionSeen || innerWidth <= innerHeight;
  };
  addEventListener("resize", showTiltButtons);
  setTimeout(showTiltButtons, 1500);
  const held = { left: false, right: false };
  for (const side of ["left", "right"]) {
    const b = document.getElementById("tilt-" + side);
    const set = (on) => (e) => {
      e.preventDefault();
      held[side] = on;
      if (ready) Module._coaster_tilt_buttons(held.left ? 1 : 0, held.right ? 1 : 0);
    };
    b.addEventListener("pointerdown", set(true));
    b.addEventListener("pointerup", set(false));
    b.addEventListener("pointercancel", set(false));
    b.addEventListener("pointerleave", set(false));
  }

  // The first touch may start what browsers keep for a gesture: sound, the motion permission, full screen.
  // Sound is tried on every touch until it runs: the game may open it only after the first one.
  let gestured = false;
  const onGesture = () => {
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === "suspended" && !document.hidden) audio.resume().catch(() => {});
    if (gestured) return;
    gestured = true;
    if (typeof DeviceMotionEvent !== "undefined" && typeof DeviceMotionEvent.requestPermission === "function") {
      DeviceMotionEvent.requestPermission().catch(() => {});
    }
    const phone = matchMedia("(pointer: coarse)").matches;
    if (phone && document.documentElement.requestFullscreen && !document.fullscreenElement) {
      document.documentElement.requestFullscreen({ navigationUI: "hide" }).catch(() => {});
    }
  };
  for (const type of ["touchend", "pointerup", "keydown"]) addEventListener(type, onGesture, { capture: true });

  // Landscape for the ride and portrait for the menus, where the browser allows a lock (in full screen
  // on phones); elsewhere the player turns the phone. Full screen may come after the ride has started:
  // the lock follows it then.
  let landscape = null;
  const lockOrientation = () => {
    const o = screen.orientation;
    if (landscape === null || !o || !o.lock || !document.fullscreenElement) return;
    try {
      o.lock(landscape ? "landscape" : "portrait").catch(() => {});
    } catch (e) {
      // an older browser throws instead of refusing
    }
  };
  window.coasterSetLandscape = (on) => {
    landscape = on;
    lockOrientation();
  };
  document.addEventListener("fullscreenchange", lockOrientation);

  // The back gesture or key is the game's back key: the page keeps one history entry to catch it.
  history.pushState({ coaster: true }, "");
  addEventListener("popstate", () => {
    history.pushState({ coaster: true }, "");
    for (const type of ["keydown", "keyup"]) {
      dispatchEvent(new KeyboardEvent(type, { key: "Escape", code: "Escape", bubbles: true }));
    }
  });

  // A hidden page may never come back: what was saved goes to lasting storage now. The game stands
  // still while hidden (its frames stop) and its sound with it; a page shown again plays on.
  const persist = () => { if (Module.coasterPersist) Module.coasterPersist(); };
  let silenced = null;
  document.addEventListener("visibilitychange", () => {
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (document.hidden) {
      persist();
      if (audio && audio.state === "running") {
        silenced = audio;
        audio.suspend().catch(() => {});
      }
    } else if (silenced) {
      silenced.resume().catch(() => {});
      silenced = null;
    }
  });
  addEventListener("pagehide", persist);

  if ("serviceWorker" in navigator && !query.has("no-offline")) {
    navigator.serviceWorker.register("sw.js").catch((e) => console.warn("coaster: no offline cache: " + e));
  }
})();
