#!/usr/bin/env bash
# Benchmarks WFRN's 3-item main menu in an 80x25 terminal side by side with the menus of dialog
# and whiptail doing the same: time to the end of the first full screen and its bytes, CPU time,
# wake-ups and bytes written while idle, the delay from a lone Esc to its effect, peak memory,
# and a whole start-choose-end cycle timed by hyperfine.
#
# Usage: scripts/bench-menu.sh [--install-deps] [--build DIR] [--runs N] [--idle SECONDS] [--out FILE]
#                               [--first-only]
#   --build DIR   the build folder with bin/WFRN and bin/menuc (default: build)
#   --first-only  only the time to the first screen, in a terminal that answers nothing and in one
#                 that answers (see first_screen_table)
#   --runs N      runs per program for the start-up and Esc figures (default 15; medians shown)
#   --idle S      length of the idle measurement (default 10)
#   --out FILE    also write the results table (Markdown) to FILE
#
# Every program runs in a tmux pane of 80x25 under `script -m advanced`, whose timing log gives
# when each output chunk was written and when a key came in; /proc gives CPU time (schedstat),
# wake-ups (context switches), bytes written (io) and peak memory (VmHWM). Program-side start-up
# is the end of the first output burst minus the time to the first byte of a static program that
# writes one byte (the cost of script, sh and exec). Runs start just after a clock second, so WFRN's first clock update
# falls well after its first screen.
set -euo pipefail

# Packages the benchmark needs beyond the build (kept apart from scripts/deps.sh).
bench_deps=(dialog whiptail hyperfine tmux bsdutils time procps)

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
runs=15
idle=10
out=""
install=false
first_only=false
while [ $# -gt 0 ]; do
  case "$1" in
    --install-deps) install=true ;;
    --build) build=$(cd "$2" && pwd); shift ;;
    --runs) runs=$2; shift ;;
    --idle) idle=$2; shift ;;
    --out) out=$2; shift ;;
    --first-only) first_only=true ;;
    *) echo "bench-menu.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done

if $install; then
  missing=()
  for p in "${bench_deps[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
  fi
fi
tools=(dialog whiptail hyperfine tmux script /usr/bin/time)
$first_only && tools=(dialog whiptail tmux script setsid)
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null || { echo "bench-menu.sh: $tool is missing (try --install-deps)" >&2; exit 2; }
done
[ -x "$build/bin/WFRN" ] && [ -x "$build/bin/menuc" ] ||
  { echo "bench-menu.sh: no bin/WFRN and bin/menuc in $build (use --build DIR)" >&2; exit 2; }

work=$(mktemp -d /tmp/bench-menu-XXXXXX)
sock=bench-menu-$$
tmux_() { tmux -L "$sock" "$@"; }
cleanup() { tmux_ kill-server 2>/dev/null || true; [ -n "${BENCH_KEEP:-}" ] || rm -rf "$work"; }
trap cleanup EXIT

# The home folder: the 3-item main menu of the runtime tests, and a trail of today so that WFRN
# shows the menu at once (the first start of a day would show its blank pause first).
home=$work/home
mkdir -p "$home"
"$build/bin/menuc" -o "$home" "$root/menu/tests/fixtures/runtime.menu" >/dev/null
cp "$build/bin/WFRN" "$home/WFRN"
reset_trail() { printf 'WFRN D\r\n%s\r\nMENU\r\n 1\r\n' "$(date +%m-%d-%Y)" > "$home/Trail"; }

# Each program starts through a small wrapper that notes its process id (kept through exec).
menu_args="'Runtime Test' 12 40 3 1 'Say hello' 2 'Five things' 3 'Nine things'"
declare -A command=(
  [WFRN]="./WFRN d"
  [dialog]="dialog --menu $menu_args"
  [whiptail]="whiptail --menu $menu_args"
  [baseline]="$work/first-byte"
)
# The baseline writes one byte at once: a static program, so that no dynamic linking of its own
# counts as overhead; /usr/bin/printf when no C compiler is there.
if ! printf '#include <unistd.h>\nint main(void) { return write(1, "x", 1) != 1; }\n' |
     cc -O2 -static -x c - -o "$work/first-byte" 2>/dev/null; then
  command[baseline]="/usr/bin/printf x"
