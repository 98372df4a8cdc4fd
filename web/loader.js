// Starts the game on this page: checks that the browser can run it, shows a
// loading bar while lifeguard.wasm comes, hands the game its command line (the
// data folder kept in the browser, the leaderboard, the device it runs on, whether
// it is a touch screen), starts sound at the first touch or key, and tells the
// game when the tab goes out of sight.
(function () {
  'use strict';
  var loading = document.getElementById('loading');
  var bar = document.getElementById('bar');
  var fill = document.getElementById('fill');
  var status = document.getElementById('status');
  var canvas = document.getElementById('canvas');

  function fail(text) {
    document.getElementById('message').textContent = text;
    loading.className = 'failed';
    loading.style.display = '';
    window.lifeguardFailed = text;
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('This browser cannot run WebAssembly, which Lifeguard needs. A current Chrome, Firefox, Safari or Edge can.');
    return;
  }
  var probe = document.createElement('canvas');
  if (!(probe.getContext('webgl') || probe.getContext('experimental-webgl'))) {
    fail('This browser has WebGL switched off or missing, and Lifeguard draws with it. ' +
         'Switch on hardware acceleration (or WebGL) in the browser\'s settings, or try another browser.');
    return;
  }

  // The device, for the adverts' placements (an iPad asking for the desktop site says MacIntel).
  var ua = navigator.userAgent;
  var platform = /iPhone|iPad|iPod/.test(ua) || (navigator.platform === 'MacIntel' && navigator.maxTouchPoints > 1)
      ? 'iphone' : /Android/.test(ua) ? 'android' : 'desktop';
  var touch = !!(window.matchMedia && window.matchMedia('(pointer: coarse)').matches);
  var meta = document.querySelector('meta[name="lifeguard-leaderboard"]');
  var board = meta && meta.content.trim() && meta.content.indexOf('@') !== 0 ? meta.content.trim() : location.origin;
  var dataFolder = '/lifeguard';
  var args = ['--data-dir', dataFolder, '--verbose', '--platform', platform];
  if (touch) args.push('--touch-screen');
  if (/^https?:\/\//.test(board)) args.push('--leaderboard-url', board);

  // Sound: a browser lets an audio context run only after a gesture. Every context
  // the game makes is kept, and resumed at the first touch or key.
  var contexts = [];
  var gestured = false;
  ['AudioContext', 'webkitAudioContext'].forEach(function (name) {
    var Original = window[name];
    if (!Original) return;
    var Kept = function (options) {
      var context = new Original(options);
      contexts.push(context);
      if (gestured && !document.hidden) context.resume();
      return context;
    };
    Kept.prototype = Original.prototype;
    window[name] = Kept;
  });
  function startSound() {
    gestured = true;
    contexts.forEach(function (c) { if (c.state !== 'running') c.resume(); });
  }
  ['pointerdown', 'touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, startSound, {capture: true, passive: true});
  });

  // Out of sight: the game pauses a running run (on a frame run right now, as no
  // animation frame comes to a hidden tab), sound stops, the data is written.
  // On window, so that it comes after the game's own listener on the document.
  window.addEventListener('visibilitychange', function () {
    if (document.hidden) {
      if (Module._lifeguard_frame_now) Module._lifeguard_frame_now();
      contexts.forEach(function (c) { if (c.state === 'running') c.suspend(); });
      if (Module.persistNow) Module.persistNow();
    } else if (gestured) {
      contexts.forEach(function (c) { c.resume(); });
    }
  });
  window.addEventListener('pagehide', function () { if (Module.persistNow) Module.persistNow(); });
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  // The game says when its first frame is drawn: the title is up, the bar goes.
  function firstFrame(line) {
    if (window.lifeguardFirstFrame || line.indexOf('First frame done') === -1) return;
    window.lifeguardFirstFrame = performance.now();
    loading.style.display = 'none';
    canvas.focus();
  }

  function progress(done, total) {
    if (total > 0) {
      bar.className = '';
      fill.style.width = Math.min(100, Math.round(100 * done / total)) + '%';
      status.textContent = 'Loading… ' + (done / 1048576).toFixed(1) + ' of ' + (total / 1048576).toFixed(1) + ' MB';
    } else {
      bar.className = 'waiting';
      status.textContent = 'Loading… ' + (done / 1048576).toFixed(1) + ' MB';
    }
  }

  // lifeguard.wasm read as it arrives, for the bar, and compiled as it comes.
  function loadWasm(imports, receive) {
    fetch('lifeguard.wasm', {credentials: 'same-origin'}).then(function (response) {
      if (!response.ok) throw new Error('lifeguard.wasm: HTTP ' + response.status);
      var encoded = response.headers.get('Content-Encoding');
      var total = encoded && encoded !== 'identity' ? 0 : +response.headers.get('Content-Length') || 0;
      var done = 0;
      var reader = response.body.getReader();
      var counted = new ReadableStream({
        pull: function (controller) {
          return reader.read().then(function (part) {
            if (part.done) { controller.close(); return; }
            done += part.value.byteLength;
            progress(done, total);
            controller.enqueue(part.value);
          });
        }
      });
      var body = new Response(counted, {headers: {'Content-Type': 'application/wasm'}});
      return WebAssembly.instantiateStreaming ? WebAssembly.instantiateStreaming(body, imports)
          : body.arrayBuffer().then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
    }).then(function (result) {
      status.textContent = 'Starting…';
      receive(result.instance, result.module);
    }).catch(function (e) {
      if (e instanceof WebAssembly.CompileError)
        fail('Lifeguard could not start: the download was cut short, or this browser\'s WebAssembly is too old ' +
             '(it needs exception handling: Chrome 95, Firefox 100, Safari 15.2 or later). Reload the page, or ' +
             'update the browser.');
      else
        fail('Lifeguard could not be loaded (' + e.message + '). Check the connection and reload the page.');
    });
    return {};
  }

  var Module = window.Module = {
    canvas: canvas,
    arguments: args,
    dataFolder: dataFolder,
    instantiateWasm: loadWasm,
    print: function (line) { firstFrame(line); console.log(line); },
    printErr: function (line) { firstFrame(line); console.warn(line); },
    setStatus: function (text) { if (text) status.textContent = text; },
    onAbort: function (what) { fail('Lifeguard stopped with an error (' + what + '). Reload the page to play again.'); },
    onExit: function () { fail('Lifeguard has ended. Reload the page to play again.'); }
  };
  window.lifeguardState = function () {
    return Module._lifeguard_state ? JSON.parse(Module.UTF8ToString(Module._lifeguard_state())) : null;
  };
  window.lifeguardAudio = function () { return contexts.map(function (c) { return c.state; }); };
  window.lifeguardSound = function () { return Module.soundGains ? Module.soundGains() : null; };
  // Where a switched-on element of the game's screen is, by name (logical pixels), or null.
  window.lifeguardFind = function (name) {
    if (!Module._lifeguard_find) return null;
    return JSON.parse(Module.UTF8ToString(Module.ccall('lifeguard_find', 'number', ['string'], [name])));
  };

  var script = document.createElement('script');
  script.src = 'lifeguard.js';
  script.onerror = function () { fail('Lifeguard could not be loaded (lifeguard.js). Check the connection and reload.'); };
  document.body.appendChild(script);
})();
