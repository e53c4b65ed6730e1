/*
 * Encodes mono 16-bit samples as Ogg Vorbis in memory, then writes the result to disk in one go.
 * Samples pass in chunks through the Vorbis analysis, come out as packets, and are gathered by the
 * Ogg stream into pages that append() collects. The three header packets must go in before any
 * audio. A refused setting or a file error is logged and returns false.
 */
#include "content/OggWriter.h"

#include <SDL.h>
#include <vorbis/vorbisenc.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace content {

namespace {

// The encoder's state, released in one place whatever happens.
struct Encoder {
    vorbis_info vi{};
    vorbis_comment vc{};
    vorbis_dsp_state vd{};
    vorbis_block vb{};
    ogg_stream_state os{};
    // Set only once the stream, block and analysis state exist, so a refused setting makes the
    // destructor clear just the info and comment structs.
    bool analysis = false;
    Encoder() {
        vorbis_info_init(&vi);
        vorbis_comment_init(&vc);
    }
    // Goes from the dependent structs back to vi, which vd points to and which therefore has to be
    // cleared last.
    ~Encoder() {
        if (analysis) {
            ogg_stream_clear(&os);
            vorbis_block_clear(&vb);
            vorbis_dsp_clear(&vd);
        }
        vorbis_comment_clear(&vc);
        vorbis_info_clear(&vi);
    }
    // The structs hold raw pointers to library memory, and a copy would free it twice.
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
};

// The page only points into the stream's own buffers, so its bytes are copied before the next call
// on the stream.
void append(std::vector<uint8_t>& out, const ogg_page& p) {
    out.insert(out.end(), p.header, p.header + p.header_len);
    out.insert(out.end(), p.body, p.body + p.body_len);
}

} // namespace

bool OggWriter::write(const std::vector<int16_t>& samples, const std::string& path, int rate, float quality) {
    Encoder e;
    if (vorbis_encode_init_vbr(&e.vi, 1, rate, quality) != 0) {
        SDL_Log("contentgen: the Vorbis encoder refuses %d Hz at quality %.2f", rate, double(quality));
        return false;
    }
    vorbis_comment_add_tag(&e.vc, "ENCODER", "orvane_contentgen");
    vorbis_analysis_init(&e.vd, &e.vi);
    vorbis_block_init(&e.vd, &e.vb);
    ogg_stream_init(&e.os, 0x4f72766e); // a fixed serial number keeps the bytes the same on every run
    e.analysis = true;

    std::vector<uint8_t> out;
    out.reserve(samples.size() / 8);
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&e.vd, &e.vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&e.os, &header);
    ogg_stream_packetin(&e.os, &comments);
    ogg_stream_packetin(&e.os, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&e.os, &page) != 0) // the audio starts on a page of its own
        append(out, page);

    constexpr size_t kChunk = 4096;
    size_t done = 0;
    bool eos = false;
    while (!eos) {
        // Reaches 0 once all samples are handed over, or at once for empty input, which still
        // yields the headers and an ended stream.
        const size_t n = std::min(kChunk, samples.size() - done);
        if (n > 0) {
            float** buf = vorbis_analysis_buffer(&e.vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i)
                buf[0][i] = static_cast<float>(samples[done + i]) / 32768.0f;
            vorbis_analysis_wrote(&e.vd, static_cast<int>(n));
            done += n;
        } else {
            vorbis_analysis_wrote(&e.vd, 0); // end of stream
        }
        // One chunk may complete several blocks or none, so everything ready is drained before
        // more samples go in.
        while (vorbis_analysis_blockout(&e.vd, &e.vb) == 1) {
            vorbis_analysis(&e.vb, nullptr);
            vorbis_bitrate_addblock(&e.vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&e.vd, &packet) == 1) {
                ogg_stream_packetin(&e.os, &packet);
                while (!eos && ogg_stream_pageout(&e.os, &page) != 0) {
                    append(out, page);
                    eos = ogg_page_eos(&page) != 0;
                }
            }
        }
        if (n == 0) eos = true;
    }
    while (ogg_stream_flush(&e.os, &page) != 0)
        append(out, page);

    std::error_code ec;
    // An error here is not reported by itself; if the folder is missing, the fopen below fails and
    // logs it.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        SDL_Log("contentgen: cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // Buffered bytes may reach the disk only on closing, so a failed close counts as a failed
    // write.
    const bool closed = std::fclose(f) == 0;
    if (!ok || !closed) {
        SDL_Log("contentgen: cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

} // namespace content
