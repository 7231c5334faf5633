// The printout: each page of it (up to a form feed) on a page of paper,
// in the browser's print dialog, where the player picks a printer or
// saves it as a document.
"use strict";
(function(LX) {
  LX.canPrint = function() { return typeof window.print === 'function'; };

  LX.print = function(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i++) text += String.fromCharCode(bytes[i]);
    LX.record('prints', text);
    var pages = text.split('\f');
    if (pages.length > 1 && /^\n*$/.test(pages[pages.length - 1])) pages.pop();
    var out = document.getElementById('printout');
    out.textContent = '';
    pages.forEach(function(page) {
      var pre = document.createElement('pre');
      pre.textContent = page.replace(/^\n/, '');
      out.appendChild(pre);
    });
    window.print();
  };
})(window.LX = window.LX || {});
