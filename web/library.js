// JavaScript the game's module links in. SDL's inline JavaScript calls these runtime helpers without
// declaring them; the window's start declares them for it.
mergeInto(LibraryManager.library, {
  coaster_keep_sdl_helpers__deps: ["$autoResumeAudioContext", "$dynCall"],
  coaster_keep_sdl_helpers: function () {},
});
