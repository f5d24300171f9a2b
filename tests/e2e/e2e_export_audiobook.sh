#!/usr/bin/env bash
# "favolino --esporta" for real, with no display and no sound server: a sample story saved as
# OGG Vorbis lasts as long as the same story saved as WAV (whose length is its exact sample
# count), the progress is printed, and the failures end with a non-zero status and an Italian
# message, leaving no file behind: a missing story, an unknown extension, a folder that cannot
# be written to, a wrong number of arguments, an export interrupted with Ctrl+C and one killed.
set -uo pipefail

program="$FAVOLINO_BIN/favolino"
story="$FAVOLINO_SOURCE_DIR/samples/Il faro e la piccola nuvola.txt"
long_story="$FAVOLINO_TESTDATA_DIR/texts/piccoli_eroi__cordelia__pg22503.cp1252-crlf.txt"
work="$(mktemp -d /tmp/favolino-e2e-export.XXXXXX)"
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A home of its own, and neither a display nor a sound server.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$work/out" && chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY PULSE_SERVER QT_QPA_PLATFORM
export PULSE_RUNTIME_PATH="$work/no-pulse"

export_story() { timeout 300 "$program" --esporta "$@"; }

# The same story, twice.
export_story "$story" "$work/out/faro.ogg" >"$work/ogg.txt" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "--esporta to OGG ended with $status: $(cat "$work/ogg.txt")"
grep -q '100%' "$work/ogg.txt" || fail "no progress up to 100% was printed: $(cat "$work/ogg.txt")"
export_story "$story" "$work/out/faro.wav" >"$work/wav.txt" 2>&1 || fail "--esporta to WAV failed"
ogg=$(soxi -D "$work/out/faro.ogg" 2>/dev/null || echo 0)
wav=$(soxi -D "$work/out/faro.wav" 2>/dev/null || echo 0)
echo "OGG $ogg s, WAV $wav s"
[ "$(soxi -c "$work/out/faro.ogg" 2>/dev/null)" = 1 ] || fail "the OGG file is not mono"
python3 -c "import sys; o, w = float(sys.argv[1]), float(sys.argv[2]); sys.exit(0 if w > 20 and abs(o - w) <= 0.02 * w else 1)" \
    "$ogg" "$wav" || fail "the OGG file lasts $ogg s, the WAV file $wav s"
[ "$(ls -A "$work/out")" = "$(printf 'faro.ogg\nfaro.wav')" ] || fail "left behind: $(ls -A "$work/out")"

# The user's pronunciation list ("Lessico") is heard: "ONU" said in full lasts longer than the
# letters espeak-ng reads without it.
export XDG_DATA_HOME="$HOME/.local/share"
mkdir -p "$work/lexicon" "$XDG_DATA_HOME/Favolino"
printf "L'ONU si riunisce oggi.\n" >"$work/lexicon/onu.txt"
export_story "$work/lexicon/onu.txt" "$work/lexicon/plain.wav" >/dev/null 2>&1 ||
    fail "--esporta without a list failed"
printf '# della maestra\nONU\tOrganizzazione delle Nazioni Unite\n' \
    >"$XDG_DATA_HOME/Favolino/lessico.txt"
export_story "$work/lexicon/onu.txt" "$work/lexicon/listed.wav" >/dev/null 2>&1 ||
    fail "--esporta with a list failed"
rm "$XDG_DATA_HOME/Favolino/lessico.txt"
plain=$(soxi -D "$work/lexicon/plain.wav" 2>/dev/null || echo 0)
listed=$(soxi -D "$work/lexicon/listed.wav" 2>/dev/null || echo 0)
echo "\"L'ONU si riunisce oggi.\": $plain s, with the list $listed s"
python3 -c "import sys; p, l = float(sys.argv[1]), float(sys.argv[2]); sys.exit(0 if p > 0.5 and l - p >= 1.0 else 1)" \
    "$plain" "$listed" || fail "the list was not heard: $plain s without it, $listed s with it"

# Failures: status, message, and nothing written.
expect_failure() { # expected-status expected-message story target
    local want_status="$1" want_message="$2"
    shift 2
    local before after output status
    before=$(ls -A "$work/out")
    output=$(export_story "$@" 2>&1)
    status=$?
    after=$(ls -A "$work/out")
    [ "$status" -eq "$want_status" ] || fail "$* ended with $status, not $want_status: $output"
    [[ "$output" == *"$want_message"* ]] || fail "$* said: $output"
    [ "$before" = "$after" ] || fail "$* left files behind: $after"
}
expect_failure 1 'Impossibile leggere la storia' "$work/nessuna storia.txt" "$work/out/x.ogg"
expect_failure 1 'Il formato ".xyz" non è conosciuto: usa .ogg, .opus, .mp3 o .wav.' \
    "$story" "$work/out/faro.xyz"
if [ "$(id -u)" -ne 0 ]; then
    mkdir "$work/out/chiusa" && chmod 555 "$work/out/chiusa"
    unwritable="$work/out/chiusa/faro.ogg"
else
    unwritable="/proc/faro.ogg" # root may write anywhere but here
fi
expect_failure 1 'non si può scrivere' "$story" "$unwritable"
expect_failure 2 'Uso: favolino --esporta STORIA FILE_AUDIO' "$story"

# Interrupted: a long book, stopped as soon as it has begun to write.
timeout 300 "$program" --esporta "$long_story" "$work/out/eroi.ogg" >"$work/int.txt" 2>&1 &
exporter=$!
for _ in $(seq 1 200); do
    grep -q '%' "$work/int.txt" && break
    sleep 0.05
done
kill -INT "$exporter"
wait "$exporter"
status=$?
[ "$status" -eq 130 ] || fail "an interrupted export ended with $status: $(cat "$work/int.txt")"
grep -q 'interrotto' "$work/int.txt" || fail "an interrupted export said: $(cat "$work/int.txt")"
ls -A "$work/out" | grep -q 'eroi' && fail "an interrupted export left: $(ls -A "$work/out")"

# Killed outright: the file being written has no name yet, so nothing is left either.
timeout 300 "$program" --esporta "$long_story" "$work/out/eroi.mp3" >"$work/kill.txt" 2>&1 &
exporter=$!
for _ in $(seq 1 200); do
    grep -q '%' "$work/kill.txt" && break
    sleep 0.05
done
kill -KILL "$exporter"
wait "$exporter" 2>/dev/null
[ "$(ls -A "$work/out")" = "$(printf 'faro.ogg\nfaro.wav')" ] || fail "a killed export left: $(ls -A "$work/out")"

[ "$failures" -eq 0 ] && echo "PASS" && exit 0
exit 1
