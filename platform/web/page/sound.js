// Sound: the speaker's samples (made by the game's code) through the
// page's audio. The next sound starts where the last one ended, or a
// moment from now; its samples are laid on the audio's time line to the
// sample.
"use strict";
(function(LX) {
  var LEAD = 0.01;  // s: the audio is asked a little ahead of its clock
  var mayPlay = false;  // the page may open its audio (after a key)
  var soundEnd = -1;  // the sample where the last sound's notes end
  var soundSource = null;
  var soundStart = 0;
  var restTimer = 0;
  LX.audio = null;

  // A browser lets a page play only after a key of the player's.
  LX.allowSound = function() { mayPlay = true; };

  // The audio, at the speaker's rate, once the page may play; its rate, or
  // 0 while there is none.
  LX.soundRate = function(rate) {
    var Audio = window.AudioContext || window.webkitAudioContext;
    if (!LX.audio && mayPlay && Audio) {
      try { LX.audio = new Audio({ latencyHint: 'interactive', sampleRate: rate }); }
      catch (e) { mayPlay = false; }
    }
    return LX.audio ? LX.audio.sampleRate : 0;
  };

  // The samples of silence since the last sound ended, or -1.
  LX.soundGap = function() {
    var audio = LX.audio, rate = audio.sampleRate;
    if (audio.state === 'suspended') audio.resume();
    var start = Math.ceil((audio.currentTime + LEAD) * rate);
    var gap = soundEnd < 0 ? -1 : Math.max(0, start - soundEnd);
    soundStart = gap < 0 ? start : soundEnd + gap;
    return gap;
  };

  // The samples from where LX.soundGap said, their last tail the filters'
  // settling; the ms until the sound has been heard.
  LX.sound = function(samples, tail) {
    var audio = LX.audio, rate = audio.sampleRate;
    var buffer = audio.createBuffer(1, Math.max(1, samples.length), rate);
    buffer.copyToChannel(samples, 0);
    var source = audio.createBufferSource();
    source.buffer = buffer;
    source.connect(audio.destination);
    var at = soundStart / rate;
    // The last sound's settling gives way here to this one.
    if (soundSource) soundSource.stop(at);
    source.start(at);
    soundSource = source;
    soundEnd = soundStart + samples.length - tail;
    LX.record('played', [soundStart, samples.length - tail, samples.reduce(function(m, x) {
      return Math.max(m, Math.abs(x)); }, 0)]);
    // The audio rests once the sound has died away, as the window's
    // device closes: a running audio graph costs time even in silence.
    if (restTimer) clearTimeout(restTimer);
    var ends = (soundStart + samples.length) / rate - audio.currentTime;
    restTimer = setTimeout(function() {
      restTimer = 0;
      if (LX.audio && LX.audio.state === 'running') LX.audio.suspend();
      soundEnd = -1;
      soundSource = null;
    }, Math.max(0, ends * 1000) + 2000);
    var latency = (audio.outputLatency || 0) + (audio.baseLatency || 0);
    return Math.max(0, (soundEnd / rate - audio.currentTime + latency) * 1000);
  };
})(window.LX = window.LX || {});
