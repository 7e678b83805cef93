#!/usr/bin/env bash
# replay_window.sh GAME: a windowed run of the demonstration room, recorded while real window-system events
# (xdotool: keys, a drag with the mouse) fly the camera at the window's own frame times, and ended by
# SIGTERM as a closed window would be; the recording, replayed headless, must give the same state hashes.
# Run under xvfb-run.
set -u
game=${1:?usage: replay_window.sh HEXHOUSE}
dir=$(mktemp -d /tmp/hexhouse-replay-window-XXXXXX)
pid=
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; wait "$pid" 2>/dev/null; fi
    rm -rf "$dir"
}
trap cleanup EXIT
fail() {
    echo "replay window test: $*" >&2
    [ -f "$dir/out" ] && { echo "--- the game's output (end)"; tail -n 20 "$dir/out"; } >&2
    exit 1
}
export ALSOFT_DRIVERS=null

"$game" --scene Demo --state "$dir/state" --record "$dir/run.hexrec" --hash-every 30 >"$dir/out" 2>&1 &
pid=$!
for i in $(seq 600); do
    [ -f "$dir/state" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the game ended"
    sleep 0.1
done
[ -f "$dir/state" ] || fail "no window in 60 s"
window=$(xdotool search --pid "$pid" --onlyvisible | head -n 1)
[ -n "$window" ] || fail "no window found"
xdotool mousemove --window "$window" 900 300
xdotool keydown --window "$window" w
sleep 0.6
xdotool keyup --window "$window" w
xdotool mousedown 1
for step in 1 2 3 4 5; do
    xdotool mousemove_relative -- 20 5
    sleep 0.05
done
xdotool mouseup 1
xdotool keydown --window "$window" d
sleep 0.3
xdotool keyup --window "$window" d
sleep 0.3
kill -TERM "$pid"
wait "$pid"
code=$?
pid=
[ $code -eq 0 ] || fail "the game ended with exit code $code"

grep -q ' key down W$' "$dir/run.hexrec" || fail "the key W is not in the recording"
grep -q ' mouse down left ' "$dir/run.hexrec" || fail "the mouse button is not in the recording"
[ "$(grep -c ' dt ' "$dir/run.hexrec")" -gt 5 ] || fail "the window's frame times are not in the recording"
grep '^hash ' "$dir/out" >"$dir/live.hashes"
"$game" --replay "$dir/run.hexrec" >"$dir/replay.out" 2>&1 || { grep '^hexhouse' "$dir/replay.out"; fail "the replay went another way"; }
grep '^hash ' "$dir/replay.out" >"$dir/replay.hashes"
cmp -s "$dir/live.hashes" "$dir/replay.hashes" || { diff "$dir/live.hashes" "$dir/replay.hashes" | head; fail "the hashes differ"; }
echo "the windowed run and its replay agree on $(wc -l <"$dir/live.hashes") state hashes"
