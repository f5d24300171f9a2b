#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# CPU that the real program spends while it reads aloud: a story read in automatic mode on the
# PulseAudio null sink, its process's user and system time sampled over the middle of the
# reading (from the 5th to the 35th second), printed as a percentage of one core. Prints
# figures, asserts nothing. Usage: bench/e2e/reading_cpu.sh [program] (default build/ci/bin).
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
program="${1:-$root/build/ci/bin/favolino}"
story="${FAVOLINO_TESTDATA_DIR:-$root/../shared/testdata}/texts/fiaba_la_frittatina__novellaja_XXXVIII.cp1252-crlf.txt"
[ -x "$program" ] || { echo "no program at $program"; exit 1; }
if [ -z "${DISPLAY:-}" ] || [ -z "${FAVOLINO_TEST_SINK:-}" ]; then
    # shellcheck source=/dev/null
    source "$root/scripts/test-services"
fi
work="$(mktemp -d /tmp/favolino-cpu.XXXXXX)"
child=""
cleanup() {
    [ -n "$child" ] && kill "$child" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

ticks_of() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null; }
dbus-run-session "$program" "$story" >"$work/out.txt" 2>&1 &
runner=$!
sleep 5
child="$(pgrep -n -f "^$program ")"
[ -n "$child" ] || { echo "the program did not start"; exit 1; }
first=$(ticks_of "$child")
sleep 30
last=$(ticks_of "$child")
hz=$(getconf CLK_TCK)
awk -v a="$first" -v b="$last" -v hz="$hz" \
    'BEGIN { printf "CPU while reading aloud: %.1f %% of one core (30 s)\n", (b - a) * 100 / hz / 30 }'
kill "$runner" "$child" 2>/dev/null
wait 2>/dev/null
