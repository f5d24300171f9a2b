#!/usr/bin/env bash
# The word being spoken, highlighted for real: the program reads a story in automatic mode with
# espeak-ng on the PulseAudio null sink while the screen is photographed every half second. With
# the default settings the sentence box shows a pale yellow word that moves on as the voice does;
# with HighlightWord=0 in the settings file no word is ever highlighted.
set -uo pipefail

if [ -z "${DISPLAY:-}" ] || [ -z "${FAVOLINO_TEST_SINK:-}" ]; then
    echo "skipped: needs DISPLAY and FAVOLINO_TEST_SINK (source scripts/test-services)"
    exit 77
fi
story="$FAVOLINO_TESTDATA_DIR/texts/fiaba_la_frittatina__novellaja_XXXVIII.cp1252-crlf.txt"
highlight='#ffec8c' # SpokenWordHighlighter::background()
work="$(mktemp -d /tmp/favolino-e2e-highlight.XXXXXX)"
pid=""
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
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# A portable copy of the program: its characters beside it, its settings file too.
mkdir -p "$work/programma" "$work/texts"
cp "$FAVOLINO_BIN/favolino" "$work/programma/"
ln -s "$FAVOLINO_BIN/characters" "$work/programma/characters"
ln -s "$FAVOLINO_BIN/help" "$work/programma/help"
cd "$work/texts" || exit 1

# read <name>: reads the story for 12 s, photographing the screen; prints, one line a
# photograph, where the highlighted pixels are ("WxH+X+Y", or "none").
read_story() {
    dbus-run-session "$work/programma/favolino" "$story" >"$work/out-$1.txt" 2>&1 &
    pid=$!
    sleep 3
    for i in $(seq 18); do
        import -window root "$work/$1-$i.png" 2>/dev/null
        local box
        box="$(convert "$work/$1-$i.png" -fuzz 3% -fill black +opaque "$highlight" \
            -fill white -opaque "$highlight" -format '%@' info: 2>/dev/null)"
        case "$box" in
        0x0* | "") echo none ;;
        *) echo "$box" ;;
        esac
        sleep 0.5
    done
    stop_program
}

# The program runs under dbus-run-session: the program itself goes first, then its session.
stop_program() {
    [ -n "$pid" ] || return
    pkill -P "$pid" 2>/dev/null
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=""
}

read_story on >"$work/on.txt"
lit=$(grep -vc none "$work/on.txt")
places=$(grep -v none "$work/on.txt" | sort -u | wc -l)
echo "highlight on: a word highlighted in $lit of 18 photographs, at $places different places"
[ "$lit" -ge 6 ] || fail "the highlighted word was seen in only $lit photographs"
[ "$places" -ge 4 ] || fail "the highlight stood at only $places places"
# A word, not a line: a few letters wide and one line high.
while read -r box; do
    width=${box%%x*}
    rest=${box#*x}
    height=${rest%%+*}
    { [ "$width" -le 200 ] && [ "$height" -le 40 ]; } || fail "a highlight of $box is no word"
done < <(grep -v none "$work/on.txt")

printf '[Opzioni]\r\nHighlightWord=0\r\n' >"$work/programma/Favolino.ini"
read_story off >"$work/off.txt"
lit=$(grep -vc none "$work/off.txt")
echo "highlight off: a word highlighted in $lit of 18 photographs"
[ "$lit" -eq 0 ] || fail "a word was highlighted with HighlightWord=0"

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
