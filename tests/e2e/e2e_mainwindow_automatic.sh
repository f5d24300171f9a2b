#!/usr/bin/env bash
# Automatic mode for real: the program started with the full path of a story reads it through
# with espeak-ng on the PulseAudio null sink, says goodbye and closes by itself with status 0.
# Checks the exit status, that the voice was heard, and that the recording has a pause after
# every sentence (the one-second pause that follows each sentence's bookmark).
set -uo pipefail

if [ -z "${DISPLAY:-}" ] || [ -z "${FAVOLINO_TEST_SINK:-}" ]; then
    echo "skipped: needs DISPLAY and FAVOLINO_TEST_SINK (source scripts/test-services)"
    exit 77
fi
program="$FAVOLINO_BIN/favolino"
story="$FAVOLINO_TESTDATA_DIR/texts/fiaba_la_frittatina__novellaja_XXXVIII.cp1252-crlf.txt"
# Wrapped at 70 columns: its 20 lines of sentences are read as 10 sentences, paragraph by
# paragraph, as the settings do by default.
sentences=10
work="$(mktemp -d /tmp/favolino-e2e-auto.XXXXXX)"
recorder=""
cleanup() {
    [ -n "$recorder" ] && kill "$recorder" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A home and a runtime folder of its own: no user's settings, no other copy's lock.
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
mkdir -p "$work/texts" && cd "$work/texts" || exit 1

parecord --device="$FAVOLINO_TEST_SINK.monitor" --latency-msec=10 "$work/speech.wav" &
recorder=$!
start=$(date +%s)
timeout 400 dbus-run-session "$program" "$story" >"$work/out.txt" 2>&1
status=$?
elapsed=$(( $(date +%s) - start ))
sleep 0.5
kill "$recorder"; wait "$recorder" 2>/dev/null; recorder=""

echo "the program ran for $elapsed s and ended with status $status"
[ "$status" -eq 0 ] || fail "status $status: $(cat "$work/out.txt")"

rms="$(sox "$work/speech.wav" -n stat 2>&1 | awk '/RMS +amplitude/ { print $3 }')"
length="$(sox "$work/speech.wav" -n stat 2>&1 | awk '/Length/ { print $3 }')"
echo "recorded ${length:-?} s, RMS amplitude ${rms:-none}"
awk -v r="${rms:-0}" 'BEGIN { exit !(r > 0.01) }' || fail "no voice heard (RMS ${rms:-none})"

# Split the recording at every stretch of silence of 0.8 s or more: one piece per sentence at
# least (a sentence's own commas pause for less), plus the goodbye.
(cd "$work" && sox speech.wav piece.wav silence 1 0.05 0.5% 1 0.8 0.5% : newfile : restart \
    2>/dev/null)
pieces=$(find "$work" -name 'piece*.wav' -size +1k | wc -l)
echo "$pieces spoken pieces between pauses"
[ "$pieces" -ge "$sentences" ] || fail "only $pieces spoken pieces for $sentences sentences"

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