fi
for name in "${!command[@]}"; do
  printf 'echo $$ > "$1"\nexec %s\n' "${command[$name]}" > "$work/start-$name.sh"
done
programs=(WFRN dialog whiptail)

# Sleeps until the fraction of the wall-clock second lies in [from, to) (in ms).
align() {
  local from=$1 to=$2 ms
  while :; do
    ms=$((10#$(date +%N) / 1000000))
    [ "$ms" -ge "$from" ] && [ "$ms" -lt "$to" ] && return
    sleep 0.005
  done
}

wait_for_file() {  # file, tenths of a second
  local i
  for ((i = 0; i < $2 * 10; i++)); do [ -e "$1" ] && return 0; sleep 0.01; done
  return 1
}

proc_field() { awk -v k="$2:" '$1 == k {print $2}' "/proc/$1/status"; }
cpu_ns() { awk '{print $1}' "/proc/$1/schedstat"; }
wakeups() { echo $(($(proc_field "$1" voluntary_ctxt_switches) + $(proc_field "$1" nonvoluntary_ctxt_switches))); }
written() { awk '$1 == "wchar:" {print $2}' "/proc/$1/io"; }

# One run of a program under script in a fresh 80x25 tmux pane. Leaves in $d: tm (timing), pid,
# hwm (peak memory, kB) and, for an idle run, idle (cpu_ns wakeups bytes).
run_once() {
  local name=$1 d=$2 measure_idle=$3
  mkdir -p "$d"
  [ "$name" = WFRN ] && reset_trail
  align 50 150
  tmux_ new-session -d -s bench -x 80 -y 25 -c "$home" \
    "PC_CONSOLE=term SHELL=/bin/sh script -q -E never -f -m advanced -T $d/tm -I $d/in -O $d/out -c 'exec sh $work/start-$name.sh $d/pid'; touch $d/done"
  wait_for_file "$d/pid" 30 || { echo "bench-menu.sh: $name did not start" >&2; return 1; }
  local pid
  pid=$(cat "$d/pid")
  if [ "$name" = baseline ]; then
    wait_for_file "$d/done" 30
    tmux_ kill-server 2>/dev/null || true
    return
  fi
  sleep 1.2
  proc_field "$pid" VmHWM > "$d/hwm"
  if [ "$measure_idle" = yes ]; then
    local c0 w0 b0
    c0=$(cpu_ns "$pid"); w0=$(wakeups "$pid"); b0=$(written "$pid")
    sleep "$idle"
    echo "$(($(cpu_ns "$pid") - c0)) $(($(wakeups "$pid") - w0)) $(($(written "$pid") - b0))" > "$d/idle"
  fi
  align 300 400
  tmux_ send-keys -t bench Escape
  sleep 1.6
  [ "$name" = WFRN ] && tmux_ send-keys -t bench y  # the exit dialog's Y
  wait_for_file "$d/done" 50 || echo "bench-menu.sh: $name did not end after Esc" >&2
  tmux_ kill-server 2>/dev/null || true
}

# From a timing log: end of the first output burst (s), its bytes, Esc-to-output delay (s), and
# the time of the first output (s). A burst ends at a gap of $gap seconds (0.3 unless set).
parse_timing() {
  awk -v gap="${gap:-0.3}" '
    $1 == "H" { next }
    { t += $2 }
    $1 == "O" && phase == 0 {
      if (n > 0 && t - last >= gap) { phase = 1 }
      else { if (n == 0) first = t; end = t; bytes += $3; n++; last = t; next }
    }
    $1 == "I" && !sawI { sawI = 1; ti = t; next }
    $1 == "O" && sawI && esc == "" { esc = t - ti }
    END { printf "%.6f %d %s %.6f\n", end, bytes, (esc == "" ? "-" : esc), first }' "$1"
}

median() { sort -g | awk '{a[NR] = $1} END {if (NR == 0) print "-"; else print (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2)}'; }
# "median (min)" of numbers, one a line.
median_min() { sort -g | awk '{a[NR] = $1} END {if (NR == 0) print "-"; else printf "%.2f (%.2f)\n", (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2), a[1]}'; }

# --first-only: the time to the first full screen alone, under TERM=xterm-256color, whose entry has
# REP, so that WFRN asks whether the terminal repeats: in a terminal that answers nothing (the
# pseudo-terminal of script with nothing behind it, as a serial line or a terminal that ignores
# the question) and in one that answers (a tmux pane). WFRN also runs as the launch batch starts
# it again, with the answer carried in PC_TERM_REPEATS. A burst ends at a gap of 0.5 s here, so
# that a first screen held back by a wait for answers counts whole.
first_once() {  # terminal (silent|tmux), name, run folder
  local term=$1 name=$2 d=$3 carried=""
  mkdir -p "$d"
  case "$name" in
    WFRN*) reset_trail ;;
  esac
  local start=$name
  if [ "$name" = WFRN-carried ]; then
    start=WFRN
    carried='PC_TERM_REPEATS="xterm-256color $t ascii" '
  fi
  # Every program pays for finding the terminal's name, so that the baseline stays comparable.
  local inner="stty rows 25 cols 80; t=\$(tty); ${carried}exec sh $work/start-$start.sh $d/pid"
  align 50 150
  if [ "$term" = silent ]; then
    (cd "$home" && TERM=xterm-256color PC_CONSOLE=term SHELL=/bin/sh \
      setsid script -q -E never -f -m advanced -T "$d/tm" -O "$d/out" -c "$inner" </dev/null >/dev/null 2>&1; touch "$d/done") &
  else
    tmux_ new-session -d -s bench -x 80 -y 25 -c "$home" \
      "TERM=xterm-256color PC_CONSOLE=term SHELL=/bin/sh script -q -E never -f -m advanced -T $d/tm -O $d/out -c '$inner'; touch $d/done"
  fi
  wait_for_file "$d/pid" 30 || { echo "bench-menu.sh: $name did not start" >&2; return 1; }
  if [ "$name" != baseline ]; then
    sleep 0.8
    kill "$(cat "$d/pid")" 2>/dev/null || true  # the program started for this run, by its id
  fi
  wait_for_file "$d/done" 50 || echo "bench-menu.sh: $name did not end" >&2
  [ "$term" = tmux ] && { tmux_ kill-server 2>/dev/null || true; }
  return 0
}

first_screen_table() {
  local names=(WFRN WFRN-carried dialog whiptail)
  for ((r = 1; r <= runs; r++)); do
    for t in silent tmux; do
      for p in baseline "${names[@]}"; do
        echo "run $r: $p in $t" >&2
        first_once "$t" "$p" "$work/first/$t/$p/$r"
      done
    done
  done
  echo "| First full screen, program side (ms, median (min)), TERM=xterm-256color | WFRN | WFRN started again (answer carried) | dialog | whiptail |"
  echo "|---|---|---|---|---|"
  for t in silent tmux; do
    local base
    base=$(for ((r = 1; r <= runs; r++)); do gap=0.5 parse_timing "$work/first/$t/baseline/$r/tm" | awk '{print $1}'; done | median)
    case $t in
      silent) printf '| A terminal that answers nothing (script with nothing behind it) |' ;;
      tmux) printf '| A terminal that answers (tmux %s) |' "$(tmux -V | awk '{print $2}')" ;;
    esac
    for p in "${names[@]}"; do
      printf ' %s |' "$(for ((r = 1; r <= runs; r++)); do gap=0.5 parse_timing "$work/first/$t/$p/$r/tm" | awk -v b="$base" '{printf "%.3f\n", ($1 - b) * 1000}'; done | median_min)"
    done
    echo
  done
  # Free of the start-up noise of a loaded machine: from the program's first byte to the end of
  # its first screen (what a wait for answers adds, and the drawing itself).
  for t in silent tmux; do
    case $t in
      silent) printf '| First byte to end of first screen (ms, median (min)), answering nothing |' ;;
      tmux) printf '| First byte to end of first screen (ms, median (min)), tmux |' ;;
    esac
    for p in "${names[@]}"; do
      printf ' %s |' "$(for ((r = 1; r <= runs; r++)); do gap=0.5 parse_timing "$work/first/$t/$p/$r/tm" | awk '{printf "%.3f\n", ($1 - $4) * 1000}'; done | median_min)"
    done
    echo
  done
}

