#!/usr/bin/env bash
# A character file damaged after installation (truncated, emptied, made unreadable): start-up
# names it in a warning and goes on with the other characters; the main window and another
# character come up. Runs a portable copy of the program with its own characters folder.
set -uo pipefail

if [ -z "${DISPLAY:-}" ] || [ -z "${FAVOLINO_TEST_SINK:-}" ]; then
    echo "skipped: needs DISPLAY and FAVOLINO_TEST_SINK (source scripts/test-services)"
    exit 77
fi
work="$(mktemp -d /tmp/favolino-e2e-character.XXXXXX)"
running=""
cleanup() {
    [ -n "$running" ] && { pkill -P "$running" 2>/dev/null; kill "$running" 2>/dev/null; }
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

while read -r case_name; do
    copy="$work/$case_name"
    mkdir -p "$copy"
    cp -rL "$FAVOLINO_BIN/favolino" "$FAVOLINO_BIN/characters" "$copy/"
    [ -d "$FAVOLINO_BIN/help" ] && cp -rL "$FAVOLINO_BIN/help" "$copy/"
    merlin="$copy/characters/Merlin.fav"
    case "$case_name" in
        truncated) head -c 300 "$FAVOLINO_BIN/characters/Merlin.fav" >"$merlin" ;;
        emptied) : >"$merlin" ;;
        unreadable) chmod 000 "$merlin" ;;
    esac
    rm -f "$XDG_RUNTIME_DIR/favolino.lock"
    (cd "$copy" && exec dbus-run-session "$copy/favolino") >"$work/$case_name.txt" 2>&1 &
    running=$!
    message=""
    for _ in $(seq 150); do
        message="$(xdotool search --onlyvisible --name '^Favolino$' 2>/dev/null | head -1)"
        [ -n "$message" ] && break
        sleep 0.1
    done
    eval "$(xdotool getwindowgeometry --shell "${message:-0}" 2>/dev/null)"
    if [ -z "$message" ] || [ "${WIDTH:-0}" -ge 628 ]; then
        # Root reads any file, so for root an unreadable file is a good one.
        if [ "$case_name" = unreadable ] && [ "$(id -u)" -eq 0 ]; then
            echo "$case_name: no warning (root can read it)"
        else
            fail "$case_name: no warning before the main window"
        fi
    else
        grep -q "non si possono caricare" "$work/$case_name.txt" || fail "$case_name: not the damaged-character warning"
        grep -q '"Merlin.fav"' "$work/$case_name.txt" || fail "$case_name: Merlin.fav is not named"
        grep -q "continua con gli altri" "$work/$case_name.txt" || fail "$case_name: does not say it goes on"
        xdotool windowfocus --sync "$message" 2>/dev/null
        xdotool key Return
    fi
    main_window="$(timeout 20 xdotool search --sync --onlyvisible --name '^Favolino$' | head -1)"
    eval "$(xdotool getwindowgeometry --shell "${main_window:-0}" 2>/dev/null)"
    [ "${WIDTH:-0}" -ge 628 ] || fail "$case_name: no main window"
    expected='^(Peedy|Genie|Robby)$'
    [ "$case_name" = unreadable ] && [ "$(id -u)" -eq 0 ] && expected='^Merlin$'
    character="$(timeout 20 xdotool search --sync --onlyvisible --name "$expected" | head -1)"
    [ -n "$character" ] && echo "$case_name: main window and $(xdotool getwindowname "$character") on screen"
    [ -n "$character" ] || fail "$case_name: no character came up"
    pkill -P "$running" 2>/dev/null
    kill "$running" 2>/dev/null
    wait "$running" 2>/dev/null
    running=""
    # The next case must not find this one's windows.
    for _ in $(seq 50); do
        [ -z "$(xdotool search --onlyvisible --name '^(Favolino|Merlin|Peedy|Genie|Robby)$' 2>/dev/null)" ] && break
        sleep 0.1
    done
done <<'CASES'
truncated
emptied
unreadable
CASES

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
