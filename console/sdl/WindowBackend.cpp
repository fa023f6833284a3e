// The desktop window: the PC's screen as a 4:3 picture in a resizable window, its keyboard and
// its speaker, on SDL2.
#include "console/Backends.h"
#include "console/Picture.h"
#include "console/sdl/SpeakerFeed.h"
#include "console/sdl/WindowFrame.h"
#include "console/sdl/WindowKeys.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <thread>

namespace console {
namespace {

using Clock = std::chrono::steady_clock;

// The text cursor blinks as on a VGA card: 16 frames on, 16 off at 70 frames a second.
constexpr double cursorBlinkHalfPeriod = 16.0 / 70.0;
// Polls of the keyboard closer together than this find nothing new; they skip the event pump.
constexpr double pumpInterval = 0.001;
// At the end, sound already scheduled may play out for at most this long.
constexpr double soundDrainLimit = 1.0;

double secondsBetween(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

class WindowBackend final : public Backend {
public:
    ~WindowBackend() override { close(); }

    bool open(ConsoleState& s, std::string& error);

    bool realTime() const override { return true; }
    void collectKeys(ConsoleState& s, double seconds) override;
    void playTone(const ToneRequest& t) override;
    LockKeys lockKeys() override;
    void suspend() override;
    void resume(ConsoleState& s) override;
    void shutdown(const ConsoleState& s) override;

private:
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* picture = nullptr;  // the screen at its native size
    SDL_Texture* scaled = nullptr;   // the picture enlarged by whole pixels, then smoothed to fit
    FrameSize pictureSize{0, 0}, scaledSize{0, 0};
    bool targetsSupported = false;

    Clock::time_point started = Clock::now();
    Clock::time_point lastPresent{}, lastPump{};
    double frameInterval = 1.0 / 60;
    bool needPresent = true;     // the window was exposed or resized
    bool shownCursorOn = false;  // the blink phase of the last frame shown
    bool swallowText = false;    // the key press just handled also sends text: ignore it
    bool closedByUser = false;

    SDL_AudioDeviceID audio = 0;
    bool audioPaused = false;
    SpeakerFeed feed;

    bool cursorBlinkOn(Clock::time_point now) const {
        return std::fmod(secondsBetween(started, now), 2 * cursorBlinkHalfPeriod) < cursorBlinkHalfPeriod;
    }
    bool cursorBlinks(const ConsoleState& s) const {
        if (s.mode != Mode::Text80) return false;
        CursorRows rows = cursorRows(s);
        return rows.first <= rows.last;
    }
    bool frameWanted(const ConsoleState& s, Clock::time_point now) const {
        return s.dirty || needPresent || (cursorBlinks(s) && cursorBlinkOn(now) != shownCursorOn);
    }
    Clock::time_point nextBlinkChange(Clock::time_point now) const {
        double t = secondsBetween(started, now);
        double next = (std::floor(t / cursorBlinkHalfPeriod) + 1) * cursorBlinkHalfPeriod;
        return started + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(next));
    }

    void openAudio();
    void pauseIdleAudio();
    void pumpEvents(ConsoleState& s);
    void handleEvent(ConsoleState& s, const SDL_Event& e);
    void presentIfDue(ConsoleState& s);
    void present(ConsoleState& s);
    void toggleFullscreen();
    void saveScreen(const ConsoleState& s);
    void drainSound();
    void close();

    static void audioCallback(void* self, Uint8* stream, int length) {
        static_cast<WindowBackend*>(self)->feed.render(reinterpret_cast<std::int16_t*>(stream),
                                                        static_cast<std::size_t>(length) / 2);
    }
};

// 960x720, or the largest 4:3 window that fits the desktop with its frame.
void initialWindowSize(int& w, int& h) {
    w = 960;
    h = 720;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
    int maxW = usable.w - 16, maxH = usable.h - 48;
    if (w <= maxW && h <= maxH) return;
    h = std::max(240, std::min(maxH, maxW * 3 / 4));
    w = h * 4 / 3;
}

bool WindowBackend::open(ConsoleState& s, std::string& error) {
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, s.programName.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    int w, h;
    initialWindowSize(w, h);
    window = SDL_CreateWindow(s.programName.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window, 320, 240);
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    targetsSupported = SDL_RenderTargetSupported(renderer);
    // Shown only now: a window manager that resizes a new window at once then finds the
    // renderer ready to follow.
    SDL_ShowWindow(window);
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window)), &mode) == 0 && mode.refresh_rate > 0)
        frameInterval = 1.0 / mode.refresh_rate;
    SDL_StartTextInput();
    openAudio();
    return true;
}

