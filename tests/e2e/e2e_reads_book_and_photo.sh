#!/usr/bin/env bash
# A book and a photo of a page for real. The same short story is made into an EPUB by pandoc and
# into a photographed page (Ghostscript draws its PDF at 300 dpi, ImageMagick gives the picture a
# little blur and noise, as a phone would); each is given to the program on its command line
# (automatic mode, as "Apri con" starts it). The program reads each through aloud with espeak-ng
# on the PulseAudio null sink, sentence by sentence, and ends by itself with status 0; the photo
# is first read by OCR, with its progress window.
set -uo pipefail

if [ -z "${DISPLAY:-}" ] || [ -z "${FAVOLINO_TEST_SINK:-}" ]; then
    echo "skipped: needs DISPLAY and FAVOLINO_TEST_SINK (source scripts/test-services)"
    exit 77
fi
program="$FAVOLINO_BIN/favolino"
text="$FAVOLINO_TESTDATA_DIR/texts/fiaba_la_frittatina__novellaja_XXXVIII.cp1252-crlf.txt"
# As its text file: 10 sentences. OCR may misread a mark or two, so one fewer is allowed there.
sentences=10
work="$(mktemp -d /tmp/favolino-e2e-book.XXXXXX)"
recorder=""
cleanup() {
    [ -n "$recorder" ] && kill "$recorder" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
mkdir -p "$work/texts" && cd "$work/texts" || exit 1

# The story's paragraphs (blank-line separated, wrapped lines joined) as pandoc's input.
iconv -f cp1252 -t utf-8 "$text" | tr -d '\r' |
    awk 'BEGIN { RS = ""; ORS = "\n\n" } { gsub(/\n/, " "); print "<p>" $0 "</p>" }' \
        >"$work/story.html"
book="$work/texts/La frittatina.epub"
pandoc -f html -t epub3 --metadata title="La frittatina" -o "$book" "$work/story.html" ||
    fail "pandoc made no EPUB"

{ printf '.nf\n'; iconv -f cp1252 -t utf-8 "$text" | tr -d '\r' | sed "s/^\\([.']\\)/\\\\\\&\\1/"; } |
    groff -k -Kutf8 -Tps -P-pa4 2>/dev/null >"$work/story.ps"
ps2pdf -sPAPERSIZE=a4 "$work/story.ps" "$work/story.pdf" || fail "no PDF made"
photo="$work/texts/Pagina.jpg"
gs -q -dNOPAUSE -dBATCH -sDEVICE=pnggray -r300 -dFirstPage=1 -dLastPage=1 \
    -sOutputFile="$work/page.png" "$work/story.pdf"
convert "$work/page.png" -rotate 0.6 -blur 0x0.6 -attenuate 0.3 +noise Gaussian -quality 85 \
    "$photo" || fail "no photo made"

# read <file> <fewest spoken pieces>: the program reads the file aloud and ends by itself.
read_aloud() {
    local file="$1" fewest="$2" name
    name="$(basename "$file")"
    rm -f "$work"/piece*.wav
    parecord --device="$FAVOLINO_TEST_SINK.monitor" --latency-msec=10 "$work/speech.wav" &
    recorder=$!
    local start status elapsed
    start=$(date +%s)
    timeout 400 dbus-run-session "$program" "$file" >"$work/out.txt" 2>&1
    status=$?
    elapsed=$(($(date +%s) - start))
    sleep 0.5
    kill "$recorder"
    wait "$recorder" 2>/dev/null
    recorder=""
    echo "$name: read for $elapsed s, status $status"
    [ "$status" -eq 0 ] || fail "$name: status $status: $(cat "$work/out.txt")"
    local rms pieces
    rms="$(sox "$work/speech.wav" -n stat 2>&1 | awk '/RMS +amplitude/ { print $3 }')"
    awk -v r="${rms:-0}" 'BEGIN { exit !(r > 0.01) }' || fail "$name: no voice heard (RMS ${rms:-none})"
    (cd "$work" && sox speech.wav piece.wav silence 1 0.05 0.5% 1 0.8 0.5% : newfile : restart \
        2>/dev/null)
    pieces=$(find "$work" -name 'piece*.wav' -size +1k | wc -l)
    echo "$name: $pieces spoken pieces between pauses (RMS $rms)"
    [ "$pieces" -ge "$fewest" ] || fail "$name: only $pieces spoken pieces for $fewest sentences"
}

read_aloud "$book" "$sentences"
read_aloud "$photo" $((sentences - 1))

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
