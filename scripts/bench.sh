#!/usr/bin/env bash
# Measures the three programs with public tools (hyperfine, /usr/bin/time, /proc, tmux, Xvfb) and
# writes docs/benchmarks.md, each figure with the command that gave it:
#   - the wall time of a headless game of four players and 100 questions each;
#   - idle CPU and wake-ups at a menu of WFRN and at the quiz's turn board, in a terminal (an
#     80x25 tmux pane) and in a window (a private Xvfb), with the bytes written to the terminal
#     per idle second;
#   - the bytes of a full redraw in the terminal;
#   - the peak memory (VmHWM, or /usr/bin/time's maximum resident size) of each program;
#   - WFRN's start to its first screen, and WFRN side by side with dialog and whiptail in the
#     same run (scripts/bench-menu.sh, whose table is taken whole).
# The part of docs/benchmarks.md after the line "<!-- kept by scripts/bench.sh -->" is kept as it
# is: figures taken by other means go there.
#
# Usage: scripts/bench.sh [--build DIR] [--out FILE] [--runs N] [--idle SECONDS] [--no-peers]
#   --build DIR   build folder (default: build); the programs are built there first
#   --out FILE    the report (default: docs/benchmarks.md)
#   --runs N      runs of each timed command (default 10)
#   --idle S      length of each idle measurement (default 10)
#   --no-peers    leave out the comparison with dialog and whiptail (it takes about five minutes)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
out=$root/docs/benchmarks.md
runs=10
idle=10
peers=yes
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$(mkdir -p "$2" && cd "$2" && pwd); shift ;;
    --out) out=$2; shift ;;
    --runs) runs=$2; shift ;;
    --idle) idle=$2; shift ;;
    --no-peers) peers=no ;;
    *) echo "bench.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done

# The tools of the benchmark (kept apart from scripts/deps.sh, which is for the build and tests).
bench_deps=(hyperfine dialog whiptail tmux xvfb xdotool time procps bsdutils)
missing=()
for p in "${bench_deps[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "bench.sh: installing ${missing[*]}" >&2
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
"$root/scripts/deps.sh"

echo "bench.sh: building in $build" >&2
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
window_target=$(ninja -C "$build" -t targets all 2>/dev/null | grep -q '^pcwindow:' && echo pcwindow || true)
ninja -C "$build" WFRN menuc quiz title $window_target >/dev/null
bin=$build/bin

