/*
 * Each way of asking for another alternative ends in Switch(int), which stores the request and the
 * piece's end on the switching side, then unlinks the alternatives there. The forms without an
 * index pick one and return early on an empty list, which also keeps the modulo from dividing by
 * zero.
 */
#include "track/TrackSwitcher.h"

#include "platform/core/Engine.h"
#include "track/Track.h"

namespace TarWhistle::Track {

TrackSwitcher::TrackSwitcher() { SetCallbacks(0); }

void TrackSwitcher::Awake() {
    if (!track) track = GetComponent<Track>();
}

void TrackSwitcher::Switch(int index) {
    if (Track* piece = track.get()) lastPosition = endSwitching() ? piece->TrackAbsoluteEnd() : piece->TrackAbsoluteStart();
    desiredPosition = index;
    switchStartTime = Time::time;
    switching = true;
    for (auto& ref : positions) {
        Track* alt = ref.get();
        if (!alt) continue;
        if (endSwitching())
            alt->SetPrevTrack(nullptr);
        else
            alt->SetNextTrack(nullptr);
    }
}

void TrackSwitcher::Switch() {
    const int n = static_cast<int>(positions.size());
    if (n == 0) return;
    Switch((desiredPosition + 1) % n);
    Log::Info("desired position " + std::to_string(desiredPosition), gameObject());
}

void TrackSwitcher::Switch1() {
    const int n = static_cast<int>(positions.size());
    if (n == 0) return;
    // With a single alternative 1 % 1 is 0, so the index stays in range.
    Switch(1 % n);
}

void TouchSwitch::OnMouseDown() {
    if (TrackSwitcher* s = switcher.get()) s->Switch1();
}

}  // namespace TarWhistle::Track
