/*
 * Runs a private Xvfb display and drives the windows of programs under test through one Xlib
 * connection. Server::start forks the X server, learns its display number over a pipe and opens
 * that connection, so it has to succeed before the calls that work on windows. startWindowManager
 * can then add openbox as a second child. A program started by spawn is tied to its windows by its
 * pid, which windowsOf looks for in _NET_WM_PID.
 */
#include "XSession.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

namespace xsession {
namespace {

Display* dpy(void* c) { return static_cast<Display*>(c); }

double since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::optional<long> windowPid(Display* d, Window w) {
    // With True the atom is looked up but not created: None means that no client has named it yet,
    // so no window can carry it.
    Atom pidAtom = XInternAtom(d, "_NET_WM_PID", True);
    if (pidAtom == None) return std::nullopt;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) !=
        Success)
        return std::nullopt;
    std::optional<long> pid;
    // Xlib hands out format 32 items as longs, even where a long has 64 bits.
    if (data && count == 1 && format == 32) pid = *reinterpret_cast<long*>(data);
    if (data) XFree(data);
    return pid;
}

// Xlib's default handler ends the process on a protocol error. A window can vanish between being
// listed and being asked about; with this handler such a call just reports failure, which the
// callers check.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

bool haveProgram(const std::string& name) {
    std::string command = "command -v " + name + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

bool Server::start(int width, int height, std::string& error) {
    if (!haveProgram("Xvfb")) {
        error = "Xvfb is not installed (Debian package xvfb)";
        return false;
    }
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        error = "cannot make a pipe";
        return false;
    }
    server = fork();
    if (server == 0) {
        ::close(pipeFds[0]);
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        // The write end keeps its number across exec, because pipe sets no close-on-exec flag, so
        // Xvfb can be told it as text.
        std::string fd = std::to_string(pipeFds[1]);
        std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        // Reached only when exec fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    ::close(pipeFds[1]);
    // Xvfb writes the display number it chose once it accepts connections.
    std::string number;
    // The parent has closed its own write end, so if Xvfb dies without writing, read meets the end
    // of the pipe and the loop stops instead of blocking.
    char c;
    while (read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(pipeFds[0]);
    if (number.empty()) {
        error = "Xvfb did not start";
        return false;
    }
    name = ":" + number;
    XSetErrorHandler(ignoreErrors);
    connection = XOpenDisplay(name.c_str());
    if (!connection) {
        error = "cannot connect to Xvfb on " + name;
        return false;
    }
    return true;
}

// The order matters: the manager goes while its display still exists, and the connection closes
// before the server dies, since Xlib ends the whole process when it finds its connection broken.
// The checks for > 0 matter too, as kill with -1 would signal every process it may.
Server::~Server() {
    if (manager > 0) {
        ::kill(manager, SIGTERM);
        waitpid(manager, nullptr, 0);
    }
    if (connection) XCloseDisplay(dpy(connection));
    if (server > 0) {
        ::kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
    }
}

// Depth first. A matching window is recorded and its own children are not searched; other visible
// windows are searched further down.
void collectWindows(Display* d, Window w, pid_t pid, std::vector<unsigned long>& found) {
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &count)) return;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes a;
        // IsViewable means that the window and all its ancestors are mapped, so nothing visible is
        // lost by skipping the subtree of one that is not.
        if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
        // A window without a pid gives an empty optional, which equals no pid. One narrower than
        // 100 pixels is not taken even when the pid fits.
        if (a.width >= 100 && windowPid(d, children[i]) == pid)
            found.push_back(children[i]);
        else
            collectWindows(d, children[i], pid, found);  // a window manager's frame
    }
    if (children) XFree(children);
}

std::vector<unsigned long> Server::windowsOf(pid_t pid) {
    std::vector<unsigned long> found;
    Display* d = dpy(connection);
    collectWindows(d, DefaultRootWindow(d), pid, found);
    return found;
}

