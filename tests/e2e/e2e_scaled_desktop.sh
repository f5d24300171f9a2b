#!/usr/bin/env bash
# The program on a desktop scaled to 1.5 and 2 (QT_SCALE_FACTOR, as a high-resolution screen
# sets it): every window grows with the scale and stays whole, and the character grows with it.
# It runs on an X server of its own, large enough for the doubled window, and compares the
# sizes with those at scale 1.
set -uo pipefail

command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "skipped: no Xvfb"; exit 77; }
work="$(mktemp -d /tmp/favolino-e2e-scale.XXXXXX)"
xvfb_pid="" pid=""
cleanup() {
    [ -n "$pid" ] && { pkill -P "$pid" 2>/dev/null; kill "$pid" 2>/dev/null; }
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    if [ -n "${FAVOLINO_E2E_KEEP:-}" ]; then
        mkdir -p "$FAVOLINO_E2E_KEEP" && cp "$work"/*.png "$FAVOLINO_E2E_KEEP/" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

display=140
while [ -e "/tmp/.X${display}-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 2560x2000x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$work/texts" && chmod 700 "$XDG_RUNTIME_DIR"
printf 'Una storia.\n' >"$work/texts/Storia.txt"
cd "$work/texts" || exit 1

# size <window name>: "WIDTHxHEIGHT" of the newest visible window of that name
size() {
    local window
    window="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1)"
    [ -n "$window" ] || return 1
    eval "$(xdotool getwindowgeometry --shell "$window")"
    echo "${WIDTH}x${HEIGHT} at ${X},${Y}"
}

declare -A main character
for scale in 1 1.5 2; do
    QT_SCALE_FACTOR=$scale dbus-run-session "$FAVOLINO_BIN/favolino" >"$work/out.txt" 2>&1 &
    pid=$!
    timeout 20 xdotool search --sync --onlyvisible --name '^Favolino$' >/dev/null
    sleep 5 # the greeting: the character is on screen
    main[$scale]="$(size '^Favolino$')"
    character[$scale]="$(size '^Merlin$')"
    echo "scale $scale: main window ${main[$scale]}, character ${character[$scale]}"
    import -window root "$work/scale-$scale.png"
    pkill -P "$pid" 2>/dev/null; kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=""
    sleep 0.5
done

# width and height of "WxH at X,Y", and whether the window lies inside the 2560x2000 screen
dimensions() { local wh="${1%% *}"; echo "${wh%x*} ${wh#*x}"; }
inside() {
    local at="${1##* }" wh="${1%% *}"
    local x="${at%,*}" y="${at#*,}" w="${wh%x*}" h="${wh#*x}"
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 2560 ] && [ $((y + h)) -le 2000 ]
}
read -r w1 h1 <<<"$(dimensions "${main[1]}")"
read -r cw1 ch1 <<<"$(dimensions "${character[1]}")"
[ "$w1" = 628 ] && [ "$h1" = 463 ] || fail "at scale 1 the window is ${w1}x${h1}"
for scale in 1.5 2; do
    read -r w h <<<"$(dimensions "${main[$scale]}")"
    read -r cw ch <<<"$(dimensions "${character[$scale]}")"
    expected_w="$(awk -v a="$w1" -v s="$scale" 'BEGIN { printf "%d", a * s + 0.5 }')"
    expected_h="$(awk -v a="$h1" -v s="$scale" 'BEGIN { printf "%d", a * s + 0.5 }')"
    [ "$((w - expected_w))" -ge -2 ] && [ "$((w - expected_w))" -le 2 ] &&
        [ "$((h - expected_h))" -ge -2 ] && [ "$((h - expected_h))" -le 2 ] ||
        fail "at scale $scale the window is ${w}x${h}, not about ${expected_w}x${expected_h}"
    inside "${main[$scale]}" || fail "at scale $scale the window falls off the screen"
    awk -v a="$cw" -v b="$cw1" -v s="$scale" 'BEGIN { exit !(a >= b * s - 3 && a <= b * s + 3) }' ||
        fail "at scale $scale the character is $cw wide, not about $scale times $cw1"
done

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
