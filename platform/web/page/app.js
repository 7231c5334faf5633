// The page as an app: its worker (sw.js), which keeps the release's files
// in the browser so that the game starts with no network; the browser asked
// to keep the player's files; the lines a first visit needs; the browser's
// offer to install the page. Nothing of it stands between the page and the
// game's first picture: it all starts once the browser is idle after it.
"use strict";
(function(LX) {
  var note = document.getElementById('note');
  var VISITED = 'lexaton-visited', TOLD_STORAGE = 'lexaton-told-storage', NO_INSTALL = 'lexaton-no-install';

  function remembered(key) {
    try { return window.localStorage && localStorage.getItem(key) !== null; } catch (e) { return false; }
  }
  function remember(key) {
    try { if (window.localStorage) localStorage.setItem(key, '1'); } catch (e) {}
  }

  // The page's own lines under the picture (which makes room for them),
  // until the player's first key (or touch); a line of the game's run (its
  // end, a start that failed) takes the place of all of them.
  var lines = [];
  LX.telling = false;
  function shown(telling) {
    LX.telling = telling;
    if (LX.fit) LX.fit();
  }
  LX.tell = function(line) {
    if (LX.ended !== null || (note.textContent && !lines.length)) return;
    lines.push(line);
    note.textContent = lines.join('\n');
    shown(true);
  };
  function untell() {
    if (!lines.length) return;
    if (note.textContent === lines.join('\n')) note.textContent = '';
    lines = [];
    shown(false);
  }
  window.addEventListener('keydown', untell, true);
  window.addEventListener('pointerdown', untell, true);

  // The worker of the release. A new release the host put up is fetched
  // in the background while this page plays on its own (the worker takes
  // it whole or not at all); once it is in, and this page has every file
  // it will ever ask for, the new worker takes over, so that the next
  // start, or a reload, plays the new release.
  LX.worker = null;
  function register() {
    if (!navigator.serviceWorker || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js', { scope: './', updateViaCache: 'none' }).then(function(registration) {
      LX.worker = registration;
      function takeOver(worker) {
        if (worker && navigator.serviceWorker.controller) worker.postMessage('take-over');
      }
      takeOver(registration.waiting);
      registration.addEventListener('updatefound', function() {
        var worker = registration.installing;
        worker.addEventListener('statechange', function() {
          if (worker.state === 'installed') takeOver(worker);
        });
      });
    }, function(error) { console.error('LEXATON: the page cannot be kept for a start offline: ' + error); });
  }

  // The browser asked to keep the player's files through storage pressure
  // (it decides alone, by how much the page is used or whether it is
  // installed); told once, when it will not, that they may be cleared.
  function keepFiles() {
    if (!navigator.storage || !navigator.storage.persist) return;
    navigator.storage.persisted().then(function(kept) {
      return kept || navigator.storage.persist();
    }).then(function(kept) {
      LX.persisted = kept;
      if (kept || remembered(TOLD_STORAGE)) return;
      remember(TOLD_STORAGE);
      LX.tell('This browser may clear the players and their words when it runs short of storage.');
    }, function() {});
  }

  // A first visit: how the game is played.
  function firstVisit() {
    if (remembered(VISITED)) return;
    remember(VISITED);
    LX.tell('LEXATON is played with the keys, or by tapping the screen; sound starts with the first key or tap.');
  }

  // The browser's offer to install the page, as one small button in the
  // corner; none where the player turned it down once.
  var install = document.getElementById('install');
  window.addEventListener('beforeinstallprompt', function(event) {
    event.preventDefault();
    if (!install || remembered(NO_INSTALL)) return;
    install.hidden = false;
    install.onclick = function() {
      install.hidden = true;
      event.prompt();
      if (event.userChoice) {
        event.userChoice.then(function(choice) {
          if (choice && choice.outcome === 'dismissed') remember(NO_INSTALL);
        }, function() {});
      }
    };
  });
  window.addEventListener('appinstalled', function() { if (install) install.hidden = true; });

  // The app's manifest, named to the browser only now: the browser reads
  // it, its icons and whether the page can be installed on the page's own
  // time, which the first picture needs all of on a slow processor.
  function manifest() {
    var link = document.createElement('link');
    link.rel = 'manifest';
    link.href = 'manifest.webmanifest';
    document.head.appendChild(link);
  }

  // After the first picture, once the browser has a moment.
  LX.whenLoaded(function() {
    var later = window.requestIdleCallback || function(then) { setTimeout(then, 200); };
    later(function() {
      firstVisit();
      keepFiles();
      register();
      manifest();
    }, { timeout: 2000 });
  });
})(window.LX = window.LX || {});
