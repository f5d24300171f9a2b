#!/usr/bin/env bash
# The guide printed from the real About window onto a real CUPS default printer. A private print
# server of the test's own (configuration, socket and spool in a temporary folder) holds one
# PostScript printer that prints into a file. In the program: "?", the guide icon, the printer
# icon, Yes to "Vuoi stampare la guida del programma?", then the message "Stampa inviata alla
# stampante". The printed file, turned back into PDF by Ghostscript, is an A4 document whose
# words start at the 13 mm margin, 18 mm from the top, and run on to a second page.
set -uo pipefail

if [ -z "${DISPLAY:-}" ] || [ -z "${FAVOLINO_TEST_SINK:-}" ]; then
    echo "skipped: needs DISPLAY and FAVOLINO_TEST_SINK (source scripts/test-services)"
    exit 77
fi
for tool in cupsd lpadmin lpstat gs pdftotext pdfinfo; do
    command -v "$tool" >/dev/null 2>&1 || PATH="$PATH:/usr/sbin" command -v "$tool" >/dev/null 2>&1 ||
        { echo "skipped: $tool is not installed"; exit 77; }
done
export PATH="$PATH:/usr/sbin"
[ "$(id -u)" -eq 0 ] || { echo "skipped: a private print server runs its filters as lp, which needs root"; exit 77; }

