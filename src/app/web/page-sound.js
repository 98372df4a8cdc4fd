// What the page's sound is set to, read from the browser's own audio nodes that
// OpenAL plays through: the context's master gain and each source's gain node,
// by the source's OpenAL name, with whether it loops and plays. The page's test
// reads the options' volumes and mute here, where the browser applies them.
Module['soundGains'] = function () {
  var ctx = typeof AL === 'object' && AL.currentCtx;
  if (!ctx) return null;
  var sources = [];
  for (var id in ctx.sources) {
    var s = ctx.sources[id];
    sources.push({id: s.id, gain: s.gain.gain.value, looping: !!s.looping, playing: s.state === 0x1012 /* AL_PLAYING */});
  }
  return {master: ctx.gain.gain.value, state: ctx.audioCtx.state, sources: sources};
};
