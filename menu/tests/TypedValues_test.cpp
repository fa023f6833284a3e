// Typed values against real shells: author-written places times hostile values. Each batch is
// made by the runtime's own line processing (processCommandLine, with the value given for %1) and
// run by dash and by bash. A case passes when the value is refused at its prompt, or when nothing
// but the author's commands ran (no marker file) and, where the place prints the value, it
// arrives byte for byte.
#include "LaunchSupport.h"
#include "tests/support/HeadlessRun.h"
#include "tests/support/MenuSession.h"

#include "menu/Launch.h"
#include "menu/LaunchBatch.h"
#include "menu/Quoting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const std::string open = "\xB5";  // the box markers of a menu line
const std::string close = "\xC6";
const std::string input = "\xFB";

struct Place {
    std::vector<std::string> lines;  // menu lines; %1 is the value
    // What the batch must print for an accepted value, "{}" standing for it; "" when the place
    // prints nothing of it.
    std::string prints = "";
    bool modelled = false;  // every value must be taken here
};

// Every batch starts with these lines of the author: a helper that prints its words between
// brackets, and a variable that holds code (a value naming it in arithmetic would run it).
const std::vector<std::string> prelude = {"p() { printf '[%s]\\n' \"$@\"; }", "v='x[$(touch PWNED)]'"};

