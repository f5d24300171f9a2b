#!/usr/bin/env bash
# The question of a kept reading place under a real window manager (openbox): the main window
# minimised and restored while it is open, "Sì" still resumes the reading; Alt+F4 on the
# question reads nothing and keeps the place; the main window's own close (Alt+F4 on it) still
# closes the program while the question is open. The bookmarks of the "favolino.reading" log
# tell where the reading is.
set -uo pipefail

if [ -z "${DISPLAY:-}" ]; then
    echo "skipped: needs DISPLAY (source scripts/test-services)"
    exit 77
fi
command -v openbox >/dev/null || { echo "skipped: openbox is not installed"; exit 77; }
program="$FAVOLINO_BIN/favolino"
work="$(mktemp -d /tmp/favolino-e2e-question.XXXXXX)"
groups=() # process groups started here (each under setsid), ended at the end
cleanup() {
    local group
    for group in "${groups[@]}"; do kill -- "-$group" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
start() {
    setsid "$@" >>"$work/out.log" 2>&1 &
    groups+=("$!")
}

export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config"
export XDG_DATA_HOME="$work/home/.local/share" QT_LOGGING_RULES="favolino.reading.info=true"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
places="$XDG_DATA_HOME/Favolino/reading-places"
mkdir -p "$work/texts" && cd "$work/texts" || exit 1
for i in $(seq 30); do printf 'Questa è la frase numero %d.\n' "$i"; done >"Il conto.txt"
story="$work/texts/Il conto.txt"
kept_sentence() { awk -F '\t' 'NR > 1 && $NF ~ /Il%20conto\.txt$/ { print $1; exit }' "$places" 2>/dev/null; }

start openbox --sm-disable
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done

# Starts the program on the story in its window (as "Apri con" does): log in $work/run$1.log.
program_group=""
program_pid=""
start_program() {
    setsid dbus-run-session "$program" --apri "$story" >"$work/run$1.log" 2>&1 &
    program_group=$!
    groups+=("$program_group")
    window="$(timeout 20 xdotool search --sync --onlyvisible --name '^Favolino$' | head -1)"
    [ -n "$window" ] || { echo "FAIL: no main window"; exit 1; }
    program_pid="$(xdotool getwindowpid "$window")"
}
question_window() {
    local found=""
    for _ in $(seq 100); do
        found="$(xdotool search --onlyvisible --name '^Favolino$' | grep -vx "$window" | head -1)"
        [ -n "$found" ] && break
        sleep 0.1
    done
    echo "$found"
}
ended() {
    for _ in $(seq 50); do kill -0 "$program_pid" 2>/dev/null || return 0; sleep 0.2; done
    return 1
}
last_bookmark() { grep -o 'bookmark [0-9]*' "$work/run$1.log" | tail -1 | awk '{ print $2 }'; }

# --- A first reading, left at some sentence -----------------------------------------------------
start_program 1
sleep 14
kill -TERM "$program_pid"
ended || fail "the first run did not end"
place="$(kept_sentence)"
echo "kept: sentence ${place:-none}"
[ -n "$place" ] && [ "$place" -ge 1 ] || { echo "FAIL: no place kept"; exit 1; }

# --- Minimised and restored under the question, then "Sì" -------------------------------------
start_program 2
question="$(question_window)"
[ -n "$question" ] || fail "no question"
xdotool windowminimize --sync "$window" 2>/dev/null
sleep 1
xdotool windowactivate --sync "$window" 2>/dev/null
sleep 1
question="$(question_window)"
[ -n "$question" ] || fail "the question went away with the minimised window"
xdotool windowactivate --sync "${question:-0}" 2>/dev/null
xdotool key alt+s
sleep 6
resumed="$(last_bookmark 2)"
echo "after minimise, restore and Sì: bookmark ${resumed:-none}"
[ -n "$resumed" ] && [ "$resumed" -gt "$place" ] || fail "Sì did not resume at $place (${resumed:-no bookmark})"
kill -TERM "$program_pid"
ended || fail "the second run did not end"
place="$(kept_sentence)"

# --- Alt+F4 on the question ---------------------------------------------------------------------
start_program 3
question="$(question_window)"
[ -n "$question" ] || fail "no question the third time"
xdotool windowactivate --sync "${question:-0}" 2>/dev/null
xdotool key alt+F4
sleep 4
echo "after Alt+F4 on the question: bookmark $(last_bookmark 3), place $(kept_sentence)"
[ -z "$(last_bookmark 3)" ] || fail "Alt+F4 on the question started a reading"
[ "$(kept_sentence)" = "$place" ] || fail "Alt+F4 on the question changed the place"
kill -0 "$program_pid" 2>/dev/null || fail "Alt+F4 on the question ended the program"

# --- The main window closed while the question is open --------------------------------------------
# The story opened again from outside while the window waits: its question comes.
setsid dbus-run-session "$program" --apri "$story" >>"$work/run3.log" 2>&1 &
question="$(question_window)"
[ -n "$question" ] || fail "no question for the story handed over"
xdotool windowactivate --sync "$window" 2>/dev/null
xdotool key alt+F4
if ended; then
    echo "the main window closed with the question open"
else
    fail "the main window's close was ignored while the question was open"
fi
[ "$(kept_sentence)" = "$place" ] || fail "closing the window changed the place"

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
