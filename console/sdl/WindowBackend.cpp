// The desktop window: the PC's screen as a 4:3 picture in a resizable window, its keyboard and
// its speaker, on SDL2. Built as the module pcwindow.so (see WindowModule.h).
#include "console/Picture.h"
#include "console/sdl/Screenshots.h"
#include "console/sdl/SdlWindowIdentity.h"
#include "console/sdl/SpeakerFeed.h"
#include "console/sdl/WindowFrame.h"
#include "console/sdl/WindowKeys.h"
#include "console/sdl/WindowModule.h"
#include "console/sdl/WindowScaler.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#if defined(WINDOW_X11_WAIT)
#include <SDL_syswm.h>
// Xlib's Status, a macro, would stand for the console's below.
#undef Status
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <thread>
#include <type_traits>

namespace console {
namespace {

using Clock = std::chrono::steady_clock;

// The text cursor blinks as on a VGA card: 16 frames on, 16 off at 70 frames a second.
constexpr double cursorBlinkHalfPeriod = 16.0 / 70.0;
// Polls of the keyboard closer together than this find nothing new; they skip the event pump.
constexpr double pumpInterval = 0.001;
// SDL's own chores (signals, delayed focus changes) need its event pump at least this often.
constexpr double choresInterval = 0.1;
// The audio device closes after this many seconds of silence.
constexpr double audioIdleClose = 2.0;
// How long the window's title tells where a screenshot went.
constexpr double screenshotNoticeSeconds = 4.0;
// At the end, sound already scheduled may play out for at most this long.
constexpr double soundDrainLimit = 1.0;
// Without a display connection to sleep on, a wait looks at the wake descriptor this often.
constexpr int wakeCheckMs = 5;

double secondsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

#if defined(WINDOW_X11_WAIT)
// The X error handler before the window's own: SDL's, which ends with Xlib's, which ends the
// process at once, none of its own cleanup done.
XErrorHandler laterXErrorHandler = nullptr;

// A window manager destroys the frame it put around the window as the window is hidden, while
// requests about it may still be on their way (SDL asks where the window is on the desktop): a
// window that has gone is no reason to end the program. Every other error goes on as before.
int ignoreGoneWindows(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow) return 0;
    return laterXErrorHandler ? laterXErrorHandler(display, error) : 0;
}

void takeGoneWindowErrors() {
    XErrorHandler before = XSetErrorHandler(ignoreGoneWindows);
    if (before != ignoreGoneWindows) laterXErrorHandler = before;
}
#endif

class WindowBackend final : public Backend {
public:
    explicit WindowBackend(const WindowModuleHost& host) : host(host) {}
    ~WindowBackend() override { close(); }

    Status open(ConsoleState& s);

    bool realTime() const override { return true; }
    void collectKeys(ConsoleState& s, double seconds) override;
    void playTone(const ToneRequest& t) override;
    LockKeys lockKeys() override;
    void suspend() override;
    void resume(ConsoleState& s) override;
    void shutdown(const ConsoleState& s) override;

private:
    WindowModuleHost host;
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;                // the window's pixels; replaced when the window is resized
    SDL_Surface* staging = nullptr;                // 0xRRGGBB pixels when the window's are in another format
    bool surfaceLost = true;                       // resized: get the surface again and draw it all
    std::vector<std::uint32_t> frame, shownFrame;  // the screen at native size: now and as shown
    FrameSize shownSize{0, 0};
    WindowScaler scaler;

    Clock::time_point started = Clock::now();
    Clock::time_point lastPresent{}, lastPump{}, lastChores{};
#if defined(WINDOW_X11_WAIT)
    Display* x11 = nullptr;  // waits sleep on the display connection itself
#endif
    double frameInterval = 1.0 / 60;
    bool needPresent = true;     // the window was exposed or resized
    bool shownCursorOn = false;  // the blink phase of the last frame shown
    bool swallowText = false;    // the key press just handled also sends text: ignore it
    bool closedByUser = false;
    bool woken = false;  // the wake descriptor became readable during this wait

    SDL_AudioDeviceID audio = 0;
    bool soundWanted = true;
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