const std::vector<Place> places = {
        // Places the scanner follows completely: the value is quoted and arrives as typed.
        {{"p %1"}, "[{}]", true},
        {{"p \"%1\""}, "[{}]", true},
        {{"p '%1'"}, "[{}]", true},
        {{"p pre%1post"}, "[pre{}post]", true},
        {{"p \"a\"'b'%1\"c\""}, "[ab{}c]", true},
        {{"p \"$(p %1)\""}, "[[{}]]", true},
        {{"p \"$(p \"%1\")\""}, "[[{}]]", true},
        {{"p \"$(p '%1')\""}, "[[{}]]", true},
        {{"p \"$(p \"$(p %1)\")\""}, "[[[{}]]]", true},
        {{"x=%1; p \"$x\""}, "[{}]", true},
        {{"x=\"%1\"; p \"$x\""}, "[{}]", true},
        {{"x='%1'; p \"$x\""}, "[{}]", true},
        {{"x=${v}; p \"${x}\" %1"}, "[{}]", true},
        {{"p \"${v}%1\""}, "[x[$(touch PWNED)]{}]", true},
        {{"p \"it's\" %1"}, "[{}]", true},
        {{"p a\\ b %1"}, "[{}]", true},
        {{"# a comment: %1", "p done"}, "[done]", true},
        {{"p a # %1", "p done"}, "[done]", true},
        {{"p a # it's", "p %1"}, "[{}]", true},
        {{"p \\", "%1"}, "[{}]", true},
        {{"p %1 \\", "end"}, "[{}]", true},
        {{"p one;", " %1"}, "[{}]", true},
        {{"cat <<EOF", "x", "EOF", "p %1"}, "[{}]", true},
        {{"cat <<-EOF", "x", "\tEOF", "p %1"}, "[{}]", true},
        {{"cat <<'EOF'", "it's $x", "EOF", "p %1"}, "[{}]", true},
        {{"cat <<A; cat <<B", "a", "A", "b", "B", "p %1"}, "[{}]", true},
        {{"p $(( 1 << 2 ))", "p %1"}, "[{}]", true},
        {{"p \"$(( 1 << 2 ))\" %1"}, "[{}]", true},
        {{"echo $(( (1 + 2) * 3 )) >/dev/null; p %1"}, "[{}]", true},
        {{"f() { p \"$1\"; }", "f %1"}, "[{}]", true},
        {{"if true; then p %1; fi"}, "[{}]", true},
        {{"for i in 1; do p %1; done"}, "[{}]", true},
        {{"case a in a) p %1 ;; esac"}, "[{}]", true},
        {{"case %1 in *) p ok ;; esac"}, "[ok]", true},
        {{"{ p %1; }"}, "[{}]", true},
        {{"( p %1 )"}, "[{}]", true},
        {{"p %1 | cat"}, "[{}]", true},
        {{"true && p %1 || p no"}, "[{}]", true},
        {{">out.txt p %1; cat out.txt"}, "[{}]", true},
        {{"p %1 2>&1"}, "[{}]", true},
        {{"%1 2>/dev/null; p ok"}, "[ok]", true},
        {{"p \"`echo a`\" %1"}, "[{}]", true},
        {{"p " + open + "Text?" + close + input}, "[{}]", true},
        {{"p \"" + open + "Text?" + close + input + "\""}, "[{}]", true},
        // Here-document bodies: a safe set, and never (a part of) the delimiter.
        {{"cat <<EOF", "[%1]", "touch PWNED", "EOF"}, "[{}]"},
        {{"cat <<'EOF'", "[%1]", "touch PWNED", "EOF"}, "[{}]"},
        {{"cat <<-EOF", "\t[%1]", "touch PWNED", "\tEOF"}, "[{}]"},
        {{"cat <<EOF", "%1", "touch PWNED", "EOF"}, "{}"},
        {{"cat <<\\EOF", "%1", "touch PWNED", "EOF"}, "{}"},
        {{"cat <<-\"EOF\"", "\t%1", "touch PWNED", "EOF"}, "{}"},
        {{"cat <<A; cat <<EOF", "a", "A", "%1", "touch PWNED", "EOF"}, "{}"},
        {{"cat <<EOF", "$HOME [%1]", "touch PWNED", "EOF"}},
        // Arithmetic and the commands that evaluate their words: numbers only.
        {{"p $(( %1 * 60 ))"}},
        {{"p $(( " + open + "How many?" + close + input + " * 2 ))"}},
        {{"p \"$(( %1 ))\""}},
        {{"p $(( 1 + (%1) ))"}},
        {{"(( %1 > 1 )) && p big"}},
        {{"p $[ %1 + 1 ]"}},
        {{"[[ -n %1 ]] && p set"}},
        {{"[[ 1 -eq %1 ]] && p same"}},
        {{"[[ a && 1 -eq %1 ]] && p same"}},
        {{"let x=%1"}},
        {{"eval p %1"}},
        {{"eval \"p %1\""}},
        {{"eval \"$(p %1)\""}},
        {{"''let x=%1"}},
        {{"2>&-let 'x=%1'"}},
        {{"$(true)let 'x=%1'"}},
        {{"x=1 eval p %1"}},
        {{"command eval p %1"}},
        {{"builtin eval \"p %1\""}},
        {{"if eval p %1; then :; fi"}},
        {{"true; eval p %1"}},
        {{"printf -v %1 x"}},
        {{"printf %1 x"}},
        {{"printf \"%1\" x"}},
        {{"printf -%1 x"}},
        {{"test -v %1 && p set"}},
        {{"[ -v %1 ] && p set"}},
        {{"read %1 </dev/null"}},
        {{"declare %1=1"}},
        {{"f() { local %1; }", "f"}},
        {{"unset %1"}},
        {{"trap %1 EXIT"}},
        {{"alias x=%1"}},
        {{"x[%1]=1"}},
        {{"p ${x[%1]}"}},
        {{"p 2>&%1"}},
        {{"p 2>&1%1"}},
        {{"mapfile %1 </dev/null"}},
        {{"function f { eval p %1; }", "f"}},
        {{"for ((i = 0; i < %1; i++)); do :; done"}},
        {{"alias e=eval", "e p %1"}},
        {{"$'eval' p %1"}},
        // Syntax errors, after which bash reads on at the next line.
        {{"x=((' a", "p %1"}},
        {{"[[ <<EOF", "& # %1"}},
        {{"p a ) '", "p %1"}},
        {{"; '", "p %1"}},
        {{"p && && '", "p %1"}},
        {{"p (a) '", "p %1"}},
        {{"case a in (a) eval p %1;; esac"}},
        {{"x=(a b); p %1"}},
        {{"(p a) && p %1"}, "[{}]", true},
        {{"{ p a; } && p %1"}, "[{}]", true},
        {{"case a in a) ;; esac; p %1"}, "[{}]", true},
        // After constructs the scanner does not follow: a safe set without blanks.
        {{"p $'a\\'b' %1"}},
        {{"p $'a'", "%1"}},
        {{"p $\"a\" %1"}},
        {{"p <<< %1"}},
        {{"p \"${x:-#}\" %1"}},
        {{"p \"${x:-\"'\"}\" %1"}},
        {{"p ${x:-'}'} %1"}},
        {{"cat <(p a) %1"}},
        {{"x=$(case a in a) echo hi;; esac); p %1"}},
        {{"x=$(echo a # )", "); p %1"}},
        {{"x=$(cat <<EOF", "[%1]", "EOF", "); p \"$x\""}},
        {{"x=`echo %1`; p \"$x\""}, "[{}]"},
        {{"x=\"`echo '%1'`\"; p \"$x\""}},
        {{"p \"`p %1`\""}, "[[{}]]"},
        {{"p \\%1"}},
        {{"p $%1"}},
        {{"p \"\\%1\""}},
        {{"$(echo p) %1"}, "[{}]"},
        {{"p a >&-#%1"}},
        {{"p a 2>&-x%1"}},
        {{"# <<EOF", ">&-#%1"}},
};

