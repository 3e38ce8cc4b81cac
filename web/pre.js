// Runs inside varkun.js before the game: the command line from the page's URL, the save folder
// over IndexedDB, and the hooks the page and its tests use.
//
// URL parameters: scene, seed, pattern, frames (as on the command line); trace=1 keeps the
// event trace, read with varkunTrace(); dump=F writes the objects at frame F, read with
// varkunDump(); input=LINES is a scripted input, its lines separated by ';'.

(function () {
  var TRACE = '/tmp/varkun-trace.jsonl';
  var DUMP = '/tmp/varkun-dump.json';
  var INPUT = '/tmp/varkun-input.txt';
  var params = new URLSearchParams(self.location ? self.location.search : '');
  var args = [];
  ['scene', 'seed', 'pattern', 'frames'].forEach(function (name) {
    var value = params.get(name);
    if (value !== null) args.push('--' + name, value);
  });
  if (params.get('trace') === '1') args.push('--trace', TRACE);
  // Scripted input given in the address itself, its lines separated by ';'.
  var input = params.get('input');
  if (input !== null) {
    args.push('--input', INPUT);
    Module.preRun = Module.preRun || [];
    Module.preRun.push(function () {
      FS.writeFile(INPUT, input.split(';').join('\n') + '\n');
    });
  }
  if (params.get('dump') !== null) args.push('--dump', params.get('dump') + ':' + DUMP);
  Module.arguments = args;

  // The save folder lives in memory and is copied to IndexedDB after the game changes it (the
  // game asks through varkunCopySave); page/progress.js makes the copies.
  Module.varkunCopySave = function () {
    if (mounted) VarkunStorage.copy();
  };

  // True while a copy asked for has not reached IndexedDB yet.
  Module.varkunSavePending = function () {
    return VarkunStorage.pending();
  };

  Module.preRun = Module.preRun || [];
  // Without storage (a private window may refuse it) the game plays, keeps nothing, and the page
  // says so.
  var mounted = false;
  function noStorage(why) {
    console.warn('varkun: this browser keeps no saved progress: ' + why);
    Module.varkunSaveLoaded = false;
  }
  Module.preRun.push(function () {
    FS.mkdir('/save');
    if (typeof indexedDB === 'undefined' || !indexedDB) {
      noStorage('no IndexedDB');
      return;
    }
    FS.mount(IDBFS, {}, '/save');
    mounted = true;
    addRunDependency('varkun-save');
    FS.syncfs(true, function (err) {
      if (err) noStorage(err);
      else Module.varkunSaveLoaded = true;
      removeRunDependency('varkun-save');
    });
  });

  // The data package's files are views of one buffer the packager keeps to the end; once the
  // game has read them all (and removed them) the buffer is handed off, which frees it.
  var bundles = [];
  var createDataFile = null;
  Object.defineProperty(Module, 'FS_createDataFile', {
    configurable: true,
    set: function (f) { createDataFile = f; },
    get: function () {
      return function (parent, name, data) {
        if (data && data.buffer instanceof ArrayBuffer && bundles.indexOf(data.buffer) < 0) bundles.push(data.buffer);
        return createDataFile.apply(this, arguments);
      };
    },
  });
  Module.varkunFreeBundle = function () {
    bundles.forEach(function (buffer) {
      try {
        structuredClone(buffer, { transfer: [buffer] });
      } catch (e) {}
    });
    bundles = [];
  };

  Module.varkunEnded = function (code) {
    Module.varkunExitCode = code;
    if (Module.onVarkunEnded) Module.onVarkunEnded(code);
  };

  function readText(path) {
    try {
      return FS.readFile(path, { encoding: 'utf8' });
    } catch (e) {
      return null;
    }
  }
  // The trace's events so far, one object each.
  self.varkunTrace = function () {
    var text = readText(TRACE);
    if (text === null) return [];
    return text.split('\n').filter(function (l) { return l.length > 0; }).map(JSON.parse);
  };
  // The dump asked for with dump=F, once written (null before).
  self.varkunDump = function () {
    var text = readText(DUMP);
    return text === null ? null : JSON.parse(text);
  };
  // The last simulation frame run (0 before the game has started).
  self.varkunFrame = function () {
    return Module.ccall('varkun_frame', 'number', [], []);
  };
  // A saved value as the game reads it now.
  self.varkunProgress = function (key) {
    return Module.ccall('varkun_progress', 'number', ['string'], [key]);
  };
})();