    bool openAudio();
    void closeIdleAudio();
    void closeAudio();
    void pumpEvents(ConsoleState& s);
    void pumpIfInput(ConsoleState& s);
    bool inputWaiting(int milliseconds);
    bool wakeReadable(int milliseconds) const;
    void userClosed();
    void waitForEvents(ConsoleState& s, int milliseconds);
    void takeQueuedEvents(ConsoleState& s);
    void handleEvent(ConsoleState& s, const SDL_Event& e);
    void presentIfDue(ConsoleState& s);
    void present(ConsoleState& s);
    void toggleFullscreen();
    void saveScreen(const ConsoleState& s);
    void restoreTitleIfDue(Clock::time_point now);
    std::string title;         // the identity's title, shown but for notices
    bool noticeShown = false;  // the title tells where a screenshot went, until:
    Clock::time_point titleBackAt{};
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

Status WindowBackend::open(ConsoleState& s) {
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    const WindowIdentity identity = windowIdentityFor(s.programName);
    if (startVideoAs(identity) != 0) return fail(std::string("cannot open a window: ") + SDL_GetError());
    // On X11 the window's pixels go straight to the display: only the parts that changed are
    // sent, which costs far less than redrawing the whole window through a 3D driver (often a
    // software one) for a blinking cursor. Other drivers draw a window's pixels their own way.
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
#if defined(WINDOW_X11_WAIT)
        takeGoneWindowErrors();
#endif
    }
    int w, h;
    initialWindowSize(w, h);
    title = identity.title;
    window = SDL_CreateWindow(identity.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!window) return fail(std::string("cannot open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(window, 320, 240);
    showIdentity(window, identity);
    if (!SDL_GetWindowSurface(window))
        return fail(std::string("cannot draw in the window: ") + SDL_GetError());
    SDL_ShowWindow(window);
#if defined(WINDOW_X11_WAIT)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) x11 = info.info.x11.display;
#endif
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window)), &mode) == 0 &&
        mode.refresh_rate > 0)
        frameInterval = 1.0 / mode.refresh_rate;
    SDL_StartTextInput();
    if (const char* sound = std::getenv("PC_SOUND"); sound && std::strcmp(sound, "off") == 0)
        soundWanted = false;
    return {};
}

// The device opens with the first tone and closes when the speaker has been silent a while, so
// that a program waiting for a key keeps no sound stream running. No audio device, or
// PC_SOUND=off: the program runs silently.
bool WindowBackend::openAudio() {
    if (audio) return true;
    if (!soundWanted) return false;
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
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        soundWanted = false;
        return false;
    }
    feed = SpeakerFeed{};
    SDL_AudioSpec want{}, have{};
    want.freq = feed.synth.sampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = audioCallback;
    want.userdata = this;
    audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!audio) {
        soundWanted = false;  // no device now: no use asking again at every tone
        return false;
    }
    // Room for the device's buffer and for the program's wake-ups to come late.
    feed.latency = std::max<long long>(2LL * have.samples, std::llround(0.035 * feed.synth.sampleRate));
    feed.maxLead = std::llround(0.25 * feed.synth.sampleRate);
    SDL_PauseAudioDevice(audio, 0);
    return true;
}

void WindowBackend::playTone(const ToneRequest& t) {
    if (!openAudio()) return;
    SDL_LockAudioDevice(audio);
    feed.schedule(t.hz, t.start, t.seconds);
    SDL_UnlockAudioDevice(audio);
}

void WindowBackend::closeIdleAudio() {
    if (!audio) return;
    SDL_LockAudioDevice(audio);
    bool idle =
            feed.rendered > feed.soundedBy() + static_cast<long long>(audioIdleClose * feed.synth.sampleRate);
    SDL_UnlockAudioDevice(audio);
    if (idle) closeAudio();
}

void WindowBackend::closeAudio() {
    if (audio) SDL_CloseAudioDevice(audio);
    audio = 0;
}

LockKeys WindowBackend::lockKeys() {
    SDL_Keymod mod = SDL_GetModState();
    return {(mod & KMOD_NUM) != 0, (mod & KMOD_CAPS) != 0};
}

void WindowBackend::collectKeys(ConsoleState& s, double seconds) {
    Clock::time_point now = Clock::now();
    if (secondsBetween(lastPump, now) >= pumpInterval) pumpIfInput(s);
    presentIfDue(s);
    if (seconds <= 0) return;
    closeIdleAudio();
    const std::size_t before = s.keys.size();
    const Clock::time_point deadline =
            now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    woken = wakeReadable(0);
    while (s.keys.size() == before && !woken) {
        now = Clock::now();
        if (now >= deadline) break;
        Clock::time_point wake = deadline;
        if (frameWanted(s, now))
            wake = std::min(wake, lastPresent + std::chrono::duration_cast<Clock::duration>(
                                                        std::chrono::duration<double>(frameInterval)));
        else if (cursorBlinks(s))
            wake = std::min(wake, nextBlinkChange(now));
        if (noticeShown) wake = std::min(wake, titleBackAt);
        waitForEvents(s, std::max(0, static_cast<int>(std::ceil(secondsBetween(now, wake) * 1000))));
        presentIfDue(s);
    }
}

