#!/usr/bin/env bash
# Mistakes on the command line, as a user or a stale launcher makes them: an unknown option
# prints the usage on standard error and ends with status 2 (no display needed); a story that is
# not there (a launcher whose story was moved) is named in a warning box and on standard error,
# and the window opens without it once the box is closed.
set -uo pipefail
bin="${FAVOLINO_BIN:?}/favolino"
work="$(mktemp -d /tmp/favolino-e2e-cmdline.XXXXXX)"
program=""
cleanup() {
    [ -n "$program" ] && kill "$program" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for option in --aiuto -x "--help me" --apri; do
    # shellcheck disable=SC2086 # "--help me" is two words on purpose
    env -u DISPLAY "$bin" $option >"$work/out.txt" 2>"$work/err.txt"
    status=$?
    [ "$status" -eq 2 ] || fail "'$option' ended with $status, not 2"
    [ ! -s "$work/out.txt" ] || fail "'$option' printed on standard output"
    grep -q "^favolino: opzione sconosciuta: $option\$" "$work/err.txt" ||
        fail "'$option': no line naming it: $(cat "$work/err.txt")"
    grep -q '^Uso: favolino' "$work/err.txt" || fail "'$option': no usage on standard error"
done

if [ -z "${DISPLAY:-}" ]; then
    [ "$failures" -eq 0 ] || exit 1
    echo "skipped the missing story: needs DISPLAY (source scripts/test-services)"
    exit 77
fi
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
missing="$work/spostata/La volpe e il corvo.txt"
for mode in shortcut apri; do
    args=("$missing")
    [ "$mode" = apri ] && args=(--apri "$missing")
    cd "$work" || exit 1
    "$bin" "${args[@]}" >/dev/null 2>"$work/err-$mode.txt" &
    program=$!
    box=""
    for _ in $(seq 100); do
        box="$(xdotool search --name '^Favolino$' 2>/dev/null | head -1)"
        [ -n "$box" ] && grep -q 'Non riesco ad aprire la storia' "$work/err-$mode.txt" && break
        sleep 0.2
    done
    grep -qF "favolino: Non riesco ad aprire la storia «$missing»: il file non c'è o non si può leggere." \
        "$work/err-$mode.txt" || fail "$mode: the missing story is not named: $(cat "$work/err-$mode.txt")"
    [ -n "$box" ] || fail "$mode: no message box"
    kill "$program" 2>/dev/null
    wait "$program" 2>/dev/null
    program=""
done

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
