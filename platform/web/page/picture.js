// The picture: the game's 640 x 350 screen in the canvas on view, at the
// 4:3 shape of the EGA monitor, as large as the window allows; full screen
// on a double click (and on the keys of keys.js).
"use strict";
(function(LX) {
  // The game draws into a canvas of the screen's own 640 x 350 pixels; the
  // one on view holds it enlarged by whole pixels, each screen pixel a
  // block of the same size, to the first size at or above the display's,
  // which the browser then brings down to the display's pixels. So every
  // row and column of the screen keeps its share of the display within one
  // pixel, and only the pixels on an edge between two screen pixels mix
  // their colours: sharp at any size of the window.
  var canvas = document.getElementById('screen');
  if (window.Module) Module.canvas = canvas;
  var screen = document.createElement('canvas');
  screen.width = 640;
  screen.height = 350;
  var shown = canvas.getContext('2d', { alpha: false });
  // The screen as the game drew it (a test reads its pixels here).
  LX.context = screen.getContext('2d', { alpha: false });
  var across = 1, down = 1;

  // A rectangle of the screen onto the canvas on view, each pixel a block.
  function show(x, y, w, h) {
    shown.imageSmoothingEnabled = false;
    shown.drawImage(screen, x, y, w, h, x * across, y * down, w * across, h * down);
  }

  // The 4:3 picture as large as the window allows, at whole pixels of the
  // display; while the page has lines of its own to say (LX.tell), above
  // them, a pixel of the page's black between.
  var note = document.getElementById('note');
  function fit() {
    var ratio = window.devicePixelRatio || 1;
    var below = LX.telling ? Math.ceil(note.getBoundingClientRect().height) + 1 : 0;
    var w = Math.max(1, Math.floor(Math.min(window.innerWidth, (window.innerHeight - below) * 4 / 3) * ratio));
    var h = Math.max(1, Math.floor(w * 3 / 4));
    canvas.style.width = (w / ratio) + 'px';
    canvas.style.height = (h / ratio) + 'px';
    canvas.style.marginBottom = below + 'px';
    across = Math.ceil(w / 640);
    down = Math.ceil(h / 350);
    if (canvas.width !== 640 * across || canvas.height !== 350 * down) {
      canvas.width = 640 * across;
      canvas.height = 350 * down;
      show(0, 0, 640, 350);
    }
  }
  window.addEventListener('resize', fit);
  // The display's pixel ratio changes alone (the window taken to another
  // monitor, the page zoomed): a query of the ratio now tells when it no
  // longer holds.
  function watchRatio() {
    if (!window.matchMedia) return;
    var query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    var changed = function() {
      if (query.removeEventListener) query.removeEventListener('change', changed);
      else query.removeListener(changed);
      fit();
      watchRatio();
    };
    if (query.addEventListener) query.addEventListener('change', changed);
    else query.addListener(changed);
  }
  fit();
  watchRatio();
  LX.fit = fit;

  // A rectangle of the game's screen (an ImageData of all of it) on view.
  LX.present = function(image, x, y, w, h) {
    LX.context.putImageData(image, 0, 0, x, y, w, h);
    show(x, y, w, h);
    LX.loaded();
    if (LX.onPresent) LX.onPresent(x, y, w, h);
  };

  LX.fullScreen = function() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen();
  };
  // A mouse's double click only: two quick taps of a finger are two
  // presses of the game's (two tiles), never the page's full screen.
  canvas.addEventListener('dblclick', function() {
    if (!LX.lastPointer || LX.lastPointer === 'mouse') LX.fullScreen();
  });
})(window.LX = window.LX || {});
