#!/bin/sh
# replay_house.sh GAME HASH_EVERY RUN-OPTIONS...: runs the game headless with RUN-OPTIONS and --record
# (a console script, --script FILE, or the bot, --autoplay --seed N), then replays the recording twice.
# The state hashes of the three runs must agree, and each replay must agree with the hashes the recording
# holds (its exit code), and neither replay may write a file. A bot's game replayed without the bot
# agreeing shows that the bot acts only through the input a player gives. On a difference, both runs are
# made again writing the state they hash (--state-dump), and the first lines that differ are shown: the
# object and field where they parted.
game=$1
every=$2
shift 2
d=$(mktemp -d /tmp/hexhouse-replay-XXXXXX)
trap 'rm -rf "$d"' EXIT
export ALSOFT_DRIVERS=null

"$game" --headless "$@" --record "$d/run.hexrec" --hash-every "$every" >"$d/live.out" 2>&1 ||
    { cat "$d/live.out"; echo "the recorded run failed"; exit 1; }
grep '^hash ' "$d/live.out" >"$d/live.hashes"
[ "$(grep -c '^hash end ' "$d/live.hashes")" -eq 1 ] || { cat "$d/live.out"; echo "the recorded run printed no end hash"; exit 1; }

# A replay writes no file: it runs in an empty folder, with the player's settings folders there too.
mkdir "$d/empty"
for i in 1 2; do
    (cd "$d/empty" && HOME="$d/empty" XDG_CONFIG_HOME="$d/empty" "$game" --replay "$d/run.hexrec" >"$d/replay$i.out" 2>&1)
    code=$?
    [ -z "$(ls -A "$d/empty")" ] || { ls -lAR "$d/empty"; echo "replay $i wrote files"; exit 1; }
    grep '^hash ' "$d/replay$i.out" >"$d/replay$i.hashes"
    if [ $code -ne 0 ] || ! cmp -s "$d/live.hashes" "$d/replay$i.hashes"; then
        grep '^hexhouse' "$d/replay$i.out"
        diff "$d/live.hashes" "$d/replay$i.hashes" | head -5
        "$game" --headless "$@" --hash-every "$every" --state-dump "$d/live.txt" >/dev/null 2>&1
        "$game" --replay "$d/run.hexrec" --state-dump "$d/replay.txt" >/dev/null 2>&1
        echo "replay $i differs from the recorded run; the first lines of their states that differ:"
        diff "$d/live.txt" "$d/replay.txt" | head -12
        exit 1
    fi
done
grep '^autoplay: seed' "$d/live.out" | tail -1
echo "the recorded run and two replays agree on $(wc -l <"$d/live.hashes") state hashes"