// Polls every 20 ms and returns the first match of the tree walk. With `seconds` at 0 or below it
// returns nothing without looking.
std::optional<unsigned long> Server::waitForWindow(pid_t pid, double seconds) {
    auto start = std::chrono::steady_clock::now();
    while (since(start) < seconds) {
        std::vector<unsigned long> found = windowsOf(pid);
        if (!found.empty()) return found.front();
        sleepMs(20);
    }
    return std::nullopt;
}

bool Server::startWindowManager(std::string& error) {
    if (!haveProgram("openbox")) {
        error = "openbox is not installed (Debian package openbox)";
        return false;
    }
    manager = fork();
    if (manager == 0) {
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        // Set in the child only, so the DISPLAY of the calling process stays as it was.
        setenv("DISPLAY", name.c_str(), 1);
        execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        _exit(127);
    }
    // Openbox says it is ready before it frames new windows, and a window mapped in that gap
    // stays unmapped: it is ready once a probe window of ours has been given a frame.
    Display* d = dpy(connection);
    Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 50, 50, 0, 0, 0);
    XMapWindow(d, probe);
    XSync(d, False);
    auto start = std::chrono::steady_clock::now();
    bool framed = false;
    while (!framed && since(start) < 60) {
        Window root, parent, *children = nullptr;
        unsigned int count = 0;
        // The probe starts as a direct child of the root; once framed, its parent is the frame.
        if (XQueryTree(d, probe, &root, &parent, &children, &count)) framed = parent != root;
        if (children) XFree(children);
        if (!framed) {
            if (waitpid(manager, nullptr, WNOHANG) == manager) {
                // This waitpid has already reaped openbox. Its pid may be reused, so the
                // destructor must not signal it.
                manager = -1;
                break;
            }
            sleepMs(20);
        }
    }
    XDestroyWindow(d, probe);
    XSync(d, False);
    if (!framed) error = "openbox did not start";
    return framed;
}

bool Server::geometry(unsigned long window, int& width, int& height) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy(connection), window, &a)) return false;
    width = a.width;
    height = a.height;
    return true;
}

WindowIdentity Server::identity(unsigned long window) {
    Display* d = dpy(connection);
    WindowIdentity id;
    XClassHint hint{};
    if (XGetClassHint(d, window, &hint)) {
        id.instance = hint.res_name ? hint.res_name : "";
        id.className = hint.res_class ? hint.res_class : "";
        if (hint.res_name) XFree(hint.res_name);
        if (hint.res_class) XFree(hint.res_class);
    }
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    // The length counts 32-bit units, so up to 4096 bytes of title are read.
    if (XGetWindowProperty(d, window, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False, utf8, &type,
                           &format, &count, &after, &data) == Success &&
        data && format == 8)
        id.title.assign(reinterpret_cast<char*>(data), count);
    if (data) XFree(data);
    // Cleared so that a failing icon query below cannot leave the freed title to be freed again.
    data = nullptr;
    if (id.title.empty()) {
        char* name = nullptr;
        if (XFetchName(d, window, &name) && name) id.title = name;
        if (name) XFree(name);
    }
    // _NET_WM_ICON: width, height, then width x height pixels, for each picture.
    if (XGetWindowProperty(d, window, XInternAtom(d, "_NET_WM_ICON", False), 0, 1 << 20, False, XA_CARDINAL,
                           &type, &format, &count, &after, &data) == Success &&
        data && format == 32) {
        const long* v = reinterpret_cast<const long*>(data);
        // Each step jumps over one picture. A 16x16 picture followed by a 32x32 one moves i from 0
        // to 258 to 1284 and records 16 and 32.
        for (unsigned long i = 0; i + 2 <= count;) {
            const long w = v[i], h = v[i + 1];
            if (w <= 0 || h <= 0) break;
            id.iconSizes.push_back(static_cast<int>(w));
            i += 2 + static_cast<unsigned long>(w * h);
        }
    }
    if (data) XFree(data);
    return id;
}

