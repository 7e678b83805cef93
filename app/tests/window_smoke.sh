#!/usr/bin/env bash
# The game in a real window on the display this runs on (a virtual one under xvfb-run), driven by real
# window-system events from xdotool, as a player's keyboard and mouse would: the events go through the X
# server and SDL's event path, which the console's injected input skips.
#
#   app/tests/window_smoke.sh build/dev/hexhouse
#
# The game's state is read from outside through --state: each SIGUSR1 makes it write what the window
# shows and its console's answers to the questions below. Every step waits for its effect (asking again
# until it shows or a generous time is up), so a slow machine only makes the test slower. After each step
# the game must still be running and drawing.
set -u

game=${1:?usage: window_smoke.sh HEXHOUSE}
dir=$(mktemp -d /tmp/hexhouse-window-XXXXXX)
state=$dir/state
pid=
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
        wait "$pid" 2>/dev/null
    fi
    rm -rf "$dir"
}
trap cleanup EXIT

fail() {
    echo "window test: $*" >&2
    [ -f "$state" ] && { echo "--- last state"; cat "$state"; } >&2
    [ -f "$dir/out" ] && { echo "--- the game's output (end)"; tail -n 20 "$dir/out"; } >&2
    exit 1
}

cat >"$state.ask" <<'EOF'
get Player.isCrouching
get Player.ModePcAndMobile
position Player
get Player.Look
active Interface/Crouch
rect Interface/Crouch
get timescale
active Interface/PauseButton
active Interface/PausePanel
rect Interface/PausePanel/Resume
active Interface/DesktopHint
get @Interface/DesktopHint/Text:Text.text
get @Interface/Joystick:Joystick.enabled
EOF

# A settings file of its own, with the brightness chosen: the menu's first-start page stays away.
echo '{"brightnessChosen": 1}' >"$dir/settings.json"
ALSOFT_DRIVERS=null "$game" --scene Game --state "$state" --settings "$dir/settings.json" >"$dir/out" 2>&1 &
pid=$!

asked=1 # the first answer comes unasked
# Waits for answer number $asked.
answer() {
    local i
    for i in $(seq 600); do
        [ -f "$state" ] && [ "$(head -n 1 "$state")" = "dump $asked" ] && return 0
        kill -0 "$pid" 2>/dev/null || { wait "$pid"; fail "the game ended (exit code $?)"; }
        sleep 0.1
    done
    fail "no answer from the game in 60 s"
}
ask() {
    asked=$((asked + 1))
    kill -USR1 "$pid" 2>/dev/null || fail "the game is gone"
    answer
}
fact() { sed -n "s/^$1 //p" "$state"; }
reply() { grep -A 1 -Fx "> $1" "$state" | tail -n 1; }

# Asks until `test` succeeds: up to 90 s, for the slowest software rendering.
until_state() {
    local what=$1 i
    shift
    for i in $(seq 180); do
        ask
        "$@" && { echo "window test: $what"; return 0; }
        sleep 0.5
    done
    fail "$what did not happen"
}

# Frames run and are drawn: both counts go up.
frames=0
drawn=0
running() {
    local f d
    f=$(fact frames)
    d=$(fact drawn)
    [ "$f" -gt "$frames" ] && [ "$d" -gt "$drawn" ] && { frames=$f; drawn=$d; }
}
still_running() { until_state "running and drawing after $1" running; }

is() { [ "$(reply "$1")" = "$2" ]; }
begins() { case "$(reply "$1")" in "$2"*) return 0 ;; *) return 1 ;; esac; }
fact_is() { [ "$(fact "$1")" = "$2" ]; }
differs() { [ "$(reply "$1")" != "$2" ]; }

answer
window=$(xdotool search --pid "$pid" --onlyvisible | head -n 1)
[ -n "$window" ] || fail "no window of the game on the display"
still_running "the start"

# X coordinates of the middle of an interface element (the game's are from the bottom-left).
middle() {
    local r height
    r=$(reply "rect $1" | tr -d '[],')
    height=$(fact window | cut -d' ' -f2)
    read -r x y w h <<<"$r"
    awk -v x="$x" -v y="$y" -v w="$w" -v h="$h" -v H="$height" 'BEGIN { printf "%d %d", x + w / 2, H - (y + h / 2) }'
}
# A click of the mouse on the middle of an interface element, as placed in the last answer.
click_on() {
    local x y
    read -r x y <<<"$(middle "$1")"
    xdotool mousemove --window "$window" "$x" "$y" click 1
}

# Touch mode first: the mouse is a finger, and a click on the crouch button crouches, another stands.
until_state "the crouch button showing" is "active Interface/Crouch" true
# The player has appeared: the hint, once in the run, names the touch mode that is on.
until_state "the hint showing" is "active Interface/DesktopHint" true
until_state "the hint naming the touch mode" begins "get @Interface/DesktopHint/Text:Text.text" '"On a computer: Tab for keyboard'
until_state "the touch joystick on" is "get @Interface/Joystick:Joystick.enabled" true
click_on Interface/Crouch
until_state "crouching after a click on the crouch button" is "get Player.isCrouching" true
xdotool click 1
until_state "standing after a second click" is "get Player.isCrouching" false
still_running "the clicks"