if $first_only; then
  echo "Runs: $runs per program and terminal; work folder $work" >&2
  first_screen_table > "$work/results.md"
  cat "$work/results.md"
  [ -n "$out" ] && cp "$work/results.md" "$out"
  exit 0
fi

echo "Runs: $runs per program, idle $idle s; work folder $work" >&2
for ((r = 1; r <= runs; r++)); do
  run_once baseline "$work/baseline/$r" no
  for p in "${programs[@]}"; do
    idle_run=no; [ "$r" -eq 1 ] && idle_run=yes
    echo "run $r: $p" >&2
    run_once "$p" "$work/$p/$r" "$idle_run"
  done
done

baseline=$(for ((r = 1; r <= runs; r++)); do parse_timing "$work/baseline/$r/tm" | awk '{print $1}'; done | median)

# A whole cycle, timed by hyperfine in an 80x25 pane: start, draw, end. WFRN shows its menu and
# ends on an Alt+F5 typed ahead (no master password: it leaves at once). dialog drops keys typed
# ahead, so both peers run as an info box of the same items, the nearest form that draws and
# ends by itself. /usr/bin/time gives the peak memory of one such cycle.
info_args="'Runtime Test: 1 Say hello, 2 Five things, 3 Nine things' 12 40"
cat > "$work/cycle.sh" <<CYCLE
cd "$home"
export PC_CONSOLE=term
keys() { tmux -L "$sock" send-keys -t cycle "\$@"; }
reset_trail() { printf 'WFRN D\r\n%s\r\nMENU\r\n 1\r\n' "\$(date +%m-%d-%Y)" > Trail; }
export -f keys reset_trail
hyperfine -N --warmup 3 --runs 30 --export-json "$work/cycle.json" \\
  --prepare "bash -c 'reset_trail; keys M-F5'" -n WFRN "sh -c 'exec ./WFRN d </dev/tty >/dev/tty'" \\
  --prepare "true" -n dialog "sh -c \\"exec dialog --infobox $info_args </dev/tty >/dev/tty\\"" \\
  --prepare "true" -n whiptail "sh -c \\"exec whiptail --infobox $info_args </dev/tty >/dev/tty\\"" \\
  > "$work/cycle.log" 2>&1 || true
