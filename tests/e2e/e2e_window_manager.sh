#!/usr/bin/env bash
# The character at home under real window managers, as users run the program: openbox with
# xcompmgr (shadows on) and xfwm4 with its own compositor, each on an X server of this test's
# own (a window manager on the shared test display would change every other end-to-end test).
# Under each: the character's and the balloon's windows carry the hints that keep them out of
# task bars and pagers and transient for the main window (checked with xprop); no compositor
# shadow darkens the main window just outside either of them during the greeting; the balloon
# leaves the title bar and the text box clear; the character follows the window when it is
# moved; another program raised over Favolino hides the character; full screen on and off
# through "Opzioni" (the window maximised inside the work area, then 628 × 463 centred, the
# character at home each time). The compositor is stopped during a reading (xcompmgr ended, or
# xfwm4's switched off): the character's and the balloon's windows show no black box. Screenshots are kept in
# FAVOLINO_E2E_KEEP when it is set. FAVOLINO_SKIP_WINDOW_MANAGERS skips the whole group (the
# sanitizer build sets it: window managers do not make the program's own code run any other
# way, and the group is slow). A tint2 task bar runs beside each window manager, and the buttons
# it shows are counted: Favolino must have one, its character and balloon none.
set -uo pipefail

if [ -n "${FAVOLINO_SKIP_WINDOW_MANAGERS:-}" ]; then
    echo "skipped: FAVOLINO_SKIP_WINDOW_MANAGERS is set"
    exit 77
