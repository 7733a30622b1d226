#pragma once
// The game's process-wide values (the level numbers the theme screens keep, the level's score, the
// loading screen's next scene...) back to what a fresh process starts with. Live-object pointers are
// not touched: each clears its own when its object goes.
void ResetGameStatics();
