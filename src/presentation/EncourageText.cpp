#include "presentation/EncourageText.h"

#include "level/GameManager.h"
#include "level/PrefKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"
#include "platform/core/RunContext.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "presentation/SoundSetting.h"

EncourageText::EncourageText() {
    SetCallbacks(0);
}

EncourageText::~EncourageText() {
    if (instance == this) instance = nullptr;
}

void EncourageText::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void EncourageText::OnEnable() {
    instance = this;
}

void EncourageText::Scalein() {
    const int theme = PlayerPrefs::GetInt(PrefKeys::SelectTheme);
    GameManager* gm = GameManager::_instance;
    if (theme >= 1 && theme <= 3 && gm && !gm->encouragementTxt.empty()) {
        const auto& texts = gm->encouragementTxt;
        const size_t pick = static_cast<size_t>(Run::RangeInclusive(RandomPurpose::PraiseTexts, 0, static_cast<int>(texts.size()) - 1));
        textwow = texts[pick];
        if (GameObject* t = textwow.get()) t->SetActive(true);
    }
    if (GameObject* t = textwow.get())
        Tween::Scale(t, Vector3(0.5f, 0.5f, 1.0f), 0.35f)
            .SetAxes(TweenAxes::XY)
            .SetEase(EaseType::easeOutElastic);
}

Coroutine EncourageText::ScaleOut() {
    co_await WaitForSeconds{0.35f};
    if (GameObject* t = textwow.get())
        Tween::Scale(t, Vector3(0.0f, 0.0f, 1.0f), 0.35f).SetAxes(TweenAxes::XY).SetEase(EaseType::linear);
    co_await WaitForSeconds{0.51f};
    if (GameObject* t = textwow.get()) t->SetActive(false);
}

Coroutine EncourageText::SoundOut() {
    co_await WaitForSeconds{0.6f};
    GameObject* t = textwow.get();
    clipsound = t ? t->GetComponent<AudioSource>() : nullptr;
    AudioSource* s = clipsound.get();
    // A praise sound is an effect sound: silent with sound off.
    if (!s || !SoundSetting::IsOn()) co_return;
    if (s->isActiveAndEnabled()) {
        s->Play();
    } else if (s->clip) {
        // From the text's own volume the text is already hidden when its sound is due; a hidden source
        // cannot play, so the clip is heard from where the player listens instead of being lost.
        Camera* cam = Camera::main();
        AudioSource::PlayClipAtPoint(s->clip, cam ? cam->transform()->position() : s->transform()->position(),
                                     s->volume);
    }
}

void EncourageText::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    Scalein();
    Invoke([this] { StartCoroutine(ScaleOut()); }, 1.0f, "ScaleOut");
    Invoke([this] { StartCoroutine(SoundOut()); }, 2.0f, "SoundOut");
}
