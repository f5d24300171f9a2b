#!/usr/bin/env bash
# A normal reading clicked through from outside, as a user would: "Leggi", "Pausa", "Riprendi",
# "Avanti", "Indietro", a drag of the seek bar, "Termina", "Esci". The voice is recorded on the
# PulseAudio null sink phase by phase: heard while reading, silent while paused, heard again
# after "Riprendi" and for the closing remarks; a screenshot shows the seek strip where the bar
# was released; the program ends with status 0 after "Esci".
set -uo pipefail

if [ -z "${DISPLAY:-}" ] || [ -z "${FAVOLINO_TEST_SINK:-}" ]; then
    echo "skipped: needs DISPLAY and FAVOLINO_TEST_SINK (source scripts/test-services)"
    exit 77
fi
program="$FAVOLINO_BIN/favolino"
work="$(mktemp -d /tmp/favolino-e2e-clicks.XXXXXX)"
pid=""
cleanup() {
    [ -n "$pid" ] && { pkill -P "$pid" 2>/dev/null; kill "$pid" 2>/dev/null; }
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# The list shows the texts of the folder the program starts in: one story, wrapped at 70
# columns, of 75 sentences as its paragraphs are read on (161 lines).
mkdir -p "$work/texts" && cd "$work/texts" || exit 1
cp "$FAVOLINO_TESTDATA_DIR/texts/fiaba_l_orco__novellaja_I.utf8-lf-noeol.txt" "L'orco.txt"

dbus-run-session "$program" >"$work/out.txt" 2>&1 &
pid=$!
window="$(timeout 20 xdotool search --sync --onlyvisible --name '^Favolino$' | head -1)"
[ -n "$window" ] || { echo "FAIL: no main window"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
origin_x=$X
origin_y=$Y

# click <x> <y>: a left click at a place of the window's inside.
click() { xdotool mousemove $((origin_x + $1)) $((origin_y + $2)) click 1; }
# loudness <seconds>: the RMS amplitude of what the sink plays in the next seconds.
# A recorder slow to start on a busy machine may catch nothing: then it listens once more.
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
alive() { kill -0 "$pid" 2>/dev/null || { echo "FAIL: the program ended $1"; exit 1; }; }
pixel() { convert "$work/shot.png" -format "%[pixel:p{$1,$2}]" info:; }

# Places inside the window (pixels): the panel stands at 10,10.
leggi=(107 268) pausa=(78 381) riprendi=(188 381) avanti=(298 381) indietro=(408 381)
termina=(518 381) esci=(568 433)
seek_x=32 seek_y=318 # the seek bar's left end and middle

sleep 6 # the greeting
alive "during the greeting"
click "${leggi[@]}"; sleep 3
r=$(loudness 3); echo "reading: RMS $r"; heard "reading" "$r"
click "${pausa[@]}"; sleep 0.7
r=$(loudness 2); echo "paused: RMS $r"; silent "paused" "$r"
click "${riprendi[@]}"; sleep 0.5
r=$(loudness 3); echo "resumed: RMS $r"; heard "resumed" "$r"
click "${avanti[@]}"; sleep 1
click "${indietro[@]}"; sleep 1
r=$(loudness 2); echo "after Avanti and Indietro: RMS $r"; heard "after Avanti and Indietro" "$r"
alive "after Avanti and Indietro"

# Drag the seek bar from 100 to 400 pixels and let go: the sentence under 400, the strip ends there.
xdotool mousemove $((origin_x + seek_x + 100)) $((origin_y + seek_y)) mousedown 1
sleep 0.3
xdotool mousemove $((origin_x + seek_x + 250)) $((origin_y + seek_y)); sleep 0.2
xdotool mousemove $((origin_x + seek_x + 400)) $((origin_y + seek_y)); sleep 0.3
xdotool mouseup 1; sleep 1.5
import -window root "$work/shot.png"
inside="$(pixel $((origin_x + seek_x + 390)) $((origin_y + seek_y - 2)))"
beyond="$(pixel $((origin_x + seek_x + 440)) $((origin_y + seek_y - 2)))"
echo "seek strip: $inside at 390, $beyond at 440"
[ "$inside" = "srgb(0,0,255)" ] || fail "the strip does not reach the release point ($inside)"
[ "$beyond" != "srgb(0,0,255)" ] || fail "the strip runs past the release point"
r=$(loudness 2); echo "after the seek: RMS $r"; heard "after the seek" "$r"

click "${termina[@]}"; sleep 0.3
r=$(loudness 3); echo "closing remarks: RMS $r"; heard "closing remarks" "$r"
alive "after Termina"

click "${esci[@]}"
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$pid" 2>/dev/null; then
    fail "the program is still running after Esci"
else
    wait "$pid"; status=$?; pid=""
    [ "$status" -eq 0 ] || fail "the program ended with status $status: $(cat "$work/out.txt")"
fi

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
