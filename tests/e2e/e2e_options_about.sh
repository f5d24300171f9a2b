#!/usr/bin/env bash
# The Options and About windows used as a user uses them, in the real program. A copy of the
# program runs from a temporary folder, so that its settings file (kept beside a portable
# program) starts absent and is thrown away afterwards. "Opzioni": Robby is chosen and the
# balloon ticked, "Ok" writes Agent=Robby and Ballon=1 to Favolino.ini, and the backdrop behind
# the character turns grey (Robby's colours). "?": the About window opens with the guide hidden;
# the guide icon shows the guide and the printer icon; "Chiudi" closes the window; "Esci" ends
# the program with status 0. Screenshots are kept in FAVOLINO_E2E_KEEP when it is set.
set -uo pipefail

if [ -z "${DISPLAY:-}" ] || [ -z "${FAVOLINO_TEST_SINK:-}" ]; then
    echo "skipped: needs DISPLAY and FAVOLINO_TEST_SINK (source scripts/test-services)"
    exit 77
fi
work="$(mktemp -d /tmp/favolino-e2e-options.XXXXXX)"
pid=""
cleanup() {
    # The program runs under dbus-run-session: end both.
    [ -n "$pid" ] && { pkill -P "$pid" 2>/dev/null; kill "$pid" 2>/dev/null; }
    if [ -n "${FAVOLINO_E2E_KEEP:-}" ]; then
        mkdir -p "$FAVOLINO_E2E_KEEP" && cp "$work"/*.png "$FAVOLINO_E2E_KEEP/" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# A portable copy of the program: its characters and guide beside it, its settings file too.
mkdir -p "$work/programma" "$work/texts"
cp "$FAVOLINO_BIN/favolino" "$work/programma/"
ln -s "$FAVOLINO_BIN/characters" "$work/programma/characters"
ln -s "$FAVOLINO_BIN/help" "$work/programma/help"
settings="$work/programma/Favolino.ini"
printf 'C'"'"'era una volta un re.\n' >"$work/texts/Il re.txt"
cd "$work/texts" || exit 1

dbus-run-session "$work/programma/favolino" >"$work/out.txt" 2>&1 &
pid=$!
window="$(timeout 20 xdotool search --sync --onlyvisible --name '^Favolino$' | head -1)"
[ -n "$window" ] || { echo "FAIL: no main window"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
origin_x=$X
origin_y=$Y
alive() { kill -0 "$pid" 2>/dev/null || { echo "FAIL: the program ended $1: $(cat "$work/out.txt")"; exit 1; }; }
# click <x> <y> [origin_x origin_y]: a left click at a place inside a window.
click() { xdotool mousemove $((${3:-$origin_x} + $1)) $((${4:-$origin_y} + $2)) click 1; }
pixel() { convert "$1" -crop "1x1+$2+$3" -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:; }
# A dialog of the program: the newest visible window of that title other than the main window.
dialog() {
    local found=""
    for _ in $(seq 100); do
        found="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -vx "$window" | tail -1)"
        [ -n "$found" ] && break
        sleep 0.1
    done
    echo "$found"
}

# The backdrop behind the character: inside picAgent (panel at 10,10, backdrop at 8,8 in it),
# clear of the character, who stands in the backdrop's middle.
backdrop_x=$((origin_x + 24)) backdrop_y=$((origin_y + 24))
sleep 6 # the greeting
alive "during the greeting"
import -window root "$work/1-main-before.png"
before="$(pixel "$work/1-main-before.png" "$backdrop_x" "$backdrop_y")"
echo "backdrop before: $before"

# --- Opzioni -----------------------------------------------------------------------------
click 328 433
options="$(dialog '^Opzioni$')"
[ -n "$options" ] || { echo "FAIL: the Options window did not open"; exit 1; }
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$options")"
opt_x=$X opt_y=$Y
echo "Options window ${WIDTH}x${HEIGHT} at $opt_x,$opt_y"
# 297 pixels for the first frames, then the reading frame to their right.
[ "$WIDTH" -eq 581 ] && [ "$HEIGHT" -eq 396 ] || fail "the Options window is ${WIDTH}x${HEIGHT}"
import -window root "$work/2-options-opened.png"
[ -n "${FAVOLINO_E2E_SHOTS:-}" ] && cp "$work/2-options-opened.png" "$FAVOLINO_E2E_SHOTS/options.png"
click 32 31 "$opt_x" "$opt_y"  # chkVisualizzaFumetto
click 222 340 "$opt_x" "$opt_y" # optChar(3), "Robby"
sleep 0.3
import -window root "$work/3-options-changed.png"
click 56 379 "$opt_x" "$opt_y" # "Ok"
for _ in $(seq 50); do xdotool search --onlyvisible --name '^Opzioni$' >/dev/null 2>&1 || break; sleep 0.1; done
xdotool search --onlyvisible --name '^Opzioni$' >/dev/null 2>&1 && fail "Ok left the Options window open"
sleep 4 # Robby is loaded and shown
alive "after the Options window"
if [ -f "$settings" ]; then
    # Lines may end in CR LF, as the file has always been written.
    tr -d '\r' <"$settings" >"$work/settings.txt"
    grep -qx 'Agent=Robby' "$work/settings.txt" || fail "no Agent=Robby in: $(cat "$work/settings.txt")"
    grep -qx 'Ballon=1' "$work/settings.txt" || fail "no Ballon=1 in: $(cat "$work/settings.txt")"
    grep -qx '\[Opzioni\]' "$work/settings.txt" || fail "the settings file has no [Opzioni] section"
else
    fail "no settings file at $settings"
fi
import -window root "$work/4-main-robby.png"
after="$(pixel "$work/4-main-robby.png" "$backdrop_x" "$backdrop_y")"
echo "backdrop after choosing Robby: $after"
IFS=, read -r r g b <<<"$after"
[ "$r" -eq "$g" ] && [ "$g" -eq "$b" ] && [ "$r" -gt 60 ] || fail "the backdrop is not grey: $after"
[ "$after" != "$before" ] || fail "the backdrop kept its colour $before"

# --- ? (About) -----------------------------------------------------------------------------
click 448 433
about="$(dialog '^Informazioni su \.\.\.$')"
[ -n "$about" ] || { echo "FAIL: the About window did not open"; exit 1; }
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$about")"
about_x=$X about_y=$Y
echo "About window ${WIDTH}x${HEIGHT} at $about_x,$about_y"
[ "$WIDTH" -eq 351 ] && [ "$HEIGHT" -eq 496 ] || fail "the About window is ${WIDTH}x${HEIGHT}"
import -window root "$work/5-about-opened.png"
# The guide text box covers 8,48 to 342,393 when shown; in its middle the window shows
# the credits while the guide is hidden, and white text-box background once it is shown.
guide_x=$((about_x + 30)) guide_y=$((about_y + 300))
hidden="$(pixel "$work/5-about-opened.png" "$guide_x" "$guide_y")"
# The printer icon (at 292,402, 32 pixels square) appears with the guide.
printer_x=$((about_x + 308)) printer_y=$((about_y + 418))
printer_area="32x32+$((printer_x - 16))+$((printer_y - 16))"
click 272 418 "$about_x" "$about_y" # imgHelp(0)
sleep 0.7
import -window root "$work/6-about-guide.png"
shown="$(pixel "$work/6-about-guide.png" "$guide_x" "$guide_y")"
echo "guide area: $hidden hidden, $shown shown"
[ "$shown" = "255,255,255" ] && [ "$hidden" != "$shown" ] || fail "the guide did not show ($hidden, then $shown)"
convert "$work/5-about-opened.png" -crop "$printer_area" +repage "$work/printer-hidden.pnm"
convert "$work/6-about-guide.png" -crop "$printer_area" +repage "$work/printer-shown.pnm"
changed="$(compare -metric AE "$work/printer-hidden.pnm" "$work/printer-shown.pnm" null: 2>&1)"
echo "pixels changed where the printer icon goes: $changed of 1024"
[ "${changed%%.*}" -gt 200 ] 2>/dev/null || fail "the printer icon did not appear ($changed pixels changed)"
click 175 475 "$about_x" "$about_y" # "Chiudi"
for _ in $(seq 50); do xdotool search --onlyvisible --name '^Informazioni su' >/dev/null 2>&1 || break; sleep 0.1; done
xdotool search --onlyvisible --name '^Informazioni su' >/dev/null 2>&1 && fail "Chiudi left the About window open"
sleep 2
alive "after the About window"
import -window root "$work/7-main-after-about.png"

# --- Esci -----------------------------------------------------------------------------------
click 568 433
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$pid" 2>/dev/null; then
    fail "the program is still running after Esci"
else
    wait "$pid"; status=$?; pid=""
    [ "$status" -eq 0 ] || fail "the program ended with status $status: $(cat "$work/out.txt")"
fi

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
