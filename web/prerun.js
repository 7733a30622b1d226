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
  var coasterStamp = 0;
  // True when every copy asked for has reached IndexedDB.
  Module.coasterPersistIdle = function () {
    return !coasterSyncRunning && !coasterSyncAgain;
  };
  Module.coasterPersist = function () {
    if (coasterSyncRunning) {
      coasterSyncAgain = true;
      return;
    }
    coasterSyncRunning = true;
    // The copy takes only files whose time stamp changed, and a file cut short (SQLite empties its
    // write-ahead log so) keeps its old stamp: every file gets a new one, so all of them go together.
    coasterStamp = Math.max(Date.now(), coasterStamp + 1);
    FS.readdir("/data").forEach(function (name) {
      var path = "/data/" + name;
      if (name !== "." && name !== ".." && FS.isFile(FS.stat(path).mode)) FS.utime(path, coasterStamp, coasterStamp);
    });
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
