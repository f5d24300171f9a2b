#!/usr/bin/env bash
# One running copy per user: a second start shows "Il programma è già attivo." and ends without
# showing anything else, while the first copy goes on; a lock left behind by a copy that died
# does not keep the program from starting.
set -uo pipefail

if [ -z "${DISPLAY:-}" ] || [ -z "${FAVOLINO_TEST_SINK:-}" ]; then
    echo "skipped: needs DISPLAY and FAVOLINO_TEST_SINK (source scripts/test-services)"
    exit 77
fi
program="$FAVOLINO_BIN/favolino"
work="$(mktemp -d /tmp/favolino-e2e-single.XXXXXX)"
first=""
second=""
cleanup() {
    [ -n "$second" ] && { pkill -P "$second" 2>/dev/null; kill "$second" 2>/dev/null; }
    [ -n "$first" ] && { pkill -P "$first" 2>/dev/null; kill "$first" 2>/dev/null; }
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
mkdir -p "$work/texts" && cd "$work/texts" || exit 1

# A lock of a process that no longer exists, as a crash would leave it.
printf '%s\n%s\n%s\n' 999999 favolino "$(hostname)" >"$XDG_RUNTIME_DIR/favolino.lock"

dbus-run-session "$program" >"$work/first.txt" 2>&1 &
first=$!
main_window="$(timeout 20 xdotool search --sync --onlyvisible --name '^Favolino$' | head -1)"
[ -n "$main_window" ] || fail "the first copy did not start over a stale lock"

dbus-run-session "$program" >"$work/second.txt" 2>&1 &
second=$!
# The second copy's message box: a second window titled Favolino.
message=""
for _ in $(seq 100); do
    message="$(xdotool search --onlyvisible --name '^Favolino$' | grep -vx "$main_window" | head -1)"
    [ -n "$message" ] && break
    sleep 0.1
done
[ -n "$message" ] || fail "no message from the second copy"
eval "$(xdotool getwindowgeometry --shell "${message:-0}" 2>/dev/null)"
echo "message box ${WIDTH:-?} x ${HEIGHT:-?}"
[ "${WIDTH:-0}" -lt 628 ] || fail "the second copy showed a main window"
import -window root "$work/message.png"
[ -n "${FAVOLINO_E2E_SHOTS:-}" ] && cp "$work/message.png" "$FAVOLINO_E2E_SHOTS/single-copy.png"
xdotool windowfocus --sync "${message:-0}" 2>/dev/null
xdotool key Return
for _ in $(seq 50); do kill -0 "$second" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$second" 2>/dev/null; then
    fail "the second copy did not end after its message"
else
    wait "$second"; echo "the second copy ended with status $?"; second=""
fi
kill -0 "$first" 2>/dev/null || fail "the first copy ended too"

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
