/*
 * Each call compares both links between the switch piece and the requested alternative and
 * rewrites them as a pair, so running it on every update changes nothing once they agree.
 */
#include "content/LevelContentSwitchRoute.h"

#include "platform/core/Engine.h"
#include "track/Track.h"
#include "track/TrackSwitcher.h"

namespace tt = TarWhistle::Track;

void LevelContentSwitchRoute::Apply() {
    tt::TrackSwitcher* s = switcher.get();
    if (!s || s->positions.empty()) return;
    tt::Track* piece = s->track.get();
    if (!piece) return;
    const int n = static_cast<int>(s->positions.size());
    // The double modulo keeps negative requests in range: -1 of 3 positions gives 2.
    const int want = ((s->desiredPosition % n) + n) % n;
    tt::Track* alt = s->positions[want].get();
    if (!alt) return;
    const bool end = s->endSwitching();
    tt::Track* linked = end ? piece->NextTrack() : piece->PrevTrack();
    tt::Track* back = end ? alt->PrevTrack() : alt->NextTrack();
    if (linked == alt && back == piece) return;
    if (end) {
        piece->SetNextTrack(alt);
        alt->SetPrevTrack(piece);
    } else {
        piece->SetPrevTrack(alt);
        alt->SetNextTrack(piece);
    }
}
