#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Benchmarks of a whole reading with the real program, espeak-ng and PulseAudio; prints figures,
# asserts nothing. Everything is heard on one null sink whose monitor is recorded for the whole
# run; before each launch the driver notes how many samples the recording holds, so a sound's
# time is counted from the launch (within the recorder's 10 ms latency, the same for both sides).
#   1. launch to first audible speech: `favolino <story>` against `espeak-ng -v it -f <story>`
#   2. spoken time of a reading that crosses batch boundaries, against espeak-ng speaking the
#      same sentences with the same voice and 1000 ms breaks
#   3. peak memory (VmHWM) of `favolino <20 MB text>` once it speaks
# Usage: bench/e2e/reading_latency.sh   (FAVOLINO_BIN: folder of the program, default
# build/bench-release/bin; RUNS: launches per side for 1, default 3). About 7 minutes.
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
program="${FAVOLINO_BIN:-$root/build/bench-release/bin}/favolino"
testdata="${FAVOLINO_TESTDATA_DIR:-$root/../shared/testdata}"
story="$testdata/texts/fiaba_la_frittatina__novellaja_XXXVIII.cp1252-crlf.txt"
runs="${RUNS:-3}"
[ -x "$program" ] || { echo "no program at $program (build the favolino target)"; exit 1; }

own_services=""
if [ -z "${DISPLAY:-}" ] || [ -z "${FAVOLINO_TEST_SINK:-}" ]; then
    # shellcheck source=/dev/null
    source "$root/scripts/test-services"
    own_services=1
fi
[ -n "${FAVOLINO_TEST_SINK:-}" ] || { echo "no PulseAudio null sink"; exit 1; }
# One session bus for every launch, so no launch pays for starting one. Not exec: the services
# started above are stopped when this shell exits.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    dbus-run-session -- "$0" "$@"
    status=$?
    # A server started with --disallow-exit refuses "pactl exit": stop ours by its pid.
    if [ -n "$own_services" ] && [ -f "$PULSE_RUNTIME_PATH/pid" ]; then
        kill "$(cat "$PULSE_RUNTIME_PATH/pid")" 2>/dev/null
    fi
    exit $status
fi

