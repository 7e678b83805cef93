#!/usr/bin/env python3
"""The README's list of the command line's options is the game's own: every option that `hexhouse --help`
prints (from the options' table, app/options.cpp) is named in the README's "Options:" paragraph, and that
paragraph names no other.

    app/tests/readme_options.py GAME README.md
"""
import re
import subprocess
import sys

game, readme = sys.argv[1], sys.argv[2]
usage = subprocess.run([game, "--help"], capture_output=True, text=True, check=True).stdout
table = {m.group(1) for m in re.finditer(r"^  (--[a-z][a-z-]*)", usage, re.M)}
text = open(readme).read()
start = text.index("\nOptions: ")
paragraph = text[start:text.index("\n\n", start)]
named = {m for span in re.findall(r"`([^`]*)`", paragraph) for m in re.findall(r"(?<![\w-])(--[a-z][a-z-]*)", span)}
problems = ["%s is an option the README does not name" % n for n in sorted(table - named)]
problems += ["the README names %s, which is no option" % n for n in sorted(named - table)]
for p in problems:
    print(p)
print("%d options, %d named in the README: %s" % (len(table), len(named), "the same" if not problems else "they differ"))
sys.exit(1 if problems or not table else 0)
