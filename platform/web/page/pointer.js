// Presses on the picture: a tap or a click is pressed where it was let go
// (the game turns it into the keys the player would have pressed there),
// a swipe up or down, or the wheel, scrolls the list under it a line for
// each of the list's rows it travels. While the game's line editor waits,
// a touch device's own keyboard is opened on an unseen text field, and
// what it types goes to the game as keys. On a phone held upright the
// screen's key hints stand again below the picture as large buttons.
"use strict";
(function(LX) {
  var canvas = document.getElementById('screen');
  var field = document.getElementById('typing');
  var ROW = 14;      // a list's row, in the screen's pixels
  var SLOP = 8;      // CSS pixels a finger may wander in a tap
  var touching = null;
  LX.lastPointer = null;  // the kind of the last press: 'mouse', 'touch', 'pen'

  function place(event) {
    var r = canvas.getBoundingClientRect();
    return { x: event.clientX - r.left, y: event.clientY - r.top, w: r.width, h: r.height };
  }

  canvas.addEventListener('pointerdown', function(event) {
    LX.lastPointer = event.pointerType;
    LX.allowSound();
    if (!LX.running() || (event.pointerType === 'mouse' && event.button !== 0)) return;
    event.preventDefault();
    var p = place(event);
    touching = { id: event.pointerId, x: p.x, y: p.y, scrolled: 0, moved: false };
    if (canvas.setPointerCapture) canvas.setPointerCapture(event.pointerId);
  });
  canvas.addEventListener('pointermove', function(event) {
    var t = touching;
    if (!t || event.pointerId !== t.id || !LX.running()) return;
    var p = place(event);
    if (Math.abs(p.x - t.x) > SLOP || Math.abs(p.y - t.y) > SLOP) t.moved = true;
    if (event.pointerType === 'mouse') return;  // a mouse scrolls by its wheel
    // A finger moving up brings the list's later rows into view.
    var lines = Math.trunc((t.y - p.y) / (p.h * ROW / 350));
    if (lines !== t.scrolled && Module._lexaton_web_scroll(t.x, t.y, p.w, p.h, lines - t.scrolled)) {
      t.scrolled = lines;
      LX.wake('key');
    }
  });
  canvas.addEventListener('pointerup', function(event) {
    var t = touching;
    if (!t || event.pointerId !== t.id) return;
    touching = null;
    if (t.moved || !LX.running()) return;
    var p = place(event);
    if (Module._lexaton_web_press(t.x, t.y, p.w, p.h)) LX.wake('key');
    if (LX.typingOpen) LX.showKeyboard();
  });
  canvas.addEventListener('pointercancel', function() { touching = null; });
  canvas.addEventListener('wheel', function(event) {
    if (!LX.running()) return;
    event.preventDefault();
    var p = place(event);
    var lines = event.deltaMode === 1 ? event.deltaY : event.deltaY / 40;
    lines = lines < 0 ? Math.floor(lines) : Math.ceil(lines);
    if (lines && Module._lexaton_web_scroll(p.x, p.y, p.w, p.h, lines)) LX.wake('key');
  }, { passive: false });

  // The soft keyboard: on a touch device only, while the line editor waits.
  // The field holds one blank, so that a Backspace always has something to
  // take and says so.
  LX.typingOpen = false;
  function touchDevice() {
    return LX.lastPointer === 'touch' || LX.lastPointer === 'pen' ||
      (LX.lastPointer === null && window.matchMedia && matchMedia('(pointer: coarse)').matches);
  }
  LX.showKeyboard = function() {
    if (!touchDevice() || document.activeElement === field) return;
    field.value = ' ';
    field.focus({ preventScroll: true });
  };
  LX.typing = function(open) {
    LX.typingOpen = open;
    if (open) LX.showKeyboard();
    else if (document.activeElement === field) {
      field.blur();
      canvas.focus({ preventScroll: true });
    }
  };
  // A character as the key that types it: its code, and the key's text.
  function codeOf(c) {
    if (/[a-z]/i.test(c)) return 'Key' + c.toUpperCase();
    if (/[0-9]/.test(c)) return 'Digit' + c;
    if (c === ' ') return 'Space';
    return '';
  }
  function press(code, key) {
    var text = Module._lexaton_web_key_text();
    Module.stringToUTF8(code, text, 32);
    Module.stringToUTF8(key, text + 32, 32);
    return Module._lexaton_web_key(text, text + 32, false, false, false, false, true);
  }
  field.addEventListener('input', function(event) {
    if (!LX.running()) return;
    var taken = false;
    if (event.inputType === 'deleteContentBackward') taken = press('Backspace', 'Backspace');
    else if (event.inputType === 'insertLineBreak') taken = press('Enter', 'Enter');
    else {
      var typed = event.data !== null && event.data !== undefined ? event.data : field.value.slice(1);
      for (var i = 0; i < typed.length; i++) {
        var code = codeOf(typed[i]);
        if (code) taken = press(code, typed[i]) || taken;
      }
    }
    field.value = ' ';
    if (taken) LX.wake('key');
  });

  // The hints' buttons: a press of one is a press on its hint.
  var buttons = document.getElementById('buttons');
  LX.hints = function(text) {
    buttons.textContent = '';
    text.split('\n').forEach(function(line) {
      var f = line.split(' ');
      if (f.length < 5) return;
      var x = (Number(f[0]) + Number(f[2])) / 2 + 0.5, y = (Number(f[1]) + Number(f[3])) / 2 + 0.5;
      var button = document.createElement('button');
      button.type = 'button';
      button.textContent = f.slice(4).join(' ');
      button.addEventListener('click', function() {
        LX.allowSound();
        if (LX.running() && Module._lexaton_web_press(x, y, 640, 350)) LX.wake('key');
      });
      buttons.appendChild(button);
    });
  };
})(window.LX = window.LX || {});