program="$FAVOLINO_BIN/favolino"
work="$(mktemp -d /tmp/favolino-e2e-print.XXXXXX)"
pid=""
cupsd_pid=""
cleanup() {
    # The program runs under dbus-run-session: end both.
    [ -n "$pid" ] && { pkill -P "$pid" 2>/dev/null; kill "$pid" 2>/dev/null; }
    [ -n "$cupsd_pid" ] && kill "$cupsd_pid" 2>/dev/null && wait "$cupsd_pid" 2>/dev/null
    if [ -n "${FAVOLINO_E2E_KEEP:-}" ]; then
        mkdir -p "$FAVOLINO_E2E_KEEP" && cp "$work"/*.png "$work"/*.pdf "$FAVOLINO_E2E_KEEP/" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# --- The print server ----------------------------------------------------------------------
cups="$work/cups"
mkdir -p "$cups"/{etc,spool,tmp,state,cache,log,out}
chmod 755 "$work" "$cups" "$cups"/*
chmod 777 "$cups/out" "$cups/tmp"
cat >"$cups/etc/cups-files.conf" <<EOF
ServerRoot $cups/etc
RequestRoot $cups/spool
TempDir $cups/tmp
StateDir $cups/state
CacheDir $cups/cache
AccessLog $cups/log/access_log
ErrorLog $cups/log/error_log
PageLog $cups/log/page_log
FileDevice Yes
User lp
Group lp
SystemGroup root
EOF
cat >"$cups/etc/cupsd.conf" <<EOF
Listen $cups/cups.sock
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
export CUPS_SERVER="$cups/cups.sock"
unset PRINTER LPDEST
cupsd -f -c "$cups/etc/cupsd.conf" -s "$cups/etc/cups-files.conf" &
cupsd_pid=$!
for _ in $(seq 100); do lpstat -r 2>/dev/null | grep -q 'is running' && break; sleep 0.2; done
lpstat -r 2>/dev/null | grep -q 'is running' || { echo "FAIL: the print server did not start"; exit 1; }
printed="$cups/out/guida.ps"
lpadmin -p Favolino-Prova -E -v "file://$printed" -m drv:///sample.drv/generic.ppd &&
    lpadmin -d Favolino-Prova || { echo "FAIL: no printer could be added"; exit 1; }

# --- The program ---------------------------------------------------------------------------
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$work/texts" && chmod 700 "$XDG_RUNTIME_DIR"
cd "$work/texts" || exit 1
dbus-run-session "$program" >"$work/out.txt" 2>&1 &
pid=$!
window="$(timeout 20 xdotool search --sync --onlyvisible --name '^Favolino$' | head -1)"
[ -n "$window" ] || { echo "FAIL: no main window"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
origin_x=$X
origin_y=$Y
click() { xdotool mousemove $((${3:-$origin_x} + $1)) $((${4:-$origin_y} + $2)) click 1; }
# A box titled Favolino other than the main window, once it is shown.
message_box() {
    local found=""
    for _ in $(seq 100); do
        found="$(xdotool search --onlyvisible --name '^Favolino$' 2>/dev/null | grep -vx "$window" | grep -vx "${1:-none}" | tail -1)"
        [ -n "$found" ] && break
        sleep 0.1
    done
    echo "$found"
}
sleep 4

click 448 433 # "?"
about="$(timeout 10 xdotool search --sync --onlyvisible --name '^Informazioni su' | head -1)"
[ -n "$about" ] || { echo "FAIL: the About window did not open"; exit 1; }
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$about")"
about_x=$X about_y=$Y
click 272 418 "$about_x" "$about_y" # the guide icon
sleep 0.5
click 308 418 "$about_x" "$about_y" # the printer icon
question="$(message_box)"
[ -n "$question" ] || { echo "FAIL: no question after the printer icon"; exit 1; }
sleep 0.3
import -window "$question" "$work/1-question.png" 2>/dev/null
xdotool key alt+s # "Sì", by its access key
report="$(message_box "$question")"
[ -n "$report" ] || { echo "FAIL: no message after printing"; exit 1; }
sleep 0.3
import -window "$report" "$work/2-report.png" 2>/dev/null
# The report must be the information box, not an error number: its icon is blue ("i").
xdotool key Return
sleep 0.3
click 175 475 "$about_x" "$about_y" # "Chiudi"
sleep 0.5
click 568 433 # "Esci"
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$pid" 2>/dev/null; then
    fail "the program is still running after Esci"
else
    wait "$pid"; status=$?; pid=""
    [ "$status" -eq 0 ] || fail "the program ended with status $status: $(cat "$work/out.txt")"
fi

# --- What came out of the printer ---------------------------------------------------------
for _ in $(seq 150); do [ -z "$(lpstat -o 2>/dev/null)" ] && break; sleep 0.2; done
[ -s "$printed" ] || { echo "FAIL: the printer wrote nothing; log: $(cat "$cups/log/error_log" 2>/dev/null)"; exit 1; }
gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite -sOutputFile="$work/guida.pdf" "$printed" ||
    { echo "FAIL: the printed file is not PostScript"; exit 1; }
info="$(pdfinfo "$work/guida.pdf")"
pages="$(awk '/^Pages:/ { print $2 }' <<<"$info")"
echo "printed: $pages pages, $(grep '^Page size' <<<"$info")"
grep -q '(A4)' <<<"$info" || fail "not printed on A4: $info"
# The guide's own lines are shorter than the print width and each ends in a line break, so
# they are printed left-aligned from the 13 mm margin and none runs past the right one.
read -r words left right top < <(pdftotext -f 1 -l 1 -bbox "$work/guida.pdf" - 2>/dev/null |
    awk -F'"' '/<word / { n++; l = $2 * 25.4 / 72; r = $6 * 25.4 / 72;
                          if (n == 1) { min = l; top = $4 * 25.4 / 72 }
                          if (l < min) min = l; if (r > max) max = r }
               END { printf "%d %.2f %.2f %.2f\n", n, min, max, top }')
echo "first page: $words words from $left mm to $right mm, the first line's letters from $top mm"
[ "${words:-0}" -gt 300 ] || fail "only ${words:-no} words on the first page"
awk -v l="$left" 'BEGIN { exit !(l > 12.7 && l < 13.3) }' || fail "the left edge is at $left mm"
awk -v r="$right" 'BEGIN { exit !(r > 60 && r < 197.3) }' || fail "the right edge is at $right mm"
awk -v t="$top" 'BEGIN { exit !(t > 18 && t < 21) }' || fail "the first line is at $top mm"
[ "${pages:-0}" -ge 2 ] || fail "the guide fits on ${pages:-no} page: it cannot be whole"

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