# Tab: the keyboard-and-mouse mode, with the pointer captured.
xdotool key Tab
until_state "the keyboard-and-mouse mode after Tab" is "get Player.ModePcAndMobile" '"PC"'
until_state "the pointer captured" fact_is pointer captured
until_state "the hint naming the keyboard mode" begins "get @Interface/DesktopHint/Text:Text.text" '"Keyboard and mouse: WASD'
until_state "no touch joystick in the keyboard mode" is "get @Interface/Joystick:Joystick.enabled" false
still_running "Tab"

# How far apart two answers of numbers are, on their first and last ([x, y, z]: along the floor).
apart() { awk -v a="$1" -v b="$2" 'BEGIN {
    n = split(a, p, /[][, ]+/); split(b, q, /[][, ]+/)
    dx = p[2] - q[2]; dz = p[n - 1] - q[n - 1]; print sqrt(dx * dx + dz * dz) }'; }
moved() { awk -v d="$(apart "$(reply "$1")" "$2")" -v m="$3" 'BEGIN { exit !(d > m) }'; }

# W walks: half a metre along the floor.
before=$(reply "position Player")
xdotool keydown w
until_state "walking while W is held" moved "position Player" "$before" 0.5
xdotool keyup w
still_running "W"

# C crouches, the left Ctrl stands up again (the crouch button's keys).
xdotool key c
until_state "crouching after C" is "get Player.isCrouching" true
xdotool key Control_L
until_state "standing after the left Ctrl" is "get Player.isCrouching" false
still_running "C and Ctrl"

# The mouse looks, about 0.15 degrees a pixel at the default look speed: 200 pixels turn about 30.
heading() { reply "get Player.Look" | tr -d '[],' | cut -d' ' -f1; }
before=$(heading)
xdotool mousemove_relative -- 200 0
turned_by() { awk -v a="$before" -v b="$(heading)" -v lo="$1" -v hi="$2" 'BEGIN { d = b - a; exit !(d > lo && d < hi) }'; }
until_state "turning about 30 degrees with 200 pixels of the mouse" turned_by 20 40
echo "window test: the view turned $(awk -v a="$before" -v b="$(heading)" 'BEGIN { printf "%.1f", b - a }') degrees"
still_running "the mouse"

# The use and drop buttons. Each answer puts the player before a thing (the fuse on the electric room's
# shelf, where the first layout has it, then the kitchen door) with the witch put away; then he is put back
# where he stood, she comes back, and so do the questions of the other steps.
cp "$state.ask" "$dir/ask"
stood=$(reply "position Player" | tr -d '[],')
cat >"$state.ask" <<'EOF'
hide Witch
move "Items/Fuse" -12.75 0.944 -42.725
move Player -12.75 -0.07 -41.9
set Player.Look 180 25
active Interface/Use
active Interface/Drop
get Taking.TakeFuse
EOF
until_state "the use button showing before the fuse" is "active Interface/Use" true
# In the keyboard-and-mouse mode E presses the use button and G the drop button.
xdotool key e
until_state "the fuse taken with E" is "get Taking.TakeFuse" true
until_state "the drop button showing" is "active Interface/Drop" true
xdotool key g
until_state "the fuse dropped with G" is "get Taking.TakeFuse" false
still_running "E and G"
# F hides in the box and brings him out again (its hold button's key), the player's object off meanwhile.
cat >"$state.ask" <<'EOF'
hide Witch
move Player -9.0 -0.07 -47.9
set Player.Look 180 20
active Interface/HoldBox
get BoxOnePourHold.IsHolding
EOF
until_state "the box's hold button showing" is "active Interface/HoldBox" true
printf 'hide Witch\nactive Interface/HoldBox\nget BoxOnePourHold.IsHolding\n' >"$state.ask"
xdotool key f
until_state "in the box after F" is "get BoxOnePourHold.IsHolding" true
xdotool key f
until_state "out of the box after F again" is "get BoxOnePourHold.IsHolding" false
still_running "F"
cat >"$state.ask" <<'EOF'
hide Witch
move Player -17.95 -0.07 -40.5
set Player.Look 270 31.7
active Interface/Use
rect Interface/Use
get PorteCuisine.isClose
EOF
until_state "the use button showing before the kitchen door" is "active Interface/Use" true
# With the pointer free, a click on the use button presses it (and leaves the pointer free); a click
# elsewhere takes the pointer again.
xdotool key Escape
until_state "the pointer free" fact_is pointer free
click_on Interface/Use
until_state "the kitchen door opened with a click on the use button" is "get PorteCuisine.isClose" false
until_state "the pointer still free" fact_is pointer free
xdotool mousemove --window "$window" 640 360 click 1
until_state "the pointer captured after a click on the picture" fact_is pointer captured
printf 'move Player %s\nshow Witch\nactive Witch\n' "$stood" >"$state.ask"
until_state "the player back where he stood, and the witch" is "active Witch" true
mv "$dir/ask" "$state.ask"
still_running "the use button"