work=$(mktemp -d /tmp/bench-XXXXXX)
sock=bench-$$
tmux_() { tmux -L "$sock" "$@"; }
xvfb_pid=""
cleanup() {
  tmux_ kill-server 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  [ -n "${BENCH_KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

# --- Helpers --------------------------------------------------------------------------------------

# Of the whole process and its descendants (a program in a window runs under the console host,
# which is its parent): CPU time and context switches summed over their threads (the window's
# libraries start some), bytes written, and a field of their status.
tree() { local p c; for p in "$@"; do echo "$p"; for c in $(cat /proc/"$p"/task/*/children 2>/dev/null); do tree "$c"; done; done; }
proc_field() { local p; for p in $(tree "$1"); do cat "/proc/$p/status" 2>/dev/null; done | awk -v k="$2:" '$1 == k {n += $2} END {print n}'; }
cpu_ns() { local p; for p in $(tree "$1"); do cat /proc/"$p"/task/*/schedstat 2>/dev/null; done | awk '{n += $1} END {print n}'; }
wakeups() { local p; for p in $(tree "$1"); do cat /proc/"$p"/task/*/status 2>/dev/null; done | awk '/^(non)?voluntary_ctxt_switches:/ {n += $2} END {print n}'; }
written() { awk '$1 == "wchar:" {print $2}' "/proc/$1/io"; }

# CPU ms, wake-ups and bytes written per second by process $1 over $2 seconds.
idle_figures() {
  local pid=$1 seconds=$2 c0 w0 b0
  c0=$(cpu_ns "$pid"); w0=$(wakeups "$pid"); b0=$(written "$pid")
  sleep "$seconds"
  awk -v c="$(($(cpu_ns "$pid") - c0))" -v w="$(($(wakeups "$pid") - w0))" -v b="$(($(written "$pid") - b0))" \
      -v s="$seconds" 'BEGIN {printf "%.2f %d %.1f\n", c / 1e6, w, b / s}'
}

wait_for() {  # condition command..., up to 30 s
  local i
  for ((i = 0; i < 300; i++)); do "$@" && return 0; sleep 0.1; done
  return 1
}
pane_shows() { tmux_ capture-pane -p -t bench 2>/dev/null | grep -qF "$1"; }
file_there() { [ -s "$1" ]; }

# The median of numbers, one a line.
median() { sort -g | awk '{a[NR] = $1} END {if (NR == 0) print "-"; else print (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2)}'; }

# "mean ± sigma (min)" in ms, or seconds with $3 = s, of a hyperfine command in its JSON export.
hyperfine_figure() {
  python3 - "$1" "$2" "${3:-ms}" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"][int(sys.argv[2])]
k = 1000.0 if sys.argv[3] == "ms" else 1.0
print("%.*f ± %.*f (min %.*f)" % ((1 if k > 1 else 3), r["mean"] * k, (1 if k > 1 else 3), r["stddev"] * k,
                                   (1 if k > 1 else 3), r["min"] * k))
PY
}

commands=()  # the commands behind the figures, for the report
note() { commands+=("$1"); }

# --- The folders ----------------------------------------------------------------------------------

# The quiz's folder: its data files and the programs.
quizdir=$work/quiz
mkdir -p "$quizdir"
for f in POINTER CITY names.pic quiz.pic TERRAPIN.PIC; do ln -s "$root/data/$f" "$quizdir/$f"; done
ln -s "$bin/quiz" "$quizdir/quiz"
ln -s "$bin/title" "$quizdir/title"

# WFRN's home: the 3-item main menu of the runtime tests and a trail of today, so that the menu
# comes at once (the day's first start shows a blank pause first).
home=$work/home
mkdir -p "$home"
"$bin/menuc" -o "$home" "$root/menu/tests/fixtures/runtime.menu" >/dev/null
ln -s "$bin/WFRN" "$home/WFRN"
reset_trail() { printf 'WFRN \r\n%s\r\nMENU\r\n 1\r\n' "$(date +%m-%d-%Y)" > "$home/Trail"; }

# The keys of the headless game: four players, answer time 6, 100 questions each, capitals; at
# each of the 400 turn boards a key, then the question runs its time out unanswered (the waits
# are virtual time: the headless console spends no wall time on them); then the result pages.
{
  printf '4Ann<Enter>Bob<Enter>Cy<Enter>Dora<Enter>671'
  for ((i = 0; i < 400; i++)); do [ "$i" -gt 0 ] && printf '<wait:60>'; printf 'k'; done
  printf '<wait:60>xxxx'
} > "$work/game.keys"
printf '<Alt+F5>' > "$work/altf5.keys"

# --- 1. The headless game -------------------------------------------------------------------------

echo "bench.sh: the headless game" >&2
(cd "$quizdir" && PC_CONSOLE=headless PC_KEYS=$work/game.keys PC_TRACE=$work/game.trace ./quiz >/dev/null 2>&1) || true
boards=$(grep -c 'questions\? left' "$work/game.trace" || true)
game_status=$(tail -1 "$work/game.trace" | sed -n 's/.*"status":\([0-9]*\).*/\1/p')
game_virtual=$(tail -1 "$work/game.trace" | sed -n 's/^{"t":\([0-9.]*\).*/\1/p')
(cd "$quizdir" && hyperfine -N --warmup 1 --runs "$runs" --export-json "$work/game.json" \
   "env PC_CONSOLE=headless PC_KEYS=$work/game.keys ./quiz" >/dev/null 2>&1)
game_time=$(hyperfine_figure "$work/game.json" 0 s)
game_rss=$(cd "$quizdir" && /usr/bin/time -f %M env PC_CONSOLE=headless PC_KEYS="$work/game.keys" ./quiz 2>&1 >/dev/null | tail -1)
note "cd QUIZFOLDER && hyperfine -N --warmup 1 --runs $runs 'env PC_CONSOLE=headless PC_KEYS=game.keys ./quiz'"
note "cd QUIZFOLDER && /usr/bin/time -f %M env PC_CONSOLE=headless PC_KEYS=game.keys ./quiz"

# --- 2. Headless cycles: the menu's start, the title, the menu compiler ---------------------------

echo "bench.sh: headless cycles and memory" >&2
reset_trail
(cd "$home" && hyperfine -N --warmup 3 --runs $((runs * 3)) --export-json "$work/menu-cycle.json" \
   --prepare "sh -c 'printf \"WFRN \\r\\n%s\\r\\nMENU\\r\\n 1\\r\\n\" \$(date +%m-%d-%Y) > Trail'" \
   "env PC_CONSOLE=headless PC_KEYS=$work/altf5.keys ./WFRN" >/dev/null 2>&1)
menu_cycle=$(hyperfine_figure "$work/menu-cycle.json" 0)
reset_trail
menu_rss=$(cd "$home" && /usr/bin/time -f %M env PC_CONSOLE=headless PC_KEYS="$work/altf5.keys" ./WFRN 2>&1 >/dev/null | tail -1)
note "cd HOME && hyperfine -N --warmup 3 --runs $((runs * 3)) --prepare '(a trail of today)' 'env PC_CONSOLE=headless PC_KEYS=altf5.keys ./WFRN'   # altf5.keys: <Alt+F5>"

# The title, with a stand-in quiz that it hands over to (the figure is the title's own).
titledir=$work/title
mkdir -p "$titledir"
ln -s "$root/data/TERRAPIN.PIC" "$titledir/TERRAPIN.PIC"
printf '#!/bin/sh\nexit 0\n' > "$titledir/quiz"
chmod +x "$titledir/quiz"
title_rss=$(cd "$titledir" && /usr/bin/time -f %M env PC_CONSOLE=headless "$bin/title" 2>&1 >/dev/null | tail -1)
(cd "$titledir" && hyperfine -N --warmup 1 --runs "$runs" --export-json "$work/title.json" \
   "env PC_CONSOLE=headless $bin/title" >/dev/null 2>&1)
title_time=$(hyperfine_figure "$work/title.json" 0)
note "cd TITLEFOLDER && hyperfine -N --runs $runs 'env PC_CONSOLE=headless title'; /usr/bin/time -f %M env PC_CONSOLE=headless title   # ./quiz: a stand-in that exits"

menuc_rss=$(/usr/bin/time -f %M "$bin/menuc" -o "$work/menuc-out" "$root/data/menus/demo.menu" 2>&1 >/dev/null | tail -1)
mkdir -p "$work/menuc-out"
hyperfine -N --warmup 3 --runs $((runs * 3)) --export-json "$work/menuc.json" \
  "$bin/menuc -o $work/menuc-out $root/data/menus/demo.menu" >/dev/null 2>&1
menuc_time=$(hyperfine_figure "$work/menuc.json" 0)
note "hyperfine -N --runs $((runs * 3)) 'menuc -o OUT data/menus/demo.menu'; /usr/bin/time -f %M menuc -o OUT data/menus/demo.menu"

# --- 3. In a terminal: idle, full redraw, memory --------------------------------------------------

# Starts a command in a fresh 80x25 tmux pane in folder $1; its process id lands in $work/pid.
start_pane() {
  local folder=$1; shift
  tmux_ kill-server 2>/dev/null || true
  rm -f "$work/pid"
  printf 'echo $$ > "%s"\nexec %s\n' "$work/pid" "$*" > "$work/start.sh"
  tmux_ new-session -d -s bench -x 80 -y 25 -c "$folder" "PC_CONSOLE=term sh $work/start.sh; sleep 600"
  wait_for file_there "$work/pid" || { echo "bench.sh: $* did not start" >&2; return 1; }
  cat "$work/pid"
}

# Bytes written by $1 for a full redraw: the pane grows by a row (the screen stays at the top, and
# the whole of it is drawn anew); less the bytes of an idle second.
redraw_bytes() {
  local pid=$1 idle_rate=$2 b0
  b0=$(written "$pid")
  tmux_ resize-window -t bench -x 80 -y 26
  sleep 1
  awk -v b="$(($(written "$pid") - b0))" -v r="$idle_rate" 'BEGIN {printf "%d\n", b - r}'
}

echo "bench.sh: WFRN in a terminal" >&2
reset_trail
pid=$(start_pane "$home" ./WFRN)
wait_for pane_shows "Runtime Test" || echo "bench.sh: the menu did not show" >&2
sleep 1
read -r term_menu_cpu term_menu_wake term_menu_bps < <(idle_figures "$pid" "$idle")
term_menu_hwm=$(proc_field "$pid" VmHWM)
term_menu_redraw=$(redraw_bytes "$pid" "$term_menu_bps")
tmux_ kill-server 2>/dev/null || true
note "tmux new-session -x 80 -y 25 'PC_CONSOLE=term ./WFRN'; then over $idle s: /proc/PID/schedstat (CPU), voluntary+nonvoluntary_ctxt_switches of /proc/PID/status (wake-ups), wchar of /proc/PID/io (bytes), VmHWM"
note "full redraw: tmux resize-window -x 80 -y 26, wchar of /proc/PID/io over the next second less an idle second's bytes"

echo "bench.sh: the quiz in a terminal" >&2
pid=$(start_pane "$quizdir" ./quiz)
sleep 1
tmux_ send-keys -t bench 1; sleep 0.3
tmux_ send-keys -t bench -l Ann; tmux_ send-keys -t bench Enter; sleep 0.3
tmux_ send-keys -t bench 6; sleep 0.3; tmux_ send-keys -t bench 1; sleep 0.3; tmux_ send-keys -t bench 1
wait_for pane_shows "Ann's turn" || echo "bench.sh: the turn board did not show" >&2
sleep 2
read -r term_quiz_cpu term_quiz_wake term_quiz_bps < <(idle_figures "$pid" "$idle")
term_quiz_hwm=$(proc_field "$pid" VmHWM)
term_quiz_redraw=$(redraw_bytes "$pid" "$term_quiz_bps")
tmux_ kill-server 2>/dev/null || true
note "the same for 'PC_CONSOLE=term ./quiz' at the first turn board (keys 1, Ann, Enter, 6, 1, 1)"

echo "bench.sh: the title in a terminal" >&2
rm -f "$work/title-term.rss"
start_pane "$titledir" "/usr/bin/time -o $work/title-term.rss -f %M $bin/title" >/dev/null
wait_for file_there "$work/title-term.rss" || sleep 30
term_title_rss=$(tail -1 "$work/title-term.rss" 2>/dev/null || echo -)
tmux_ kill-server 2>/dev/null || true
note "tmux new-session -x 80 -y 25 '/usr/bin/time -f %M env PC_CONSOLE=term title'"

# --- 4. In a window: idle, memory ------------------------------------------------------------------

win_menu_cpu=- win_menu_wake=- win_menu_hwm=- win_quiz_cpu=- win_quiz_wake=- win_quiz_hwm=-
if [ -e "$bin/pcwindow.so" ] && command -v Xvfb >/dev/null; then
  echo "bench.sh: the window under Xvfb" >&2
  display=:$((100 + $$ % 800))
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  sleep 1
  export DISPLAY=$display SDL_AUDIODRIVER=dummy
  reset_trail
  (cd "$home" && exec env PC_CONSOLE=sdl ./WFRN) >/dev/null 2>&1 &
  pid=$!
  timeout 20 xdotool search --sync --pid "$pid" >/dev/null 2>&1 || true
  sleep 2
  read -r win_menu_cpu win_menu_wake _ < <(idle_figures "$pid" "$idle")
  win_menu_hwm=$(proc_field "$pid" VmHWM)
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true

  (cd "$quizdir" && exec env PC_CONSOLE=sdl PC_TRACE="$work/window-quiz.trace" ./quiz) >/dev/null 2>&1 &
  pid=$!
  window=$(timeout 20 xdotool search --sync --pid "$pid" 2>/dev/null | head -1)
  [ -n "$window" ] && xdotool windowfocus "$window" 2>/dev/null || true
  sleep 1
  xdotool type --delay 150 1Ann; xdotool key Return; xdotool type --delay 150 611
  sleep 8  # the typewriter banners and the topic menu, paced as on the PC
  read -r win_quiz_cpu win_quiz_wake _ < <(idle_figures "$pid" "$idle")
  win_quiz_hwm=$(proc_field "$pid" VmHWM)
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
  grep -q 'questions\? left' "$work/window-quiz.trace" 2>/dev/null || echo "bench.sh: the window's quiz did not reach its turn board" >&2
  unset DISPLAY
  note "Xvfb :N -screen 0 1280x1024x24; DISPLAY=:N SDL_AUDIODRIVER=dummy PC_CONSOLE=sdl ./WFRN (or ./quiz, keys typed by xdotool); the same /proc figures, summed over the console host and its program"
fi

# --- 5. Side by side with dialog and whiptail ------------------------------------------------------

peers_table="(left out: --no-peers)"
if [ "$peers" = yes ]; then
  echo "bench.sh: side by side with dialog and whiptail (scripts/bench-menu.sh)" >&2
  "$root/scripts/bench-menu.sh" --build "$build" --runs "$((runs < 5 ? 5 : runs))" --idle "$idle" --out "$work/peers.md" >/dev/null
  peers_table=$(cat "$work/peers.md")
  note "scripts/bench-menu.sh --build BUILD --runs $((runs < 5 ? 5 : runs)) --idle $idle   # method: docs/menu-benchmark.md"
fi

# --- The report ------------------------------------------------------------------------------------

marker="<!-- kept by scripts/bench.sh -->"
kept=""
[ -f "$out" ] && grep -qF "$marker" "$out" && kept=$(awk -v m="$marker" 'index($0, m) {keep = 1} keep' "$out")
cpu_model=$(awk -F': ' '/model name/ {print $2; exit}' /proc/cpuinfo)
{
  echo "# Benchmarks"
  echo
  echo "Written by \`scripts/bench.sh\` on $(date -u '+%Y-%m-%d %H:%M UTC'): $(nproc) cores ($cpu_model), $(uname -sr),"
  echo "load average $(cut -d' ' -f1-3 /proc/loadavg) at the end; $(hyperfine --version), $(tmux -V), $(Xvfb -version 2>&1 | grep -m1 -o 'X.Org X Server [0-9.]*' || echo Xvfb)."
  echo "Build: RelWithDebInfo. Run it again with \`scripts/bench.sh\` (\`--help\` in its head); it installs"
  echo "hyperfine, dialog, whiptail, tmux, Xvfb and xdotool when they are missing."
  echo
  echo "## A headless game"
  echo
  echo "Four players, answer time 6, 100 questions each (400 turn boards and questions, every question"
  echo "left to run out), then the result pages, on the headless console: $boards turn boards, exit status"
  echo "${game_status:--}, ${game_virtual:--} s of virtual time. The key script's waits are virtual time: the headless"
  echo "console runs the timeline as fast as the CPU allows, so the wall time is the CPU's."
  echo
  echo "| Figure | Value |"
  echo "|---|---|"
  echo "| Wall time (s, hyperfine, mean ± σ) | $game_time |"
  echo "| Peak memory (kB, /usr/bin/time) | $game_rss |"
  echo
  echo "## Idle"
  echo
  echo "Over $idle s with nothing typed, after the screen was shown. In the terminal WFRN's clock changes once a"
  echo "second; the quiz's turn board waits for a key."
  echo
  echo "| Program, where | CPU (ms per $idle s) | Wake-ups per $idle s | Bytes to the terminal per idle second | VmHWM (kB) |"
  echo "|---|---|---|---|---|"
  echo "| WFRN at its main menu, terminal | $term_menu_cpu | $term_menu_wake | $term_menu_bps | $term_menu_hwm |"
  echo "| WFRN at its main menu, window | $win_menu_cpu | $win_menu_wake | - | $win_menu_hwm |"
  echo "| quiz at the turn board, terminal | $term_quiz_cpu | $term_quiz_wake | $term_quiz_bps | $term_quiz_hwm |"
  echo "| quiz at the turn board, window | $win_quiz_cpu | $win_quiz_wake | - | $win_quiz_hwm |"
  echo
  echo "## A full redraw in the terminal"
  echo
  echo "| Screen | Bytes |"
  echo "|---|---|"
  echo "| WFRN's main menu (Text80) | $term_menu_redraw |"
  echo "| quiz's turn board (Graphics640 as cells) | $term_quiz_redraw |"
  echo
  echo "## Peak memory of each program"
  echo
  echo "| Program | Terminal | Window | Headless |"
  echo "|---|---|---|---|"
  echo "| WFRN (at the menu; headless: start, menu, Alt+F5) | $term_menu_hwm | $win_menu_hwm | $menu_rss |"
  echo "| quiz (at the turn board; headless: the game above) | $term_quiz_hwm | $win_quiz_hwm | $game_rss |"
  echo "| title (the whole sequence) | $term_title_rss | - | $title_rss |"
  echo "| menuc (compiling data/menus/demo.menu) | - | - | $menuc_rss |"
  echo
  echo "Terminal and window: VmHWM of /proc/PID/status (kB); headless and title: /usr/bin/time's maximum"
  echo "resident size (kB)."
  echo
  echo "## Start-up and short runs (headless)"
  echo
  echo "| Command | Time (ms, hyperfine, mean ± σ) |"
  echo "|---|---|"
  echo "| WFRN: start, main menu, Alt+F5 | $menu_cycle |"
  echo "| title: the whole sequence | $title_time |"
  echo "| menuc: compile the demo tree | $menuc_time |"
  echo
  echo "## WFRN side by side with dialog and whiptail"
  echo
  echo "The same 3-item menu in an 80x25 tmux pane, in the same run (method: docs/menu-benchmark.md). The"
  echo "first row is WFRN's start to its first screen."
  echo
  echo "$peers_table"
  echo
  echo "## Commands"
  echo
  for c in "${commands[@]}"; do echo "- \`$c\`"; done
  echo
  if [ -n "$kept" ]; then echo "$kept"; else echo "$marker"; fi
} > "$out"
echo "bench.sh: wrote $out" >&2
