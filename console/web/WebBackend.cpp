// The web page as the console: the screen on the page's canvas (the window's frame and pixel
// enlargement), the keys the page passes on, the speaker through the page's audio output, and
// the program's waits given back to the browser (Asyncify), so that the page stays alive.
// The page's side is console/web/page/geoquiz.js; it calls the pcWeb... functions below.
#include "console/Backends.h"
#include "console/KeyScript.h"
#include "console/Keys.h"
#include "console/Picture.h"
#include "console/Trace.h"
#include "console/sdl/SpeakerFeed.h"
#include "console/sdl/WindowFrame.h"
#include "console/sdl/WindowScaler.h"
#include "console/web/WebKeys.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>

namespace console {
namespace {

// clang-format off
// The program sleeps (its stack unwound) until the page wakes it: after the time, or at a key.
EM_JS(void, pageWait, (int milliseconds), {
    Asyncify.handleSleep(function(wakeUp) { geoquiz.wait(milliseconds, wakeUp); });
});
EM_JS(void, pagePresent, (const void* pixels, int width, int height, int x, int y, int w, int h), {
    geoquiz.present(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height, x, y, w, h);
});
EM_JS(void, pageSound, (int on), {
    geoquiz.sound(on != 0);
});
EM_JS(void, pageStartProgram, (const char* name, const char* handover, const char* keys), {
    geoquiz.startProgram(UTF8ToString(name), UTF8ToString(handover), UTF8ToString(keys));
});
EM_JS(void, pageOfferKeys, (const char* names, int textEntry), {
    const text = UTF8ToString(names);
    geoquiz.offerKeys(text ? text.split("\n") : [], textEntry != 0);
});
EM_JS(void, pageOfferFile, (const char* path, const char* name), {
    geoquiz.download(FS.readFile(UTF8ToString(path)), UTF8ToString(name), "image/png");
    FS.unlink(UTF8ToString(path));
});
// clang-format on

// A program polling for a key wakes ten times a second in the page: each wake-up there unwinds
// and rewinds its stack (Asyncify), which at the window's fifty a second cost more than the rest
// of an idle page. A key that arrives during a wait still ends it at once.
constexpr double pagePollSlack = 0.1;
// The page's audio takes this many samples at a time.
constexpr int audioBlock = 2048;
constexpr double audioIdleStop = 2.0;  // seconds of silence before the page stops pulling sound
constexpr double soundDrainLimit = 1.0;

using Clock = std::chrono::steady_clock;

// The next `count` samples of a feed as the levels (-1 to 1) that the page's audio takes, through
// buffers the caller keeps from one block to the next.
const float* renderLevels(SpeakerFeed& feed, int count, std::vector<std::int16_t>& samples,
                          std::vector<float>& levels) {
    samples.resize(static_cast<std::size_t>(std::max(count, 0)));
    feed.render(samples.data(), samples.size());
    levels.resize(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) levels[i] = samples[i] / 32768.0f;
    return levels.data();
}

// What the page has given since the program last looked, kept here because the page may give it
// before the program starts.
struct PageInput {
    std::deque<std::string> keys;
    int canvasWidth = 0, canvasHeight = 0;
    int sampleRate = 0;  // 0 until the page may play sound
};
PageInput page;

std::uint32_t swapRedBlue(std::uint32_t p) {
    return (p & 0x00FF00) | ((p >> 16) & 0xFF) | ((p & 0xFF) << 16);
}

class WebBackend final : public Backend {
public:
    bool realTime() const override { return true; }
    double pollSlack() const override { return pagePollSlack; }
    bool startsPrograms() const override { return true; }

    void collectKeys(ConsoleState& s, double seconds) override {
        takeKeys(s);
        if (seconds <= 0) return;  // the page shows nothing before the program yields
        if (s.dirty) {
            present(s, false);
            s.dirty = false;
        }
        stopIdleSound();
        if (trace::enabled()) std::fflush(nullptr);  // the page may read the trace meanwhile
        pageWait(std::max(1, static_cast<int>(std::ceil(seconds * 1000))));  // a key ends it early
        takeKeys(s);
    }

    void playTone(const ToneRequest& t) override {
        if (!page.sampleRate) return;  // no sound until the page's first key or tap
        if (!sounding) {
            feed = SpeakerFeed{};
            feed.synth.sampleRate = page.sampleRate;
            feed.latency = 2LL * audioBlock + std::llround(0.03 * page.sampleRate);
            feed.maxLead = std::llround(0.25 * page.sampleRate);
            pageSound(1);
            sounding = true;
        }
        feed.schedule(t.hz, t.start, t.seconds);
    }

