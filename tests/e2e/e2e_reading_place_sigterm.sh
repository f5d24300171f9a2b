#!/usr/bin/env bash
# A shutdown in the middle of a reading keeps its place: while the reading goes on, with no
# button pressed, the places file already holds a sentence reached; SIGTERM (what a shutdown or
# "kill" sends) then ends the program cleanly (status 0, within a few seconds) with the place
# kept, at least as far as before; the program started again as the desktop's "Apri con" starts
# it ("--apri" and the story's path) asks to resume at once, and Esc on the question reads
# nothing and keeps the place.
set -uo pipefail

if [ -z "${DISPLAY:-}" ] || [ -z "${FAVOLINO_TEST_SINK:-}" ]; then
    echo "skipped: needs DISPLAY and FAVOLINO_TEST_SINK (source scripts/test-services)"
    exit 77
fi
program="$FAVOLINO_BIN/favolino"
work="$(mktemp -d /tmp/favolino-e2e-sigterm.XXXXXX)"
pid=""
cleanup() {
    [ -n "$pid" ] && { pkill -P "$pid" 2>/dev/null; kill "$pid" 2>/dev/null; }
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config"
export XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
places="$XDG_DATA_HOME/Favolino/reading-places"
mkdir -p "$work/texts" && cd "$work/texts" || exit 1
for i in $(seq 30); do printf 'Questa è la frase numero %d.\n' "$i"; done >"Il conto.txt"

leggi=(107 268) esci=(568 433)
start_program() {
    dbus-run-session "$program" "$@" >>"$work/out.txt" 2>&1 &
    pid=$!
    window="$(timeout 20 xdotool search --sync --onlyvisible --name '^Favolino$' | head -1)"
    [ -n "$window" ] || { echo "FAIL: no main window"; exit 1; }
    eval "$(xdotool getwindowgeometry --shell "$window")"
    origin_x=$X
    origin_y=$Y
    sleep 6 # the greeting
}
click() { xdotool mousemove $((origin_x + $1)) $((origin_y + $2)) click 1; }
kept_sentence() { awk -F '\t' 'NR > 1 && $NF ~ /Il%20conto\.txt$/ { print $1; exit }' "$places" 2>/dev/null; }

start_program
program_pid="$(xdotool getwindowpid "$window")"
click "${leggi[@]}"
sleep 12
while_reading="$(kept_sentence)"
echo "kept while reading, no button pressed: sentence ${while_reading:-none}"
[ -n "$while_reading" ] && [ "$while_reading" -ge 1 ] || fail "nothing kept while reading"
kill -TERM "$program_pid"
for _ in $(seq 50); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$program_pid" 2>/dev/null; then
    fail "the program is still running 5 s after SIGTERM"
else
    wait "$pid"; status=$?; pid=""
    echo "ended after SIGTERM with status $status"
    [ "$status" -eq 0 ] || fail "the program ended with status $status: $(cat "$work/out.txt")"
fi
after="$(kept_sentence)"
echo "kept after SIGTERM: sentence ${after:-none}"
[ -n "$after" ] && [ -n "$while_reading" ] && [ "$after" -ge "$while_reading" ] ||
    fail "SIGTERM lost the place (${after:-none})"
ls -a "$(dirname "$places")" 2>/dev/null | grep -q 'reading-places\.' &&
    fail "a temporary places file was left"

start_program --apri "$work/texts/Il conto.txt"
question="$(timeout 10 xdotool search --sync --onlyvisible --name '^Favolino$' | grep -vx "$window" | head -1)"
[ -n "$question" ] || fail "no question for the story opened with --apri"
xdotool windowfocus --sync "${question:-0}" 2>/dev/null
xdotool key Escape
sleep 2
[ "$(kept_sentence)" = "$after" ] || fail "Esc on the question changed the place ($(kept_sentence))"
click "${esci[@]}"
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