// Sleeps until input arrives or the time is up, and takes what arrived.
void WindowBackend::waitForEvents(ConsoleState& s, int milliseconds) {
#if defined(WINDOW_X11_WAIT)
    if (x11) {
        int quiet = std::min(milliseconds, static_cast<int>(choresInterval * 1000));
        if (inputWaiting(quiet) || secondsBetween(lastChores, Clock::now()) >= choresInterval)
            pumpEvents(s);
        else
            lastPump = Clock::now();
        woken = wakeReadable(0);
        return;
    }
#endif
    if (host.hooks.wakeFd >= 0) {
        milliseconds = std::min(milliseconds, wakeCheckMs);
        woken = wakeReadable(0);
        if (woken) return;
    }
    SDL_Event e;
    bool got = SDL_WaitEventTimeout(&e, milliseconds);
    lastPump = lastChores = Clock::now();
    if (got) {
        handleEvent(s, e);
        takeQueuedEvents(s);
    }
}

// Whether the display has sent something, waiting for it up to the time given. A wait this way
// costs one system call, where SDL's own reads the connection several times over.
bool WindowBackend::inputWaiting(int milliseconds) {
#if defined(WINDOW_X11_WAIT)
    if (x11) {
        if (XEventsQueued(x11, QueuedAlready) > 0) return true;
        if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
        XFlush(x11);
        pollfd fds[2] = {{ConnectionNumber(x11), POLLIN, 0}, {host.hooks.wakeFd, POLLIN, 0}};
        int ready = poll(fds, host.hooks.wakeFd >= 0 ? 2 : 1, milliseconds);
        if (ready > 0 && !fds[0].revents) return false;  // only the wake descriptor
        return ready != 0;                               // input, or a signal to look at
    }
#endif
    (void)milliseconds;
    return true;
}

bool WindowBackend::wakeReadable(int milliseconds) const {
    if (host.hooks.wakeFd < 0) return false;
    pollfd fd{host.hooks.wakeFd, POLLIN, 0};
    return poll(&fd, 1, milliseconds) > 0;
}

void WindowBackend::userClosed() {
    closedByUser = true;
    if (host.hooks.closed)
        host.hooks.closed(host.hooks.context);
    else
        host.endProgram(0);
}

void WindowBackend::pumpIfInput(ConsoleState& s) {
    if (inputWaiting(0) || secondsBetween(lastChores, Clock::now()) >= choresInterval)
        pumpEvents(s);
    else
        lastPump = Clock::now();
}

void WindowBackend::pumpEvents(ConsoleState& s) {
    lastPump = lastChores = Clock::now();
    SDL_PumpEvents();
    takeQueuedEvents(s);
}

// The events SDL already read, without reading the display connection again for each.
void WindowBackend::takeQueuedEvents(ConsoleState& s) {
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handleEvent(s, e);
}

void WindowBackend::handleEvent(ConsoleState& s, const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: userClosed(); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) userClosed();
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) surfaceLost = true;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED)
                needPresent = true;
            break;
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
    restoreTitleIfDue(now);
    if (!frameWanted(s, now) || secondsBetween(lastPresent, now) < frameInterval) return;
    shownCursorOn = cursorBlinkOn(now);
    present(s);
    lastPresent = now;
    s.dirty = false;
    needPresent = false;
}

