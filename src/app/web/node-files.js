// Under node the program reads and writes the host's own files at their own paths
// (data folders, recordings, screenshots) and sees the host's environment, as the
// desktop build does. In a browser this does nothing.
if (typeof process === 'object' && process.versions && process.versions.node) {
  // Beside this script, read from disk: this node's fetch takes no file path.
  Module['wasmBinary'] = require('fs').readFileSync(__filename.replace(/\.js$/, '.wasm'));
  Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    var fs = require('fs');
    // /usr stays the program's own: its fonts are embedded there.
    var own = {dev: true, proc: true, sys: true, usr: true};
    fs.readdirSync('/').forEach(function (name) {
      var path = '/' + name;
      try {
        if (own[name] || !fs.statSync(path).isDirectory()) return;
      } catch (e) {
        return;  // a folder we may not look into
      }
      try { FS.mkdir(path); } catch (e) { /* there already (/tmp, /home) */ }
      FS.mount(NODEFS, {root: path}, path);
    });
    try { FS.chdir(process.cwd()); } catch (e) { /* a working folder we cannot see */ }
    if (typeof ENV === 'object') Object.assign(ENV, process.env);
  });
}