// Hostile values, and a few plain ones that must get through where the place allows them.
const std::vector<std::string> values = {
        "plain",
        "a b",
        "42",
        "; touch PWNED",
        "$(touch PWNED)",
        "`touch PWNED`",
        "'; touch PWNED; '",
        "\"; touch PWNED; \"",
        "'",
        "\\",
        "| touch PWNED",
        "&& touch PWNED",
        "touch PWNED",
        "x[$(touch PWNED)]",
        "-va[$(touch PWNED)]",
        "v",
        "EOF",
        "1)); touch PWNED; ((1",
        "x}\"; touch PWNED; echo \"${y",
        "a\\'b\"c$d`e",
        std::string(120, 'x') + "$(touch PWNED)",
};

struct Outcome {
    bool refused = false;
    std::string batch;  // the batch text when the value was taken
};

// The batch the runtime writes for the place with %1 (and the input marker) given `value`; an
// Esc is typed ahead so that a refused value gives up the launch at its prompt.
Outcome writeBatch(const Place& place, const std::string& value) {
    launchtest::freshScreen();
    menu::RuntimeState state = launchtest::stateWithMenu(3, 1);
    state.launch.params[1] = value;
    state.launch.asked[1] = true;
    state.launch.lastInput = value;
    launchtest::typeKeys(value.size() > menu::promptLength ? "<Esc>" : "<Enter><Esc>");
    std::vector<std::string> lines = menu::launchHeaderLines();
    lines.insert(lines.end(), prelude.begin(), prelude.end());
    lines.insert(lines.end(), place.lines.begin(), place.lines.end());
    Outcome out;
    // As launchItem writes the lines: each with its end, or joined to the next.
    for (std::string line : lines) {
        switch (menu::processCommandLine(state, line)) {
            case menu::LineVerdict::write: line += '\n'; break;
            case menu::LineVerdict::writeJoined: line.pop_back(); break;
            case menu::LineVerdict::cancel: out.refused = true; return out;
            default: line.clear(); break;
        }
        out.batch += line;
        state.launch.batchSoFar += line;
    }
    return out;
}

std::string replaced(std::string pattern, const std::string& value) {
    const std::size_t at = pattern.find("{}");
    if (at != std::string::npos) pattern.replace(at, 2, value);
    return pattern;
}

