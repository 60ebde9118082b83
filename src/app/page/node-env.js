// Under node, the program sees the environment it was started with (emscripten starts it with a
// default environment of its own): PUMPED_* settings, LANG, HOME and the rest.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  for (var name in process.env) ENV[name] = process.env[name];
});
