#!/usr/bin/env bash
# The About window's links open the guide through the desktop's own opener, at the right topic:
# a stand-in browser, registered as the desktop's program for web pages, writes down every
# address it is given. "Verifica…" must reach it as the shipped guide's address with "#1010"
# (the topic of what the program needs), the "Favolino" site as the guide itself (an address or
# its path). A folder
# named with a blank and an accent checks that the address survives the way there.
set -uo pipefail

if [ -z "${DISPLAY:-}" ] || [ -z "${FAVOLINO_TEST_SINK:-}" ]; then
    echo "skipped: needs DISPLAY and FAVOLINO_TEST_SINK (source scripts/test-services)"
    exit 77
fi
command -v gio >/dev/null || { echo "skipped: no gio"; exit 77; }
work="$(mktemp -d /tmp/favolino-e2e-guide.XXXXXX)"
pid=""
cleanup() {
    [ -n "$pid" ] && { pkill -P "$pid" 2>/dev/null; kill "$pid" 2>/dev/null; }
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/applications"
chmod 700 "$XDG_RUNTIME_DIR"

# The stand-in browser: one line per address it is asked to show.
addresses="$work/addresses.txt"
cat >"$work/browser.sh" <<SCRIPT
#!/bin/sh
for address in "\$@"; do printf '%s\n' "\$address" >>"$addresses"; done
SCRIPT
chmod +x "$work/browser.sh"
cat >"$XDG_DATA_HOME/applications/standin-browser.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Browser di prova
Exec=$work/browser.sh %u
MimeType=text/html;x-scheme-handler/http;x-scheme-handler/https;
ENTRY
cat >"$XDG_CONFIG_HOME/mimeapps.list" <<LIST
[Default Applications]
text/html=standin-browser.desktop
x-scheme-handler/http=standin-browser.desktop
x-scheme-handler/https=standin-browser.desktop
LIST

# A portable copy of the program in a folder whose name needs escaping in an address.
program="$work/Il mio programma è qui"
mkdir -p "$program" "$work/texts"
cp "$FAVOLINO_BIN/favolino" "$program/"
ln -s "$FAVOLINO_BIN/characters" "$program/characters"
cp -r "$FAVOLINO_BIN/help" "$program/help"
printf 'Una storia.\n' >"$work/texts/Storia.txt"
cd "$work/texts" || exit 1

dbus-run-session "$program/favolino" >"$work/out.txt" 2>&1 &
pid=$!
window="$(timeout 20 xdotool search --sync --onlyvisible --name '^Favolino$' | head -1)"
[ -n "$window" ] || { echo "FAIL: no main window: $(cat "$work/out.txt")"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
click() { xdotool mousemove $(($3 + $1)) $(($4 + $2)) click 1; }
sleep 3
click 448 433 "$X" "$Y" # "?"
about=""
for _ in $(seq 100); do
    about="$(xdotool search --onlyvisible --name '^Informazioni su' 2>/dev/null | tail -1)"
    [ -n "$about" ] && break
    sleep 0.1
done
[ -n "$about" ] || { echo "FAIL: the About window did not open"; exit 1; }
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$about")"
about_x=$X about_y=$Y

# waits for line n of the addresses and prints it
address() {
    for _ in $(seq 100); do
        [ "$(wc -l <"$addresses" 2>/dev/null || echo 0)" -ge "$1" ] && break
        sleep 0.1
    done
    sed -n "${1}p" "$addresses" 2>/dev/null
}
guide="$(cd "$program/help" && pwd)/favolino.html"
encoded="$(python3 -c 'import pathlib,sys; print(pathlib.Path(sys.argv[1]).as_uri())' "$guide")"

click 165 443 "$about_x" "$about_y" # "Verifica…"
first="$(address 1)"
echo "Verifica opened: $first"
[ "$first" = "$encoded#1010" ] || fail "expected $encoded#1010"
click 100 294 "$about_x" "$about_y" # the "Favolino" site
second="$(address 2)"
echo "Favolino opened: $second"
# GLib hands a browser a plain file as its path, an address with a topic whole.
[ "$second" = "$encoded" ] || [ "$second" = "$guide" ] || fail "expected $encoded"

kill -0 "$pid" 2>/dev/null || fail "the program ended: $(cat "$work/out.txt")"
[ "$failures" -eq 0 ] || exit 1
echo "PASS"
