// Measures the window backend on a private X server: the CPU a program takes while it waits for
// a key, the delay from a key press to the frame that shows it, and the peak memory.
//
//   window_bench PROGRAM_DIR DATA_DIR
//
// Not a test: the figures depend on the machine. Keys go in through the X test extension, as
// xdotool sends them, loaded at run time so that building needs no extra headers.
#include "XSession.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// The process and its descendants (a program under the console host is the host's child).
std::vector<pid_t> processTree(pid_t top) {
    std::vector<pid_t> tree{top};
    for (std::size_t i = 0; i < tree.size(); ++i) {
        std::ifstream in("/proc/" + std::to_string(tree[i]) + "/task/" + std::to_string(tree[i]) +
                         "/children");
        for (pid_t child; in >> child;) tree.push_back(child);
    }
    return tree;
}

// User and system time of the process and all its threads, in seconds.
double ownCpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string f;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> f; ++i) {
        if (i == 14) utime = std::stol(f);
        if (i == 15) stime = std::stol(f);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double cpuSeconds(pid_t pid) {
    double sum = 0;
    for (pid_t p : processTree(pid)) sum += ownCpuSeconds(p);
    return sum;
}

// A memory figure of /proc/PID/status in kB, summed over the process and its descendants.
long statusKb(pid_t pid, const std::string& name) {
    long sum = 0;
    for (pid_t p : processTree(pid)) {
        std::ifstream in("/proc/" + std::to_string(p) + "/status");
        for (std::string line; std::getline(in, line);)
            if (line.starts_with(name + ":")) sum += std::stol(line.substr(name.size() + 1));
    }
    return sum;
}

void idleCpu(xsession::Server& x, const std::string& what, xsession::Process& p) {
    auto window = x.waitForWindow(p.pid, 10);
    if (!window) {
        std::printf("%s: no window\n", what.c_str());
        return;
    }
    std::this_thread::sleep_for(std::chrono::seconds(3));  // past start-up and any opening animation
    double before = cpuSeconds(p.pid);
    auto t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(10));
    double used = cpuSeconds(p.pid) - before;
    double wall = seconds(t0, Clock::now());
    std::printf("%-40s idle CPU %.2f %% of a core over %.0f s; peak memory (VmHWM) %ld kB (%zu processes)\n",
                what.c_str(), 100 * used / wall, wall, statusKb(p.pid, "VmHWM"), processTree(p.pid).size());
    x.close(*window);
    p.waitExit(5);
}

using FakeKey = int (*)(Display*, unsigned int, int, unsigned long);

// Presses keys in the probe's window and times until the window shows the key's name.
void keyToFrame(const std::string& display, const std::string& probe, const std::string& folder,
                std::map<std::string, std::string> env, const std::string& what) {
    void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
    auto fakeKey = xtst ? reinterpret_cast<FakeKey>(dlsym(xtst, "XTestFakeKeyEvent")) : nullptr;
    if (!fakeKey) {
        std::printf("key-to-frame: the X test extension library libXtst.so.6 is not there\n");
        return;
    }
    auto p = xsession::spawn(probe, {"320"}, folder, env);
    Display* d = XOpenDisplay(display.c_str());
    // The probe's is the only window on this server.
    Window window = 0;
    for (int i = 0; i < 500 && !window; ++i) {
        Window root, parent, *children = nullptr;
        unsigned int count = 0;
        XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count);
        for (unsigned int c = 0; c < count; ++c) {
            XWindowAttributes a;
            if (XGetWindowAttributes(d, children[c], &a) && a.map_state == IsViewable && a.width > 100)
                window = children[c];
        }
        if (children) XFree(children);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!window) {
        std::printf("key-to-frame: no window\n");
        return;
    }
    XSetInputFocus(d, window, RevertToParent, CurrentTime);
    XSync(d, False);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // The probe shows each key's name on row 25: the bottom 8 of 200 lines of the picture.
    XWindowAttributes a;
    XGetWindowAttributes(d, window, &a);
    int top = a.height * 192 / 200, height = a.height - top, width = a.width / 4;
    auto region = [&] {
        XImage* image = XGetImage(d, window, 0, top, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
        std::string bytes(image->data, static_cast<std::size_t>(image->bytes_per_line) * image->height);
        XDestroyImage(image);
        return bytes;
    };
    std::vector<double> delays;
    const KeySym keys[] = {XK_a, XK_b};
    for (int i = 0; i < 40; ++i) {
        std::string before = region();
        KeyCode code = XKeysymToKeycode(d, keys[i % 2]);
        auto t0 = Clock::now();
        fakeKey(d, code, True, CurrentTime);
        fakeKey(d, code, False, CurrentTime);
        XFlush(d);
        while (region() == before && seconds(t0, Clock::now()) < 1) {}
        delays.push_back(1000 * seconds(t0, Clock::now()));
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    std::sort(delays.begin(), delays.end());
    std::printf("%-40s key-to-frame delay: median %.1f ms, 90%% %.1f ms, max %.1f ms (%zu keys)\n",
                what.c_str(), delays[delays.size() / 2], delays[delays.size() * 9 / 10], delays.back(),
                delays.size());
    XCloseDisplay(d);
    p.kill();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: window_bench PROGRAM_DIR DATA_DIR\n");
        return 2;
    }
    fs::path programs = argv[1], data = argv[2];
    xsession::Server x;
    std::string error;
    if (!x.start(1280, 1024, error)) {
        std::fprintf(stderr, "window_bench: %s\n", error.c_str());
        return 1;
    }
    fs::path folder = fs::temp_directory_path() / ("window-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    for (const char* name : {"POINTER", "CITY", "names.pic", "quiz.pic"})
        if (fs::exists(data / name))
            fs::copy_file(data / name, folder / name, fs::copy_options::overwrite_existing);
    for (const char* name : {"names.pic", "quiz.pic"})
        if (!fs::exists(folder / name))
            std::ofstream(folder / name, std::ios::binary)
                    << std::string("\xFD\x00\xB8\x00\x00\x00\x40", 7) + std::string(16384, '\x55');

    // Under the console host (as a program opens its window) and in the program's own window.
    for (const auto& [how, host] : {std::pair{"", ""}, std::pair{", own window", "off"}}) {
        std::map<std::string, std::string> env{
                {"DISPLAY", x.display()}, {"PC_CONSOLE", "sdl"}, {"SDL_AUDIODRIVER", "dummy"}};
        if (*host) env["PC_HOST"] = host;
        const std::string suffix = how;
        {
            auto quiz = xsession::spawn((programs / "quiz").string(), {}, folder.string(), env);
            idleCpu(x, "quiz at its first key" + suffix, quiz);
        }
        {
            auto probe =
                    xsession::spawn((programs / "window_probe").string(), {"text"}, folder.string(), env);
            idleCpu(x, "probe, Text80 blinking cursor" + suffix, probe);
        }
        {
            auto probe = xsession::spawn((programs / "window_probe").string(), {"320"}, folder.string(), env);
            idleCpu(x, "probe, polling for a key" + suffix, probe);
        }
        keyToFrame(x.display(), (programs / "window_probe").string(), folder.string(), env,
                   "probe, Graphics320" + suffix);
    }
    fs::remove_all(folder);
}
