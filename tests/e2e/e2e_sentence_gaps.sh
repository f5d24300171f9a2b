#!/usr/bin/env bash
# The pause between sentences is the one chosen, whatever the sound server's latency: the real
# program reads a short story in automatic mode, with the default pause of one second and with
# a pause of two, while the test sink's monitor is read every 10 ms and then at parecord's own
# default (the null sink then plays in blocks of two seconds, as a server that nobody asks for
# low latency does). Every silence between two sentences must be the pause chosen within 60 ms
# (the voice's own fading end counts as silence too), and the same at both latencies within 60.
set -uo pipefail

if [ -z "${DISPLAY:-}" ] || [ -z "${FAVOLINO_TEST_SINK:-}" ]; then
    echo "skipped: needs DISPLAY and FAVOLINO_TEST_SINK (source scripts/test-services)"
    exit 77
fi
program="$FAVOLINO_BIN/favolino"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d /tmp/favolino-e2e-gaps.XXXXXX)"
recorder=""
cleanup() {
    [ -n "$recorder" ] && kill "$recorder" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$work/texts" "$work/program" && chmod 700 "$XDG_RUNTIME_DIR"
# A portable copy of its own, whose settings file beside it sets the pause.
cp "$program" "$work/program/"
ln -s "$FAVOLINO_BIN/characters" "$work/program/characters"
ln -s "$FAVOLINO_BIN/help" "$work/program/help"
program="$work/program/favolino"
cat >"$work/texts/storia.txt" <<'STORY'
Il gatto dorme sul tetto.
Arriva un passero curioso.
Il gatto apre un occhio.
Il passero vola via.
STORY

# One reading; prints the silences between its sentences (ms). $1: the reader's latency
# (10 or "default"), $2: the pause after each sentence (ms).
read_aloud() {
    local latency=(--latency-msec=10)
    [ "$1" = default ] && latency=()
    printf '[Opzioni]\r\nSentencePause=%s\r\n' "$2" >"$work/program/Favolino.ini"
    parecord --device="$FAVOLINO_TEST_SINK.monitor" "${latency[@]}" "$work/heard-$1-$2.wav" &
    recorder=$!
    sleep 1
    (cd "$work/texts" && timeout 120 dbus-run-session "$program" "$work/texts/storia.txt" \
        >"$work/out-$1-$2.txt" 2>&1) || fail "the reading ($1, pause $2) ended with status $?"
    sleep 3 # a reader at the default latency hands its sound over in blocks of two seconds
    kill "$recorder"; wait "$recorder" 2>/dev/null; recorder=""
    python3 "$here/sentence_gaps.py" "$work/heard-$1-$2.wav" --shortest 600
}

# FAVOLINO_GAP_PAUSES chooses the pauses tried (the PipeWire run tries the default one only).
read -r -a pauses <<<"${FAVOLINO_GAP_PAUSES:-1000 2000}"
declare -A gaps
for pause in "${pauses[@]}"; do
    for latency in 10 default; do
        gaps[$latency-$pause]="$(read_aloud "$latency" "$pause")"
        echo "pause $pause ms, monitor read at $latency: silences ${gaps[$latency-$pause]:-none} ms"
    done
done

# Three silences between four sentences (the closing remarks follow after more than a pause).
runs=()
for pause in "${pauses[@]}"; do runs+=("$pause" "${gaps[10-$pause]}" "${gaps[default-$pause]}"); done
python3 - "${runs[@]}" <<'CHECK' || failures=$((failures + 1))
import sys
arguments = sys.argv[1:]
faults = []
for at in range(0, len(arguments), 3):
    pause = int(arguments[at])
    fast, default = ([int(ms) for ms in run.split()][:3] for run in arguments[at + 1:at + 3])
    for name, run in (("read every 10 ms", fast), ("read at the default", default)):
        if len(run) < 3:
            faults.append(f"pause {pause} ms, {name}: fewer than three silences between sentences")
        faults += [f"pause {pause} ms, {name}: {gap} ms of silence"
                   for gap in run if abs(gap - pause) > 60]
    faults += [f"pause {pause} ms: {a} ms read every 10 ms, {b} ms at the default"
                for a, b in zip(fast, default) if abs(a - b) > 60]
for fault in faults:
    print("FAIL:", fault)
sys.exit(1 if faults else 0)
CHECK

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