work="$(mktemp -d /tmp/favolino-bench.XXXXXX)"
recorder=""
child=""
cleanup() {
    [ -n "$child" ] && kill "$child" 2>/dev/null
    [ -n "$recorder" ] && kill "$recorder" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

rate=22050
wav="$work/monitor.wav"
parecord --device="$FAVOLINO_TEST_SINK.monitor" --latency-msec=10 --format=s16le \
    --rate=$rate --channels=1 "$wav" &
recorder=$!
for _ in $(seq 100); do [ "$(stat -c %s "$wav" 2>/dev/null || echo 0)" -gt 4096 ] && break; sleep 0.05; done
header="$(python3 "$here/speech_segments.py" "$wav" --data-offset)" || exit 1

# Sample the recording has reached now.
mark() { echo $(( ($(stat -c %s "$wav") - header) / 2 )); }
# First audible sound after sample $1, in seconds from it; empty when none yet.
first_sound() { python3 "$here/speech_segments.py" "$wav" --from-sample "$1" --first 2>/dev/null; }
# Stretches of sound between samples $1 and $2, split at silences of $3 s.
stretches() { python3 "$here/speech_segments.py" "$wav" --from-sample "$1" --to-sample "$2" --gap "$3"; }
# Waits until sound is heard after sample $1 (at most $2 s); prints its time.
await_sound() {
    local from=$1 limit=$2 t=""
    for _ in $(seq $((limit * 10))); do
        t="$(first_sound "$from")"
        [ -n "$t" ] && break
        sleep 0.1
    done
    echo "$t"
}
# Waits for $1 s of silence at the end of the recording.
await_quiet() { sleep "${1:-1}"; }
ms() { awk -v s="$1" 'BEGIN { printf "%.0f", s * 1000 }'; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
fresh_home() {
    export HOME="$work/home$1" XDG_CONFIG_HOME="$work/home$1/.config" XDG_RUNTIME_DIR="$work/run$1"
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
}
# Starts the program in automatic mode on $1; sets child.
launch() { (cd "$work" && exec "$program" "$1") >>"$work/program.log" 2>&1 & child=$!; }
stop_child() { [ -n "$child" ] && { kill "$child" 2>/dev/null; wait "$child" 2>/dev/null; }; child=""; }
hwm_kb() { awk '/^VmHWM/ { print $2 }' "/proc/$1/status" 2>/dev/null; }

echo "program: $program"
echo "espeak-ng: $(espeak-ng --version | head -1)"
echo

# --- 1. launch to first audible speech -------------------------------------------------------
echo "1. launch to first audible speech, story $(basename "$story") ($runs launches each)"
: >"$work/espeak.first"; : >"$work/favolino.first"; : >"$work/story.hwm"
for i in $(seq "$runs"); do
    await_quiet 1
    from=$(mark)
    espeak-ng -v it -f "$story" & child=$!
    t="$(await_sound "$from" 20)"; stop_child
    echo "   espeak-ng run $i: $(ms "${t:-nan}") ms"; [ -n "$t" ] && echo "$t" >>"$work/espeak.first"

    await_quiet 1
    fresh_home "l$i"
    from=$(mark)
    launch "$story"
    t="$(await_sound "$from" 30)"
    hwm="$(hwm_kb "$child")"; stop_child
    echo "   favolino run $i: $(ms "${t:-nan}") ms (VmHWM ${hwm:-?} kB)"
    [ -n "$t" ] && echo "$t" >>"$work/favolino.first"; [ -n "$hwm" ] && echo "$hwm" >>"$work/story.hwm"
done
espeak_first="$(median <"$work/espeak.first")"; favolino_first="$(median <"$work/favolino.first")"
awk -v e="$espeak_first" -v f="$favolino_first" 'BEGIN {
    printf "   median: favolino %.0f ms, espeak-ng %.0f ms, ratio %.2fx (goal: at most 2x)\n",
        f * 1000, e * 1000, (e > 0 ? f / e : 0) }'
echo

# --- 2. spoken time across batch boundaries --------------------------------------------------
sentences=30 length=2000
python3 "$here/make_texts.py" padded "$work/padded.txt" $sentences $length
echo "2. spoken time of $sentences sentences padded with blanks to $length characters each"
echo "   (entries of ~2,017 characters: batches of 13, boundaries before sentences 13 and 26)"
# The baseline speaks the same sentences with the default character's voice (Merlin).
# Padding as in the text, so espeak-ng gets the same blanks to skip.
awk -v n=$length '{ pad = n - length($0) - 1; s = $0; for (k = 0; k < pad; k++) s = s " "; print s }' \
    "$work/padded.txt.sentences" >"$work/padded.sentences.padded"
{
    echo '<speak>'
    sed 's/$/<break time="1000ms"\/>/' "$work/padded.sentences.padded"
    echo '</speak>'
} >"$work/padded.ssml"

await_quiet 1
from=$(mark)
espeak-ng -m -v it+m3 -s 140 -p 15 -f "$work/padded.ssml"
sleep 0.5
to=$(mark)
stretches "$from" "$to" 0.8 >"$work/espeak.stretches"

await_quiet 1
fresh_home padded
from=$(mark)
launch "$work/padded.txt"
wait "$child"; status=$?; child=""
sleep 0.5
to=$(mark)
stretches "$from" "$to" 0.8 >"$work/favolino.stretches"
echo "   favolino ended with status $status"

# Spoken time: first sound to the end of sentence N; the program's farewell ("Ciao ciao.")
# comes after the last sentence and is left out. Gaps: silences between sentences.
report_span() {
    awk -v who="$1" -v n=$sentences '
        { s[NR] = $1; e[NR] = $2 }
        END {
            if (NR < n) { printf "   %s: only %d stretches of sound for %d sentences\n", who, NR, n; exit }
            printf "   %s: %d stretches, first sound at %.3f s, sentence %d ends at %.3f s, spoken time %.3f s\n",
                who, NR, s[1], n, e[n], e[n] - s[1]
            gaps = ""; max = 0
            for (k = 2; k <= n; k++) { g = s[k] - e[k - 1]; if (g > max) { max = g; at = k - 1 } }
            printf "      longest silence between sentences %.3f s (before sentence %d); at the boundaries: %.3f s (13), %.3f s (26)\n",
                max, at, s[14] - e[13], s[27] - e[26]
            print e[n] - s[1] > "/dev/stderr"
        }' 2>"$work/$1.span"
}
report_span espeak-ng <"$work/espeak.stretches"
report_span favolino <"$work/favolino.stretches"
awk -v e="$(cat "$work/espeak-ng.span")" -v f="$(cat "$work/favolino.span")" 'BEGIN {
    if (e > 0 && f > 0) printf "   ratio favolino / espeak-ng %.3fx (goal: at most 1.02x)\n", f / e }'
echo

# --- 3. peak memory on a 20 MB text ----------------------------------------------------------
characters="$(python3 "$here/make_texts.py" large "$work/large.txt" 20)"
decoded=$((characters * 2))
echo "3. peak memory reading a 20 MB text ($(stat -c %s "$work/large.txt") bytes, $characters characters, $((decoded / 1024)) kB as UTF-16)"
await_quiet 1
fresh_home large
from=$(mark)
launch "$work/large.txt"
peak=0; t=""
for _ in $(seq 600); do
    hwm="$(hwm_kb "$child")"; [ -n "$hwm" ] && [ "$hwm" -gt "$peak" ] && peak=$hwm
    [ -z "$t" ] && t="$(first_sound "$from")"
    [ -n "$t" ] && break
    sleep 0.1
done
sleep 3 # a few sentences more: the synthesis and the player settle
hwm="$(hwm_kb "$child")"; [ -n "$hwm" ] && [ "$hwm" -gt "$peak" ] && peak=$hwm
stop_child
echo "   first speech after $(ms "${t:-nan}") ms"
story_hwm="$(median <"$work/story.hwm" 2>/dev/null)"
awk -v p="$peak" -v d="$decoded" -v s="${story_hwm:-0}" 'BEGIN {
    printf "   VmHWM %d kB = %.2fx the decoded size (goal: at most 4x); with the small story: %d kB, so %.2fx above it\n",
        p, p * 1024 / d, s, (p - s) * 1024 / d }'

kill "$recorder"; wait "$recorder" 2>/dev/null; recorder=""
