#!/bin/sh
# Records fixture.hexrec again from fixture.hex with the dev build (run from the source tree's root):
#   app/tests/replay/record-fixture.sh [build/dev/hexhouse]
# Then check it with the other builds: build/release/hexhouse --replay ... and build/asan/hexhouse --replay ...
# (both given --assets app/tests/replay/assets) must exit 0.
set -e
game=${1:-build/dev/hexhouse}
here=$(dirname "$0")
ALSOFT_DRIVERS=null "$game" --headless --assets "$here/assets" --scene Replay --script "$here/fixture.hex" \
    --record "$here/fixture.hexrec" --hash-every 10
