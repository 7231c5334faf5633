// The page's test hook: a test (index.html?test) gives the game a key
// script before it starts, and reads what the page showed, played,
// printed and kept in LX.test. A player's page keeps no record.
"use strict";
(function(LX) {
  LX.test = null;
  var testing = /[?&]test\b/.test(location.search);

  // Resolves once the game may start: at once for a player, at the test's
  // LX.startTest({ script: ... }) for a test.
  LX.testReady = new Promise(function(resolve) {
    if (!testing) return resolve();
    LX.startTest = function(test) {
      LX.test = { script: test.script, sound: [], printer: [], prints: [], shots: {}, digests: {}, played: [],
                  stores: [], times: {}, began: performance.now() };
      // The test's page plays its sounds as a player's would (its browser
      // lets a page play without a key first).
      LX.allowSound();
      resolve();
    };
  });

  // What the page did, for the test (kind: played, prints, stores).
  LX.record = function(kind, value) { if (LX.test) LX.test[kind].push(value); };
  LX.recordMoment = function(kind) { if (LX.test) LX.test[kind].push(performance.now() - LX.test.began); };

  // The test's key script, or null for a player's page.
  LX.testScript = function() { return LX.test ? LX.test.script : null; };
  // A line of the test's sound log (0) or printer log (1).
  LX.testLog = function(which, text) { (which == 0 ? LX.test.sound : LX.test.printer).push(text); };

  // A test's shot: the screen as the page shows it, as R G B bytes and
  // their SHA-256 (the shots a script takes on its own are kept whole).
  LX.shot = function(name, polls, lastPoll) {
    var data = LX.context.getImageData(0, 0, 640, 350).data;
    var rgb = new Uint8Array(640 * 350 * 3);
    for (var i = 0, j = 0; i < data.length; i += 4) {
      rgb[j++] = data[i]; rgb[j++] = data[i + 1]; rgb[j++] = data[i + 2];
    }
    if (!/^step/.test(name)) LX.test.shots[name] = rgb;
    LX.test.times[name] = { at: performance.now(), polls: polls, lastPoll: lastPoll };
    LX.test.digests[name] = crypto.subtle.digest('SHA-256', rgb).then(function(digest) {
      return Array.from(new Uint8Array(digest), function(b) { return ('0' + b.toString(16)).slice(-2); }).join('');
    });
  };
})(window.LX = window.LX || {});
