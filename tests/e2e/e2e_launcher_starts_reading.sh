#!/usr/bin/env bash
# A desktop launcher made as a user makes it, then started as a desktop starts it. The real
# program runs in a folder holding one short story whose name is full of traps (blanks, quotes,
# a dollar sign, a backquote, accented letters); the story is selected in the file list, the
# list's context menu "Crea un link sul desktop" is chosen with xdotool and the question is
# answered "Sì" with its access key Alt+S. The launcher on the (temporary) desktop is then read
# by the desktop-entry rules (desktop_entry_exec.py) and its Exec command is run: the program
# must start in automatic mode on exactly that story, be heard reading it and end by itself
# with status 0.
set -uo pipefail

if [ -z "${DISPLAY:-}" ] || [ -z "${FAVOLINO_TEST_SINK:-}" ]; then
    echo "skipped: needs DISPLAY and FAVOLINO_TEST_SINK (source scripts/test-services)"
    exit 77
fi
program="$FAVOLINO_BIN/favolino"
exec_reader="$FAVOLINO_SOURCE_DIR/tests/e2e/desktop_entry_exec.py"
work="$(mktemp -d /tmp/favolino-e2e-launcher.XXXXXX)"
pid=""
recorder=""
cleanup() {
    # The program runs under dbus-run-session: end both.
    [ -n "$pid" ] && { pkill -P "$pid" 2>/dev/null; kill "$pid" 2>/dev/null; }
    [ -n "$recorder" ] && kill "$recorder" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config"
export XDG_DATA_HOME="$work/home/.local/share" XDG_DESKTOP_DIR="$work/Scrivania"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

folder="$work/Le mie \"storie\" di città"
name='L'\''orco "buono" $HOME `id` è già qui.txt'
story="$folder/$name"
mkdir -p "$folder" && cd "$folder" || exit 1
printf 'Il gatto dormiva sul tetto.\n' >"$story"

# --- Making the launcher through the program's own menu -------------------------------------
dbus-run-session "$program" >"$work/out.txt" 2>&1 &
pid=$!
window="$(timeout 20 xdotool search --sync --onlyvisible --name '^Favolino$' | head -1)"
[ -n "$window" ] || { echo "FAIL: no main window"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
origin_x=$X
origin_y=$Y
sleep 4 # the greeting has begun; the list answers meanwhile

# The list stands at 250,44 inside the window; its first row is about 20 pixels high.
row_x=$((origin_x + 330)) row_y=$((origin_y + 55))
xdotool mousemove "$row_x" "$row_y" click 1
sleep 0.5
xdotool mousemove "$row_x" "$row_y" click 3
sleep 0.7
# The menu holds one item just below and right of the pointer.
xdotool mousemove $((row_x + 30)) $((row_y + 10)) click 1
question="$(timeout 10 xdotool search --sync --onlyvisible --name '^Favolino$' | grep -vx "$window" | head -1)"
[ -n "$question" ] || { echo "FAIL: no question after the menu item"; exit 1; }
import -window "$question" "$work/question.png" 2>/dev/null
sleep 0.5
xdotool key alt+s # "Sì", by its access key: the box speaks Italian
# The confirmation replaces the question.
confirmation=""
for _ in $(seq 50); do
    confirmation="$(xdotool search --onlyvisible --name '^Favolino$' | grep -vx "$window" | head -1)"
    [ -n "$confirmation" ] && [ "$confirmation" != "$question" ] && break
    confirmation=""
    sleep 0.1
done
[ -n "$confirmation" ] || { echo "FAIL: no confirmation after the answer Sì"; exit 1; }
import -window "$confirmation" "$work/confirmation.png" 2>/dev/null
sleep 0.3
xdotool key Return
sleep 0.5

launcher="$XDG_DESKTOP_DIR/$name.desktop"
if [ ! -f "$launcher" ]; then
    echo "FAIL: no launcher on the desktop; it holds: $(ls -A "$XDG_DESKTOP_DIR" 2>&1)"
    exit 1
fi
[ -x "$launcher" ] || fail "the launcher is not executable"
cp "$launcher" "$work/launcher.desktop.txt"

# Leave the first copy: only one may run.
xdotool mousemove $((origin_x + 568)) $((origin_y + 433)) click 1
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$pid" 2>/dev/null; then
    echo "FAIL: the first copy is still running after Esci"
    exit 1
fi
wait "$pid"; status=$?; pid=""
[ "$status" -eq 0 ] || fail "the first copy ended with status $status"

# --- What the launcher says ----------------------------------------------------------------
value() { python3 "$exec_reader" "$launcher" "$1"; }
[ "$(value Type)" = "Application" ] || fail "Type is '$(value Type)'"
[ "$(value Name)" = "$name" ] || fail "Name is '$(value Name)'"
[ "$(value Comment)" = "$name" ] || fail "Comment is '$(value Comment)'"
[ "$(value Path)" = "$(dirname "$(readlink -f "$program")")" ] || fail "Path is '$(value Path)'"
icon="$(value Icon)"
[ -s "$icon" ] || fail "the icon '$icon' is not a file"

mapfile -d '' command < <(python3 "$exec_reader" "$launcher" --exec)
[ "${#command[@]}" -eq 2 ] || { fail "Exec holds ${#command[@]} arguments: ${command[*]}"; }
[ "${command[0]:-}" = "$(readlink -f "$program")" ] || fail "Exec starts '${command[0]:-}'"
[ "${command[1]:-}" = "$story" ] || fail "Exec names '${command[1]:-}', not '$story'"
[ "$failures" -eq 0 ] || { cat "$launcher"; exit 1; }

# --- Starting it as a desktop does --------------------------------------------------------
parecord --device="$FAVOLINO_TEST_SINK.monitor" --latency-msec=10 "$work/heard.wav" &
recorder=$!
cd "$(value Path)" || exit 1
dbus-run-session -- "${command[@]}" >"$work/auto.txt" 2>&1 &
pid=$!
sleep 2
# The running program got the story's path as its one argument, byte for byte.
running="$(pgrep -P "$pid" -x favolino | head -1)"
if [ -n "$running" ]; then
    mapfile -d '' argv <"/proc/$running/cmdline"
    [ "${#argv[@]}" -eq 2 ] && [ "${argv[1]}" = "$story" ] ||
        fail "the program runs with: ${argv[*]}"
else
    fail "no running program after 2 s: $(cat "$work/auto.txt")"
fi
for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$pid" 2>/dev/null; then
    import -window root "$work/stuck.png" 2>/dev/null
    fail "the program started by the launcher is still running after 60 s"
else
    wait "$pid"; status=$?; pid=""
    [ "$status" -eq 0 ] || fail "the program started by the launcher ended with status $status"
fi
kill "$recorder" 2>/dev/null; wait "$recorder" 2>/dev/null; recorder=""
rms="$(sox "$work/heard.wav" -n stat 2>&1 | awk '/RMS +amplitude/ { print $3 }')"
echo "heard while the launcher's program ran: RMS $rms"
awk -v r="${rms:-0}" 'BEGIN { exit !(r > 0.01) }' || fail "nothing was heard (RMS ${rms:-none})"

if [ -n "${FAVOLINO_E2E_KEEP:-}" ]; then
    mkdir -p "$FAVOLINO_E2E_KEEP" && cp "$work"/*.png "$work/launcher.desktop.txt" "$FAVOLINO_E2E_KEEP/" 2>/dev/null
fi
[ "$failures" -eq 0 ] || exit 1
echo "PASS"
