#!/usr/bin/env bash
# A reading done with the keyboard alone, as a pupil who cannot use a mouse does: Return on
# the file list (which has the focus) reads the selected story and puts the focus on "Pausa";
# space pauses and space again resumes (the story must go on, not end); Page Down goes a
# sentence on; Tab to "Esci" and Return end the program. The voice is recorded on the
# PulseAudio null sink phase by phase. A screenshot taken while paused shows the focus ring
# (black and yellow) around "Riprendi".
set -uo pipefail

if [ -z "${DISPLAY:-}" ] || [ -z "${FAVOLINO_TEST_SINK:-}" ]; then
    echo "skipped: needs DISPLAY and FAVOLINO_TEST_SINK (source scripts/test-services)"
    exit 77
fi
work="$(mktemp -d /tmp/favolino-e2e-keys.XXXXXX)"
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
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
mkdir -p "$work/texts" && cd "$work/texts" || exit 1
cp "$FAVOLINO_TESTDATA_DIR/texts/fiaba_l_orco__novellaja_I.utf8-lf-noeol.txt" "L'orco.txt"

dbus-run-session "$FAVOLINO_BIN/favolino" >"$work/out.txt" 2>&1 &
pid=$!
window="$(timeout 20 xdotool search --sync --onlyvisible --name '^Favolino$' | head -1)"
[ -n "$window" ] || { echo "FAIL: no main window"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
origin_x=$X origin_y=$Y
# The pointer stays out of the way: nothing here is done with the mouse.
xdotool mousemove 1000 10

loudness() {
    local rms=""
    for _ in 1 2; do
        timeout "$1" parecord --device="$FAVOLINO_TEST_SINK.monitor" --latency-msec=10 \
            "$work/phase.wav" 2>/dev/null
        rms="$(sox "$work/phase.wav" -n stat 2>&1 | awk '/RMS +amplitude/ { print $3 }')"
        awk -v r="${rms:-nan}" 'BEGIN { exit !(r == r + 0 && r != "nan" && r != "-nan") }' && break
    done
    echo "$rms"
}
heard() { awk -v r="${2:-0}" 'BEGIN { exit !(r > 0.01) }' || fail "$1: nothing heard (RMS ${2:-none})"; }
silent() { awk -v r="${2:-1}" 'BEGIN { exit !(r < 0.002) }' || fail "$1: not silent (RMS ${2:-none})"; }
alive() { kill -0 "$pid" 2>/dev/null || { echo "FAIL: the program ended $1: $(cat "$work/out.txt")"; exit 1; }; }
key() { xdotool windowfocus --sync "$window" 2>/dev/null; xdotool key --clearmodifiers "$@"; }
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }

sleep 6 # the greeting
alive "during the greeting"
# The window opens with the focus on the file list, whose first story is selected.
key Return
sleep 3
r=$(loudness 3); echo "reading: RMS $r"; heard "reading" "$r"
# The reading begun from the list puts the focus on "Pausa".
key space
sleep 0.8
r=$(loudness 2); echo "paused: RMS $r"; silent "paused" "$r"
import -window root "$work/paused.png"
# "Riprendi" stands at about 143..232 x 363..396 of the window: the ring's yellow band lies
# just above it, in a strip of the column through its middle.
yellow="$(convert "$work/paused.png" -crop "1x30+$((origin_x + 188))+$((origin_y + 345))" txt:- |
    grep -c '#FFD700')"
echo "yellow focus-ring pixels above Riprendi: $yellow"
[ "$yellow" -ge 2 ] || fail "no focus ring above Riprendi"
key space
sleep 0.5
r=$(loudness 3); echo "resumed by the second space: RMS $r"; heard "resumed" "$r"
alive "after two spaces"
key Next
sleep 1
r=$(loudness 2); echo "after Page Down: RMS $r"; heard "after Page Down" "$r"

# From "Pausa" to "Esci": Avanti, Indietro, Termina, the volume, Testo, Opzioni, ?, Esci.
for _ in 1 2 3 4 5 6 7 8; do key Tab; done
import -window root "$work/esci.png"
key Return
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$pid" 2>/dev/null; then
    fail "the program is still running after Return on Esci"
else
    wait "$pid"; status=$?; pid=""
    [ "$status" -eq 0 ] || fail "the program ended with status $status: $(cat "$work/out.txt")"
fi

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