for p in WFRN dialog whiptail; do
  case \$p in
    WFRN) reset_trail; keys M-F5; cmd="exec ./WFRN d" ;;
    dialog) cmd="exec dialog --infobox $info_args" ;;
    whiptail) cmd="exec whiptail --infobox $info_args" ;;
  esac
  /usr/bin/time -o "$work/rss.\$p" -f %M sh -c "\$cmd </dev/tty >/dev/tty" || true
done
touch "$work/cycle.done"
CYCLE
echo "hyperfine cycles" >&2
tmux_ new-session -d -s cycle -x 80 -y 25 "bash $work/cycle.sh"
wait_for_file "$work/cycle.done" 1200 || echo "bench-menu.sh: the hyperfine cycles did not finish" >&2
tmux_ kill-server 2>/dev/null || true

cycle_ms() {  # mean and sigma of a hyperfine command, in ms
  python3 - "$work/cycle.json" "$1" <<'PY' 2>/dev/null || echo "-"
import json, sys
for r in json.load(open(sys.argv[1]))["results"]:
    if r["command"] == sys.argv[2]:
        print("%.1f ± %.1f" % (r["mean"] * 1000, r["stddev"] * 1000))
PY
}

{
  echo "| Figure | WFRN | dialog | whiptail |"
  echo "|---|---|---|---|"
  row() { printf '| %s |' "$1"; shift; for v in "$@"; do printf ' %s |' "$v"; done; echo; }
  declare -A first bytes esc hwm cpu wake bps
  for p in "${programs[@]}"; do
    first[$p]=$(for ((r = 1; r <= runs; r++)); do parse_timing "$work/$p/$r/tm" | awk -v b="$baseline" '{printf "%.3f\n", ($1 - b) * 1000}'; done | median_min)
    bytes[$p]=$(for ((r = 1; r <= runs; r++)); do parse_timing "$work/$p/$r/tm" | awk '{print $2}'; done | median)
    esc[$p]=$(for ((r = 1; r <= runs; r++)); do parse_timing "$work/$p/$r/tm" | awk '$3 != "-" {printf "%.1f\n", $3 * 1000}'; done | median)
    hwm[$p]=$(for ((r = 1; r <= runs; r++)); do cat "$work/$p/$r/hwm"; done | median)
    read -r c w b < "$work/$p/1/idle"
    cpu[$p]=$(awk -v c="$c" 'BEGIN {printf "%.2f", c / 1e6}')
    wake[$p]=$w
    bps[$p]=$(awk -v b="$b" -v s="$idle" 'BEGIN {printf "%.1f", b / s}')
  done
  row "Start to end of first full screen, program side (ms, median (min))" "${first[WFRN]}" "${first[dialog]}" "${first[whiptail]}"
  row "Bytes of the first screen" "${bytes[WFRN]}" "${bytes[dialog]}" "${bytes[whiptail]}"
  row "CPU time while idle for $idle s (ms)" "${cpu[WFRN]}" "${cpu[dialog]}" "${cpu[whiptail]}"
  row "Wake-ups while idle for $idle s" "${wake[WFRN]}" "${wake[dialog]}" "${wake[whiptail]}"
  row "Bytes written per idle second" "${bps[WFRN]}" "${bps[dialog]}" "${bps[whiptail]}"
  row "Lone Esc to its effect on screen (ms, median)" "${esc[WFRN]}" "${esc[dialog]}" "${esc[whiptail]}"
  row "Peak memory, VmHWM (kB, median)" "${hwm[WFRN]}" "${hwm[dialog]}" "${hwm[whiptail]}"
  row "Peak memory of one start-draw-end cycle, /usr/bin/time (kB)" "$(cat "$work/rss.WFRN" 2>/dev/null || echo -)" \
      "$(cat "$work/rss.dialog" 2>/dev/null || echo -)" "$(cat "$work/rss.whiptail" 2>/dev/null || echo -)"
  row "Start, draw, end (WFRN: menu and Alt+F5; others: info box), hyperfine (ms, mean ± σ)" "$(cycle_ms WFRN)" "$(cycle_ms dialog)" "$(cycle_ms whiptail)"
  echo
  echo "Overhead of script, sh and exec subtracted: $(awk -v b="$baseline" 'BEGIN {printf "%.3f", b * 1000}') ms (median first output of ${command[baseline]##*/})."
} > "$work/results.md"

cat "$work/results.md"
[ -n "$out" ] && cp "$work/results.md" "$out"
exit 0
