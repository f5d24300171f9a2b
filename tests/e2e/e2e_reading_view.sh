#!/usr/bin/env bash
# The reading view for real: the program reads a story aloud (automatic mode, espeak-ng on the
# PulseAudio null sink) with the view open, as the settings file remembers it. The view's window
# is there, the word being heard shows on its dark fill and moves on with the voice; Ctrl+End and
# Enter in the view read from the last sentence, so the reading ends and the program closes long
# before the story would. A second run shows the young readers' display (capitals, syllables,
# the dyslexia font, cream page); with FAVOLINO_E2E_KEEP set the photographs are kept there. A
# third, in the window, reads a short story to its end and again from a sentence of the view.
set -uo pipefail

if [ -z "${DISPLAY:-}" ] || [ -z "${FAVOLINO_TEST_SINK:-}" ]; then
    echo "skipped: needs DISPLAY and FAVOLINO_TEST_SINK (source scripts/test-services)"
    exit 77
fi
story="$FAVOLINO_TESTDATA_DIR/texts/fiaba_l_orco__novellaja_I.utf8-lf-noeol.txt"
work="$(mktemp -d /tmp/favolino-e2e-view.XXXXXX)"
pid=""
stop_program() {
    [ -n "$pid" ] || return
    # The program writes its settings file as it ends: the next run's file is written after.
    local children child
    children=$(pgrep -P "$pid")
    pkill -P "$pid" 2>/dev/null
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    local state
    for child in $children; do
        for _ in $(seq 50); do
            state=$(ps -o stat= -p "$child" 2>/dev/null)
            [ -n "$state" ] && [ "${state:0:1}" != Z ] || break # gone, or only left to reap
            sleep 0.1
        done
    done
    pid=""
}
cleanup() {
    stop_program
    if [ -n "${FAVOLINO_E2E_KEEP:-}" ]; then
        mkdir -p "$FAVOLINO_E2E_KEEP" && cp "$work"/*.png "$FAVOLINO_E2E_KEEP/" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config"
export QT_LOGGING_RULES="favolino.reading.info=true"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
mkdir -p "$work/programma" "$work/texts"
cp "$FAVOLINO_BIN/favolino" "$work/programma/"
ln -s "$FAVOLINO_BIN/characters" "$work/programma/characters"
ln -s "$FAVOLINO_BIN/help" "$work/programma/help"
cd "$work/texts" || exit 1

# where_colour <png> <#rrggbb>: the box of the pixels of that colour ("WxH+X+Y"), or "none".
where_colour() {
    local box
    box="$(convert "$1" -fuzz 2% -fill black +opaque "$2" -fill white -opaque "$2" \
        -format '%@' info: 2>/dev/null)"
    case "$box" in
    0x0* | "") echo none ;;
    *) echo "$box" ;;
    esac
}

# run <name> <settings of the view> [arguments]: starts the program with the view open, on the
# story in automatic mode unless other arguments are given.
run() {
    printf '[Testo]\r\nOpen=1\r\nLeft=0\r\nTop=0\r\nWidth=700\r\nHeight=520\r\n%b' "$2" \
        >"$work/programma/Favolino.ini"
    local name="$1" arguments=("${@:3}")
    [ "${#arguments[@]}" -gt 0 ] || arguments=("$story")
    dbus-run-session "$work/programma/favolino" "${arguments[@]}" >"$work/out-$name.txt" 2>&1 &
    pid=$!
    for _ in $(seq 40); do
        view=$(xdotool search --onlyvisible --name 'Testo del racconto' 2>/dev/null | head -1)
        [ -n "$view" ] && break
        sleep 0.25
    done
}

run plain 'TextSize=20\r\n'
[ -n "$view" ] || fail "the reading view did not open"
sleep 3
: >"$work/plain.txt"
for i in $(seq 12); do
    import -window root "$work/view-plain-$i.png" 2>/dev/null
    where_colour "$work/view-plain-$i.png" '#0b3d91' >>"$work/plain.txt"
    sleep 0.5
done
lit=$(grep -vc none "$work/plain.txt")
places=$(grep -v none "$work/plain.txt" | sort -u | wc -l)
echo "the heard word in the view: in $lit of 12 photographs, at $places places"
[ "$lit" -ge 5 ] || fail "the word was highlighted in only $lit photographs"
[ "$places" -ge 3 ] || fail "the highlight stood at only $places places"
# Inside the view's window (700 x 520 at the top left).
while read -r box; do
    x=${box#*+}
    x=${x%%+*}
    [ "$x" -lt 720 ] || fail "a highlight at $box is outside the view"
done < <(grep -v none "$work/plain.txt")

# The last sentence chosen from the view's keyboard caret: the reading ends within seconds.
last=$(grep -o 'bookmark [0-9]*' "$work/out-plain.txt" | tail -1)
xdotool windowfocus --sync "$view" 2>/dev/null
xdotool key --clearmodifiers ctrl+End Return
ended=0
for _ in $(seq 60); do
    if ! kill -0 "$pid" 2>/dev/null; then
        ended=1
        break
    fi
    sleep 0.5
done
echo "before the jump: $last; after it the program $([ $ended = 1 ] && echo closed || echo went on)"
[ "$ended" = 1 ] || fail "reading from the last sentence did not end the story"
stop_program

run young 'Capitals=1\r\nSyllables=1\r\nDyslexiaFont=1\r\nColours=1\r\nTextSize=26\r\nLetterSpacing=1\r\nLineSpacing=2\r\n'
[ -n "$view" ] || fail "the reading view did not open with the young readers' display"
sleep 6
import -window root "$work/view-young.png" 2>/dev/null
[ "$(where_colour "$work/view-young.png" '#8a2d00')" != none ] ||
    fail "no syllable in the second colour"
stop_program

# A story opened in the window stays in the view once read to its end: a sentence chosen there
# (Enter at the caret, at the top) reads it again from that sentence.
tale="$work/texts/Il gatto.txt"
printf 'Il gatto dormiva sul tetto. Poi si svegliò e miagolò. La luna lo guardava.\n' >"$tale"
run again '' --apri "$tale"
[ -n "$view" ] ||
    fail "the reading view did not open for a story opened in the window: $(cat "$work/out-again.txt")"
for _ in $(seq 120); do
    grep -q 'reading: end$' "$work/out-again.txt" && break
    sleep 0.25
done
grep -q 'reading: end$' "$work/out-again.txt" || fail "the short story was not read to its end"
xdotool windowfocus --sync "$view" 2>/dev/null
xdotool key --clearmodifiers ctrl+Home Return
for _ in $(seq 80); do
    sed -n '/again from sentence 0/,$p' "$work/out-again.txt" | grep -q 'bookmark 2$' && break
    sleep 0.25
done
grep -q 'again from sentence 0' "$work/out-again.txt" ||
    fail "the view did not read the story again"
sed -n '/again from sentence 0/,$p' "$work/out-again.txt" | grep -q 'bookmark 2$' ||
    fail "the story read again was not heard past its first sentence"
stop_program

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
