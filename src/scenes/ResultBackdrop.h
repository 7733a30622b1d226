#pragma once
// The 3D scene behind the screens between levels: the theme's sky and ground around a stretch of track,
// with the train parked at the park after a finished ride, the train thrown off the rails after a failed
// one, or standing at the station while the next level loads. The camera drifts slowly round it.
class GameObject;

enum class BackdropScene {
    Parked,    // the train at the park, attractions behind it
    Derailed,  // the carts strewn beside a broken rail, smoke rising
    Station,   // the train waiting at the station
};

// Builds it for theme 1..3 (any other value looks like theme 1) and returns the camera, tagged
// "MainCamera". Call inside the scene's build.
GameObject* BuildResultBackdrop(int theme, BackdropScene scene);
