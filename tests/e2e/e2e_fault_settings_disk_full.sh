#!/usr/bin/env bash
# The disk that holds the settings file is full when "Opzioni" saves. A portable copy of the
# program runs from a tiny tmpfs, filled up once the program is on screen. "Ok" after ticking
# full screen: a warning in Italian says that the settings could not be saved and names the
# file (its text is read from the program's standard error, where warnings are echoed); the
# Options window stays open; the old file is byte for byte as it was; the program goes on. With
# room again, the same window saves with "Ok". Mounting a tmpfs needs root: the test reports itself skipped without.
set -uo pipefail

if [ -z "${DISPLAY:-}" ]; then
    echo "skipped: needs DISPLAY (source scripts/test-services)"
    exit 77
fi
for tool in xdotool mount umount; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work="$(mktemp -d /tmp/favolino-e2e-disk.XXXXXX)"
disk="$work/disk"
mkdir -p "$disk"
pid=""
cleanup() {
    [ -n "$pid" ] && { pkill -P "$pid" 2>/dev/null; kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; }
    # The program may still hold the folder for a moment while it ends.
    for _ in $(seq 50); do
        mountpoint -q "$disk" || break
        umount "$disk" 2>/dev/null && break
        sleep 0.1
    done
    mountpoint -q "$disk" || rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Room for the program and half a megabyte more, which the filler then takes.
size_kb=$(($(stat -c %s "$FAVOLINO_BIN/favolino") / 1024 + 512))
if ! mount -t tmpfs -o "size=${size_kb}k" tmpfs "$disk" 2>/dev/null; then
    echo "skipped: a tmpfs cannot be mounted here (it needs root)"
    exit 77
fi
cp "$FAVOLINO_BIN/favolino" "$disk/"
ln -s "$FAVOLINO_BIN/characters" "$disk/characters"
ln -s "$FAVOLINO_BIN/help" "$disk/help"
settings="$disk/Favolino.ini"
printf '[Opzioni]\r\nFontSize=20\r\nAgent=Merlin\r\n' >"$settings"
cp "$settings" "$work/before.ini"

export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config"
export PULSE_SERVER="unix:$work/no-pulse" NO_AT_BRIDGE=1
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$work/texts" && chmod 700 "$XDG_RUNTIME_DIR"
printf 'C'"'"'era una volta un re.\n' >"$work/texts/Il re.txt"
cd "$work/texts" || exit 1
dbus-run-session "$disk/favolino" >"$work/out.txt" 2>&1 &
pid=$!
window="$(timeout 20 xdotool search --sync --onlyvisible --name '^Favolino$' | head -1)"
[ -n "$window" ] || { echo "FAIL: no main window: $(cat "$work/out.txt")"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
origin_x=$X origin_y=$Y
alive() { kill -0 "$pid" 2>/dev/null || { echo "FAIL: the program ended $1: $(cat "$work/out.txt")"; exit 1; }; }
click() { xdotool mousemove $((${3:-$origin_x} + $1)) $((${4:-$origin_y} + $2)) click 1; }
# The newest visible window of that title other than the main window.
dialog() {
    local found=""
    for _ in $(seq 100); do
        found="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -vx "$window" | tail -1)"
        [ -n "$found" ] && break
        sleep 0.1
    done
    echo "$found"
}
# options_ok: opens "Opzioni", ticks full screen and presses "Ok"; sets options to its window.
options=""
options_ok() {
    xdotool search --onlyvisible --name '^Opzioni$' 2>/dev/null | grep -qx "${options:-none}" || options=""
    if [ -z "$options" ]; then
        click 328 433
        options="$(dialog '^Opzioni$')"
        [ -n "$options" ] || { echo "FAIL: the Options window did not open"; exit 1; }
        sleep 0.5
        eval "$(xdotool getwindowgeometry --shell "$options")"
        click 40 280 "$X" "$Y" # chkFullScreen
    fi
    eval "$(xdotool getwindowgeometry --shell "$options")"
    click 56 379 "$X" "$Y" # Ok
}
sleep 4 # the greeting

# Every free block taken.
dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null
echo "disk: $(df -k --output=avail "$disk" | tail -1 | tr -d ' ') kB free"

options_ok
warning="$(dialog '^Favolino$')"
if [ -z "$warning" ]; then
    fail "no warning after a save on a full disk"
else
    # The program also writes what its warnings say to its standard error.
    text="$(sed -n '/Non è stato possibile salvare/,/restano come erano/p' "$work/out.txt")"
    echo "warning: $(echo "$text" | tr '\n' ' ' | cut -c1-200)…"
    echo "$text" | grep -q "Non è stato possibile salvare le impostazioni" || fail "not the save warning: $text"
    echo "$text" | grep -qF "$settings" || fail "the warning does not name $settings"
    echo "$text" | grep -q "disco è pieno" || fail "the warning does not mention a full disk"
    xdotool windowfocus --sync "$warning" 2>/dev/null
    xdotool key --clearmodifiers Return
fi
sleep 0.5
alive "after the failed save"
cmp -s "$settings" "$work/before.ini" || fail "the settings file changed: $(od -c "$settings" | head -5)"
xdotool search --onlyvisible --name '^Opzioni$' >/dev/null 2>&1 || fail "the Options window closed after the failed save"
leftovers="$(find "$disk" -maxdepth 1 -newer "$work/before.ini" ! -name filler ! -path "$disk" | head -3)"
[ -z "$leftovers" ] || fail "a save left files behind: $leftovers"

# Room again: the same window saves.
rm -f "$disk/filler"
options_ok
for _ in $(seq 50); do xdotool search --onlyvisible --name '^Opzioni$' >/dev/null 2>&1 || break; sleep 0.1; done
xdotool search --onlyvisible --name '^Opzioni$' >/dev/null 2>&1 && fail "Ok did not close the Options window once there was room"
tr -d '\r' <"$settings" | grep -qx 'FullScreen=1' || fail "FullScreen=1 not saved once there was room: $(cat "$settings")"
tr -d '\r' <"$settings" | grep -qx 'FontSize=20' || fail "the old FontSize=20 was lost"
alive "after the second save"

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
