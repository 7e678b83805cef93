#!/bin/sh
# replay_autoplay.sh GAME SEED: records a whole game played by the bot (the easiest difficulty), then plays
# the recording back without the bot. The bot acts only through the input a player gives, so the replay's
# state hashes must be the live run's, to the end.
game=$1
seed=$2
d=$(mktemp -d /tmp/hexhouse-autoplay-XXXXXX)
trap 'rm -rf "$d"' EXIT
export ALSOFT_DRIVERS=null

"$game" --headless --autoplay --seed "$seed" --record "$d/run.hexrec" --hash-every 600 >"$d/live.out" 2>&1 ||
    { cat "$d/live.out"; echo "the bot's run failed"; exit 1; }
grep '^hash ' "$d/live.out" >"$d/live.hashes"
[ "$(grep -c '^hash end ' "$d/live.hashes")" -eq 1 ] || { cat "$d/live.out"; echo "the bot's run printed no end hash"; exit 1; }
"$game" --replay "$d/run.hexrec" >"$d/replay.out" 2>&1
code=$?
grep '^hash ' "$d/replay.out" >"$d/replay.hashes"
if [ $code -ne 0 ] || ! cmp -s "$d/live.hashes" "$d/replay.hashes"; then
    grep '^hexhouse' "$d/replay.out"
    diff "$d/live.hashes" "$d/replay.hashes" | head -5
    echo "the replay of the bot's game differs from the game"
    exit 1
fi
grep '^autoplay: seed' "$d/live.out" | tail -1
echo "the bot's game and its replay agree on $(wc -l <"$d/live.hashes") state hashes"
