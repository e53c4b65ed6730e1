/*
 * Keeps a copy of each share on disk, puts its text on the clipboard and passes addresses and
 * folders to the desktop's opener. share() works in a fixed order: make the folder, pick a free
 * name, copy the picture, write the text, set the clipboard, then report through shared(). A file
 * step that fails is logged and leaves its path in the record empty; the clipboard and the report
 * still follow.
 */
#include "platform/share/DesktopShare.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include <SDL.h>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// "2026-12-24_21-05-09": sorts by time and is a valid name everywhere.
std::string stamp() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's struct, so no static buffer is shared between threads.
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d_%H-%M-%S", &local);
    return buf;
}

// Runs `program arg` without a shell: the argument reaches the program as one word whatever it holds.
// A small thread reaps it, so no finished child lingers.
bool spawnDetached(const char* program, const std::string& arg) {
    // The list has to end in a null pointer; posix_spawnp looks the program up in PATH.
    char* const argv[] = {const_cast<char*>(program), const_cast<char*>(arg.c_str()), nullptr};
    pid_t pid = 0;
    // True means the child was started; its exit status is dropped by the waiting thread.
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}
} // namespace

DesktopShare::DesktopShare(std::string folder) : folder_(std::move(folder)) {}

const std::string& DesktopShare::folder() {
    // Resolved on first use, so Paths::data() is not asked when the constructor was given a
    // folder.
    if (folder_.empty()) folder_ = Paths::join(Paths::data(), "share");
    return folder_;
}

void DesktopShare::share(const std::string& text, const std::string& link, const std::string& imagePath) {
    ShareRecord r{text, link, imagePath, {}, {}};
    std::error_code ec;
    const fs::path dir = folder();
    fs::create_directories(dir, ec);
    if (ec) {
        Log::error("share: cannot make the folder " + dir.string() + ": " + ec.message());
    } else {
        // Two shares in one second keep both pictures.
        const std::string base = stamp();
        std::string name = base;
        // The first name free for both files wins: with base.png or base.txt present the next
        // tries are base_2, then base_3.
        for (int n = 2; fs::exists(dir / (name + ".png")) || fs::exists(dir / (name + ".txt")); ++n)
            name = base + "_" + std::to_string(n);
        const fs::path png = dir / (name + ".png"), txt = dir / (name + ".txt");
        if (fs::copy_file(imagePath, png, ec))
            r.saved_image = png.string();
        else
            Log::error("share: cannot copy the picture " + imagePath + " to " + png.string() + ": " +
                       ec.message());
        std::ofstream out(txt, std::ios::binary);
        out << text;
        if (!link.empty()) out << "\r\n" << link;
        // Closing flushes the buffer, so the test below also catches a write that fails only at
        // the end.
        out.close();
        if (out)
            r.saved_text = txt.string();
        else
            Log::error("share: cannot write " + txt.string());
    }
    copyText(text);
    shared(std::move(r));
}

void DesktopShare::copyText(const std::string& text) {
    // SDL_SetClipboardText returns 0 on success; without video the && stops before calling it.
    clipboard_set_ = SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) == 0;
    Log::info(clipboard_set_ ? "share: the text is on the clipboard"
                             : "share: the clipboard cannot be reached; the text is in the share folder");
}

void DesktopShare::openFolder(const std::string& path) {
    if (!spawnDetached("xdg-open", path)) Log::error("share: cannot open " + path + " in the file manager");
}

void DesktopShare::openURL(const std::string& url) {
    if (!isWebAddress(url)) {
        Log::error("links: an address that is not an http or https web address was refused");
        return;
    }
    // SDL hands the address to the desktop's opener as one argument, without a shell.
    if (SDL_OpenURL(url.c_str()) != 0) Log::error("links: cannot open " + url + ": " + SDL_GetError());
}