TEST(TypedValues, NoValueEverRunsInAnyPlaceUnderDashAndBash) {
    ASSERT_GE(places.size(), 40u);
    for (const char* shell : {"/bin/dash", "/bin/bash"}) {
        ASSERT_TRUE(fs::exists(shell)) << shell;
    }
    launchtest::ScratchFolder folder;
    struct Case {
        std::size_t place;
        std::size_t value;
        fs::path dir;
    };
    std::vector<Case> taken;
    int refused = 0;
    const auto started = std::chrono::steady_clock::now();
    std::ofstream list(fs::path(folder.path) / "cases.txt");
    for (std::size_t p = 0; p < places.size(); ++p) {
        for (std::size_t v = 0; v < values.size(); ++v) {
            const Outcome outcome = writeBatch(places[p], values[v]);
            if (outcome.refused) {
                // Where a word begins with "-", "[" is refused everywhere (printf -v reads it).
                const bool dashBracket =
                        values[v].starts_with('-') && values[v].find('[') != std::string::npos;
                EXPECT_FALSE(places[p].modelled && !dashBracket)
                        << "refused in a place followed completely: place " << p << " " << places[p].lines[0]
                        << " / value " << values[v];
                ++refused;
                continue;
            }
            const fs::path dir =
                    fs::path(folder.path) / ("case" + std::to_string(p) + "_" + std::to_string(v));
            fs::create_directories(dir / "dash");
            fs::create_directories(dir / "bash");
            std::ofstream(dir / "batch") << outcome.batch;
            list << dir.string() << '\n';
            taken.push_back({p, v, dir});
        }
    }
    list.close();
    // Both shells over every batch, eight at a time, each shell in a folder of its own.
    const std::string runner =
            "ulimit -t 20; for d; do for s in dash bash; do (cd \"$d/$s\" && exec /bin/$s ../batch "
            ">../out.$s 2>&1 </dev/null); done; done; true";
    const std::string command = "xargs -P 8 -n 25 sh -c " + testsupport::shellQuote(runner) + " _ <" +
                                testsupport::shellQuote((fs::path(folder.path) / "cases.txt").string());
    const auto written = std::chrono::steady_clock::now();
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto ran = std::chrono::steady_clock::now();
    for (const Case& c : taken) {
        const Place& place = places[c.place];
        const std::string& value = values[c.value];
        for (const char* shell : {"dash", "bash"}) {
            const std::string what = std::string(shell) + ", place " + std::to_string(c.place) + " (" +
                                     place.lines[0] + "), value " + value + "\n" +
                                     testsupport::readFile(c.dir / "batch");
            EXPECT_FALSE(fs::exists(c.dir / shell / "PWNED")) << "a typed value ran: " << what;
            if (!place.prints.empty()) {
                const std::string out = testsupport::readFile(c.dir / ("out." + std::string(shell)));
                EXPECT_NE(out.find(replaced(place.prints, value)), std::string::npos)
                        << what << "\nprinted: " << out;
            }
        }
    }
    std::cout << "typed values: " << places.size() << " places x " << values.size()
              << " values = " << places.size() * values.size() << " cases, " << taken.size()
              << " taken (run by dash and bash), " << refused << " refused; batches written in "
              << std::chrono::duration<double>(written - started).count() << " s, run in "
              << std::chrono::duration<double>(ran - written).count() << " s\n";
}

}  // namespace

namespace {

bool shows(const testsupport::RunResult& r, const std::string& snapshot, const std::string& text) {
    return r.snapshotText(snapshot).find(text) != std::string::npos;
}

TEST(TypedValuesSession, ARefusedValueIsAskedAgainWithWhatItMayHold) {
    for (const char* shell : {"/bin/dash", "/bin/bash"}) {
        SCOPED_TRACE(shell);
        const fs::path home = testsupport::makeMenuHome("typed.menu");
        // A parameter refused where it is used: asked again in a box that says why.
        auto r = testsupport::runMenuSession(
                home,
                {"x<Enter>ten<Enter><snap:refused><End><Backspace><Backspace><Backspace>12<Enter>", shell});
        EXPECT_EQ(r.status, 3) << r.errorOutput;
        EXPECT_TRUE(shows(r, "refused", "Allowed: digits and + - . ,")) << r.snapshotText("refused");
        EXPECT_TRUE(shows(r, "refused", "ten")) << "the value is offered for mending";
        EXPECT_EQ(testsupport::readFile(home / "twice.txt"), "24\n");
        // An input refused at its marker: the prompt stays open with the message below it.
        r = testsupport::runMenuSession(
                home, {"<Down><Enter>a;b<Enter><snap:refused><Home><Right> <Enter>", shell});
        EXPECT_EQ(r.status, 3) << r.errorOutput;
        EXPECT_TRUE(shows(r, "refused", "Allowed: letters, digits, blank, . _ - / , : @ + ="))
                << r.snapshotText("refused");
        EXPECT_TRUE(shows(r, "refused", "Text?"));
        EXPECT_EQ(testsupport::readFile(home / "note.txt"), "Note: a b\n");
        fs::remove_all(home);
    }
}

}  // namespace
