// A private X server (Xvfb) for the window tests, and what the tests do with the windows on it:
// find a program's window, take its picture, resize it and close it as a window manager would.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace xsession {

struct Shot {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;  // row by row
    const std::uint8_t* at(int x, int y) const {
        return rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
    }
};

// What a window tells the desktop about itself.
struct WindowIdentity {
    std::string title;                // _NET_WM_NAME, else WM_NAME
    std::string instance, className;  // WM_CLASS
    std::vector<int> iconSizes;       // the widths of the pictures in _NET_WM_ICON
};

class Server {
public:
    // Starts Xvfb on a free display with a 24-bit screen of the given size. `error` says why not.
    bool start(int width, int height, std::string& error);
    ~Server();
    const std::string& display() const { return name; }
    // Starts a window manager (openbox) on the server and waits until it frames windows.
    bool startWindowManager(std::string& error);

    // The mapped window of the process (top-level, or in a window manager's frame), waiting up to
    // `seconds` for it.
    std::optional<unsigned long> waitForWindow(pid_t pid, double seconds);
    // Every mapped window of the process, anywhere in the window tree.
    std::vector<unsigned long> windowsOf(pid_t pid);
    std::optional<Shot> shot(unsigned long window);
    bool geometry(unsigned long window, int& width, int& height);
    WindowIdentity identity(unsigned long window);
    // Moves the window to the top left corner with the new size.
    void resize(unsigned long window, int width, int height);
    void focus(unsigned long window);
    // Asks the window to close (WM_DELETE_WINDOW), as a window manager's close button does.
    void close(unsigned long window);

private:
    pid_t server = -1, manager = -1;
    std::string name;
    void* connection = nullptr;  // Display*
};

// A program started with extra environment in a folder, its output to files in that folder.
struct Process {
    pid_t pid = -1;
    Process() = default;
    // Moved, never copied: the one owner kills the process at the end.
    Process(Process&& other) noexcept : pid(other.pid) { other.pid = -1; }
    Process& operator=(Process&& other) noexcept {
        if (this != &other) {
            kill();
            pid = other.pid;
            other.pid = -1;
        }
        return *this;
    }
    std::optional<int> waitExit(double seconds);  // the exit status, or nothing on timeout
    void kill();                                  // ended as by a desktop; killed when it does not end
    ~Process() { kill(); }
};
Process spawn(const std::string& program, const std::vector<std::string>& arguments,
              const std::string& folder, const std::map<std::string, std::string>& env);

// Where the console host of a program spawned with this environment makes its folder: `folder`
// (TMPDIR, with XDG_RUNTIME_DIR left empty, which the host would choose first).
std::map<std::string, std::string> hostFolderIn(const std::string& folder);
// The console hosts' folders ("pchost-...") in the folder.
std::vector<std::string> hostFoldersIn(const std::string& folder);

// Runs a command line through /bin/sh with DISPLAY set; its exit status.
int run(const std::string& display, const std::string& command);
bool haveProgram(const std::string& name);

// Where the window shows the PC's picture: the largest 4:3 rectangle that fits, centred.
struct Letterbox {
    int x, y, width, height;
};
inline Letterbox letterbox(int w, int h) {
    int pw = w, ph = h;
    if (w * 3 > h * 4)
        pw = h * 4 / 3;
    else
        ph = w * 3 / 4;
    return {(w - pw) / 2, (h - ph) / 2, pw, ph};
}

}  // namespace xsession