// No audio device, or PC_SOUND=off: the program runs silently.
void WindowBackend::openAudio() {
    if (const char* sound = std::getenv("PC_SOUND"); sound && std::strcmp(sound, "off") == 0) return;
    // The sound libraries that SDL tries in turn report a missing device on standard error;
    // for this program that is no error, so they say it to nobody.
    std::fflush(stderr);
    int savedError = dup(STDERR_FILENO), null = ::open("/dev/null", O_WRONLY);
    if (savedError >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
    struct RestoreError {
        int saved;
        ~RestoreError() {
            if (saved < 0) return;
            dup2(saved, STDERR_FILENO);
            ::close(saved);
        }
    } restore{savedError};
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{}, have{};
    want.freq = feed.synth.sampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = audioCallback;
    want.userdata = this;
    audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!audio) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // Room for the device's buffer and for the program's wake-ups to come late.
    feed.latency = std::max<long long>(2LL * have.samples, std::llround(0.035 * feed.synth.sampleRate));
    feed.maxLead = std::llround(0.25 * feed.synth.sampleRate);
    audioPaused = true;  // started by the first tone
}

void WindowBackend::playTone(const ToneRequest& t) {
    if (!audio) return;
    SDL_LockAudioDevice(audio);
    feed.schedule(t.hz, t.start, t.seconds);
    SDL_UnlockAudioDevice(audio);
    if (audioPaused) {
        SDL_PauseAudioDevice(audio, 0);
        audioPaused = false;
    }
}

// Half a second after the last tone the speaker's filters are at rest: the device can stop
// asking for samples until the next tone.
void WindowBackend::pauseIdleAudio() {
    if (!audio || audioPaused) return;
    SDL_LockAudioDevice(audio);
    bool idle = feed.rendered > feed.soundedBy() + feed.synth.sampleRate / 2;
    SDL_UnlockAudioDevice(audio);
    if (idle) {
        SDL_PauseAudioDevice(audio, 1);
        audioPaused = true;
    }
}

LockKeys WindowBackend::lockKeys() {
    SDL_Keymod mod = SDL_GetModState();
    return {(mod & KMOD_NUM) != 0, (mod & KMOD_CAPS) != 0};
}

void WindowBackend::collectKeys(ConsoleState& s, double seconds) {
    Clock::time_point now = Clock::now();
    if (seconds <= 0) {
        if (secondsBetween(lastPump, now) >= pumpInterval) pumpEvents(s);
        presentIfDue(s);
        return;
    }
    pumpEvents(s);
    presentIfDue(s);
    pauseIdleAudio();
    const std::size_t before = s.keys.size();
    const Clock::time_point deadline = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (s.keys.size() == before) {
        now = Clock::now();
        if (now >= deadline) break;
        Clock::time_point wake = deadline;
        if (frameWanted(s, now)) wake = std::min(wake, lastPresent + std::chrono::duration_cast<Clock::duration>(
                                                                       std::chrono::duration<double>(frameInterval)));
        else if (cursorBlinks(s)) wake = std::min(wake, nextBlinkChange(now));
        int ms = static_cast<int>(std::ceil(secondsBetween(now, wake) * 1000));
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, std::max(ms, 0))) {
            handleEvent(s, e);
            pumpEvents(s);
        }
        presentIfDue(s);
    }
}

void WindowBackend::pumpEvents(ConsoleState& s) {
    lastPump = Clock::now();
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(s, e);
}

void WindowBackend::handleEvent(ConsoleState& s, const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        closedByUser = true;
        endProgram(0);
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
            closedByUser = true;
            endProgram(0);
        }
        needPresent = true;
        break;
    case SDL_RENDER_DEVICE_RESET:
        if (picture) SDL_DestroyTexture(picture);
        if (scaled) SDL_DestroyTexture(scaled);
        picture = scaled = nullptr;
        needPresent = true;
        break;
    case SDL_RENDER_TARGETS_RESET: needPresent = true; break;
    case SDL_KEYDOWN: {
        const SDL_Keysym& k = e.key.keysym;
        WindowAction action = windowActionForKeyDown(k.scancode, k.mod);
        if (action == WindowAction::ToggleFullscreen) {
            if (!e.key.repeat) toggleFullscreen();
            swallowText = true;
        } else if (action == WindowAction::SaveScreen) {
            if (!e.key.repeat) saveScreen(s);
            swallowText = true;
        } else if (auto key = keyTextForKeyDown(k.scancode, k.sym, k.mod)) {
            s.keys.push_back(std::move(*key));
            swallowText = true;
        } else {
            swallowText = false;
        }
        break;
    }
    case SDL_TEXTINPUT:
        if (swallowText) {
            swallowText = false;
            break;
        }
        for (auto& key : keyTextsForTypedText(e.text.text)) s.keys.push_back(std::move(key));
        break;
    default: break;
    }
}

