/*
 * Makes the content pack, one job per category, each on its own SDL thread where one can be had. A
 * job gets the category's pieces from its generator, compares them with the manifest, writes each
 * piece or copies a hand-made file in its place, and may add a contact sheet. Mismatches are
 * logged and fail the job but do not stop the writing, while a generated file that cannot be
 * written ends the loop over that category's files. The jobs share only the caller's options and
 * the manifest, and their results are combined after every thread has ended.
 */
#include "content/ContentPack.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "content/AdCreativeGenerator.h"
#include "content/BackgroundGenerator.h"
#include "content/CharacterGenerator.h"
#include "content/ContactSheet.h"
#include "content/ContentManifest.h"
#include "content/EffectGenerator.h"
#include "content/IconGenerator.h"
#include "content/MonsterGenerator.h"
#include "content/MusicGenerator.h"
#include "content/OggWriter.h"
#include "content/PngWriter.h"
#include "content/SoundEffectGenerator.h"
#include "content/UiSkinGenerator.h"
#include "content/WavWriter.h"

namespace content {

namespace {

// Checks a category's pieces against the manifest: every listed name made once, sizes as listed.
bool matchesManifest(const std::string& category, const std::vector<std::string>& names,
                     const std::vector<std::pair<int, int>>& sizes) {
    // Problems only clear this flag and the scan goes on, so one run reports all wrong names and
    // sizes.
    bool ok = true;
    std::map<std::string, int> made;
    for (size_t i = 0; i < names.size(); ++i) {
        const ContentAsset* a = ContentManifest::find(names[i]);
        // The manifest lookup spans all categories, so a listed name that belongs to another
        // category has to be refused here. Skipping the rest also keeps a null entry away from the
        // size check.
        if (!a || a->category != category) {
            SDL_Log("contentgen: %s made \"%s\", which the manifest does not list", category.c_str(),
                    names[i].c_str());
            ok = false;
            continue;
        }
        if (++made[names[i]] > 1) {
            SDL_Log("contentgen: \"%s\" made twice", names[i].c_str());
            ok = false;
        }
        // sizes is empty for clips; otherwise it runs parallel to names, one entry per name.
        if (!sizes.empty() && (sizes[i].first != a->width || sizes[i].second != a->height)) {
            SDL_Log("contentgen: \"%s\" is %dx%d, the manifest says %dx%d", names[i].c_str(), sizes[i].first,
                    sizes[i].second, a->width, a->height);
            ok = false;
        }
    }
    int missing = 0;
    for (const ContentAsset* a : ContentManifest::inCategory(category)) {
        // missing counts every absent name, but only the first three are logged one by one. With
        // five absent, three names are printed and then "2 more".
        if (!made.count(a->name) && ++missing <= 3)
            SDL_Log("contentgen: \"%s\" is listed but was not made", a->name.c_str());
    }
    if (missing > 3) SDL_Log("contentgen: %d more names of %s were not made", missing - 3, category.c_str());
    if (missing > 0) ok = false;
    return ok;
}

// A hand-made file with the same path wins over the generated piece.
bool useOverride(const ContentPack::Options& o, const std::string& path, bool& ok) {
    // False tells the caller to write the generated piece itself. True means a hand-made file was
    // found, even if copying it failed; that failure is passed on through ok, which is only ever
    // cleared here.
    if (o.overrides.empty()) return false;
    const std::filesystem::path src = std::filesystem::path(o.overrides) / path;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(src, ec)) return false;
    const std::filesystem::path dst = std::filesystem::path(o.out_dir) / path;
    std::filesystem::create_directories(dst.parent_path(), ec);
    // A directory that could not be created shows up as a failed copy, since this call sets ec
    // anew.
    std::filesystem::copy_file(src, dst, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
        SDL_Log("contentgen: cannot copy %s to %s: %s", src.c_str(), dst.c_str(), ec.message().c_str());
        ok = false;
    }
    return true;
}

// Sound effects are short and played often: PCM. Music is Ogg Vorbis, streamed by the game. A hand-made
// track may come as .ogg or .wav; only one file of a track is left in the pack, so the game plays that one.
bool writeClip(const ContentPack::Options& o, const std::string& name, const std::vector<int16_t>& samples,
               bool& ok) {
    // A name the manifest does not list is still written, as WAV; matchesManifest has already
    // reported it by then.
    const ContentAsset* a = ContentManifest::find(name);
    if (!a || a->kind != AssetKind::Music)
        return useOverride(o, name + ".wav", ok) ||
               WavWriter::write(samples, o.out_dir + "/" + name + ".wav");
    const std::string base = o.out_dir + "/" + name;
    std::error_code ec;
    // The .ogg is tried first, so it wins when the overrides folder holds both forms. The other
    // form is then removed from the output folder, where an earlier run may have left it.
    if (useOverride(o, name + ".ogg", ok)) {
        std::filesystem::remove(base + ".wav", ec);
        return true;
    }
    if (useOverride(o, name + ".wav", ok)) {
        std::filesystem::remove(base + ".ogg", ec);
        return true;
    }
    std::filesystem::remove(base + ".wav", ec); // a track from an older pack
    return OggWriter::write(samples, base + ".ogg");
}

bool runCategory(const std::string& cat, const ContentPack::Options& o) {
    bool ok = true;
    if (ContentPack::isSoundCategory(cat)) {
        const ClipSet clips = ContentPack::clips(cat);
        std::vector<std::string> names;
        for (const auto& [n, s] : clips)
            names.push_back(n);
        // This assignment replaces ok, so it has to come before the writing; the later steps can
        // only lower the result.
        ok = matchesManifest(cat, names, {});
        // The first file that cannot be written stops the category: the folder is not usable.
        for (const auto& [n, s] : clips)
            if (!writeClip(o, n, s, ok)) {
                ok = false;
                break;
            }
        // The write stands to the left of && ok, so the sheet is still made when an earlier step
        // failed. It shows the generated clips, not the hand-made ones that replaced them.
        if (!o.sheets_dir.empty())
            ok = PngWriter::write(ContactSheet::ofClips(cat, clips), o.sheets_dir + "/" + cat + ".png") && ok;
    } else {
        const PictureSet pics = ContentPack::pictures(cat);
        std::vector<std::string> names;
        std::vector<std::pair<int, int>> sizes;
        for (const auto& [n, im] : pics) {
            names.push_back(n);
            sizes.emplace_back(im.width(), im.height());
        }
        ok = matchesManifest(cat, names, sizes);
        for (const auto& [n, im] : pics)
            if (!useOverride(o, "sprites/" + n + ".png", ok) &&
                !PngWriter::write(im, o.out_dir + "/sprites/" + n + ".png")) {
                ok = false;
                break;
            }
        if (!o.sheets_dir.empty()) {
            // Long effect strips are folded into rows of four frames so every frame can be seen.
            PictureSet shown = pics;
            // Only this copy is folded; the strips written to the pack keep all their frames in
            // one row.
            for (auto& [n, im] : shown) {
                const ContentAsset* a = ContentManifest::find(n);
                // Ten 128 px frames become a 512x384 picture of three rows, with frame 9 at column
                // 1 of row 2. Strips whose four frames would pass 512 px stay as they are.
                if (!a || a->frames <= 4 || a->frame_w * 4 > 512) continue;
                const int rows = (a->frames + 3) / 4;
                Image folded(a->frame_w * 4, a->frame_h * rows);
                for (int f = 0; f < a->frames; ++f)
                    folded.copyFrom(im, f * a->frame_w, 0, a->frame_w, a->frame_h, (f % 4) * a->frame_w,
                                    (f / 4) * a->frame_h);
                im = folded;
            }
            // Groups of three rely on the chara pieces coming as stand, dot and dotsprite for each
            // id, the order in which the manifest lists them.
            ok = PngWriter::write(ContactSheet::ofPictures(cat, shown, cat == "chara" ? 3 : 1),
                                  o.sheets_dir + "/" + cat + ".png") &&
                 ok;
        }
    }
    return ok;
}

} // namespace

