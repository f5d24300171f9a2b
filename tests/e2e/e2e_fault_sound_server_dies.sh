#!/usr/bin/env bash
# The sound server dies in the middle of a reading (killed with SIGKILL): the program goes on
# reading on its silent clock at the same pace and ends the story by itself, without a crash
# or a freeze; a sound server started again a few seconds later is heard from a later sentence
# on. Also the program started with no sound server at all reads the story silently.
# Each run has a PulseAudio server of its own, so killing it disturbs no other test. The pace
# is compared with a run where the server stays up.
set -uo pipefail

if [ -z "${DISPLAY:-}" ] || ! command -v pulseaudio >/dev/null; then
    echo "skipped: needs DISPLAY and pulseaudio (source scripts/test-services)"
    exit 77
fi
program="$FAVOLINO_BIN/favolino"
work="$(mktemp -d /tmp/favolino-e2e-fault-sound.XXXXXX)"
recorder=""
pulse_pid=""
stop_pulse() {
    [ -n "$pulse_pid" ] && kill -9 "$pulse_pid" 2>/dev/null
    for _ in $(seq 50); do [ -n "$pulse_pid" ] && kill -0 "$pulse_pid" 2>/dev/null || break; sleep 0.1; done
    pulse_pid=""
}
cleanup() {
    [ -n "$recorder" ] && kill "$recorder" 2>/dev/null
    stop_pulse
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME" "$work/texts"
unset PULSE_SERVER
story="$work/texts/Il gatto e la luna.txt"
cat >"$story" <<'STORY'
C'era una volta un gatto che guardava la luna ogni sera dal tetto della casa.
La luna era tonda e bianca, e il gatto pensava che fosse una grande ciotola di latte.
Una notte il gatto decise di salire più in alto, sopra il camino.
Allungò la zampa, ma la luna restava lontana come sempre.
Allora il gatto si sedette e cominciò a cantare piano.
La luna lo ascoltò e gli mandò un raggio d'argento sul naso.
Il gatto fece le fusa e si addormentò felice.
Da quella sera il gatto e la luna furono amici per sempre.
STORY

# A PulseAudio server of this run's own, with a null sink; its pid in pulse_pid.
start_pulse() {
    export PULSE_RUNTIME_PATH="$work/pulse-$1" PULSE_STATE_PATH="$work/pulse-state-$1"
    export XDG_RUNTIME_DIR="$work/runtime-$1"
    mkdir -p "$PULSE_RUNTIME_PATH" "$PULSE_STATE_PATH" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    # The null sink is loaded with the server, not after it: the program may connect the moment
    # the socket answers, and a sink added later would leave its voice on a sink no one records.
    pulseaudio -D -n --system=false --exit-idle-time=-1 --disallow-exit \
        -L module-native-protocol-unix -L "module-null-sink sink_name=fault" \
        --log-target=file:"$work/pulse-$1.log" || return 1
    for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
    pactl set-default-sink fault || return 1
    pulse_pid="$(cat "$PULSE_RUNTIME_PATH/pid")"
}

now() { date +%s.%N; }
# Reads the story in automatic mode; sets elapsed to the seconds it took. $2: seconds after
# which the sound server is killed (0: never).
elapsed=0
read_story() {
    local name="$1" kill_after="$2" start status
    start=$(now)
    timeout 300 dbus-run-session "$program" "$story" >"$work/$name.out" 2>&1 &
    local reader=$!
    if [ "$kill_after" != 0 ]; then
        sleep "$kill_after"
        kill -0 "$reader" 2>/dev/null || fail "$name: the program ended before the server was killed"
        stop_pulse
        echo "$name: sound server killed after $kill_after s"
        kill "$recorder" 2>/dev/null
        wait "$recorder" 2>/dev/null
        # A new server on the same socket half a second later, recorded from its start. Qt's
        # sound layer tries the server again once, three seconds after losing it, and never
        # after: a server that comes back later than that is not heard until the program restarts.
        sleep 0.5
        start_pulse "$name" || fail "$name: PulseAudio did not start again"
        parecord --device=fault.monitor --latency-msec=10 "$work/$name-after.wav" &
        recorder=$!
        echo "$name: sound server started again"
    fi
    wait "$reader"
    status=$?
    [ "$status" -eq 0 ] || fail "$name: status $status: $(tail -5 "$work/$name.out")"
    elapsed=$(awk -v a="$start" -v b="$(now)" 'BEGIN { printf "%.1f", b - a }')
}

rms_of() { sox "$1" -n stat 2>&1 | awk '/RMS +amplitude/ { print $3 }'; }

# 1. The server stays up: the pace to compare with, and proof that the voice is heard.
start_pulse normal || { echo "skipped: PulseAudio does not start here"; exit 77; }
parecord --device=fault.monitor --latency-msec=10 "$work/normal.wav" &
recorder=$!
read_story normal 0
normal=$elapsed
kill "$recorder"; wait "$recorder" 2>/dev/null; recorder=""
stop_pulse
echo "with sound: $normal s, RMS $(rms_of "$work/normal.wav")"
awk -v r="$(rms_of "$work/normal.wav")" 'BEGIN { exit !(r > 0.01) }' || fail "no voice heard"

# 2. The server is killed a third of the way in.
start_pulse killed || fail "PulseAudio did not start again"
parecord --device=fault.monitor --latency-msec=10 "$work/killed.wav" &
recorder=$!
read_story killed "$(awk -v n="$normal" 'BEGIN { printf "%.1f", n / 4 }')"
killed=$elapsed
kill "$recorder" 2>/dev/null; wait "$recorder" 2>/dev/null; recorder=""
stop_pulse
echo "server killed mid-way: $killed s, RMS before the kill $(rms_of "$work/killed.wav"), after the new server started $(rms_of "$work/killed-after.wav")"
awk -v r="$(rms_of "$work/killed.wav")" 'BEGIN { exit !(r > 0.01) }' ||
    fail "no voice heard before the kill"
awk -v r="$(rms_of "$work/killed-after.wav")" 'BEGIN { exit !(r > 0.01) }' ||
    fail "no voice heard once the sound server was back"

# 3. No sound server at all from the start.
export PULSE_RUNTIME_PATH="$work/no-pulse" PULSE_SERVER="unix:$work/no-pulse/native"
mkdir -p "$PULSE_RUNTIME_PATH"
read_story silent 0
silent=$elapsed
echo "no sound server: $silent s"

# The silent clock keeps the pace of the voice: within a third either way.
for run in killed silent; do
    awk -v e="${!run}" -v n="$normal" 'BEGIN { exit !(e > n * 0.67 && e < n * 1.5) }' ||
        fail "$run: ${!run} s against $normal s with sound"
done

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
