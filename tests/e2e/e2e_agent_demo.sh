#!/usr/bin/env bash
# The speaking character for real: the demo tool under Xvfb with espeak-ng and PulseAudio.
# Checks that the events print in order with their times, that the process ends by itself with
# status 0, that the voice was heard on the null sink, and on a screenshot that the balloon
# shows the words and the window's transparent parts let the desktop through: with a shape mask
# when no compositor runs, and with real alpha under xcompmgr.
set -uo pipefail

if [ -z "${DISPLAY:-}" ] || [ -z "${FAVOLINO_TEST_SINK:-}" ]; then
    echo "skipped: needs DISPLAY and FAVOLINO_TEST_SINK (source scripts/test-services)"
    exit 77
fi
demo="$FAVOLINO_BIN/favolino-agent-demo"
character="$FAVOLINO_SOURCE_DIR/tests/data/characters/Testina.fav"
work="$(mktemp -d /tmp/favolino-e2e-agent.XXXXXX)"
recorder=""
compositor=""
cleanup() {
    [ -n "$recorder" ] && kill "$recorder" 2>/dev/null
    [ -n "$compositor" ] && kill "$compositor" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A blue desktop, so transparent pixels can be told from black ones. (A compositor paints the
# desktop itself, in its own colour: each run compares with a corner of its own screenshot.)
convert -size 1024x768 'xc:#3060a0' "$work/desktop.png"
display -window root "$work/desktop.png" >/dev/null 2>&1

pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }

# run <name>: speaks, records, takes a screenshot after 2.5 s, checks events and sound.
run() {
    local name="$1"
    parecord --device="$FAVOLINO_TEST_SINK.monitor" --latency-msec=10 "$work/$name.wav" &
    recorder=$!
    (sleep 2.5; import -window root "$work/$name.png") &
    local shooter=$!
    timeout 60 dbus-run-session "$demo" "$character" \
        'Ciao bambini! \Mrk=1\ Questa è una prova del personaggio che parla. \Mrk=2\' \
        >"$work/$name.txt" 2>"$work/$name.err"
    local status=$?
    wait "$shooter"
    kill "$recorder"; wait "$recorder" 2>/dev/null; recorder=""
    echo "--- $name: events"
    cat "$work/$name.txt"
    [ "$status" -eq 0 ] || fail "$name: the demo ended with status $status: $(cat "$work/$name.err")"
    grep -Eq '^Show demo 2 at [0-9]+\.[0-9]{3} s$' "$work/$name.txt" || fail "$name: no Show event"
    local order
    order="$(grep -Eo '^(Bookmark [0-9]+|RequestComplete 3)' "$work/$name.txt" | tr '\n' ',')"
    [ "$order" = "Bookmark 1,Bookmark 2,RequestComplete 3," ] || fail "$name: events out of order: $order"
    awk '{ t = $(NF-1); if (t + 0 < last) bad = 1; last = t + 0 } END { exit bad }' "$work/$name.txt" ||
        fail "$name: event times go backwards"
    local rms
    rms="$(sox "$work/$name.wav" -n stat 2>&1 | awk '/RMS +amplitude/ { print $3 }')"
    awk -v r="${rms:-0}" 'BEGIN { exit !(r > 0.01) }' || fail "$name: no voice heard (RMS ${rms:-none})"

    # The window's corner is outside the figure: the desktop must show through.
    local geometry x y w h desktop
    desktop="$(pixel "$work/$name.png" 3 3)"
    if [ "$desktop" = "srgb(0,0,0)" ]; then
        # Without a painted desktop transparency cannot be told from black. The masked run
        # always paints it; a compositor that has not painted yet (a slow sanitizer build)
        # leaves only the events and the sound of this run to check.
        [ "$name" = composited ] || fail "$name: the desktop is black, the check would prove nothing"
        echo "$name: the compositor had not painted the desktop; window checks left out"
        return
    fi
    geometry="$(grep -Eo '^window [0-9-]+,[0-9-]+ [0-9]+x[0-9]+' "$work/$name.err")"
    read -r x y w h <<<"$(echo "$geometry" | sed -E 's/window ([0-9-]+),([0-9-]+) ([0-9]+)x([0-9]+)/\1 \2 \3 \4/')"
    [ "$(pixel "$work/$name.png" $((x + 2)) $((y + h - 2)))" = "$desktop" ] ||
        fail "$name: the character's window is not transparent around the figure"
    [ "$(pixel "$work/$name.png" $((x + w / 2)) $((y + h / 2)))" != "$desktop" ] ||
        fail "$name: the figure is not drawn"
    # The balloon: its light fill above the character, with dark words on it.
    local balloon words
    balloon="$(convert "$work/$name.png" -crop "1024x$((y + h / 4))+0+0" -fuzz 3% -fill black \
        +opaque '#fffdf0' -fill white -opaque '#fffdf0' -format '%[fx:mean]' info:)"
    awk -v b="$balloon" 'BEGIN { exit !(b > 0.005) }' || fail "$name: no balloon above the character"
    words="$(convert "$work/$name.png" -crop "1024x$((y + h / 4))+0+0" -fuzz 10% -fill white \
        -opaque '#1a1a1a' -fill black +opaque white -format '%[fx:mean]' info:)"
    awk -v t="$words" 'BEGIN { exit !(t > 0.0002) }' || fail "$name: no words in the balloon"
    if [ -n "${FAVOLINO_E2E_SCREENSHOTS:-}" ]; then
        cp "$work/$name.png" "$FAVOLINO_E2E_SCREENSHOTS/agent-demo-$name.png"
    fi
}

run masked

# The user hides the character from its menu in the middle of the speech: the speech stops and
# the demo still ends by itself.
if command -v xdotool >/dev/null; then
    timeout 60 dbus-run-session "$demo" "$character" \
        'C'"'"'era una volta un re che aveva tre figlie e un castello pieno di libri antichi, di
        mappe, di storie lunghissime da raccontare la sera accanto al fuoco. \Mrk=2\' \
        >"$work/hidden.txt" 2>"$work/hidden.err" &
    demo_pid=$!
    for _ in $(seq 200); do grep -q '^Show demo' "$work/hidden.txt" 2>/dev/null && break; sleep 0.1; done
    sleep 0.8
    read -r x y w h <<<"$(grep -Eo '^window [0-9-]+,[0-9-]+ [0-9]+x[0-9]+' "$work/hidden.err" |
        sed -E 's/window ([0-9-]+),([0-9-]+) ([0-9]+)x([0-9]+)/\1 \2 \3 \4/')"
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 3
    sleep 0.7
    xdotool mousemove_relative 20 10 click 1 # "Nascondi", the menu's only entry
    wait "$demo_pid"
    status=$?
    echo "--- hidden: events"
    cat "$work/hidden.txt"
    [ "$status" -eq 0 ] || fail "hidden: the demo ended with status $status (124: it never ended)"
    if grep -q '^Bookmark 2' "$work/hidden.txt"; then fail "hidden: the speech went on"; fi
fi

if command -v xcompmgr >/dev/null; then
    xcompmgr >/dev/null 2>&1 &
    compositor=$!
    sleep 0.5
    run composited
fi

[ "$failures" -eq 0 ] || exit 1
echo "agent demo: all checks passed"
