// The headless backend: keys from a script, time that runs as fast as the CPU allows, snapshots
// on request. Tests drive every program through it.
#include "console/Backends.h"
#include "console/ConsoleState.h"
#include "console/Files.h"
#include "console/KeyScript.h"
#include "console/Picture.h"
#include "console/Trace.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

namespace console {
namespace {

// A key script is a short text; a file far larger is a mistake in the test.
constexpr std::size_t largestKeyScript = 16 << 20;

class HeadlessBackend final : public Backend {
public:
    std::vector<ScriptEvent> events;
    std::size_t next = 0;
    double lastEventTime = 0;  // when the last key was read or snapshot taken
    double pendingWait = 0;    // waits that stand before the next key or snapshot
    double idleLimit = 600;
    std::string snapDir;
    LockKeys locks;
    // The key script this program was handed by the one before it (PC_KEYS_HANDOVER), or "".
    // It stays while programs follow one another: one that ends passes the keys it left unread
    // on in the same file, for the next program of a launch batch, and removes the file when it
    // left none. A handed-over script that is missing means that no key is left.
    std::string handedOver;

    bool realTime() const override { return false; }

    void skipWaits() {
        while (next < events.size() && events[next].kind == ScriptEvent::Kind::Wait)
            pendingWait += events[next++].seconds;
    }

    double nextEventTime() {
        skipWaits();
        if (next >= events.size()) return std::numeric_limits<double>::infinity();
        return lastEventTime + pendingWait;
    }

    void consume(double now) {
        ++next;
        pendingWait = 0;
        lastEventTime = now;
    }

    void snapshot(const ConsoleState& s, const std::string& name) {
        if (snapDir.empty()) return;
        if (const Result<std::string> written = writeSnapshot(s, snapDir, name); !written)
            printError("cannot write the snapshot " + name + ": " + written.error());
    }

    // When the next snapshot that stands right after a wait is due (infinity when the next event
    // is not one). Such a snapshot is taken when the timeline gets there, whether or not the
    // program polls; one right after a key waits for the next poll, to show what the key did.
    double timedSnapshotTime() {
        skipWaits();
        if (next < events.size() && events[next].kind == ScriptEvent::Kind::Snap && pendingWait > 0)
            return lastEventTime + pendingWait;
        return std::numeric_limits<double>::infinity();
    }

    void takeTimedSnapshots(ConsoleState& s) {
        for (double due = timedSnapshotTime(); due <= s.now; due = timedSnapshotTime()) {
            snapshot(s, events[next].text);
            consume(due);
        }
        s.timedSnapshotAt = timedSnapshotTime();
    }

    void collectKeys(ConsoleState& s, double) override {
        while (s.keys.empty() && nextEventTime() <= s.now) {
            ScriptEvent& e = events[next];
            if (e.kind == ScriptEvent::Kind::Snap) {
                snapshot(s, e.text);
                consume(s.now);
                continue;
            }
            s.keys.push_back(e.text);
            consume(s.now);
        }
        s.timedSnapshotAt = timedSnapshotTime();
        if (s.keys.empty() && next >= events.size() && s.now - lastEventTime > idleLimit) {
            endWithMessage("no more keys", 3);
        }
    }

    LockKeys lockKeys() override { return locks; }

    void shutdown(const ConsoleState& s) override {
        snapshot(s, "final");
        if (!handedOver.empty()) passOnKeys(s);
    }

    bool keysLeft(const ConsoleState& s) const {
        if (!s.keys.empty()) return true;
        for (std::size_t i = next; i < events.size(); ++i)
            if (events[i].kind != ScriptEvent::Kind::Wait) return true;
        return false;
    }

    void passOnKeys(const ConsoleState& s) {
        if (!keysLeft(s)) {
            // Left behind, the keys already read would be typed again into the next program.
            if (std::remove(handedOver.c_str()) != 0 && errno != ENOENT)
                printError("cannot remove the key script " + handedOver + ": " + std::strerror(errno));
            return;
        }
        if (Status written = writeFileAtomically(handedOver, headlessUnreadKeys(*this, s)); !written)
            printError("cannot pass the keys on: " + written.error());
    }

    std::string remainingScript() {
        std::vector<ScriptEvent> rest;
        if (pendingWait > 0) rest.push_back({ScriptEvent::Kind::Wait, "", pendingWait});
        rest.insert(rest.end(), events.begin() + static_cast<long>(next), events.end());
        return formatKeyScript(rest);
    }
};

// The events of the key script at `path`; none when it was handed over and is missing (no key
// left). A script that cannot be read or parsed ends the program.
std::vector<ScriptEvent> readKeyScript(const char* path, bool handedOver) {
    ReadFailure failure{};
    const Result<std::string> text = readWholeFile(path, largestKeyScript, &failure);
    if (!text && handedOver && failure == ReadFailure::missing) return {};
    if (!text) {
        printError("cannot read the key script " + text.error());
        std::exit(2);
    }
    Result<std::vector<ScriptEvent>> parsed = parseKeyScript(*text);
    if (!parsed) {
        printError("key script " + std::string(path) + ": " + parsed.error());
        std::exit(2);
    }
    return std::move(*parsed);
}

}  // namespace

std::unique_ptr<Backend> makeHeadlessBackend() {
    auto b = std::make_unique<HeadlessBackend>();
    b->lastEventTime = state().now;
    if (const char* path = std::getenv("PC_KEYS"); path && *path) {
        const char* handed = std::getenv("PC_KEYS_HANDOVER");
        if (handed && std::string_view(handed) == "1") b->handedOver = path;
        b->events = readKeyScript(path, !b->handedOver.empty());
    }
    if (const char* limit = std::getenv("PC_IDLE_LIMIT"); limit && *limit) b->idleLimit = std::atof(limit);
    if (const char* dir = std::getenv("PC_SNAPDIR")) b->snapDir = dir;
    state().timedSnapshotAt = b->timedSnapshotTime();
    if (const char* locks = std::getenv("PC_LOCKS")) {
        std::string l = locks;
        b->locks.numLock = l.find("num") != std::string::npos;
        b->locks.capsLock = l.find("caps") != std::string::npos;
    }
    return b;
}

double headlessNextEventTime(Backend& backend) {
    auto* h = dynamic_cast<HeadlessBackend*>(&backend);
    return h ? h->nextEventTime() : std::numeric_limits<double>::infinity();
}

void headlessTimePassed(Backend& backend, ConsoleState& state) {
    if (auto* h = dynamic_cast<HeadlessBackend*>(&backend)) h->takeTimedSnapshots(state);
}

void headlessHandOver(Backend& backend, const ConsoleState& state) {
    if (auto* h = dynamic_cast<HeadlessBackend*>(&backend)) h->snapshot(state, state.programName + "-final");
}

std::string headlessUnreadKeys(Backend& backend, const ConsoleState& s) {
    std::string rest;
    for (const auto& k : s.keys) rest += formatKeyScript({{ScriptEvent::Kind::Key, k}});
    auto* h = dynamic_cast<HeadlessBackend*>(&backend);
    return h ? rest + h->remainingScript() : rest;
}

std::string headlessHandedOverScript(Backend& backend) {
    auto* h = dynamic_cast<HeadlessBackend*>(&backend);
    return h ? h->handedOver : "";
}

}  // namespace console
