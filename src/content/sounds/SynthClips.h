#pragma once
// The game's sounds, made in code at start-up (no sound files ship with the game).
#include <memory>
#include <string>
#include <vector>

class AudioClip;

struct SynthClipInfo {
    const char* name;
    float seconds;  // length of the clip
    bool loop;      // made to repeat seamlessly
};

class SynthClips {
public:
    // Every clip RegisterSynthClips provides.
    static const std::vector<SynthClipInfo>& All();
    // Synthesizes one clip by name; null for a name not in All().
    static std::shared_ptr<AudioClip> Make(const std::string& name);
};

// Makes every clip and registers it with Resources under its name. Clips already registered are kept.
void RegisterSynthClips();