fi
for tool in Xvfb xdpyinfo xprop xwininfo xdotool xmessage import convert display dbus-run-session setsid; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
managers=()
command -v openbox >/dev/null && command -v xcompmgr >/dev/null && managers+=(openbox)
command -v xfwm4 >/dev/null && managers+=(xfwm4)
task_bar=""
command -v tint2 >/dev/null && task_bar=tint2
[ ${#managers[@]} -gt 0 ] || { echo "skipped: neither openbox nor xfwm4 is installed"; exit 77; }

work="$(mktemp -d /tmp/favolino-e2e-wm.XXXXXX)"
groups=() # process groups started here (each under setsid), ended at the end
xvfb=""
cleanup() {
    local group
    for group in "${groups[@]}"; do kill -- "-$group" 2>/dev/null; done
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    if [ -n "${FAVOLINO_E2E_KEEP:-}" ]; then
        mkdir -p "$FAVOLINO_E2E_KEEP" && cp "$work"/*.png "$FAVOLINO_E2E_KEEP/" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# An X server of our own.
display_number=160
while [ -e "/tmp/.X${display_number}-lock" ]; do display_number=$((display_number + 1)); done
Xvfb ":$display_number" -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=":$display_number"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || { echo "FAIL: Xvfb did not start"; exit 1; }
export NO_AT_BRIDGE=1
# No sound server: the character speaks on its silent clock and cannot be heard by another
# test listening to the shared null sink.
export PULSE_RUNTIME_PATH="$work/no-pulse" PULSE_SERVER="unix:$work/no-pulse/native"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# A portable copy of the program with the balloon on, and a story long enough to read for a
# while.
mkdir -p "$work/programma" "$work/texts"
cp "$FAVOLINO_BIN/favolino" "$work/programma/"
ln -s "$FAVOLINO_BIN/characters" "$work/programma/characters"
ln -s "$FAVOLINO_BIN/help" "$work/programma/help"
printf '[Opzioni]\r\nBallon=1\r\n' >"$work/programma/Favolino.ini"
for i in $(seq 40); do
    printf 'Il lupo camminava nel bosco e pensava alla sua cena numero %d.\n' "$i"
done >"$work/texts/Il lupo.txt"
convert -size 1024x768 'xc:#d02020' "$work/red.png"
convert -size 1024x768 'xc:#3060a0' "$work/desktop.png"
# A task bar 30 pixels high at the bottom, whose buttons are plain green boxes 60 pixels wide
# with a gap between them, so that they can be counted on its top row.
cat >"$work/tint2rc" <<'TINT2'
# Background 1: the panel
rounded = 0
border_width = 0
background_color = #202020 100
border_color = #000000 0
# Background 2: every task button
rounded = 0
border_width = 0
background_color = #00ff00 100
border_color = #000000 0
panel_items = T
panel_position = bottom center horizontal
panel_size = 100% 30
panel_margin = 0 0
panel_padding = 0 0 0
panel_background_id = 1
panel_layer = top
panel_dock = 0
strut_policy = follow_size
wm_menu = 0
taskbar_mode = single_desktop
taskbar_padding = 0 0 10
taskbar_background_id = 0
task_maximum_size = 60 30
task_padding = 0 0 0
task_background_id = 2
task_active_background_id = 2
task_iconified_background_id = 2
task_urgent_background_id = 2
TINT2

# start <command...>: runs a command in a process group of its own; prints nothing.
start() {
    setsid "$@" >>"$work/programs.log" 2>&1 &
    groups+=("$!")
}
stop_group() { kill -- "-$1" 2>/dev/null; }
pixel() { convert "$1" -crop "1x1+$2+$3" -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info: 2>/dev/null; }
# geometry <window>: "x y width height" of its inside on the screen.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /^ *Width/ { w = $NF } /^ *Height/ { h = $NF } END { print x, y, w, h }'
}
# extents <window>: "left right top bottom" of the window manager's frame.
extents() {
    xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ',' | awk '{ print $1+0, $2+0, $3+0, $4+0 }'
}
workarea() { xprop -root _NET_WORKAREA | sed -n 's/.*= *//p' | tr -d ',' | awk '{ print $1, $2, $3, $4 }'; }
# overlaps "x y w h" "x y w h": true when the two rectangles share a pixel.
overlaps() {
    local ax ay aw ah bx by bw bh
    read -r ax ay aw ah <<<"$1"
    read -r bx by bw bh <<<"$2"
    [ "$ax" -lt $((bx + bw)) ] && [ "$bx" -lt $((ax + aw)) ] &&
        [ "$ay" -lt $((by + bh)) ] && [ "$by" -lt $((ay + ah)) ]
}
near() { [ $(($1 - $2)) -le "$3" ] && [ $(($2 - $1)) -le "$3" ]; }
# wait_visible <title>: the id of the visible window of that title (empty after 20 s).
wait_visible() {
    local found=""
    for _ in $(seq 200); do
        found="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)"
        [ -n "$found" ] && break
        sleep 0.1
    done
    echo "$found"
}
click_in() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
# task_buttons <shot>: how many buttons the task bar shows (green runs along its top row).
task_buttons() {
    convert "$1" -crop 1024x1+0+738 txt:- | awk 'NR > 1 { green = ($0 ~ /#00FF00/); if (green && !before) runs++; before = green } END { print runs + 0 }'
}

# hints <name> <window> <main>: what the window manager is told about a window of the character.
hints() {
    local props type state transient
    # A window manager rewrites the states while it takes a window in, and Qt writes the input
    # hint after the window is made: ask until both settle.
    for _ in $(seq 40); do
        props="$(xprop -id "$2")"
        echo "$props" | grep -q '_NET_WM_STATE_SKIP_PAGER' &&
            echo "$props" | grep -q 'Client accepts input or input focus: False' && break
        sleep 0.1
    done
    echo "$props" | grep -E '^(_NET_WM_WINDOW_TYPE|_NET_WM_STATE|WM_TRANSIENT_FOR)' | sed "s/^/  $1: /"
    type="$(echo "$props" | grep '^_NET_WM_WINDOW_TYPE(ATOM)')"
    state="$(echo "$props" | grep '^_NET_WM_STATE(ATOM)')"
    transient="$(echo "$props" | sed -n 's/^WM_TRANSIENT_FOR(WINDOW): window id # //p')"
    echo "$type" | grep -q '_NET_WM_WINDOW_TYPE_UTILITY' || fail "$1: not a utility window: $type"
    echo "$state" | grep -q '_NET_WM_STATE_SKIP_TASKBAR' || fail "$1: not kept out of the task bar: $state"
    echo "$state" | grep -q '_NET_WM_STATE_SKIP_PAGER' || fail "$1: not kept out of the pager: $state"
    echo "$state" | grep -q '_NET_WM_STATE_ABOVE' && fail "$1: always above every other program"
    [ -n "$transient" ] && [ $((transient)) -eq $(($3)) ] ||
        fail "$1: transient for '$transient', not for the main window $3"
    echo "$props" | grep -q 'Client accepts input or input focus: False' ||
        fail "$1: may take the keyboard focus"
}

# black_corners <shot> <x y w h>: how many of the window's four corners (2 pixels in) are black.
black_corners() {
    local x y w h count=0
    read -r x y w h <<<"$2"
    for point in "$((x + 2)) $((y + 2))" "$((x + w - 3)) $((y + 2))" \
        "$((x + 2)) $((y + h - 3))" "$((x + w - 3)) $((y + h - 3))"; do
        # shellcheck disable=SC2086
        [ "$(pixel "$1" $point)" = "0,0,0" ] && count=$((count + 1))
    done
    echo "$count"
}

# shadowed_beside <shot> <window's own image> <main x y w h> <rect> [rect to leave out]: how
# many points just right of and just below the rectangle, over the main window, come out darker
# on the screen than in the main window's own picture (a compositor's shadow).
shadowed_beside() {
    local mx my mw mh x y w h count=0
    read -r mx my mw mh <<<"$3"
    read -r x y w h <<<"$4"
    for point in "$((x + w + 3)) $((y + h / 2))" "$((x + w + 8)) $((y + h / 2))" \
        "$((x + w / 2)) $((y + h + 3))" "$((x + w / 2)) $((y + h + 8))"; do
        local px py
        read -r px py <<<"$point"
        [ "$px" -ge "$mx" ] && [ "$px" -lt $((mx + mw)) ] && [ "$py" -ge "$my" ] && [ "$py" -lt $((my + mh)) ] || continue
        [ -n "${5:-}" ] && overlaps "$px $py 1 1" "$5" && continue
        local seen own
        seen="$(pixel "$1" "$px" "$py" | tr ',' '+')"
        own="$(pixel "$2" $((px - mx)) $((py - my)) | tr ',' '+')"
        [ -n "$seen" ] && [ -n "$own" ] && [ $(( (own) - (seen) )) -gt 30 ] && count=$((count + 1))
    done
    echo "$count"
}

session() {
    local wm="$1" wm_group compositor_group="" program_group main character balloon
    echo "=== $wm"
    # The place where an earlier session stopped reading would be offered again ("Vuoi
    # riprendere…"): each session starts from the beginning.
    rm -rf "$HOME/.local/share/Favolino"
    display -window root "$work/desktop.png" >/dev/null 2>&1
    if [ "$wm" = openbox ]; then
        start openbox --sm-disable
        wm_group="${groups[-1]}"
        start xcompmgr -c
        compositor_group="${groups[-1]}"
    else
        # Its compositor is switched off through its settings, on the session bus it runs on.
        start dbus-run-session -- bash -c 'echo "$DBUS_SESSION_BUS_ADDRESS" >"$1"; exec xfwm4 --compositor=on --sm-client-disable' \
            xfwm4 "$work/xfwm4-bus"
        wm_group="${groups[-1]}"
    fi
    for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
    local panel_group=""
    if [ -n "$task_bar" ]; then
        start tint2 -c "$work/tint2rc"
        panel_group="${groups[-1]}"
    fi
    sleep 1.5
    start bash -c 'cd "$1" && exec dbus-run-session "$2"' texts "$work/texts" "$work/programma/favolino"
    program_group="${groups[-1]}"
    main="$(wait_visible '^Favolino$')"
    [ -n "$main" ] || { fail "$wm: no main window"; stop_group "$wm_group"; return; }
    character="$(wait_visible '^Merlin$')"
    balloon="$(wait_visible '^Fumetto$')"
    [ -n "$character" ] || fail "$wm: the character never came"
    [ -n "$balloon" ] || fail "$wm: the balloon never came during the greeting"
    # The balloon grows with the words: a shot whose balloon kept its place and size.
    local balloon_before balloon_shot=""
    for _ in 1 2 3 4 5; do
        balloon_before="$(geometry "$balloon")"
        import -window root "$work/$wm-1-greeting.png"
        import -window "$main" "$work/$wm-1-greeting-main-alone.png"
        balloon_shot="$(geometry "$balloon")"
        [ "$balloon_shot" = "$balloon_before" ] && break
    done
    if [ -n "$panel_group" ]; then
        local buttons
        buttons="$(task_buttons "$work/$wm-1-greeting.png")"
        echo "$wm: the task bar shows $buttons button(s) with Favolino, its character and balloon on screen"
        [ "$buttons" -eq 1 ] || fail "$wm: $buttons buttons in the task bar, not Favolino's one"
    fi

    local mx my mw mh l r t b
    read -r mx my mw mh <<<"$(geometry "$main")"
    read -r l r t b <<<"$(extents "$main")"
    echo "$wm: main window ${mw}x${mh} at $mx,$my, frame $l $r $t $b"
    [ -n "$character" ] && hints character "$character" "$main"
    if [ -n "$character" ] && [ -n "$balloon" ]; then
        local shadowed character_rect
        character_rect="$(geometry "$character")"
        for pair in "character|$character_rect|$balloon_shot" "balloon|$balloon_shot|$character_rect"; do
            local name rect leave_out
            IFS='|' read -r name rect leave_out <<<"$pair"
            shadowed="$(shadowed_beside "$work/$wm-1-greeting.png" "$work/$wm-1-greeting-main-alone.png" \
                "$mx $my $mw $mh" "$rect" "$leave_out")"
            echo "$wm: points darkened just outside the $name's window: $shadowed"
            [ "$shadowed" -eq 0 ] || fail "$wm: a shadow round the $name's window"
        done
    fi
    [ -n "$balloon" ] && hints balloon "$balloon" "$main"
    if [ -n "$balloon" ]; then
        local title_bar="$((mx - l)) $((my - t)) $((mw + l + r)) $t"
        local sentence_box="$((mx + 258)) $((my + 44)) 323 200"
        local balloon_rect
        balloon_rect="$(geometry "$balloon")"
        echo "$wm: balloon at $balloon_rect, title bar $title_bar"
        [ "$t" -gt 0 ] && overlaps "$balloon_rect" "$title_bar" && fail "$wm: the balloon covers the title bar"
        overlaps "$balloon_rect" "$sentence_box" && fail "$wm: the balloon covers the text box"
    fi

    # The window moved: the character goes with it.
    local cx cy cw ch nx ny
    read -r cx cy cw ch <<<"$(geometry "$character")"
    xdotool windowmove "$main" $((mx - l + 60)) $((my - t + 40))
    sleep 1.5
    read -r nx ny _ _ <<<"$(geometry "$character")"
    local dx dy
    read -r dx dy _ _ <<<"$(geometry "$main")"
    dx=$((dx - mx)) dy=$((dy - my))
    echo "$wm: window moved by $dx,$dy, character by $((nx - cx)),$((ny - cy))"
    [ "$dx" -ne 0 ] || [ "$dy" -ne 0 ] || fail "$wm: the window manager did not move the window"
    near $((nx - cx)) "$dx" 1 && near $((ny - cy)) "$dy" 1 || fail "$wm: the character stayed behind"
    read -r mx my mw mh <<<"$(geometry "$main")"
    read -r cx cy cw ch <<<"$(geometry "$character")"

    # Another program raised over Favolino covers the character too.
    start xmessage -title Altro -geometry 1024x768+0+0 -xrm '*background: #d02020' \
        -xrm '*foreground: #d02020' -xrm '*borderWidth: 0' ' '
    local other_group="${groups[-1]}"
    [ -n "$(wait_visible '^Altro$')" ] || fail "$wm: the other program never came"
    sleep 0.5
    # The user clicks on the other program where Favolino leaves it visible.
    xdotool mousemove 1000 400 click 1
    # Long enough for the character to start another sentence, whose balloon must not bring
    # Favolino back over the other program.
    sleep 4
    import -window root "$work/$wm-2-other-program.png"
    if [ -n "$panel_group" ]; then
        # The counting itself: another program adds exactly one button.
        buttons="$(task_buttons "$work/$wm-2-other-program.png")"
        echo "$wm: with another program the task bar shows $buttons button(s)"
        [ "$buttons" -eq 2 ] || fail "$wm: $buttons buttons in the task bar with another program, not 2"
    fi
    local covered window_covered
    covered="$(pixel "$work/$wm-2-other-program.png" $((cx + cw / 2)) $((cy + ch / 2)))"
    window_covered="$(pixel "$work/$wm-2-other-program.png" $((mx + 600)) $((my + 440)))"
    echo "$wm: under another program the character's middle shows $covered, the window $window_covered"
    if [ "$window_covered" != "208,32,32" ]; then
        fail "$wm: the other program could not be raised over Favolino"
    else
        [ "$covered" = "208,32,32" ] || fail "$wm: the character stays above another program ($covered)"
    fi
    stop_group "$other_group"
    xdotool windowactivate "$main" 2>/dev/null
    sleep 1

    if [ -n "$compositor_group" ] || [ "$wm" = xfwm4 ]; then
        # A reading, and the compositor stops in the middle of it.
        click_in "$main" 107 268 # Leggi
        sleep 3
        if [ "$wm" = xfwm4 ]; then
            DBUS_SESSION_BUS_ADDRESS="$(cat "$work/xfwm4-bus")" \
                xfconf-query -c xfwm4 -p /general/use_compositing -n -t bool -s false ||
                fail "$wm: the compositor could not be switched off"
        else
            stop_group "$compositor_group"
        fi
        # xfwm4 leaves the desktop black behind it, and a see-through corner over a black
        # desktop would look like a black one: the desktop is painted again.
        display -window root "$work/desktop.png" >/dev/null 2>&1
        sleep 1.5
        import -window root "$work/$wm-3-compositor-stopped.png"
        local black
        black="$(black_corners "$work/$wm-3-compositor-stopped.png" "$(geometry "$character")")"
        echo "$wm: black corners of the character's window with the compositor gone: $black"
        [ "$black" -eq 0 ] || fail "$wm: the character became a black box when the compositor stopped"
        balloon="$(xdotool search --onlyvisible --name '^Fumetto$' 2>/dev/null | head -1)"
        local balloon_width=0
        [ -n "$balloon" ] && read -r _ _ balloon_width _ <<<"$(geometry "$balloon")"
        # Between two sentences the balloon is a window of one pixel, with nothing to see.
        if [ "$balloon_width" -gt 1 ]; then
            black="$(black_corners "$work/$wm-3-compositor-stopped.png" "$(geometry "$balloon")")"
            echo "$wm: black corners of the balloon's window: $black"
            [ "$black" -eq 0 ] || fail "$wm: the balloon's see-through corners turned black"
        fi
        click_in "$main" 518 381 # Termina
        sleep 1
    fi

    # Full screen on through Opzioni.
    local options
    click_in "$main" 328 433
    options="$(wait_visible '^Opzioni$')"
    if [ -z "$options" ]; then
        fail "$wm: the Options window did not open"
    else
        sleep 0.5
        click_in "$options" 40 280 # chkFullScreen
        click_in "$options" 56 379 # Ok
        sleep 3
        import -window root "$work/$wm-4-full-screen.png"
        local ax ay aw ah
        read -r ax ay aw ah <<<"$(workarea)"
        read -r mx my mw mh <<<"$(geometry "$main")"
        read -r l r t b <<<"$(extents "$main")"
        echo "$wm: full screen ${mw}x${mh} at $mx,$my (frame $l $r $t $b), work area ${aw}x${ah} at $ax,$ay"
        xprop -id "$main" _NET_WM_STATE | grep -q '_NET_WM_STATE_MAXIMIZED_VERT' ||
            fail "$wm: full screen did not maximise the window: $(xprop -id "$main" _NET_WM_STATE)"
        [ $((mx - l)) -ge "$ax" ] && [ $((my - t)) -ge "$ay" ] &&
            [ $((mx + mw + r)) -le $((ax + aw)) ] && [ $((my + mh + b)) -le $((ay + ah)) ] ||
            fail "$wm: the full-screen window runs out of the work area"
        [ $((mw + l + r)) -ge $((aw - 2)) ] && [ $((mh + t + b)) -ge $((ah - 2)) ] ||
            fail "$wm: the full-screen window does not fill the work area"
        read -r cx cy cw ch <<<"$(geometry "$character")"
        # Home: the panel centred in the window, the backdrop at 8,8 in it.
        local home_x=$((mx + (mw - 609) / 2 + 8)) home_y=$((my + (mh - 449) / 2 + 8))
        echo "$wm: character at $cx,$cy, its backdrop at $home_x,$home_y"
        [ "$cx" -ge "$home_x" ] && [ "$cx" -lt $((home_x + 177)) ] && [ "$cy" -ge "$home_y" ] &&
            [ "$cy" -lt $((home_y + 209)) ] || fail "$wm: the character is not at home in full screen"
    fi

    # And off again.
    click_in "$main" $(((mw - 609) / 2 + 318)) $(((mh - 449) / 2 + 423))
    options="$(wait_visible '^Opzioni$')"
    if [ -z "$options" ]; then
        fail "$wm: the Options window did not open in full screen"
    else
        sleep 0.5
        click_in "$options" 40 280
        click_in "$options" 56 379
        sleep 3
        import -window root "$work/$wm-5-normal-again.png"
        read -r ax ay aw ah <<<"$(workarea)"
        read -r mx my mw mh <<<"$(geometry "$main")"
        read -r l r t b <<<"$(extents "$main")"
        echo "$wm: back to ${mw}x${mh} at $mx,$my (frame $l $r $t $b)"
        [ "$mw" -eq 628 ] && [ "$mh" -eq 463 ] || fail "$wm: not back to 628x463 but ${mw}x${mh}"
        near $((mx - l + (mw + l + r) / 2)) $((ax + aw / 2)) 2 &&
            near $((my - t + (mh + t + b) / 2)) $((ay + ah / 2)) 2 || fail "$wm: not centred"
        xprop -id "$main" _NET_WM_STATE | grep -q 'MAXIMIZED' && fail "$wm: still maximised"
        # The character goes home once it has finished what it was saying (a remark at the end
        # of a reading may still be under way): give it a few seconds.
        at_home() {
            [ "$cx" -ge $((mx + 18)) ] && [ "$cx" -lt $((mx + 195)) ] && [ "$cy" -ge $((my + 18)) ] &&
                [ "$cy" -lt $((my + 227)) ]
        }
        for _ in $(seq 40); do
            read -r cx cy cw ch <<<"$(geometry "$character")"
            at_home && break
            sleep 0.25
        done
        echo "$wm: character at $cx,$cy, its backdrop at $((mx + 18)),$((my + 18))"
        at_home || fail "$wm: the character is not at home after full screen"
    fi

    click_in "$main" 568 433 # Esci
    sleep 2
    stop_group "$program_group"
    [ -n "$compositor_group" ] && stop_group "$compositor_group"
    [ -n "$panel_group" ] && stop_group "$panel_group"
    stop_group "$wm_group"
    sleep 1
}

for wm in "${managers[@]}"; do session "$wm"; done

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "window managers: all checks passed (${managers[*]})"