// A new picture category needs a line here as well as a place in the manifest's categories;
// without it the set is empty and its listed names are reported as not made.
PictureSet ContentPack::pictures(const std::string& category) {
    if (category == "chara") return CharacterGenerator::generateAll();
    if (category == "monster") return MonsterGenerator::generateAll();
    if (category == "stage") return BackgroundGenerator::generateAll();
    if (category == "icon") return IconGenerator::generateAll();
    if (category == "effect") return EffectGenerator::generateAll();
    if (category == "ui") return UiSkinGenerator::generateAll();
    if (category == "ads") return AdCreativeGenerator::generateAll();
    return {};
}

// A new sound category must also be added to isSoundCategory, or runCategory asks pictures() for
// it instead.
ClipSet ContentPack::clips(const std::string& category) {
    if (category == "se") return SoundEffectGenerator::generateAll();
    if (category == "bgm") return MusicGenerator::generateAll();
    return {};
}

bool ContentPack::generate(const Options& options) {
    const auto& cats = ContentManifest::categories();
    if (!options.only.empty() && std::find(cats.begin(), cats.end(), options.only) == cats.end()) {
        SDL_Log("contentgen: unknown category \"%s\"", options.only.c_str());
        return false;
    }
    // SDL_image sets itself up on first use; do it once here, before the worker threads.
    IMG_Init(IMG_INIT_PNG);
    std::vector<std::string> todo;
    for (const std::string& c : cats)
        if (options.only.empty() || options.only == c) todo.push_back(c);
    // One worker per category. SDL threads, so SDL's per-thread error text is freed when they end.
    struct Job {
        std::string category;
        const Options* options;
        // Written by the job's own worker alone and read only after the waits below, so it needs
        // no lock.
        bool ok;
    };
    // Filled completely before the first thread starts: the workers hold pointers into this
    // vector, and a later push_back could move its elements.
    std::vector<Job> jobs;
    for (const std::string& c : todo)
        jobs.push_back({c, &options, false});
    std::vector<SDL_Thread*> workers;
    for (Job& j : jobs) {
        SDL_Thread* t = SDL_CreateThread(
            [](void* p) {
                Job& job = *static_cast<Job*>(p);
                job.ok = runCategory(job.category, *job.options);
                return 0;
            },
            j.category.c_str(), &j);
        // Without a thread the category is made here instead.
        if (t)
            workers.push_back(t);
        else
            j.ok = runCategory(j.category, options);
    }
    // Returning before these waits would leave workers using jobs and options that may be gone.
    for (SDL_Thread* t : workers)
        SDL_WaitThread(t, nullptr);
    bool ok = true;
    for (const Job& j : jobs)
        ok = ok && j.ok;
    return ok;
}

} // namespace content
