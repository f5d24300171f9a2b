#!/usr/bin/env bash
# The voice data missing or damaged after installation: the program says in Italian which files
# of which folder it cannot use, and ends with status 1 once the message is closed; no main
# window, no crash inside the voice library. Each case is a copy of the real data folder (links
# to its files) with one thing broken, given to espeak-ng through ESPEAK_DATA_PATH.
set -uo pipefail

if [ -z "${DISPLAY:-}" ] || [ -z "${FAVOLINO_TEST_SINK:-}" ]; then
    echo "skipped: needs DISPLAY and FAVOLINO_TEST_SINK (source scripts/test-services)"
    exit 77
fi
program="$FAVOLINO_BIN/favolino"
real_data="$(dirname "$(find /usr/lib -maxdepth 3 -name phontab -path '*espeak-ng-data*' | head -1)")"
[ -d "$real_data" ] || { echo "no espeak-ng-data on this machine"; exit 1; }
work="$(mktemp -d /tmp/favolino-e2e-voice.XXXXXX)"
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

# A data folder of links to the real files, with one of them replaced as the case says.
damaged_copy() { # case folder
    mkdir -p "$2"
    case "$1" in
        empty-folder) return ;;
    esac
    for entry in "$real_data"/*; do ln -s "$entry" "$2/"; done
    case "$1" in
        phondata-emptied) rm "$2/phondata" && : >"$2/phondata" ;;
        phontab-gone) rm "$2/phontab" ;;
        italian-dictionary-truncated) rm "$2/it_dict" && : >"$2/it_dict" ;;
        phondata-other-version) rm "$2/phondata" && head -c 4096 /dev/zero >"$2/phondata" ;;
        # Cut short: loaded without complaint, the library falls over them once it speaks.
        phontab-truncated|phonindex-truncated|phondata-truncated)
            file="${1%-truncated}"
            rm "$2/$file" && head -c 100 "$real_data/$file" >"$2/$file" ;;
    esac
}

# start_with_data <data folder> <output>: starts the program and waits (15 s at most) for its
# message box, which it leaves in $message; $running is its process.
start_with_data() {
    ESPEAK_DATA_PATH="$1" dbus-run-session "$program" >"$2" 2>&1 &
    running=$!
    message=""
    for _ in $(seq 150); do
        message="$(xdotool search --onlyvisible --name '^Favolino$' 2>/dev/null | head -1)"
        [ -n "$message" ] && return
        kill -0 "$running" 2>/dev/null || return
        sleep 0.1
    done
}

# case, then the file name the message must give
while read -r case_name named; do
    data="$work/$case_name/espeak-ng-data"
    damaged_copy "$case_name" "$data"
    # A start that could not reach the X server says nothing of the voice data: it is told and
    # tried again (once, in CI, the sanitizer build met a refused connection on its eighth start).
    for attempt in 1 2; do
        start_with_data "$data" "$work/$case_name.txt"
        grep -q "could not connect to display" "$work/$case_name.txt" || break
        echo "$case_name: the X server refused the connection (start $attempt)"
    done
    if [ -z "$message" ]; then
        fail "$case_name: no message box"
        cat "$work/$case_name.txt"
        continue
    fi
    eval "$(xdotool getwindowgeometry --shell "$message" 2>/dev/null)"
    [ "${WIDTH:-0}" -lt 628 ] || fail "$case_name: a main window was shown"
    grep -q "Favolino non può leggere" "$work/$case_name.txt" || fail "$case_name: not the voice-data message"
    grep -q "$data" "$work/$case_name.txt" || fail "$case_name: the folder is not named"
    grep -q "$named" "$work/$case_name.txt" || fail "$case_name: $named is not named"
    xdotool windowfocus --sync "$message" 2>/dev/null
    xdotool key Return
    for _ in $(seq 50); do kill -0 "$running" 2>/dev/null || break; sleep 0.2; done
    if kill -0 "$running" 2>/dev/null; then
        fail "$case_name: the program did not end after its message"
    else
        wait "$running"
        status=$?
        echo "$case_name: message naming $named, ended with status $status"
        [ "$status" -eq 1 ] || fail "$case_name: status $status instead of 1"
        running=""
    fi
done <<'CASES'
empty-folder phontab
phontab-gone phontab
phondata-emptied phondata
phondata-other-version phondata
italian-dictionary-truncated it_dict
phontab-truncated phondata
phonindex-truncated phondata
phondata-truncated phondata
CASES

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
