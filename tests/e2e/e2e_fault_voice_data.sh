#!/usr/bin/env bash
# The voice data is missing or damaged (the espeak-ng data folder absent, or its phoneme table,
# phoneme index or phoneme data cut short): the program must never crash inside the voice
# library. Here it reads a short story in automatic mode, silently when the voice cannot be
# used, and ends by itself with status 0.
set -uo pipefail

if [ -z "${DISPLAY:-}" ]; then
    echo "skipped: needs DISPLAY (source scripts/test-services)"
    exit 77
fi
program="$FAVOLINO_BIN/favolino"
data="$(espeak-ng --version 2>/dev/null | sed -n 's/.*Data at: *//p')"
[ -d "$data" ] || { echo "skipped: no espeak-ng data folder found"; exit 77; }
work="$(mktemp -d /tmp/favolino-e2e-fault-voice.XXXXXX)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$work/texts" && chmod 700 "$XDG_RUNTIME_DIR"
story="$work/texts/Breve.txt"
printf "C'era una volta un gatto che cantava.\nLa luna lo ascoltava felice.\n" >"$story"

# A copy of the voice data with one file cut to its first 100 bytes ("" for an intact copy).
damaged_copy() {
    local folder="$work/data-${1:-intact}"
    cp -r "$data" "$folder"
    [ -n "$1" ] && head -c 100 "$data/$1" >"$folder/$1"
    echo "$folder"
}

for damage in "" phontab phonindex phondata it_dict missing; do
    if [ "$damage" = missing ]; then
        folder="$work/no-such-folder"
    else
        folder="$(damaged_copy "$damage")"
    fi
    ESPEAK_DATA_PATH="$folder" timeout 120 dbus-run-session "$program" "$story" \
        >"$work/out-${damage:-intact}.txt" 2>&1
    status=$?
    echo "voice data ${damage:-intact}: status $status"
    [ "$status" -eq 0 ] ||
        fail "voice data ${damage:-intact}: status $status: $(tail -3 "$work/out-${damage:-intact}.txt")"
done

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