void WindowBackend::presentIfDue(ConsoleState& s) {
    Clock::time_point now = Clock::now();
    if (!frameWanted(s, now) || secondsBetween(lastPresent, now) < frameInterval) return;
    shownCursorOn = cursorBlinkOn(now);
    present(s);
    lastPresent = now;
    s.dirty = false;
    needPresent = false;
}

void WindowBackend::present(ConsoleState& s) {
    FrameSize size = frameSize(s.mode);
    if (!picture || size.width != pictureSize.width || size.height != pictureSize.height) {
        if (picture) SDL_DestroyTexture(picture);
        picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, size.width, size.height);
        if (!picture) return;
        SDL_SetTextureScaleMode(picture, SDL_ScaleModeNearest);
        pictureSize = size;
    }
    void* pixels;
    int pitch;
    if (SDL_LockTexture(picture, nullptr, &pixels, &pitch) != 0) return;
    drawFrame(s, shownCursorOn, static_cast<std::uint32_t*>(pixels), pitch / 4);
    SDL_UnlockTexture(picture);

    int outW, outH;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    PictureRect r = pictureRect(outW, outH);
    SDL_Rect target{r.x, r.y, r.width, r.height};
    SDL_Texture* source = picture;
    // Sharp pixels at any size: enlarge by whole pixels first, then smooth only the last
    // fraction, so that every PC pixel keeps its share of the picture and its hard edges.
    int fx = std::max(1, (r.width + size.width - 1) / size.width), fy = std::max(1, (r.height + size.height - 1) / size.height);
    bool exact = size.width * fx == r.width && size.height * fy == r.height;
    if (targetsSupported && !exact) {
        FrameSize want{size.width * fx, size.height * fy};
        if (!scaled || want.width != scaledSize.width || want.height != scaledSize.height) {
            if (scaled) SDL_DestroyTexture(scaled);
            scaled = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, want.width, want.height);
            if (scaled) SDL_SetTextureScaleMode(scaled, SDL_ScaleModeLinear);
            scaledSize = want;
        }
        if (scaled && SDL_SetRenderTarget(renderer, scaled) == 0) {
            SDL_RenderCopy(renderer, picture, nullptr, nullptr);
            SDL_SetRenderTarget(renderer, nullptr);
            source = scaled;
        }
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, source, nullptr, &target);
    SDL_RenderPresent(renderer);
}

void WindowBackend::toggleFullscreen() {
    bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
    needPresent = true;
}

// The screen at its native size as a PNG in the current folder, named by date and time.
void WindowBackend::saveScreen(const ConsoleState& s) {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    std::string name = std::string("screen_") + stamp + ".png";
    for (int n = 2; std::filesystem::exists(name); ++n) name = std::string("screen_") + stamp + "_" + std::to_string(n) + ".png";
    FrameSize size = frameSize(s.mode);
    if (writePng(name, size.width, size.height, frameRgb(s, shownCursorOn)))
        std::fprintf(stderr, "%s: saved the screen as %s\n", s.programName.c_str(), name.c_str());
    else
        std::fprintf(stderr, "%s: cannot save the screen as %s: %s\n", s.programName.c_str(), name.c_str(), std::strerror(errno));
}

void WindowBackend::suspend() {
    if (window) SDL_HideWindow(window);
    if (audio && !audioPaused) {
        SDL_PauseAudioDevice(audio, 1);
        audioPaused = true;
    }
}

void WindowBackend::resume(ConsoleState& s) {
    if (window) {
        SDL_ShowWindow(window);
        SDL_RaiseWindow(window);
    }
    s.dirty = true;
    needPresent = true;
}

// Lets the last tones play out: a program that ends right after a tone is still heard whole.
void WindowBackend::drainSound() {
    if (!audio || audioPaused || closedByUser) return;
    Clock::time_point until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(soundDrainLimit));
    while (Clock::now() < until) {
        SDL_LockAudioDevice(audio);
        bool done = feed.rendered >= feed.soundedBy() + feed.latency;
        SDL_UnlockAudioDevice(audio);
        if (done) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void WindowBackend::shutdown(const ConsoleState&) {
    drainSound();
    close();
}

void WindowBackend::close() {
    if (audio) SDL_CloseAudioDevice(audio);
    audio = 0;
    if (scaled) SDL_DestroyTexture(scaled);
    if (picture) SDL_DestroyTexture(picture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    scaled = picture = nullptr;
    renderer = nullptr;
    window = nullptr;
    SDL_Quit();
}

}  // namespace

std::unique_ptr<Backend> makeWindowBackend(ConsoleState& state, std::string& error) {
    auto backend = std::make_unique<WindowBackend>();
    if (!backend->open(state, error)) return nullptr;
    return backend;
}

}  // namespace console
