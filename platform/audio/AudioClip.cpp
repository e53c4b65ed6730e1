#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"
#include "platform/render/Resources.h"
#include <SDL.h>
#include <SDL_mixer.h>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {
std::unordered_map<std::string, std::shared_ptr<AudioClip>>& cache() {
    static std::unordered_map<std::string, std::shared_ptr<AudioClip>> c;
    return c;
}

uint32_t le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}
bool endsWith(const std::string& s, const char* tail) {
    const size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// RIFF chunks up to "data": the length is its size over the byte rate of "fmt ". Nothing is decoded.
float wavLength(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), 12) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0) {
        Log::error("cannot read sound " + path + ": not a WAV file");
        return 0;
    }
    uint32_t byteRate = 0;
    unsigned char chunk[8];
    while (in.read(reinterpret_cast<char*>(chunk), 8)) {
        const uint32_t size = le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            unsigned char fmt[16];
            if (!in.read(reinterpret_cast<char*>(fmt), 16)) break;
            byteRate = le32(fmt + 8);
            if (byteRate == 0) byteRate = le32(fmt + 4) * le16(fmt + 2) * (le16(fmt + 14) / 8);
            in.seekg(std::streamoff(size - 16 + (size & 1)), std::ios::cur);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (byteRate == 0) break;
            // A data size larger than the file (a stream written without its final size): what is there.
            std::error_code ec;
            const auto fileSize = std::filesystem::file_size(path, ec);
            uint64_t bytes = size;
            const uint64_t at = uint64_t(in.tellg());
            if (!ec && at + bytes > fileSize) bytes = fileSize > at ? fileSize - at : 0;
            return static_cast<float>(double(bytes) / double(byteRate));
        } else {
            in.seekg(std::streamoff(size + (size & 1)), std::ios::cur);
        }
    }
    Log::error("cannot read sound " + path + ": no format or data in the WAV file");
    return 0;
}

// The sample rate from the Vorbis identification header on the first page, the sample count from the
// granule position of the stream's last page: two small reads at the ends of the file.
float oggLength(const std::string& path) {
    auto fail = [&](const char* why) {
        Log::error("cannot read sound " + path + ": " + why);
        return 0.0f;
    };
    std::ifstream in(path, std::ios::binary);
    std::array<unsigned char, 27 + 255 + 30> first{};
    in.read(reinterpret_cast<char*>(first.data()), std::streamsize(first.size()));
    const auto got = size_t(in.gcount());
    if (got < 27 + 1 + 30 || std::memcmp(first.data(), "OggS", 4) != 0) return fail("not an Ogg file");
    const uint32_t serial = le32(first.data() + 14);
    const size_t packet = 27 + first[26];
    if (packet + 30 > got || first[packet] != 1 || std::memcmp(first.data() + packet + 1, "vorbis", 6) != 0)
        return fail("not Ogg Vorbis");
    const uint32_t rate = le32(first.data() + packet + 12);
    if (rate == 0) return fail("no sample rate");

    in.clear();
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    bool unreadable = false;
    // The last page granule of the stream, searched from the file's end in its last `span` bytes.
    auto lastGranule = [&](unsigned char* buf, std::streamoff span) -> std::optional<uint64_t> {
        const std::streamoff tail = std::min<std::streamoff>(size, span);
        in.clear();
        in.seekg(size - tail);
        if (tail < 27 || !in.read(reinterpret_cast<char*>(buf), tail)) {
            unreadable = true;
            return std::nullopt;
        }
        for (size_t i = size_t(tail) - 27 + 1; i-- > 0;) {
            if (std::memcmp(buf + i, "OggS", 4) != 0 || le32(buf + i + 14) != serial) continue;
            const unsigned char* g = buf + i + 6;
            const uint64_t granule = uint64_t(le32(g)) | uint64_t(le32(g + 4)) << 32;
            if (granule == ~uint64_t(0)) continue; // a page on which no packet ends
            return granule;
        }
        return std::nullopt;
    };
    // The last page is a few kilobytes at the end of the track, so the file's last 4 KiB mostly hold its
    // header. Searching from the end finds the same page in a shorter span as in a longer one, when it
    // lies within it. An Ogg page is at most 65 307 bytes, so the last page starts in the last 64 KiB.
    constexpr std::streamoff kNear = 4096 + 27, kFar = 65536 + 27;
    std::array<unsigned char, kNear> near;
    std::optional<uint64_t> granule = lastGranule(near.data(), kNear);
    if (!granule && size > kNear) {
        std::vector<unsigned char> far(static_cast<size_t>(std::min(size, kFar)));
        granule = lastGranule(far.data(), kFar);
    }
    if (granule) return static_cast<float>(double(*granule) / double(rate));
    if (unreadable) return fail("cannot read its end");
    return fail("no last page");
}
} // namespace

float AudioClip::fileLength(const std::string& path) {
    return endsWith(path, ".ogg") ? oggLength(path) : wavLength(path);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& resourceName) {
    auto& c = cache();
    if (auto it = c.find(resourceName); it != c.end()) return it->second;
    std::string path = Resources::soundPath(resourceName);
    std::shared_ptr<AudioClip> clip;
    if (Resources::fileExists(path)) {
        std::string name = resourceName.substr(resourceName.find_last_of('/') + 1);
        clip = std::make_shared<AudioClip>(name, path);
    } else {
        Log::error("missing sound \"" + resourceName + "\" (" + path + ")");
    }
    c.emplace(resourceName, clip);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::silent(std::string name, float seconds) {
    return std::make_shared<AudioClip>(std::move(name), "", seconds);
}

void AudioClip::clearCache() {
    cache().clear();
}

AudioClip::AudioClip(std::string name, std::string path, float length)
    : name_(std::move(name)), path_(std::move(path)), length_(length), streamed_(endsWith(path_, ".ogg")) {}

AudioClip::AudioClip(std::string name, std::string path)
    : name_(std::move(name)), path_(std::move(path)), length_(0), lengthKnown_(false),
      streamed_(endsWith(path_, ".ogg")) {}

float AudioClip::length() const {
    if (!lengthKnown_) {
        lengthKnown_ = true;
        length_ = fileLength(path_);
    }
    return length_;
}

AudioClip::~AudioClip() {
    if (music_) {
        AudioDevice::releaseMusic(music_);
        Mix_FreeMusic(music_);
    }
    if (chunk_) Mix_FreeChunk(chunk_);
}

Mix_Chunk* AudioClip::chunk() {
    if (streamed_ || chunk_ || tried_ || path_.empty() || !AudioDevice::isOpen()) return chunk_;
    tried_ = true;
    chunk_ = Mix_LoadWAV(path_.c_str());
    if (!chunk_) Log::error("cannot decode sound " + path_ + ": " + Mix_GetError());
    return chunk_;
}

Mix_Music* AudioClip::music() {
    if (!streamed_ || music_ || tried_ || path_.empty() || !AudioDevice::isOpen()) return music_;
    tried_ = true;
    music_ = Mix_LoadMUS(path_.c_str()); // opens the stream; decoding happens as it plays
    if (!music_) Log::error("cannot open music " + path_ + ": " + Mix_GetError());
    return music_;
}
