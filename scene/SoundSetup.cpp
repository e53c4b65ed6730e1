/*
 * Creates the sound object, with an Audio_Manager and separate AudioSources for music and effects,
 * and a hidden now-playing title on the canvas. Clip names come from the content manifest and go
 * to the manager through loadClips. p.scene and p.canvasObj must be set before the call; p.audio
 * is set at its end.
 */
#include "scene/SoundSetup.h"
#include "audio/Audio_Manager.h"
#include "audio/BGMtextAnimation.h"
#include "content/ContentManifest.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "scene/SceneKit.h"
#include <string>
#include <vector>

void SoundSetup::build(SceneParts& p) {
    Scene& scene = *p.scene;
    GameObject& canvasObj = *p.canvasObj;
    // Sound: music rotation, effects, and the now-playing title.
    {
        auto& audioObj = scene.CreateObject("Audio_Manager");
        auto& am = audioObj.AddComponent<Audio_Manager>();
        auto& music = audioObj.AddComponent<AudioSource>();
        auto& effectsSrc = audioObj.AddComponent<AudioSource>();
        am.BGM = Ref<AudioSource>(music);
        am.SE = Ref<AudioSource>(effectsSrc);
        std::vector<std::string> tracks, ses;
        // The gacha track is kept out of the rotation list because loadClips takes it as an
        // argument of its own.
        for (const ContentAsset* a : ContentManifest::musicRotation())
            if (a != ContentManifest::gachaMusic()) tracks.push_back(a->name);
        // Pushed in index order, so a position in ses equals the manifest's effect index.
        for (int i = 0; i < ContentManifest::kSoundEffects; ++i)
            ses.push_back(ContentManifest::soundEffect(i));
        const ContentAsset* gacha = ContentManifest::gachaMusic();
        am.loadClips(tracks, ses, gacha ? gacha->name : "");
        Text& title = SceneKit::text(canvasObj, "NowPlaying", "", 32, SceneKit::cream(), {0.5f, 1}, {0, -250},
                                     {700, 50});
        title.gameObject().AddComponent<BGMtextAnimation>();
        title.gameObject().SetActive(false);
        am.text = Ref<Text>(title);
        p.audio = &am;
    }
}
