// tmux as the real terminal of a test: a private server with one pane of a given size that runs a
// shell command, keys sent by name or as raw bytes, and the pane read back as text or with colours.
#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

bool tmuxAvailable();

class TmuxTerminal {
public:
    // Starts a server whose only pane runs `command` (through sh) in `folder`.
    TmuxTerminal(const std::string& command, const std::filesystem::path& folder, int columns = 80,
                 int rows = 25);
    ~TmuxTerminal();
    TmuxTerminal(const TmuxTerminal&) = delete;
    TmuxTerminal& operator=(const TmuxTerminal&) = delete;

    void sendKeys(const std::vector<std::string>& tmuxKeyNames);
    void sendBytes(const std::string& bytes);           // exactly these bytes, in one write
    std::string screen();                               // the pane as text, one line per row
    std::string screenWithColours();                    // with the SGR codes (capture-pane -e)
    std::string format(const std::string& tmuxFormat);  // display -p, e.g. "#{alternate_on}"
    void resize(int columns, int rows);
    // From now on the bytes the pane's program writes are appended to `file` as well.
    void recordOutput(const std::filesystem::path& file);
    // Waits (up to 20 s, however slow the machine) until `done` holds for the screen.
    bool waitForScreen(const std::function<bool(const std::string&)>& done);
    bool waitForText(const std::string& text);

private:
    std::string tmux(const std::string& arguments);
    std::filesystem::path socket_;
};

// Waits up to 20 s for a condition, checking every 20 ms.
bool eventually(const std::function<bool()>& done);

}  // namespace testsupport
