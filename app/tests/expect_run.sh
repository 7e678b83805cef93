#!/bin/sh
# expect_run.sh CODE TEXT COMMAND...: runs COMMAND; passes when it exits with CODE and exactly one line of
# its output (standard output and error together) holds TEXT.
code=$1
text=$2
shift 2
out=$("$@" 2>&1)
got=$?
printf '%s\n' "$out"
[ "$got" -eq "$code" ] || { echo "expected exit code $code, got $got"; exit 1; }
n=$(printf '%s\n' "$out" | grep -c -F -- "$text")
[ "$n" -eq 1 ] || { echo "expected one line holding: $text (found $n)"; exit 1; }
