//# allFunctionsCalledOnLoad
// (The line above, first in lexaton.js, tells the browser that every function of
// the file runs as the page starts: it compiles them all at once, away from
// the page, rather than each on the page's time at its first call.)
