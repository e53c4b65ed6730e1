#include "audio/Audio_Manager.h"
#include "content/ContentManifest.h"
#include "data/Game_Parameter.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include <algorithm>
#include <string>

float Audio_Manager::volumeOf(int setting) {
    return static_cast<float>(std::clamp(setting, 0, 100)) / 100.0f;
}

namespace {
// A music track under the title the player reads after "♪" ("夜明けの港"); the file keeps its asset
// name, so a composer's file saved under that name still replaces it. A track the manifest does not
// list keeps its asset name.
std::shared_ptr<AudioClip> loadTrack(const std::string& resourceName) {
    std::shared_ptr<AudioClip> clip = AudioClip::Load(resourceName);
    const ContentAsset* asset = ContentManifest::find(resourceName);
    if (!clip || !asset || asset->title.empty()) return clip;
    return std::make_shared<AudioClip>(asset->title, clip->path()); // its length is read when first asked
}
} // namespace

void Audio_Manager::loadClips(const std::vector<std::string>& music, const std::vector<std::string>& effects,
                              const std::string& gacha) {
    bgms.clear();
    for (auto& name : music)
        if (auto clip = loadTrack(name)) bgms.push_back(std::move(clip));
    ses.clear();
    for (auto& name : effects)
        ses.push_back(AudioClip::Load(name));
    gacha_bgm = gacha.empty() ? nullptr : loadTrack(gacha);
}

// Sound is never worth stopping the battle for: a source the scene did not set is reported once and its
// calls do nothing.
bool Audio_Manager::present(const Ref<AudioSource>& source, bool& warned, const char* which) {
    if (source) return true;
    if (!warned)
        Log::error(std::string("Audio_Manager on ") + name() + ": no " + which + " source; it stays silent");
    warned = true;
    return false;
}

void Audio_Manager::Start() {
    if (present(SE, warnedNoSE_, "SE")) SE->setVolume(volumeOf(Game_Parameter::se));
    if (!present(BGM, warnedNoBGM_, "BGM")) return;
    BGM->setVolume(volumeOf(Game_Parameter::bgm));
    playBGM();
}

void Audio_Manager::Update() {
    if (!present(BGM, warnedNoBGM_, "BGM")) return;
    if (!BGM->isPlaying() && wait_time <= 0 && !is_pause) playBGM();
    wait_time -= Time::deltaTime();
}

void Audio_Manager::playBGM() {
    // A fade still running would otherwise carry on into the new track and swap in the gacha track.
    if (fade_) StopCoroutine(fade_);
    fade_ = {};
    is_pause = false;
    wait_time = 1;
    if (!present(BGM, warnedNoBGM_, "BGM")) return;
    if (bgms.empty()) {
        if (!warnedNoTracks_) Log::warning("Audio_Manager: no music tracks to play");
        warnedNoTracks_ = true;
        BGM->Stop();
        return;
    }
    const auto& track = bgms[static_cast<size_t>(Random::Range(0, static_cast<int>(bgms.size())))];
    BGM->Stop();
    BGM->clip = track;
    BGM->setVolume(volumeOf(Game_Parameter::bgm));
    BGM->loop = false;
    BGM->Play();

    if (!text) return;
    title_.assign("♪").append(track->name());
    text->setText(title_);
    GameObject& title = text->gameObject();
    // A title still on screen starts over, so every track gets its whole animation.
    if (title.activeSelf()) title.SetActive(false);
    title.SetActive(true);
}

void Audio_Manager::StopBGM() {
    is_pause = true;
    if (fade_) StopCoroutine(fade_);
    if (!present(BGM, warnedNoBGM_, "BGM")) return;
    fade_ = StartCoroutine(_fadeToGachaBGM());
}

Routine Audio_Manager::_fadeToGachaBGM() {
    while (BGM->volume() > 0) {
        BGM->setVolume(std::max(0.0f, BGM->volume() - 0.4f * Time::deltaTime()));
        co_await WaitForEndOfFrame{};
    }
    if (!gacha_bgm)
        Log::warning("Audio_Manager: no gacha track; the music stays silent until the rotation resumes");
    BGM->clip = gacha_bgm;
    BGM->setVolume(volumeOf(Game_Parameter::bgm));
    BGM->loop = true;
    BGM->Play();
}

bool Audio_Manager::validSE(int num) const {
    return num >= 0 && num < static_cast<int>(ses.size()) && ses[static_cast<size_t>(num)] != nullptr;
}

void Audio_Manager::playSE(int num) {
    if (!validSE(num) || !present(SE, warnedNoSE_, "SE") || SE->volume() <= 0) return;
    SE->PlayOneShot(ses[static_cast<size_t>(num)]);
}

void Audio_Manager::playSE_one(int num) {
    if (!validSE(num) || !present(SE, warnedNoSE_, "SE") || SE->volume() <= 0 || SE->isPlaying()) return;
    SE->clip = ses[static_cast<size_t>(num)];
    SE->Play();
}

void Audio_Manager::playSEContinuous(int num, int count) {
    // One repeated effect at a time, so stopSECoContinuous always silences what is repeating.
    stopSECoContinuous();
    cor = StartCoroutine(_playSEContinuous(num, count));
}

void Audio_Manager::stopSECoContinuous() {
    if (cor) StopCoroutine(cor);
    cor = {};
}

Routine Audio_Manager::_playSEContinuous(int num, int count) {
    for (int i = 0; i < count; ++i) {
        if (validSE(num) && present(SE, warnedNoSE_, "SE")) SE->PlayOneShot(ses[static_cast<size_t>(num)]);
        co_await WaitForSeconds{0.8f};
    }
}
