// The game's files: the release's data files, served beside the page, and
// the player's files (roster, progress, an edited dictionary), kept in the
// browser's storage, one record a file. One game at a time plays on the
// player's files, as one game plays in a folder.
"use strict";
(function(LX) {
  // The release's data files, named by the page.
  var DATA = document.querySelector('meta[name="lexaton-data"]').content.split(' ');
  var DICTIONARY = 'LEXATON.DIC';
  var db = null;
  var releaseDictionary = '';
  var releaseLock = null;
  // 1: this page holds the lock on the player's files; 0: another page
  // does; -1: the browser has no such locks (or not yet asked).
  LX.lockState = -1;

  function openStore() {
    return new Promise(function(resolve) {
      if (!window.indexedDB) return resolve(null);
      var request = indexedDB.open('lexaton', 1);
      request.onupgradeneeded = function() { request.result.createObjectStore('files'); };
      request.onsuccess = function() { resolve(request.result); };
      request.onerror = function() { resolve(null); };
    });
  }

  // A file the game replaced, whole, in one transaction; null takes a file
  // away. The browser finishes a transaction or leaves it undone, so a
  // store holds each file as before or as after the game's replace, never
  // half of it. Resolves once the browser has it on its disk.
  LX.store = function(name, bytes) {
    LX.recordMoment('stores');
    return new Promise(function(resolve, reject) {
      if (!db) return reject('there is no storage');
      var options = { durability: 'strict' };
      var transaction = db.transaction('files', 'readwrite', options);
      var files = transaction.objectStore('files');
      if (bytes === null) files.delete(name);
      else files.put({ bytes: bytes, release: name === DICTIONARY ? releaseDictionary : '' }, name);
      // Nothing more comes in this transaction: the browser may write it now.
      if (transaction.commit) transaction.commit();
      transaction.oncomplete = function() { resolve(); };
      transaction.onabort = transaction.onerror = function() {
        reject(transaction.error ? transaction.error.name : 'aborted');
      };
    });
  };

  function storedFiles() {
    return new Promise(function(resolve) {
      if (!db) return resolve([]);
      var found = [];
      var cursor = db.transaction('files', 'readonly').objectStore('files').openCursor();
      cursor.onsuccess = function() {
        var at = cursor.result;
        if (!at) return resolve(found);
        found.push({ name: at.key, bytes: at.value.bytes, release: at.value.release });
        at.continue();
      };
      cursor.onerror = function() { resolve(found); };
    });
  }

  // FNV-1a of 32 bits: enough to tell one release's dictionary from another.
  function fingerprint(bytes) {
    var h = 0x811c9dc5;
    for (var i = 0; i < bytes.length; i++) h = Math.imul(h ^ bytes[i], 0x01000193) >>> 0;
    return ('0000000' + h.toString(16)).slice(-8) + ':' + bytes.length;
  }

  // The lock is the browser's, held by this page until the game ends or
  // the page goes, however it goes.
  function takeLock() {
    return new Promise(function(resolve) {
      if (!navigator.locks) return resolve(-1);
      navigator.locks.request('lexaton-players', { ifAvailable: true }, function(lock) {
        if (!lock) { resolve(0); return; }
        resolve(1);
        return new Promise(function(release) { releaseLock = release; });
      }).catch(function() { resolve(-1); });
    });
  }
  // The game has ended: another page may play on the player's files.
  LX.releaseFiles = function() {
    if (releaseLock) releaseLock();
    releaseLock = null;
  };

  // The files the game starts with, once ready (and ready is): the
  // release's, and over them the player's. A dictionary the player never
  // changed from the one of its release gives way to this release's; one
  // the player edited stays.
  LX.gameFiles = function(ready) {
    var served = Promise.all(DATA.map(function(name) {
      return fetch('data/' + name).then(function(response) {
        if (!response.ok) throw name + ': ' + response.status;
        return response.arrayBuffer();
      }).then(function(buffer) { return { name: name, bytes: new Uint8Array(buffer) }; });
    }));
    var stored = takeLock().then(function(state) {
      LX.lockState = state;
      // Another page plays: its files are not this page's to read.
      if (state === 0) return [];
      return openStore().then(function(opened) { db = opened; return storedFiles(); });
    });
    return Promise.all([served, stored, ready]).then(function(all) {
      var release = all[0], player = all[1];
      release.forEach(function(file) { if (file.name === DICTIONARY) releaseDictionary = fingerprint(file.bytes); });
      var kept = player.filter(function(file) {
        return !(file.name === DICTIONARY && file.release && fingerprint(file.bytes) === file.release);
      });
      return release.concat(kept);
    });
  };
  // The game's files, loading from the start; the game waits for the
  // test's script on a test's page.
  if (window.Module) LX.files = LX.gameFiles(LX.testReady);
})(window.LX = window.LX || {});