# The console (backquote) and the inspector (F1) open over the running game, and close again.
xdotool key grave
until_state "the console open" fact_is console open
still_running "opening the console"
xdotool key grave
until_state "the console closed" fact_is console closed
xdotool key F1
until_state "the inspector open" fact_is inspector open
still_running "opening the inspector"
xdotool key F1
until_state "the inspector closed" fact_is inspector closed
still_running "the tools"

# A smaller window: the picture and the interface follow.
rect_before=$(reply "rect Interface/Crouch")
xdotool windowsize "$window" 960 540
until_state "a picture of 960 x 540" fact_is screen "960 540"
until_state "the interface laid out again" differs "rect Interface/Crouch" "$rect_before"
still_running "the resize"

# F11: full screen, and back.
xdotool key F11
until_state "full screen after F11" fact_is fullscreen true
until_state "the picture filling the screen" fact_is screen "1280 720"
still_running "full screen"
xdotool key F11
until_state "a window again after F11" fact_is fullscreen false
until_state "the picture back at the window's 960 x 540" fact_is screen "960 540"
still_running "leaving full screen"

# Escape frees the pointer.
until_state "the pointer captured again" fact_is pointer captured
xdotool key Escape
until_state "the pointer free after Escape" fact_is pointer free
still_running "Escape"

# The hint has had its 8 s.
until_state "the hint gone" is "active Interface/DesktopHint" false

# With the pointer free, Escape opens the pause menu once its button shows (14 s into the house); a click
# on Resume goes on with the pointer captured again.
until_state "the pause button showing" is "active Interface/PauseButton" true
xdotool key Escape
until_state "paused after Escape with a free pointer" is "get timescale" 0
until_state "the pause panel showing" is "active Interface/PausePanel" true
click_on Interface/PausePanel/Resume
until_state "running again after a click on Resume" is "get timescale" 1
until_state "the pause panel gone" is "active Interface/PausePanel" false
until_state "the pointer captured again after Resume" fact_is pointer captured
still_running "the pause menu"

# The confirmation: Menu asks "Leave the house?", No goes back to the game with the pointer captured.
xdotool key Escape
until_state "the pointer free" fact_is pointer free
xdotool key Escape
until_state "paused again" is "get timescale" 0
cat >"$state.ask" <<'EOF'
get timescale
active Interface/PausePanel/AreYouSure
rect Interface/PausePanel/Menu
rect Interface/PausePanel/AreYouSure/No
EOF
ask
click_on Interface/PausePanel/Menu
until_state "the confirmation showing" is "active Interface/PausePanel/AreYouSure" true
until_state "the pointer free over the confirmation" fact_is pointer free
click_on Interface/PausePanel/AreYouSure/No
until_state "running again after No" is "get timescale" 1
until_state "the pointer captured after No" fact_is pointer captured
still_running "the confirmation"

# Q burns the witch with the special item while its button shows (the baby difficulty keeps her from
# catching him meanwhile).
cat >"$state.ask" <<'EOF'
set scriptJustPouDEuBool.BabyMode true
set Taking.TakeMusilimun true
move Player -16.6 -0.07 -46
set Player.Look 180 0
show Witch
move Witch -16.6 -0.076 -49
active Interface/Special
get Enemy.SorciereEstMort
EOF
until_state "the burn button showing" is "active Interface/Special" true
printf 'get Enemy.SorciereEstMort\n' >"$state.ask"
xdotool key q
until_state "the witch burned with Q" is "get Enemy.SorciereEstMort" true
still_running "Q"

# No day left: the end image comes up with the pointer captured and frees it, so that a click on its Menu
# button works at once; in the menu the shop's cards take clicks at once too.
cat >"$state.ask" <<'EOF'
set LesDaysPourPlayer.IlTeResteCombienDeViee 0
active Interface/TheEnd
rect Interface/TheEnd/Home
EOF
until_state "the end image showing" is "active Interface/TheEnd" true
until_state "the pointer free for the end image" fact_is pointer free
printf 'active Menu/Play\nrect Menu/Play\n' >"$state.ask"
click_on Interface/TheEnd/Home
until_state "the menu after a click on the end image's Menu" is "active Menu/Play" true
printf 'active Menu/Shop\nrect Menu/Shop/EyeWarning\nget StartGame.money\n' >"$state.ask"
click_on Menu/Play
until_state "the shop open" is "active Menu/Shop" true
until_state "the pointer free in the shop" fact_is pointer free
click_on Menu/Shop/EyeWarning
until_state "the eye warning bought with one click" is "get StartGame.money" 9
still_running "the end image and the shop"

echo "window test: every step passed"
