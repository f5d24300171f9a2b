#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Peak memory (VmHWM) of saving a 20 MB text as an audiobook against reading it aloud: the
# program reads it (peak once it speaks, plus three seconds), then `favolino --esporta` saves it
# for 30 seconds (the text is prepared and a stretch of audio encoded by then; an export's
# memory must not grow with the book after that). Prints figures, asserts nothing.
# Usage: bench/e2e/export_memory.sh [program] (default build/ci/bin/favolino). About a minute.
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
program="${1:-$root/build/ci/bin/favolino}"
[ -x "$program" ] || { echo "no program at $program"; exit 1; }
if [ -z "${DISPLAY:-}" ] || [ -z "${FAVOLINO_TEST_SINK:-}" ]; then
    # shellcheck source=/dev/null
    source "$root/scripts/test-services"
fi
work="$(mktemp -d /tmp/favolino-export-memory.XXXXXX)"
trap 'pkill -f "$work" 2>/dev/null; rm -rf "$work"' EXIT
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
characters="$(python3 "$here/make_texts.py" large "$work/large.txt" 20)"
echo "a text of $(stat -c %s "$work/large.txt") bytes, $characters characters"

hwm_kb() { awk '/VmHWM/ { print $2 }' "/proc/$1/status" 2>/dev/null; }
# Runs the command in the background for $1 seconds and prints its peak memory in kB.
peak_of() {
    local seconds=$1 pid peak=0 hwm
    shift
    "$@" >"$work/out.txt" 2>&1 &
    pid=$!
    for _ in $(seq $((seconds * 10))); do
        hwm="$(hwm_kb "$pid")"
        [ -n "$hwm" ] && [ "$hwm" -gt "$peak" ] && peak=$hwm
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    echo "$peak"
}
reading=$(peak_of 25 "$program" "$work/large.txt")
saving=$(peak_of 30 env -u DISPLAY "$program" --esporta "$work/large.txt" "$work/large.ogg")
awk -v r="$reading" -v s="$saving" 'BEGIN {
    printf "reading aloud: VmHWM %d kB; saving as audio: VmHWM %d kB (%.2fx the reading; goal: at most 1.2x)\n",
        r, s, (r > 0 ? s / r : 0) }'
