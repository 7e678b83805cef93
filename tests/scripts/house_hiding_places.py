#!/usr/bin/env python3
"""Writes tests/scripts/house_hiding_places.hex: every hiding place of the autoplay bot's data
(assets/design/progression.json, "hidingPlaces") used as the bot uses it, in the real house.

    tests/scripts/house_hiding_places.py [--check]

- a wardrobe: from the spot before it, the use button on its shut leaf opens it; inside, the use button on
  the open leaf (the data's shutAim) shuts him in; looking at the leaf again, the use button lets him out;
- a bed or the box: in its zone its hold button shows; pressed, he is hidden; pressed again, he is out;
- a refuge with a door: at the spot inside, the use button on the open leaf shuts it, and on the shut leaf
  opens it again.
The player is put at each spot and turned with Player.Look (the bot walks there and turns with the mouse);
what is tested is that the data's spots and aims work the house's leaves and buttons. --check exits non-zero
when the committed script differs (run it again after the plan or the data change).
"""
import importlib.machinery
import importlib.util
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
OUT = os.path.join(HERE, "house_hiding_places.hex")
DATA = json.load(open(os.path.join(ROOT, "assets/design/progression.json")))
EYE = 1.4  # the camera above his feet, standing


def feet(node):
    n = DATA["nodes"][node]
    return n["x"], n["y"], n["z"]


def look(node, aim):
    x, y, z = feet(node)
    dx, dy, dz = aim[0] - x, aim[1] - (y + EYE), aim[2] - z
    yaw = math.degrees(math.atan2(dx, dz)) % 360
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return "set Player.Look %.2f %.2f" % (yaw, pitch)


def move(node):
    x, y, z = feet(node)
    return "move Player %.3f %.3f %.3f" % (x, y + 0.006, z)


def open_query(shut):
    return shut.replace("== true", "== false") if shut.endswith("== true") else shut.replace("== false", "== true")


def script():
    L = ["# Written by tests/scripts/house_hiding_places.py from assets/design/progression.json: do not edit.",
         "# Every hiding place of the bot's data, worked as the bot works it (see the script's notes).",
         "# The easiest difficulty: she searches no place he is put in after she saw him.",
         "load Menu", "frames 1", "set scriptJustPouDEuBool.BabyMode true", "load Game", "frames 2", "seconds 13",
         "set Player.ModePcAndMobile \"PC\""]
    doors = DATA["doors"]
    for h in DATA["hidingPlaces"]:
        spot = h["spot"]
        if h["kind"] == "wardrobe":
            cls = h["door"]
            front = "front." + cls
            L += ["", "# %s, the wardrobe %s" % (spot, cls), move(front), look(front, doors[cls]["aim"]), "frames 3",
                  "expect active Interface/Use == true", "press Interface/Use", "seconds 0.8",
                  "expect " + open_query(h["shut"]), move(spot), look(spot, h["shutAim"]), "frames 3",
                  "expect %s.PlayerDansBoite%s == true" % (cls, cls[-1]),
                  "expect active Interface/Use == true", "press Interface/Use", "seconds 0.8", "expect " + h["shut"],
                  look(spot, doors[cls]["aim"]), "frames 3", "expect active Interface/Use == true",
                  "press Interface/Use", "seconds 0.8", "expect " + open_query(h["shut"]),
                  "frames 3"]
        elif h["kind"] == "hold":
            L += ["", "# %s, its hold button" % spot, move(spot), "frames 3", "expect active %s == true" % h["button"],
                  "press " + h["button"], "expect active Player == false", "seconds 0.5",
                  "press " + h["button"], "expect active Player == true", "frames 2",
                  "frames 3"]
        elif "door" in h:
            cls = h["door"]
            L += ["", "# %s, the refuge's door %s shut behind him and opened again" % (spot, cls),
                  "call %s.OpenDoor" % cls, "seconds 0.8", "expect " + open_query(h["shut"]), move(spot),
                  look(spot, h["shutAim"]), "frames 3", "expect active Interface/Use == true", "press Interface/Use",
                  "seconds 0.8", "expect " + h["shut"], look(spot, doors[cls]["aim"]), "frames 3",
                  "expect active Interface/Use == true", "press Interface/Use", "seconds 0.8",
                  "expect " + open_query(h["shut"]), "frames 3"]
    return "\n".join(L) + "\n"


def main():
    # The writer of the bot's data writes this one too (or checks it).
    loader = importlib.machinery.SourceFileLoader("progression", os.path.join(ROOT, "assets/design/progression.py"))
    module_spec = importlib.util.spec_from_loader("progression", loader)
    progression = importlib.util.module_from_spec(module_spec)
    loader.exec_module(progression)
    return progression.write_or_check(OUT, script(), "tests/scripts/house_hiding_places.py")


if __name__ == "__main__":
    sys.exit(main())
