#!/usr/bin/env bash
# "Salva come audio…" in the real window: with the story selected in the list, Ctrl+S opens the
# save dialog with "<story>.ogg" suggested beside the story; a name typed there and Return start
# the export behind the progress window; the file appears complete (it decodes, mono, as long as
# the same story saved with --esporta) and a message says where it went. A second export of a
# long book is cancelled with "Annulla" and leaves nothing. Screenshots of the dialog and of the
# progress window are kept with FAVOLINO_E2E_KEEP.
set -uo pipefail

if [ -z "${DISPLAY:-}" ]; then
    echo "skipped: needs DISPLAY (source scripts/test-services)"
    exit 77
fi
work="$(mktemp -d /tmp/favolino-e2e-export-window.XXXXXX)"
pid=""
cleanup() {
    [ -n "$pid" ] && { pkill -P "$pid" 2>/dev/null; kill "$pid" 2>/dev/null; }
    if [ -n "${FAVOLINO_E2E_KEEP:-}" ]; then
        mkdir -p "$FAVOLINO_E2E_KEEP" && cp "$work"/*.png "$FAVOLINO_E2E_KEEP/" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$work/out" && chmod 700 "$XDG_RUNTIME_DIR"
mkdir -p "$work/texts" && cd "$work/texts" || exit 1
cp "$FAVOLINO_SOURCE_DIR/samples/Il faro e la piccola nuvola.txt" "A - Il faro.txt"
iconv -f cp1252 -t utf-8 "$FAVOLINO_TESTDATA_DIR/texts/piccoli_eroi__cordelia__pg22503.cp1252-crlf.txt" \
    >"B - Piccoli eroi.txt"

dbus-run-session "$FAVOLINO_BIN/favolino" >"$work/out.txt" 2>&1 &
pid=$!
window="$(timeout 20 xdotool search --sync --onlyvisible --name '^Favolino$' | head -1)"
[ -n "$window" ] || { echo "FAIL: no main window"; exit 1; }
xdotool mousemove 1000 10
key() { xdotool key --clearmodifiers "$@"; }
wait_for() { # seconds command...
    local limit=$(( $1 * 10 ))
    shift
    for _ in $(seq "$limit"); do "$@" && return 0; sleep 0.1; done
    return 1
}
dialog_shown() { xdotool search --onlyvisible --name '^Salva come audio$' >/dev/null 2>&1; }

sleep 6 # the greeting
# The window opens with the focus on the file list, whose first story is selected.
xdotool windowfocus --sync "$window" 2>/dev/null
key ctrl+s
wait_for 10 dialog_shown || fail "Ctrl+S opened no save dialog"
sleep 0.5
import -window root "$work/save-dialog.png"
key ctrl+a
xdotool type --delay 10 "$work/out/faro.ogg"
key Return
wait_for 60 test -e "$work/out/faro.ogg" || fail "no file was written: $(ls -A "$work/out")"
sleep 1 # the closing message
import -window root "$work/saved.png"
key Return # the message's OK
[ "$(soxi -c "$work/out/faro.ogg" 2>/dev/null)" = 1 ] || fail "the saved file is not mono"
timeout 120 env -u DISPLAY "$FAVOLINO_BIN/favolino" --esporta "$work/texts/A - Il faro.txt" \
    "$work/faro.wav" >/dev/null 2>&1 || fail "--esporta failed"
window_seconds=$(soxi -D "$work/out/faro.ogg" 2>/dev/null || echo 0)
line_seconds=$(soxi -D "$work/faro.wav" 2>/dev/null || echo 0)
echo "saved from the window: $window_seconds s; from the command line: $line_seconds s"
python3 -c "import sys; a, b = float(sys.argv[1]), float(sys.argv[2]); sys.exit(0 if b > 20 and abs(a - b) <= 0.02 * b else 1)" \
    "$window_seconds" "$line_seconds" || fail "the window's file lasts $window_seconds s, not $line_seconds s"

# The long book, cancelled halfway with "Annulla".
xdotool windowfocus --sync "$window" 2>/dev/null
key Down
key ctrl+s
wait_for 10 dialog_shown || fail "Ctrl+S opened no save dialog the second time"
sleep 0.5
key ctrl+a
xdotool type --delay 10 "$work/out/eroi.mp3"
key Return
sleep 3
import -window root "$work/progress.png"
progress="$(xdotool search --onlyvisible --name '^Salva come audio$' | head -1)"
[ -n "$progress" ] || fail "no progress window"
if [ -n "$progress" ]; then
    # "Annulla" sits in the bottom right-hand corner of the progress window.
    eval "$(xdotool getwindowgeometry --shell "$progress")"
    xdotool mousemove $((X + WIDTH - 52)) $((Y + HEIGHT - 23)) click 1
fi
wait_for 10 bash -c '! xdotool search --onlyvisible --name "^Salva come audio$" >/dev/null 2>&1' ||
    fail "the progress window stayed after Annulla"
sleep 0.5
[ "$(ls -A "$work/out")" = "faro.ogg" ] || fail "after Annulla the folder holds: $(ls -A "$work/out")"
kill -0 "$pid" 2>/dev/null || fail "the program ended: $(cat "$work/out.txt")"

[ "$failures" -eq 0 ] && echo "PASS" && exit 0
exit 1
