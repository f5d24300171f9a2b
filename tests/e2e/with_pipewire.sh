#!/usr/bin/env bash
# Runs a command against a PipeWire sound server of its own, as Debian 12's desktops have it:
# pipewire, wireplumber and pipewire-pulse in a private session bus and runtime folder, with a
# null sink named "pw" as the default output, whose monitor tests can record
# (FAVOLINO_TEST_SINK). Skipped (77) when PipeWire is not installed.
set -euo pipefail
if [ "${FAVOLINO_INSIDE_SESSION_BUS:-}" != 1 ]; then
  command -v pipewire >/dev/null && command -v pipewire-pulse >/dev/null || {
    echo "with_pipewire: PipeWire is not installed"
    exit 77
  }
  FAVOLINO_INSIDE_SESSION_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi

runtime="$(mktemp -d /tmp/favolino-pipewire.XXXXXX)"
chmod 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime"
unset PULSE_RUNTIME_PATH PULSE_STATE_PATH
export PULSE_SERVER="unix:$runtime/pulse/native"
pids=()
stop_servers() {
  kill "${pids[@]}" >/dev/null 2>&1 || true
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  done
  rm -rf "$runtime" 2>/dev/null || true
}
trap stop_servers EXIT

pipewire >"$runtime/pipewire.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -S "$runtime/pipewire-0" ] && break; sleep 0.1; done
wireplumber >"$runtime/wireplumber.log" 2>&1 &
pids+=($!)
pipewire-pulse >"$runtime/pipewire-pulse.log" 2>&1 &
pids+=($!)
# PID 1 does not reap here: the server is asked, not looked for among the processes.
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null 2>&1 || {
  echo "with_pipewire: pipewire-pulse did not answer"
  cat "$runtime"/*.log
  exit 1
}
pactl load-module module-null-sink sink_name=pw >/dev/null
for _ in $(seq 50); do pactl list short sinks | grep -q $'\tpw\t' && break; sleep 0.1; done
pactl set-default-sink pw
export FAVOLINO_SOUND_SERVER=pipewire
export FAVOLINO_TEST_SINK=pw
"$@"
