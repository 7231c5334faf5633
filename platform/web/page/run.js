// The game's run in the page: its start, once its files are in the
// page's memory; its sleeps in the browser's event loop and what wakes
// them; the page's close as the window's close button, and its hide; its
// end. Loaded first of the page's parts (then picture, keys, sound, print,
// test, storage, app), so that the game's Module is there as soon as LX
// is; the game's module comes after them all.
"use strict";
(function(LX) {
  var note = document.getElementById('note');
  // The loading indicator stays until the game's first picture (or a
  // reason why there will be none); what waits for that moment runs then.
  var loading = document.getElementById('loading'), loaded = false, afterLoad = [];
  LX.loaded = function() {
    if (loaded) return;
    loaded = true;
    if (loading) loading.remove();
    afterLoad.splice(0).forEach(function(then) { then(); });
  };
  LX.whenLoaded = function(then) {
    if (loaded) then();
    else afterLoad.push(then);
  };
  LX.ended = null;  // the game's exit status, once it has ended
  LX.running = function() { return !!window.Module && Module.calledRun && LX.ended === null; };
  if (typeof WebAssembly !== 'object') {
    LX.loaded();
    note.textContent = 'LEXATON plays in this page only in a browser that runs WebAssembly; this one does not.';
    return;
  }
  var FOLDER = '/lexaton';

  // The game sleeps until a deadline, or until a key or the close when it
  // waits for a key; a message to ourselves gives the browser its turn at
  // once, after the events already waiting, without the least delay of a
  // timer.
  var resume = null, keysWake = false, timer = 0, handedOver = null;
  var channel = new MessageChannel();
  channel.port1.onmessage = function() {
    var wakeUp = handedOver;
    handedOver = null;
    if (wakeUp) wakeUp();
  };
  LX.sleep = function(ms, wakeForKeys, wakeUp) {
    var done = false;
    resume = function() {
      if (done) return;
      done = true;
      if (timer) clearTimeout(timer);
      timer = 0;
      resume = null;
      wakeUp();
    };
    keysWake = wakeForKeys;
    if (ms >= 0) timer = setTimeout(resume, ms);
  };
  LX.handOver = function(wakeUp) {
    handedOver = wakeUp;
    channel.port2.postMessage(0);
  };
  // A key wakes a wait for a key; the page hidden, that or the game's
  // hand-over to the browser; the close wakes it from anything: a wait, a
  // sleep, a sound or its hand-over.
  LX.wake = function(what) {
    if (resume && (keysWake || what === 'close')) resume();
    else if (what !== 'key' && handedOver) channel.port1.onmessage();
  };

  // A closed page is the window's close button: the game ends as a
  // confirmed quit does, saving the puzzle's words. The browser gives a
  // closing page only this moment, so the game is woken inside it and runs
  // its close at once, to its save's transaction, which the browser
  // finishes. A page hidden (where a phone may end it without another
  // event) or left for another address (kept in the back-forward cache,
  // which the browser may empty unseen) saves the same way and goes on: a
  // page that comes back from that cache plays on where it was.
  function hidden() {
    if (!LX.running()) return;
    Module._lexaton_web_hide();
    LX.wake('hide');
  }
  window.addEventListener('pagehide', function(event) {
    if (!LX.running()) return;
    if (event.persisted) return hidden();
    Module._lexaton_web_close();
    LX.wake('close');
  });
  document.addEventListener('visibilitychange', function() {
    if (document.visibilityState === 'hidden') hidden();
  });

  LX.end = function(status) {
    LX.ended = status;
    LX.loaded();
    LX.releaseFiles();
    if (LX.test) return;
    note.textContent = status == 0 ? 'LEXATON has ended. Reload the page to play again.'
                                   : 'LEXATON has ended (status ' + status + '). Reload the page to play again.';
  };

  // The module, fetched and compiled from the page's first moment rather
  // than once lexaton.js has been read, and compiled while it arrives
  // where the host says that it is WebAssembly (application/wasm); from
  // another host once all of it is in.
  var compiled = fetch('lexaton.wasm', { credentials: 'same-origin' }).then(function(response) {
    if (!response.ok) throw 'lexaton.wasm: ' + response.status;
    var type = (response.headers.get('Content-Type') || '').split(';')[0].trim();
    if (WebAssembly.compileStreaming && type === 'application/wasm') return WebAssembly.compileStreaming(response);
    return response.arrayBuffer().then(function(bytes) { return WebAssembly.compile(bytes); });
  });

  // The canvas is the picture's (picture.js); the files come from
  // storage.js, which starts loading them at once.
  var Module = window.Module = {
    arguments: [],
    instantiateWasm: function(imports, receive) {
      compiled.then(function(module) {
        LX.module = module;
        return WebAssembly.instantiate(module, imports).then(function(instance) { receive(instance, module); });
      }).catch(function(error) {
        LX.loaded();
        note.textContent = 'LEXATON cannot start: its program could not be loaded (' + error + ').';
      });
      return {};
    },
    print: function(text) { console.log(text); },
    printErr: function(text) { console.error(text); },
    preRun: [function() {
      Module.addRunDependency('lexaton-files');
      LX.files.then(function(all) {
        FS.mkdir(FOLDER);
        all.forEach(function(file) { FS.writeFile(FOLDER + '/' + file.name, file.bytes); });
        FS.chdir(FOLDER);
        Module.removeRunDependency('lexaton-files');
      }, function(error) {
        LX.loaded();
        note.textContent = 'LEXATON cannot start: its files could not be loaded (' + error + ').';
      });
    }],
  };
})(window.LX = window.LX || {});