std::optional<Shot> Server::shot(unsigned long window) {
    Display* d = dpy(connection);
    int w, h;
    if (!geometry(window, w, h)) return std::nullopt;
    // The server refuses this for a window that is unmapped or partly off the screen; the error is
    // ignored and the null image becomes an empty result.
    XImage* image = XGetImage(d, window, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes,
                              ZPixmap);
    if (!image) return std::nullopt;
    Shot s;
    s.width = w;
    s.height = h;
    s.rgb.resize(static_cast<std::size_t>(w) * h * 3);
    // Moves the mask and the pixel down to bit 0, then scales to 0-255. For mask 0xFF00, pixel
    // 0x123456 gives 0x34; for the five-bit mask 0xF800, a field of 16 gives 16 * 255 / 31 = 131.
    // A zero mask gives 0.
    auto channel = [](unsigned long pixel, unsigned long mask) {
        int shift = 0;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++shift;
        }
        return static_cast<std::uint8_t>(((pixel >> shift) & mask) * 255 / (mask ? mask : 1));
    };
    std::size_t i = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned long p = XGetPixel(image, x, y);
            s.rgb[i++] = channel(p, image->red_mask);
            s.rgb[i++] = channel(p, image->green_mask);
            s.rgb[i++] = channel(p, image->blue_mask);
        }
    XDestroyImage(image);
    return s;
}

void Server::resize(unsigned long window, int width, int height) {
    XMoveResizeWindow(dpy(connection), window, 0, 0, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
    // Returns once the server has handled the request, which does not mean that the program has
    // redrawn at the new size.
    XSync(dpy(connection), False);
}

void Server::focus(unsigned long window) {
    XSetInputFocus(dpy(connection), window, RevertToParent, CurrentTime);
    XSync(dpy(connection), False);
}

void Server::close(unsigned long window) {
    Display* d = dpy(connection);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With no event mask the message goes to the client that created the window. It is a request:
    // the program decides when, or whether, to end.
    XSendEvent(d, window, False, NoEventMask, &e);
    XSync(d, False);
}

Process spawn(const std::string& program, const std::vector<std::string>& arguments,
              const std::string& folder, const std::map<std::string, std::string>& env) {
    Process p;
    p.pid = fork();
    if (p.pid == 0) {
        // Comes first so that the two output files land in the folder. A relative program path is
        // therefore resolved from there as well.
        if (chdir(folder.c_str()) != 0) _exit(126);
        for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
        int in = open("/dev/null", O_RDONLY);
        int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    return p;
}

// Polls at least once, even with 0 seconds. A status is handed out once: pid is then cleared, and
// later calls return nothing.
std::optional<int> Process::waitExit(double seconds) {
    if (pid <= 0) return std::nullopt;
    auto start = std::chrono::steady_clock::now();
    do {
        int status;
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            pid = -1;
            // Death by a signal is reported as shells do: SIGTERM (15) gives 143.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        sleepMs(10);
    } while (since(start) < seconds);
    return std::nullopt;
}

void Process::kill() {
    if (pid <= 0) return;
    // As a desktop ends a program (a window takes SIGTERM for its close button), so that a
    // console host cleans up after its session; killed when it has not ended within 5 s.
    ::kill(pid, SIGTERM);
    // Tests whether there is a status, not its value, so an exit with 0 counts as ended. waitExit
    // has then cleared pid.
    if (waitExit(5)) return;
    ::kill(pid, SIGKILL);
    // Can wait without a limit because SIGKILL cannot be caught or ignored.
    waitpid(pid, nullptr, 0);
    pid = -1;
}

std::map<std::string, std::string> hostFolderIn(const std::string& folder) {
    return {{"TMPDIR", folder}, {"XDG_RUNTIME_DIR", ""}};
}

std::vector<std::string> hostFoldersIn(const std::string& folder) {
    std::vector<std::string> found;
    std::error_code error;
    // With the error code a folder that cannot be opened yields no entries instead of throwing, so
    // the result is empty.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().filename().string().rfind("pchost-", 0) == 0) found.push_back(entry.path().string());
    return found;
}

int run(const std::string& display, const std::string& command) {
    // An assignment in front of a command holds for that command alone: in "a; b" only a gets this
    // DISPLAY.
    std::string line = "DISPLAY=" + display + " " + command;
    int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace xsession
