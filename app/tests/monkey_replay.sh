#!/bin/sh
# monkey_replay.sh GAME ASSETS: the monkey plays a room whose player stays hidden, breaks the soft-lock
# invariant and prints the command that replays its run; that replay finds the same invariant broken after
# the same frame, the recorded state hashes agree, and the replay writes no file.
game=$1
assets=$2
d=$(mktemp -d /tmp/hexhouse-monkey-XXXXXX)
trap 'rm -rf "$d"' EXIT
export ALSOFT_DRIVERS=null

"$game" --headless --monkey --seed 3 --seconds 60 --fixed-dt 0.05 --assets "$assets" --scene Locked \
    --record "$d/run.hexrec" >"$d/live.out" 2>&1
code=$?
cat "$d/live.out"
[ $code -eq 1 ] || { echo "the monkey's run exits with $code, not 1"; exit 1; }
broken=$(sed -n 's/^monkey: seed 3: invariant broken after frame \([0-9]*\) .*: \(soft-lock: .*\)$/\1 \2/p' "$d/live.out")
[ -n "$broken" ] || { echo "no soft-lock reported"; exit 1; }
replay=$(sed -n 's/^monkey: replay it: //p' "$d/live.out")
[ "$replay" = "$game --replay $d/run.hexrec --invariants --assets $assets" ] || { echo "replay command: $replay"; exit 1; }
# The replay writes no file: it runs in an empty folder, with the player's settings folders there too.
mkdir "$d/empty"
(cd "$d/empty" && HOME="$d/empty" XDG_CONFIG_HOME="$d/empty" $replay >"$d/replay.out" 2>&1)
code=$?
[ -z "$(ls -A "$d/empty")" ] || { ls -lAR "$d/empty"; echo "the replay wrote files"; exit 1; }
cat "$d/replay.out"
[ $code -eq 1 ] || { echo "the replay exits with $code, not 1"; exit 1; }
again=$(sed -n 's/^replay: invariant broken after frame \([0-9]*\): \(.*\)$/\1 \2/p' "$d/replay.out")
[ "$again" = "$broken" ] || { echo "the replay broke \"$again\", the run \"$broken\""; exit 1; }
grep -q '^hexhouse: .*went another way' "$d/replay.out" && { echo "the replay's state went another way"; exit 1; }
echo "the replay broke the same invariant after the same frame"
