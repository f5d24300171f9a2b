#!/usr/bin/env bash
# A PDF for real: a short story set in a PDF by groff and Ghostscript is given to the program on
# its command line (automatic mode, as "Apri con" and a desktop launcher start it); the program
# reads it through aloud with espeak-ng on the PulseAudio null sink, sentence by sentence, and
# ends by itself with status 0. Then a PDF locked by a password: the program shows its message
# box instead of reading, and ends when it is closed.
set -uo pipefail

if [ -z "${DISPLAY:-}" ] || [ -z "${FAVOLINO_TEST_SINK:-}" ]; then
    echo "skipped: needs DISPLAY and FAVOLINO_TEST_SINK (source scripts/test-services)"
    exit 77
fi
program="$FAVOLINO_BIN/favolino"
text="$FAVOLINO_TESTDATA_DIR/texts/fiaba_la_frittatina__novellaja_XXXVIII.cp1252-crlf.txt"
# As its text file: 20 lines wrapped at 70 columns, read as 10 sentences.
sentences=10
work="$(mktemp -d /tmp/favolino-e2e-pdf.XXXXXX)"
recorder=""
pid=""
cleanup() {
    [ -n "$recorder" ] && kill "$recorder" 2>/dev/null
    [ -n "$pid" ] && { pkill -P "$pid" 2>/dev/null; kill "$pid" 2>/dev/null; }
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
mkdir -p "$work/texts" && cd "$work/texts" || exit 1

story="$work/texts/La frittatina.pdf"
{ printf '.nf\n'; iconv -f cp1252 -t utf-8 "$text" | tr -d '\r' | sed "s/^\\([.']\\)/\\\\\\&\\1/"; } |
    groff -k -Kutf8 -Tps -P-pa4 2>/dev/null >"$work/story.ps"
ps2pdf -sPAPERSIZE=a4 "$work/story.ps" "$story" || { echo "FAIL: no PDF made"; exit 1; }

parecord --device="$FAVOLINO_TEST_SINK.monitor" --latency-msec=10 "$work/speech.wav" &
recorder=$!
start=$(date +%s)
timeout 400 dbus-run-session "$program" "$story" >"$work/out.txt" 2>&1
status=$?
elapsed=$(( $(date +%s) - start ))
sleep 0.5
kill "$recorder"; wait "$recorder" 2>/dev/null; recorder=""
echo "the program read the PDF for $elapsed s and ended with status $status"
[ "$status" -eq 0 ] || fail "status $status: $(cat "$work/out.txt")"
rms="$(sox "$work/speech.wav" -n stat 2>&1 | awk '/RMS +amplitude/ { print $3 }')"
echo "recorded RMS amplitude ${rms:-none}"
awk -v r="${rms:-0}" 'BEGIN { exit !(r > 0.01) }' || fail "no voice heard (RMS ${rms:-none})"
(cd "$work" && sox speech.wav piece.wav silence 1 0.05 0.5% 1 0.8 0.5% : newfile : restart \
    2>/dev/null)
pieces=$(find "$work" -name 'piece*.wav' -size +1k | wc -l)
echo "$pieces spoken pieces between pauses"
[ "$pieces" -ge "$sentences" ] || fail "only $pieces spoken pieces for $sentences sentences"

# --- A locked PDF: a message, not a reading --------------------------------------------------
locked="$work/texts/Chiuso.pdf"
gs -q -dNOPAUSE -dBATCH -sDEVICE=pdfwrite -sOwnerPassword=a -sUserPassword=b \
    -dEncryptionR=3 -dKeyLength=128 -sOutputFile="$locked" "$story"
dbus-run-session "$program" "$locked" >"$work/locked.txt" 2>&1 &
pid=$!
box=""
for _ in $(seq 100); do
    box="$(xdotool search --onlyvisible --name '^Favolino$' 2>/dev/null | while read -r w; do
        eval "$(xdotool getwindowgeometry --shell "$w")"
        [ "$WIDTH" -lt 600 ] && echo "$w"; done | head -1)"
    [ -n "$box" ] && break
    sleep 0.2
done
if [ -n "$box" ]; then
    import -window "$box" "$work/locked-message.png" 2>/dev/null
    xdotool windowfocus --sync "$box" 2>/dev/null
    xdotool key Return
else
    fail "no message box for the locked PDF"
fi
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$pid" 2>/dev/null; then
    fail "the program is still running after the locked PDF's message"
else
    wait "$pid"; pid=""
fi
# The message boxes are written to the log too.
grep -q '"Chiuso.pdf" è protetto da una password' "$work/locked.txt" ||
    fail "not the locked PDF's message: $(cat "$work/locked.txt")"

if [ -n "${FAVOLINO_E2E_KEEP:-}" ]; then
    mkdir -p "$FAVOLINO_E2E_KEEP" && cp "$work"/*.png "$FAVOLINO_E2E_KEEP/" 2>/dev/null
fi
[ "$failures" -eq 0 ] || exit 1
echo "PASS"
