// SDL built from its own source (not emscripten's port of it) calls these helpers of emscripten's
// JavaScript library; naming them here keeps them in the build.
mergeInto(LibraryManager.library, {
  pumped_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  pumped_sdl_helpers: function () {},
});
