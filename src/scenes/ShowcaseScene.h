#pragma once
struct Scene;

// A sunny corner of the park: ground, a station with all five coaster cars on a track, riders, the
// attractions, trees, a fountain spray and a plot marker, seen from a camera tagged "MainCamera".
// Only the 3D part, held still apart from the turning rides.
void BuildShowcaseScene(Scene& scene);

// The whole showcase, registered as "Showcase": the park above plus a walker, looping confetti, music
// and a UI panel on the left (title, tap counter, a radial dial, a vertical "Speed" slider for the
// rides and a "PlayButton" that plays the "Button" clip and punches its scale).
void BuildShowcaseWithPanel(Scene& scene);