void WindowBackend::present(ConsoleState& s) {
    const FrameSize size = frameSize(s.mode);
    frame.resize(static_cast<std::size_t>(size.width) * size.height);
    drawFrame(s, shownCursorOn, frame.data(), size.width);

    bool whole = surfaceLost || size.width != shownSize.width || size.height != shownSize.height;
    if (surfaceLost) {
        surface = SDL_GetWindowSurface(window);
        if (!surface) return;
        if (staging) SDL_FreeSurface(staging);
        staging = nullptr;
        if (surface->format->format != SDL_PIXELFORMAT_RGB888 &&
            surface->format->format != SDL_PIXELFORMAT_ARGB8888)
            staging = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888);
        surfaceLost = false;
    }
    if (whole) scaler.configure(size.width, size.height, pictureRect(surface->w, surface->h));

    // The native pixels that changed since the last frame shown.
    PictureRect changed = whole ? PictureRect{0, 0, size.width, size.height}
                                : changedPixels(frame.data(), shownFrame.data(), size.width, size.height);
    frame.swap(shownFrame);
    shownSize = size;
    if (changed.width == 0) {
        if (needPresent) SDL_UpdateWindowSurface(window);  // exposed: show the same pixels again
        return;
    }

    SDL_Surface* target = staging ? staging : surface;
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
    auto* pixels = static_cast<std::uint32_t*>(target->pixels);
    const int pitch = target->pitch / 4;
    PictureRect area = whole ? scaler.picture
                             : scaler.affected(changed.x, changed.y, changed.x + changed.width - 1,
                                               changed.y + changed.height - 1);
    if (whole)
        for (int y = 0; y < target->h; ++y)
            std::fill_n(pixels + static_cast<std::ptrdiff_t>(y) * pitch, target->w, 0u);
    scaler.scale(shownFrame.data(), size.width, pixels, pitch, area);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);

    SDL_Rect updated{area.x, area.y, area.width, area.height};
    if (whole) updated = {0, 0, surface->w, surface->h};
    if (staging) SDL_BlitSurface(staging, &updated, surface, &updated);
    if (whole)
        SDL_UpdateWindowSurface(window);
    else
        SDL_UpdateWindowSurfaceRects(window, &updated, 1);
}

void WindowBackend::toggleFullscreen() {
    bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
    needPresent = true;
}

// The screen at its native size as a PNG in the user's pictures folder, named by date and time;
// the window's title says where for a few seconds (a program started from the desktop has no
// terminal to say it on).
void WindowBackend::saveScreen(const ConsoleState& s) {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    const std::filesystem::path path = freeScreenshotPath(screenshotFolder(), stamp);
    FrameSize size = frameSize(s.mode);
    const std::string notice = screenshotNotice(
            path, writePng(path.string(), size.width, size.height, frameRgb(s, shownCursorOn)));
    std::fprintf(stderr, "%s: %s\n", s.programName.c_str(), notice.c_str());
    SDL_SetWindowTitle(window, (notice + " - " + title).c_str());
    noticeShown = true;
    titleBackAt = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                         std::chrono::duration<double>(screenshotNoticeSeconds));
}

void WindowBackend::restoreTitleIfDue(Clock::time_point now) {
    if (!noticeShown || now < titleBackAt) return;
    SDL_SetWindowTitle(window, title.c_str());
    noticeShown = false;
}

void WindowBackend::suspend() {
    if (window) SDL_HideWindow(window);
    closeAudio();
}

void WindowBackend::resume(ConsoleState& s) {
    if (window) {
        SDL_ShowWindow(window);
        SDL_RaiseWindow(window);
    }
    // A window shown again has lost its pixels: draw all of it, not only what changed.
    surfaceLost = true;
    s.dirty = true;
    needPresent = true;
}

// Lets the last tones play out: a program that ends right after a tone is still heard whole.
void WindowBackend::drainSound() {
    if (!audio || closedByUser) return;
    Clock::time_point until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(soundDrainLimit));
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
    closeAudio();
    if (staging) SDL_FreeSurface(staging);
    if (window) SDL_DestroyWindow(window);  // its surface goes with it
    staging = surface = nullptr;
    window = nullptr;
    SDL_Quit();
}

}  // namespace
}  // namespace console

// The module's entry point; everything else in the module stays hidden.
extern "C" __attribute__((visibility("default"))) console::Backend* pcOpenWindowBackend(
        console::ConsoleState& state, const console::WindowModuleHost& host, std::string& error) {
    using namespace console;
    if (host.version != windowModuleVersion || host.stateSize != sizeof(ConsoleState) || !host.endProgram) {
        error = std::string("the window backend module ") + windowModuleName +
                " belongs to another build of the programs";
        return nullptr;
    }
    auto backend = std::make_unique<WindowBackend>(host);
    if (Status opened = backend->open(state); !opened) {
        error = opened.error();
        return nullptr;
    }
    return backend.release();
}
static_assert(std::is_same_v<decltype(&pcOpenWindowBackend), console::WindowModuleOpen>);