    void offerKeys(const std::vector<std::string>& keys, bool textEntry) override {
        std::string names;
        for (const auto& k : keys) names += (names.empty() ? "" : "\n") + k;
        pageOfferKeys(names.c_str(), textEntry ? 1 : 0);
    }

    void startProgram(ConsoleState& s, const std::string& name) override {
        takeKeys(s);
        std::vector<ScriptEvent> keys;
        for (const auto& k : s.keys) keys.push_back({ScriptEvent::Kind::Key, k});
        const char* handover = std::getenv("PC_HANDOVER");
        pageStartProgram(name.c_str(), handover ? handover : "", formatKeyScript(keys).c_str());
    }

    void shutdown(const ConsoleState& s) override {
        if (s.dirty) present(s, false);
        // The last tones play out: a program that ends right after a tone is still heard whole.
        const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                  std::chrono::duration<double>(soundDrainLimit));
        while (sounding && feed.rendered < feed.soundedBy() + feed.latency && Clock::now() < until)
            pageWait(20);
        if (sounding) pageSound(0);
        sounding = false;
    }

    // The screen to the canvas: the native frame, then only the canvas pixels it changed.
    void present(const ConsoleState& s, bool whole) {
        const int width = page.canvasWidth, height = page.canvasHeight;
        if (width <= 0 || height <= 0) return;
        const FrameSize size = frameSize(s.mode);
        frame.resize(static_cast<std::size_t>(size.width) * size.height);
        drawFrame(s, false, frame.data(), size.width);
        // The canvas takes bytes R, G, B, A: 0xAABBGGRR read as one little-endian number.
        for (auto& p : frame) p = swapRedBlue(p);
        whole = whole || size.width != shownSize.width || size.height != shownSize.height ||
                canvas.size() != static_cast<std::size_t>(width) * height;
        PictureRect changed = whole ? PictureRect{0, 0, size.width, size.height}
                                    : changedPixels(frame.data(), shownFrame.data(), size.width, size.height);
        frame.swap(shownFrame);
        shownSize = size;
        if (changed.width == 0) return;
        PictureRect area{0, 0, width, height};
        if (whole) {
            canvas.assign(static_cast<std::size_t>(width) * height, 0xFF000000u);
            scaler.configure(size.width, size.height, pictureRect(width, height));
            scaler.scale(shownFrame.data(), size.width, canvas.data(), width, scaler.picture);
        } else {
            area = scaler.affected(changed.x, changed.y, changed.x + changed.width - 1,
                                   changed.y + changed.height - 1);
            scaler.scale(shownFrame.data(), size.width, canvas.data(), width, area);
        }
        for (int y = area.y; y < area.y + area.height; ++y) {
            std::uint32_t* row = canvas.data() + static_cast<std::ptrdiff_t>(y) * width;
            for (int x = area.x; x < area.x + area.width; ++x) row[x] |= 0xFF000000u;
        }
        pagePresent(canvas.data(), width, height, area.x, area.y, area.width, area.height);
    }

    // The screen at its native size as a PNG the page offers to save, named by date and time.
    void saveScreen(const ConsoleState& s) {
        std::time_t t = std::time(nullptr);
        std::tm local{};
        localtime_r(&t, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
        const std::string name = std::string("screen_") + stamp + ".png", path = "/tmp/" + name;
        const FrameSize size = frameSize(s.mode);
        if (const Status written = writePng(path, size.width, size.height, frameRgb(s, false)); !written) {
            std::fprintf(stderr, "%s: cannot save the screen as %s\n", s.programName.c_str(),
                         written.error().c_str());
            return;
        }
        pageOfferFile(path.c_str(), name.c_str());
    }

    // The page's sound: the next `count` samples, as the page's audio takes them.
    const float* renderSound(int count) { return renderLevels(feed, count, samples, levels); }

private:
    std::vector<std::uint32_t> frame, shownFrame, canvas;
    FrameSize shownSize{0, 0};
    WindowScaler scaler;
    SpeakerFeed feed;
    bool sounding = false;
    std::vector<std::int16_t> samples;
    std::vector<float> levels;

    static void takeKeys(ConsoleState& s) {
        while (!page.keys.empty()) {
            s.keys.push_back(std::move(page.keys.front()));
            page.keys.pop_front();
        }
    }

    // The page stops pulling sound after a while of silence, so that an idle page costs nothing.
    void stopIdleSound() {
        if (!sounding) return;
        if (feed.rendered <= feed.soundedBy() + static_cast<long long>(audioIdleStop * feed.synth.sampleRate))
            return;
        pageSound(0);
        sounding = false;
    }
};

WebBackend* active = nullptr;  // owned by the console state

}  // namespace

BackendResult makeWebBackend(ConsoleState&) {
    auto backend = std::make_unique<WebBackend>();
    active = backend.get();
    return std::unique_ptr<Backend>(std::move(backend));
}

}  // namespace console

