// What only the browser can do for the page's back end (platform/web/backend.cpp),
// handed to the page's own script (platform/web/page/*.js), which keeps the
// state of each: sleeping in the event loop until a key or a deadline
// (run.js), drawing into the canvas (picture.js), the player's files in
// IndexedDB and the lock of one game per site (storage.js), sound through
// Web Audio (sound.js), the print dialog (print.js), a test's script and
// records (test.js). Here only the game's memory is read and written.

mergeInto(LibraryManager.library, {
  // Sleeps until the deadline (ms; negative: none), or until a key or the
  // page's close when keys_wake is set. Nothing runs meanwhile but the
  // deadline's one timer.
  lexaton_web_wait: function(ms, keys_wake) {
    return Asyncify.handleSleep(function(wakeUp) { LX.sleep(ms, !!keys_wake, wakeUp); });
  },

  // The browser's turn, at once, after the events already waiting.
  lexaton_web_yield: function() {
    return Asyncify.handleSleep(function(wakeUp) { LX.handOver(wakeUp); });
  },

  // The rectangle of the screen (640 x 350, R G B A bytes) into the canvas.
  lexaton_web_present: function(rgba, x, y, w, h) {
    LX.present(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 350 * 4), 640, 350), x, y, w, h);
  },

  // A file the game replaced, whole into the store; the game goes on once
  // the browser has it on its disk (1), or would not keep it (0; -1 for
  // want of room: the browser's storage for the site is full).
  lexaton_web_store: function(name, bytes, length) {
    var file = UTF8ToString(name);
    var copy = HEAPU8.slice(bytes, bytes + length);
    return Asyncify.handleSleep(function(wakeUp) {
      LX.store(file, copy).then(function() { wakeUp(1); }, function(error) {
        console.error('LEXATON: ' + file + ' could not be kept in the browser: ' + error);
        wakeUp(error === 'QuotaExceededError' ? -1 : 0);
      });
    });
  },

  lexaton_web_forget: function(name) {
    var file = UTF8ToString(name);
    return Asyncify.handleSleep(function(wakeUp) {
      LX.store(file, null).then(function() { wakeUp(1); }, function(error) {
        console.error('LEXATON: ' + file + ' could not be taken from the browser: ' + error);
        wakeUp(0);
      });
    });
  },

  // 1: this page holds the lock; 0: another page does; -1: no such locks.
  lexaton_web_lock_state: function() { return LX.lockState; },

  lexaton_web_can_print: function() { return LX.canPrint() ? 1 : 0; },

  lexaton_web_print: function(text, length) { LX.print(HEAPU8.slice(text, text + length)); },

  // The audio's samples a second, asked at that rate, or 0 while there is
  // no sound to be had (before the player's first key, or a browser
  // without audio).
  lexaton_web_sound_rate: function(rate) { return LX.soundRate(rate); },

  // Where the next sound starts: the samples of silence since the last
  // one ended, or -1 for a first sound or one long after the last.
  lexaton_web_sound_gap: function() { return LX.soundGap(); },

  // Plays the samples from where lexaton_web_sound_gap said, the last tail
  // of them being the filters' settling (cut where the next sound starts);
  // answers the ms until the sound has been heard.
  lexaton_web_sound: function(samples, count, tail) {
    return LX.sound(HEAPF32.subarray(samples >> 2, (samples >> 2) + count), tail);
  },

  // The test's key script, or 0 for a player's page.
  lexaton_web_test_script: function() {
    var script = LX.testScript();
    return script === null ? 0 : allocateUTF8(script);
  },
  lexaton_web_test_shot: function(name, polls, last_poll_ms) { LX.shot(UTF8ToString(name), polls, last_poll_ms); },
  lexaton_web_test_log: function(which, line, length) {
    var text = '';
    for (var i = 0; i < length; i++) text += String.fromCharCode(HEAPU8[line + i]);
    LX.testLog(which, text);
  },

  lexaton_web_ended: function(status) { LX.end(status); },

  // The line editor waits for typed text (1) or is done (0).
  lexaton_web_typing: function(open) { if (LX.typing) LX.typing(!!open); },

  // The key hints on view, a line each: "X1 Y1 X2 Y2 LABEL".
  lexaton_web_hints: function(text) { if (LX.hints) LX.hints(UTF8ToString(text)); },
});
