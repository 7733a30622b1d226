// Runs inside the game's module before main(): the saves' folder lives on IndexedDB, loaded before the
// game opens its store and copied back after each batch of committed writes and when the page is hidden.
if (typeof ENVIRONMENT_IS_PTHREAD === "undefined" || !ENVIRONMENT_IS_PTHREAD) {
  Module.preRun = [].concat(Module.preRun || []);
  Module.preRun.push(function () {
    FS.mkdir("/data");
    FS.mount(IDBFS, {}, "/data");
    addRunDependency("coaster-saves");
    FS.syncfs(true, function (err) {
      if (err) console.warn("coaster: the saved games could not be read: " + err);
      removeRunDependency("coaster-saves");
    });
  });

  // One copy at a time; a copy asked for while one runs follows it, so no commit is left behind.
  var coasterSyncRunning = false;
  var coasterSyncAgain = false;
  Module.coasterPersist = function () {
    if (coasterSyncRunning) {
      coasterSyncAgain = true;
      return;
    }
    coasterSyncRunning = true;
    FS.syncfs(false, function (err) {
      coasterSyncRunning = false;
      if (err) console.warn("coaster: the saved games could not be written: " + err);
      else Module.coasterPersisted = (Module.coasterPersisted || 0) + 1;
      if (coasterSyncAgain) {
        coasterSyncAgain = false;
        Module.coasterPersist();
      }
    });
  };
}
