#!/usr/bin/env bash
# The place reached in a story is kept for the next run: a reading clicked on with "Leggi" is
# left with "Esci" in the middle, the places file in the user's data folder then holds the
# sentence reached (and the settings file does not); the program started again asks "Vuoi
# riprendere da «…»?" at "Leggi", the answer "Sì" (Alt+S) starts the reading at that
# sentence (the seek strip drawn up to it, the voice heard), and "Termina" keeps the new place.
# Screenshots (the question, the resumed reading) are kept in FAVOLINO_E2E_KEEP when it is set.
set -uo pipefail

if [ -z "${DISPLAY:-}" ] || [ -z "${FAVOLINO_TEST_SINK:-}" ]; then
    echo "skipped: needs DISPLAY and FAVOLINO_TEST_SINK (source scripts/test-services)"
    exit 77
fi
program="$FAVOLINO_BIN/favolino"
work="$(mktemp -d /tmp/favolino-e2e-place.XXXXXX)"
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
export XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
places="$XDG_DATA_HOME/Favolino/reading-places"
# Thirty short sentences, one per line: the counter runs from 0 to 29.
mkdir -p "$work/texts" && cd "$work/texts" || exit 1
for i in $(seq 30); do printf 'Questa è la frase numero %d.\n' "$i"; done >"Il conto.txt"

# Places inside the window (pixels): the panel stands at 10,10.
leggi=(107 268) termina=(518 381) esci=(568 433)
seek_x=32 seek_y=318 # the seek bar's left end and middle

start_program() {
    dbus-run-session "$program" >>"$work/out.txt" 2>&1 &
    pid=$!
    window="$(timeout 20 xdotool search --sync --onlyvisible --name '^Favolino$' | head -1)"
    [ -n "$window" ] || { echo "FAIL: no main window"; exit 1; }
    eval "$(xdotool getwindowgeometry --shell "$window")"
    origin_x=$X
    origin_y=$Y
    sleep 6 # the greeting
}
click() { xdotool mousemove $((origin_x + $1)) $((origin_y + $2)) click 1; }
alive() { kill -0 "$pid" 2>/dev/null || { echo "FAIL: the program ended $1"; exit 1; }; }
stop_with_esci() {
    click "${esci[@]}"
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
    if kill -0 "$pid" 2>/dev/null; then
        fail "the program is still running after Esci"
    else
        wait "$pid"; status=$?; pid=""
        [ "$status" -eq 0 ] || fail "the program ended with status $status: $(cat "$work/out.txt")"
    fi
}
# The sentence kept for the story, or nothing.
kept_sentence() { awk -F '\t' 'NR > 1 && $NF ~ /Il%20conto\.txt$/ { print $1; exit }' "$places" 2>/dev/null; }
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
pixel() { convert "$work/shot.png" -format "%[pixel:p{$1,$2}]" info:; }

# --- First evening: a few sentences, then "Esci" --------------------------------------------
start_program
click "${leggi[@]}"
sleep 12
alive "during the first reading"
stop_with_esci
place="$(kept_sentence)"
echo "kept after Esci: sentence ${place:-none}; places file: $(head -c 300 "$places" 2>/dev/null | tr '\t\n' ' |')"
[ -n "$place" ] && [ "$place" -ge 1 ] && [ "$place" -le 29 ] ||
    { echo "FAIL: no place kept after Esci"; exit 1; }
grep -rqs "conto" "$XDG_CONFIG_HOME" "$FAVOLINO_BIN/Favolino.ini" &&
    fail "the place went into a settings file"

# --- Next evening: the question, "Sì" ---------------------------------------------------------
start_program
click "${leggi[@]}"
question="$(timeout 10 xdotool search --sync --onlyvisible --name '^Favolino$' | grep -vx "$window" | head -1)"
[ -n "$question" ] || { echo "FAIL: no question at Leggi"; exit 1; }
import -window "$question" "$work/question.png" 2>/dev/null
sleep 0.5
xdotool key alt+s # "Sì", by its access key
sleep 0.6
import -window root "$work/shot.png"
# The strip of the seek bar reaches sentence N of 29: N * 530 / 29 pixels (one sentence more,
# 18 pixels, if a bookmark came meanwhile).
strip=$((place * 530 / 29))
inside="$(pixel $((origin_x + seek_x + strip - 6)) $((origin_y + seek_y - 2)))"
beyond="$(pixel $((origin_x + seek_x + strip + 30)) $((origin_y + seek_y - 2)))"
echo "resumed at $place: the strip shows $inside at $((strip - 6)), $beyond at $((strip + 30))"
[ "$inside" = "srgb(0,0,255)" ] || fail "the reading did not resume at sentence $place ($inside)"
[ "$beyond" != "srgb(0,0,255)" ] || fail "the strip runs past sentence $place"
r=$(loudness 3); echo "resumed reading: RMS $r"
awk -v r="${r:-0}" 'BEGIN { exit !(r > 0.01) }' || fail "nothing heard after Sì (RMS ${r:-none})"
alive "after Sì"
click "${termina[@]}"; sleep 1
again="$(kept_sentence)"
echo "kept after Termina: sentence ${again:-none}"
[ -n "$again" ] && [ "$again" -ge "$place" ] || fail "Termina did not keep the place (${again:-none})"
stop_with_esci

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
