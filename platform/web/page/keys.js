// The keys: the game's go to the game and nowhere else; F11 and Alt+Enter
// are the page's full screen. Sound may start only at a key of the
// player's, so the first key opens the audio.
"use strict";
(function(LX) {
  function key(event) {
    if (event.isComposing) return;
    if (event.code === 'F11' || (event.altKey && (event.code === 'Enter' || event.code === 'NumpadEnter'))) {
      event.preventDefault();
      if (!event.repeat) LX.fullScreen();
      return;
    }
    LX.allowSound();
    if (!LX.running()) return;
    var caps = event.getModifierState ? event.getModifierState('CapsLock') : false;
    var num = event.getModifierState ? event.getModifierState('NumLock') : true;
    // Straight into the game's code, which may be asleep meanwhile (a
    // call through ccall would be taken for one that went asleep itself).
    var text = Module._lexaton_web_key_text();
    Module.stringToUTF8(event.code, text, 32);
    Module.stringToUTF8(event.key, text + 32, 32);
    var taken = Module._lexaton_web_key(text, text + 32, event.shiftKey, event.ctrlKey, event.altKey, caps, num);
    if (taken) {
      event.preventDefault();
      LX.wake('key');
    }
  }
  window.addEventListener('keydown', key);
  window.addEventListener('keyup', function(event) {
    if (LX.running() && event.code !== 'F11') event.preventDefault();
  });
})(window.LX = window.LX || {});
