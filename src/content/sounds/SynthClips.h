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
    // The same clip, its samples rendered the first time they are read.
    static std::shared_ptr<AudioClip> MakeLazy(const std::string& name);
};

// Makes every clip and registers it with Resources under its name. Clips already registered are kept.
// Lazy: the samples are rendered when first read, for a run whose sound nobody hears (headless), where
// mostly nothing reads them; otherwise all are rendered now, so no sound is made on the mixer's thread.
void RegisterSynthClips(bool lazy = false);
