#pragma once
struct Scene;

// A sunny corner of the park: ground, a station with all five coaster cars on a track, riders, the
// attractions, trees, a fountain spray and a plot marker, seen from a camera tagged "MainCamera".
// Only the 3D part: the UI is added on top by whoever registers the scene.
void BuildShowcaseScene(Scene& scene);
