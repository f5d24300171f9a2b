#!/usr/bin/env bash
# Two copies started at the same moment, each with a story (two files opened together from a
# file manager): whichever takes the lock reads, the other hands its story over and ends without
# a message, and the running copy is given that story with its file name intact, a line break in
# it included (both names have one; the "favolino.reading" log names each story a reading is
# asked for). Three tries.
set -uo pipefail

if [ -z "${DISPLAY:-}" ] || [ -z "${FAVOLINO_TEST_SINK:-}" ]; then
    echo "skipped: needs DISPLAY and FAVOLINO_TEST_SINK (source scripts/test-services)"
    exit 77
fi
program="$FAVOLINO_BIN/favolino"
work="$(mktemp -d /tmp/favolino-e2e-two.XXXXXX)"
first=""
second=""
stop_all() {
    [ -n "$second" ] && { pkill -P "$second" 2>/dev/null; kill "$second" 2>/dev/null; }
    [ -n "$first" ] && { pkill -TERM -P "$first" 2>/dev/null; kill "$first" 2>/dev/null; }
    wait 2>/dev/null
    first=""
    second=""
}
cleanup() {
    stop_all
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mkdir -p "$work/texts" && cd "$work/texts" || exit 1
stories=("$work/texts/Prima"$'\n'"storia.txt" "$work/texts/Storia"$'\n'"a capo.txt")
encoded=("Prima%0Astoria.txt" "Storia%0Aa%20capo.txt") # as the log writes them
for story in "${stories[@]}"; do
    for i in $(seq 30); do printf 'Questa è la frase numero %d.\n' "$i"; done >"$story"
done
export QT_LOGGING_RULES="favolino.reading.info=true"

for try in 1 2 3; do
    export HOME="$work/home$try" XDG_RUNTIME_DIR="$work/runtime$try"
    export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

    dbus-run-session "$program" "${stories[0]}" >"$work/out0-$try.log" 2>&1 &
    first=$!
    dbus-run-session "$program" "${stories[1]}" >"$work/out1-$try.log" 2>&1 &
    second=$!
    # One of the two ends soon: it handed its story over.
    ended=""
    for _ in $(seq 100); do
        if ! kill -0 "$first" 2>/dev/null; then ended=0; break; fi
        if ! kill -0 "$second" 2>/dev/null; then ended=1; break; fi
        sleep 0.1
    done
    if [ -z "$ended" ]; then
        fail "try $try: both copies are still running after 10 s"
        stop_all
        continue
    fi
    if [ "$ended" = 0 ]; then
        wait "$first"; status=$?; first=""; running=1
    else
        wait "$second"; status=$?; second=""; running=0
    fi
    [ "$status" -eq 0 ] || fail "try $try: the copy that handed over ended with status $status"
    grep -q "già attivo" "$work"/out*-"$try".log &&
        fail "try $try: a copy said the program was already running"
    given=""
    for _ in $(seq 300); do
        given="$(grep -o "story .*/texts/${encoded[$ended]}\$" "$work/out$running-$try.log" | head -1)"
        [ -n "$given" ] && break
        sleep 0.1
    done
    echo "try $try: copy $running runs, copy $ended handed over; ${given:-nothing handed over}"
    [ -n "$given" ] || fail "try $try: the running copy was not given ${encoded[$ended]}: $(grep story "$work/out$running-$try.log" | tr '\n' '|')"
    stop_all
done

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
