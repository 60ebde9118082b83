// The page's start: the data folder lives in the browser's storage for this origin (IndexedDB),
// read in before the game starts and written back shortly after each change; the game starts once
// the page holds the data folder's lock (see shell.html).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  ENV['XDG_DATA_HOME'] = '/data';
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('pumped-data');
  FS.syncfs(true, function (error) {
    if (error) console.warn('The saved game could not be read from the browser storage: ' + error);
    removeRunDependency('pumped-data');
  });
});

(function () {
  var syncing = false, again = false, lastMs = 0, syncs = 0, totalMs = 0;
  // Writes what changed in the data folder back to the browser storage; one write at a time.
  function sync() {
    if (syncing) { again = true; return; }
    syncing = true;
    var start = performance.now();
    FS.syncfs(false, function (error) {
      syncing = false;
      lastMs = performance.now() - start;
      totalMs += lastMs;
      ++syncs;
      if (error) console.warn('The game could not be written to the browser storage: ' + error);
      if (again) { again = false; sync(); }
    });
  }
  Module['pumpedSync'] = sync;
  Module['pumpedSyncFigures'] = function () { return { syncs: syncs, lastMs: lastMs, meanMs: syncs ? totalMs / syncs : 0 }; };
  if (typeof window === 'undefined') return;  // the game's worker threads load this file too
  window.addEventListener('pagehide', sync);
  document.addEventListener('visibilitychange', function () { if (document.hidden) sync(); });
})();

Module['onRuntimeInitialized'] = function () {
  function start() {
    window.pumpedStart();
    Module['callMain']([]);
  }
  if (typeof window === 'undefined' || window.pumpedRefused) return;
  if (window.pumpedLockHeld) start();
  else window.pumpedReady = start;
};