// --- What the page calls ---------------------------------------------------------------------------
using console::page;

namespace {
void give(std::vector<std::string> keys) {
    for (auto& k : keys) page.keys.push_back(std::move(k));
}
}  // namespace

// Where the page writes the texts it passes to the functions below: UTF-8, each ended by a NUL.
// (The page cannot pass strings the usual way while the program waits: that would wait too.)
char pageText[4096];
extern "C" EMSCRIPTEN_KEEPALIVE char* pcWebInput() { return pageText; }

// A key press (its code, then its key, in pcWebInput): 0 when it is not the program's (the browser
// may act on it), 1 when it was given to the program, 2 when it asks for full screen (which only
// the page can do), 3 when the screen was saved. Modifiers: 1 Shift, 2 Ctrl, 4 Alt, 8 AltGr.
extern "C" EMSCRIPTEN_KEEPALIVE int pcWebKey(int modifiers) {
    pageText[sizeof pageText - 1] = 0;
    const std::string_view code(pageText);
    const char* key = pageText + code.size() + (code.size() + 1 < sizeof pageText ? 1 : 0);
    console::BrowserKey k{code, key};
    k.shift = modifiers & 1;
    k.ctrl = modifiers & 2;
    k.alt = modifiers & 4;
    k.altGraph = modifiers & 8;
    switch (console::hostActionForKey(console::hostKeyPressForBrowser(k))) {
        case console::HostAction::ToggleFullscreen: return 2;
        case console::HostAction::SaveScreen:
            if (console::active) console::active->saveScreen(console::state());
            return 3;
        case console::HostAction::None: break;
    }
    auto keys = console::keyTextsForBrowserKey(k);
    if (keys.empty()) return 0;
    give(std::move(keys));
    return 1;
}

// Text typed into the page's text field (the device keyboard of a phone or tablet).
extern "C" EMSCRIPTEN_KEEPALIVE void pcWebText() {
    pageText[sizeof pageText - 1] = 0;
    give(console::keyTextsForTypedText(pageText));
}

// A key named as in the key scripts ("Esc", "Enter", "F1"), or one character: a tapped button.
extern "C" EMSCRIPTEN_KEEPALIVE void pcWebKeyName() {
    pageText[sizeof pageText - 1] = 0;
    std::string_view n(pageText);
    if (auto text = console::keys::keyTextForName(n))
        page.keys.push_back(*text);
    else if (n.size() == 1)
        page.keys.emplace_back(n);
}

// The keys the program before this one had not read, in key-script notation.
extern "C" EMSCRIPTEN_KEEPALIVE void pcWebTypeAhead() {
    pageText[sizeof pageText - 1] = 0;
    auto parsed = console::parseKeyScript(pageText);
    if (!parsed) {
        console::printError("the keys handed over: " + parsed.error());
        return;
    }
    for (auto& e : *parsed)
        if (e.kind == console::ScriptEvent::Kind::Key) page.keys.push_back(std::move(e.text));
}

// The canvas's size in device pixels; the whole picture is drawn again at once.
extern "C" EMSCRIPTEN_KEEPALIVE void pcWebResize(int width, int height) {
    page.canvasWidth = width;
    page.canvasHeight = height;
    console::ConsoleState& s = console::state();
    if (console::active && s.started) {
        console::active->present(s, true);
        s.dirty = false;
    }
}

extern "C" EMSCRIPTEN_KEEPALIVE void pcWebSaveScreen() {
    if (console::active) console::active->saveScreen(console::state());
}

// The page may play sound now (after the user's first key or tap), at this sample rate.
extern "C" EMSCRIPTEN_KEEPALIVE void pcWebSoundAllowed(int sampleRate) { page.sampleRate = sampleRate; }

extern "C" EMSCRIPTEN_KEEPALIVE const float* pcWebSound(int count) {
    static std::vector<float> silence;
    if (console::active) return console::active->renderSound(count);
    silence.assign(static_cast<std::size_t>(count), 0.0f);
    return silence.data();
}

// For the page's tests: `seconds` of a tone of `hz` from the speaker's feed and synthesis, at the
// sample rate given, as the page's audio would take them.
extern "C" EMSCRIPTEN_KEEPALIVE const float* pcWebToneLevels(double hz, double seconds, int sampleRate) {
    static std::vector<std::int16_t> samples;
    static std::vector<float> levels;
    console::SpeakerFeed feed;
    feed.synth.sampleRate = sampleRate;
    feed.latency = 0;
    feed.schedule(hz, 0, seconds);
    return console::renderLevels(feed, static_cast<int>(std::lround(seconds * sampleRate)), samples, levels);
}
