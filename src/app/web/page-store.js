// In a browser page the data folder (settings.db, the device identifier, the best
// run) lives in the browser's own storage: IDBFS, read back before main runs and
// written shortly after every store write, when the tab is hidden and when the
// page goes. A browser that will not keep it (a private window, storage refused)
// is said once on the console, and the game plays on from memory.
if (typeof window === 'object' && Module['dataFolder']) {
  (function () {
    var folder = Module['dataFolder'];
    var kept = false, warned = false, pending = null, syncing = false, again = false;
    function warn(what, err) {
      if (warned) return;
      warned = true;
      console.warn('Lifeguard: ' + what + ' (' + (err && err.message ? err.message : err) +
                   '); records and options will be lost with this page.');
    }
    function sync() {
      if (!kept) return;
      if (syncing) { again = true; return; }
      syncing = true;
      FS.syncfs(false, function (err) {
        syncing = false;
        if (err) warn('this browser would not keep the game\'s data', err);
        if (again) { again = false; sync(); }
      });
    }
    // A burst of writes (a game over stores several values) is copied once.
    Module['persistData'] = function () {
      if (pending === null) pending = setTimeout(function () { pending = null; sync(); }, 100);
    };
    Module['persistNow'] = function () {
      if (pending !== null) { clearTimeout(pending); pending = null; }
      sync();
    };
    Module['preRun'] = [].concat(Module['preRun'] || [], function () {
      try { FS.mkdir(folder); } catch (e) { /* there already */ }
      try {
        FS.mount(IDBFS, {}, folder);
      } catch (e) {
        warn('this browser cannot keep the game\'s data', e);
        return;
      }
      addRunDependency('lifeguard-data');
      FS.syncfs(true, function (err) {
        if (err) warn('this browser cannot keep the game\'s data', err);
        else kept = true;
        removeRunDependency('lifeguard-data');
      });
    });
  })();
}
