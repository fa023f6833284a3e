#include "menu/Launch.h"

#include "console/Console.h"
#include "menu/Actions.h"
#include "menu/EditLine.h"
#include "menu/LaunchBatch.h"
#include "menu/MenuLoader.h"
#include "menu/MenuScreen.h"
#include "menu/Quoting.h"
#include "menu/ScreenRoutines.h"
#include "menu/SystemHelpers.h"
#include "menu/Trail.h"
#include "menu/WaitKey.h"

#include <algorithm>
#include <optional>

namespace menu {
namespace {

constexpr std::size_t none = std::string::npos;

// Half of n, a half going to the even neighbour.
int halfToEven(int n) {
    int half = n / 2;
    if (n % 2 != 0 && half % 2 != 0) {
        ++half;
    }
    return half;
}

void showBox(RuntimeState& state, std::string_view message) {
    LaunchMemory& m = state.launch;
    const std::string_view shown = message.substr(0, longestBoxMessage);
    const PromptBox box = promptBoxFor(state, shown.size());
    m.r1 = box.r1;
    m.c1 = box.c1;
    m.r2 = box.r2;
    m.c2 = box.c2;
    saveRect(m.r1 - 1, m.c1 - 1, m.r2 + 1, m.c2 + 1, state.saveBuffer, dialogSlot);
    shadeRect(m.r1 + 1, m.c1 + 1, m.r2 + 1, m.c2 + 1, state.shadowAttr);
    fillRect(m.r1, m.c1, m.r2, m.c2, state.colours.backgroundColour, ' ');
    console::setCursor(m.r1, m.c1 + 2);
    fastPrint(shown, keepAttribute);
}

// Puts back what lay under the last box, once a box has been shown in this run.
void restoreBoxArea(RuntimeState& state) {
    const LaunchMemory& m = state.launch;
    if (m.r1 > 0) {
        restoreRect(m.r1 - 1, m.c1 - 1, m.r2 + 1, m.c2 + 1, state.saveBuffer, dialogSlot);
    }
}

// A prompt in the second row of the last box shown.
EditResult prompt(RuntimeState& state, std::string& text) {
    console::setCursor(state.launch.r1 + 1, state.launch.c1 + 2);
    return editLine(text, state.colours.messageColour, promptLength);
}

// A refused value asked for again. A value longer than the field is emptied: the editor would
// take it back at once, unseen.
EditResult askAgain(RuntimeState& state, std::string& value) {
    if (value.size() > static_cast<std::size_t>(promptLength)) {
        value.clear();
    }
    return prompt(state, value);
}

// A refusal in the bottom row of the prompt's box, as wide as the box.
void showRefusal(RuntimeState& state, std::string_view message) {
    const LaunchMemory& m = state.launch;
    const std::size_t width = static_cast<std::size_t>(m.c2 - m.c1 - 3);
    fillRect(m.r2, m.c1, m.r2, m.c2, state.colours.backgroundColour, ' ');
    console::setCursor(m.r2, m.c1 + 2);
    fastPrint(message.substr(0, width), keepAttribute);
}

// The value quoted for its place behind `inFront`. A value refused there is asked for again,
// with what it may hold, until it is accepted: in the bottom row of the prompt's box when one is
// open, else in a box of its own. Nothing when the user pressed Esc.
std::optional<std::string> acceptedValue(RuntimeState& state, std::string& value, const std::string& inFront,
                                         bool boxOpen) {
    for (;;) {
        console::Result<std::string> quoted = quoteTypedAfter(inFront, value);
        if (quoted) {
            return std::move(*quoted);
        }
        if (boxOpen) {
            showRefusal(state, quoted.error());
        } else {
            showBox(state, quoted.error());
        }
        const EditResult edit = askAgain(state, value);
        if (!boxOpen) {
            restoreBoxArea(state);
        }
        if (edit == EditResult::cancelled) {
            return std::nullopt;
        }
    }
}

void forgetParameters(LaunchMemory& m) {
    for (int n = 1; n <= 9; ++n) {
        m.params[n].clear();
        m.asked[n] = false;
    }
}

enum class Substitution { done, asked, cancelled };

// Fills the parameters into `line`, asking for the first one that has no value yet. `inFront`
// is the batch text that will stand before `line`, for the quoting of the values. A value
// filled in is not scanned again. A prompt line (`isPrompt`) asks in its own box and is then
// done; any other line asks in a box of its own ("Parameter 4?") and is kept, with the answer.
Substitution substituteParameters(RuntimeState& state, std::string& line, const std::string& inFront,
                                  bool isPrompt) {
    LaunchMemory& m = state.launch;
    for (std::size_t pct = line.find('%'); pct != none; pct = line.find('%', pct)) {
        const char digit = pct + 1 < line.size() ? line[pct + 1] : '\0';
        if (digit < '1' || digit > '9') {
            break;  // the rest of the line stays as it is
        }
        const int n = digit - '0';
        if (m.params[n].empty() && !m.asked[n]) {
            if (!isPrompt) {
                showBox(state, "Parameter " + std::to_string(n) + "?");
            }
            if (prompt(state, m.params[n]) == EditResult::cancelled) {
                restoreBoxArea(state);
                forgetParameters(m);
                return Substitution::cancelled;
            }
            m.asked[n] = true;
            restoreBoxArea(state);
            if (isPrompt) {
                return Substitution::asked;
            }
        }
        const std::optional<std::string> value =
                acceptedValue(state, m.params[n], inFront + line.substr(0, pct), /*boxOpen=*/false);
        if (!value) {
            forgetParameters(m);
            return Substitution::cancelled;
        }
        line.replace(pct, 2, *value);
        pct += value->size();
    }
    return Substitution::done;
}

// A message box with nothing to fill in: a key, or a wait of the seconds the last character
// gives.
void showMessage(RuntimeState& state, const std::string& line) {
    const LaunchMemory& m = state.launch;
    if (line.back() == boxCloseMarker) {
        console::setCursor(m.r2, m.c1 + 2);
        fastPrint(pressAnyKeyText, keepAttribute);
        waitKey(state, true);
    } else {
        const char last = line.back();
        waitSeconds(last >= '0' && last <= '9' ? last - '0' : 0);
    }
    restoreBoxArea(state);
}

// A line of the item (`ownLine` false) or one of the runtime's own, whose paths are host bytes.
void writeLine(RuntimeState& state, BatchFile& batch, std::string_view line, bool lineEnd,
               bool ownLine = false) {
    if (ownLine) {
        batch.writeOwnLine(line, lineEnd);
    } else {
        batch.writeLine(line, lineEnd);
    }
    state.launch.batchSoFar.append(line);
    if (lineEnd) {
        state.launch.batchSoFar += '\n';
    }
}

enum class Batch { ready, cancelled };

// The launch batch of the selected item, put in place; cancelled when the user pressed Esc at a
// prompt, and then the batch of an earlier launch stays as it was.
console::Result<Batch> writeLaunchBatch(RuntimeState& state) {
    console::Result<BatchFile> batch = BatchFile::create(launchBatchName);
    if (!batch) {
        return console::fail(batch.error());
    }
    state.launch.batchSoFar.clear();
    for (const std::string& header : launchHeaderLines()) {
        writeLine(state, *batch, header, true, true);
    }

    bool returns = true;
    static const MenuItem noItem;
    const int i = state.selectedItem;
    const MenuItem& item = (i >= 1 && i <= maxItems) ? state.menu.items[i] : noItem;
    for (std::size_t k = 0; k < item.commands.size() && k < static_cast<std::size_t>(maxCommands); ++k) {
        std::string line = item.commands[k];
        if (line.empty()) {
            break;
        }
        switch (processCommandLine(state, line)) {
            case LineVerdict::write: writeLine(state, *batch, line, true); break;
            case LineVerdict::writeJoined:
                writeLine(state, *batch, std::string_view(line).substr(0, line.size() - 1), false);
                break;
            case LineVerdict::noReturn: returns = false; break;
            case LineVerdict::skip: break;
            case LineVerdict::cancel: return Batch::cancelled;
        }
    }
    if (returns) {
        const std::vector<std::string> lines = returnLines(state);
        for (std::size_t k = 0; k < lines.size(); ++k) {
            writeLine(state, *batch, lines[k], k + 1 < lines.size(), true);
        }
    } else {
        writeLine(state, *batch, restoreTerminalLine(), false, true);
    }
    if (const console::Status closed = batch->close(); !closed) {
        return console::fail(closed.error());
    }
    return Batch::ready;
}

}  // namespace

PromptBox promptBoxFor(const RuntimeState& state, std::size_t messageLength) {
    const int w = std::clamp(static_cast<int>(messageLength), promptLength, longestBoxMessage);
    PromptBox box;
    box.r1 = state.selectedItem + menuTop(state.menu.itemCount);
    box.c1 = 39 - halfToEven(w);
    box.r2 = box.r1 + 2;
    box.c2 = box.c1 + w + 3;
    return box;
}

LineVerdict processCommandLine(RuntimeState& state, std::string& line) {
    LaunchMemory& m = state.launch;
    const bool hasParameters = line.find('%') != none;
    if (line.find(noReturnMarker) != none) {
        return LineVerdict::noReturn;
    }
    if (const std::size_t alert = line.find(alertMarker); alert != none) {
        playTune(state.alertTune);
        line.erase(alert, 1);
    }

    std::string before;  // the text in front of the box
    std::string typed;   // the input typed at the marker, quoted: it goes in front of the line
    bool isPrompt = false;
    std::size_t open = line.find(boxOpenMarker);
    std::size_t close = line.find(boxCloseMarker);
    if (open != none || close != none) {
        if (open == none) {
            line.insert(line.begin(), boxOpenMarker);
            open = 0;
            ++close;
        }
        if (close == none) {
            line += boxCloseMarker;
            close = line.size() - 1;
        }
        before = line.substr(0, open);
        const std::string after = line.substr(close + 1);
        showBox(state, close > open ? std::string_view(line).substr(open + 1, close - open - 1) : "");

        if (const std::size_t input = line.find(inputMarker); input != none) {
            std::optional<std::string> quoted;
            if (prompt(state, m.lastInput) != EditResult::cancelled) {
                quoted = acceptedValue(state, m.lastInput, m.batchSoFar + before, /*boxOpen=*/true);
            }
            if (!quoted) {
                restoreBoxArea(state);
                return LineVerdict::cancel;
            }
            typed = *quoted;
            line = line.substr(input + 1);
            restoreBoxArea(state);
        } else if (after.find('%') != none) {
            isPrompt = true;
        } else {
            showMessage(state, line);
            return LineVerdict::skip;
        }
    }

    if (hasParameters) {
        switch (substituteParameters(state, line, m.batchSoFar + before + typed, isPrompt)) {
            case Substitution::cancelled: return LineVerdict::cancel;
            case Substitution::asked: return LineVerdict::skip;
            case Substitution::done: break;
        }
        restoreBoxArea(state);
        if (isPrompt) {
            // A prompt whose parameters were all given before: the question is answered, and the
            // line with its box is no command.
            return LineVerdict::skip;
        }
    }

    line = before + typed + line;
    if (line.ends_with(";;")) {
        line.pop_back();
        return LineVerdict::write;
    }
    return line.ends_with(';') ? LineVerdict::writeJoined : LineVerdict::write;
}

void launchItem(RuntimeState& state) {
    pushTrail(state);
    if (state.action == MenuAction::back || state.action == MenuAction::exitAsk ||
        state.action == MenuAction::exitNow) {
        exitToDos(state);
    }
    // The batch is dropped, its temporary with it, before goBack, which may end the program.
    const console::Result<Batch> batch = writeLaunchBatch(state);
    if (!batch || *batch == Batch::cancelled) {
        if (!batch) {
            showMenuFault(state, batch.error());
        }
        state.launch.batchSoFar.clear();
        goBack(state);  // the trail entry of this launch is taken back
        return;
    }

    console::setColour(0, 0);
    typeAhead(launchKeys);
    console::clearScreen();
    endRuntime();
}

}  // namespace menu
