#!/usr/bin/env python3
"""Writes tests/scripts/house_use.hex, a player's walk through the house with the use button.

    tests/scripts/house_use.py [build/dev/hexhouse]

The walk below says where the player goes and what he looks at; the script turns his view with the
mouse (relative moves, as a player does) and walks with the axes. To aim from where he really stands,
the walk is first run once with the camera's position printed at each look; the script is then written
with the turns worked out from those positions. Run it again after the house or the player change.
"""
import json
import math
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "tests/scripts/house_use.hex")
GAME = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/dev/hexhouse")
CAMERA = "Player/CameraHolder/Camera"
SPEED = 2.5   # the player's walking speed (units per second)
DEGREES_PER_PIXEL = 0.15  # a pixel of mouse movement at the default look speed ("Mouse X" 0.015 a pixel, x 10)
EYE = {False: 1.4, True: 0.5}  # the camera above the feet, standing and crouched
START_YAW = 270  # the player's heading at the wake-up point


def r(v, n=3):
    v = round(v, n)
    return ("%g" % v) if v != 0 else "0"


class Walk:
    def __init__(self, seen=None):
        self.seen = seen  # camera positions by look, from the first run
        self.lines = []
        self.yaw, self.pitch = float(START_YAW), 0.0
        self.feet = [0.0, 0.0, 0.0]
        self.crouched = False
        self.looks = 0

    def L(self, *lines):
        self.lines.extend(lines)

    def turn(self, yaw, pitch=None, frames=1):
        dy = (yaw - self.yaw + 180) % 360 - 180
        dp = 0 if pitch is None else pitch - self.pitch
        if abs(dy) > 1e-6 or abs(dp) > 1e-6:
            self.L("mouse move %s %s" % (r(dy / DEGREES_PER_PIXEL, 2), r(-dp / DEGREES_PER_PIXEL, 2)))
        self.L("frames %d" % frames)
        self.yaw = (self.yaw + dy) % 360
        if pitch is not None:
            self.pitch = pitch

    def teleport(self, x, y, z):
        self.L("move Player %s %s %s" % (r(x), r(y), r(z)), "frames 2")
        self.feet = [x, y, z]

    def walk(self, x, z):
        """Turns toward the spot and walks there."""
        dx, dz = x - self.feet[0], z - self.feet[2]
        self.L("# walk to (%s, %s)" % (r(x), r(z)))
        self.turn(math.degrees(math.atan2(dx, dz)) % 360)
        self.L("axis Vertical 1", "seconds %s" % r(math.hypot(dx, dz) / SPEED, 4), "axis Vertical release", "frames 1")
        self.feet[0], self.feet[2] = x, z

    def at(self, x, z, within=0.1):
        self.L("expect position.x Player ~= %s within %s" % (r(x), within),
               "expect position.z Player ~= %s within %s" % (r(z), within))

    def aim(self, tx, ty, tz, what):
        """Turns the view onto a point of a thing."""
        self.L("# look at %s" % what)
        self.looks += 1
        if self.seen is None:
            self.L("echo @look %d" % self.looks, "position %s" % CAMERA)
            eye = [self.feet[0], self.feet[1] + EYE[self.crouched], self.feet[2]]
        else:
            eye = self.seen[str(self.looks)]
        dx, dy, dz = tx - eye[0], ty - eye[1], tz - eye[2]
        self.turn(math.degrees(math.atan2(dx, dz)) % 360, math.degrees(math.atan2(-dy, math.hypot(dx, dz))), 2)

    def crouch(self, on):
        self.L("press Interface/Crouch", "seconds 0.5", "expect Player.isCrouching == %s" % ("true" if on else "false"))
        self.crouched = on


def route(w):
    w.L("# A player's walk through the house with the use button: he walks (the axes), turns his view with the",
        "# mouse, reads the prompt or sees the use button, and presses it as a finger would. An item on each",
        "# floor, doors, a drawer, the kitchen's under-counter door crouched, the bookcase, the prison door with",
        "# and without its key, and the things that still ask for something.",
        "# Written by tests/scripts/house_use.py, which aims from where the player really stands: run it again",
        "# after the house or the player change.",
        "load Game",
        "# The intro keeps the player's object off until the day's first announcement, at 12 s; the witch",
        "# is put away, so that she does not come for the player on his walk.",
        "seconds 12.1",
        "hide Witch",
        "frames 3",
        "set Player.ModePcAndMobile \"PC\"",
        "# The carried items stand at their places of the first layout, whatever was drawn.",
        "move \"Items/Fuse\" -12.75 0.944 -42.725",
        "move \"Items/Screwdriver\" -20.5 3.494 -41.4",
        "move \"Items/Pail\" -19.3 -2.406 -43.4",
        "# The prison key on the barrels of the cellar hall, where it can be reached without a gate.",
        "move \"Items/Prison key\" -18.225 -1.856 -43.8",
        "frames 1",
        "expect active Interface/Use == false",
        "expect active Interface/Prompt == false",
        "")

    w.L("# ---- Ground floor: the electric room, its door, the fuse box and the fuse")
    w.teleport(-16.6, -0.07, -39.0)
    w.walk(-15.05, -39.0)
    w.at(-15.05, -39.0)
    w.aim(-14.325, 1.0, -39.01, "the electric room's door")
    w.L("expect active Interface/Use == true", "press Interface/Use", "expect PorteElectrice.isClose == false", "seconds 1")
    w.walk(-11.0, -39.2)
    w.at(-11.0, -39.2)
    w.aim(-11.0, 1.3, -38.52, "the electric box's door")
    w.L("# the electric box's door first; the fuse box is behind it",
        "expect active Interface/Use == true", "press Interface/Use", "expect PorteBoiteEctrique.isClose == false", "seconds 1")
    w.aim(-11.0, 1.424, -38.4, "the fuse box")
    w.L("# no fuse: a message, and no button to press",
        "expect Interface/Prompt:Text.text == \"You need a Fuse\"", "expect active Interface/Prompt == true",
        "expect active Interface/Use == false")
    w.walk(-12.75, -41.9)
    w.at(-12.75, -41.9)
    w.aim(-12.75, 0.944, -42.725, "the fuse on the shelf")
    w.L("# an item: the button shows; the line is left as it was (emptied and hidden on the way here)",
        "expect active Interface/Use == true", "expect active Interface/Prompt == false",
        "press Interface/Use", "expect Taking.TakeFuse == true", "expect exists Items/Fuse == false",
        "expect active \"Player/Hand/Fuse in hand\" == true", "frames 1", "expect active Interface/Drop == true")
    w.walk(-11.0, -39.2)
    w.aim(-11.0, 1.424, -38.4, "the fuse box")
    w.L("# with the fuse in hand the fuse box shows the button and no message",
        "expect active Interface/Use == true", "expect Interface/Prompt:Text.text == \"\"", "expect active Interface/Prompt == true",
        "")

    w.L("# ---- Ground floor: the kitchen door, the under-counter door (crouched) and the counter's drawer")
    w.teleport(-16.6, -0.07, -40.5)
    w.walk(-17.95, -40.5)
    w.at(-17.95, -40.5)
    w.aim(-18.675, 1.0, -40.51, "the kitchen door")
    w.L("expect active Interface/Use == true", "press Interface/Use", "expect PorteCuisine.isClose == false", "seconds 1")
    w.walk(-19.3, -40.5)
    w.walk(-20.3, -39.5)
    w.at(-20.3, -39.5)
    w.crouch(True)
    w.aim(-20.3, 0.324, -38.91, "the small door under the counter")
    w.L("expect active Interface/Use == true", "press Interface/Use",
        "expect PortePtiteScree1.colliderOn == false",
        "expect \"@House/Ground floor/Kitchen/PortePtiteScree1\":Animator.flag OuvrePorte == true")
    w.crouch(False)
    w.walk(-22.1, -39.6)
    w.at(-22.1, -39.6)
    w.aim(-22.1, 0.674, -38.91, "the counter's drawer")
    w.L("expect active Interface/Use == true", "press Interface/Use", "expect Gjar.isClose == false",
        "expect \"@House/Ground floor/Kitchen/Kitchen counter drawers/Gjar\":Animator.flag GjarOn == true",
        "seconds 1")
    w.aim(-22.1, 0.674, -39.26, "the drawer, open")
    w.L("# the drawer stands out now; a second press shuts it", "press Interface/Use", "expect Gjar.isClose == true",
        "")

    w.L("# ---- Upper floor: the library door, the screwdriver on the reading table, the bookcase's book")
    w.teleport(-16.6, 2.73, -40.7)
    w.walk(-17.95, -40.7)
    w.at(-17.95, -40.7)
    w.aim(-18.675, 3.8, -40.69, "the library door")
    w.L("expect active Interface/Use == true", "press Interface/Use", "expect Porte1.isClose == false", "seconds 1")
    w.walk(-20.5, -40.5)
    w.at(-20.5, -40.5)
    w.aim(-20.5, 3.494, -41.4, "the screwdriver on the reading table")
    w.L("expect active Interface/Use == true", "press Interface/Use",
        "# the screwdriver is taken and the fuse thrown",
        "expect Taking.TakeTourneVis == true", "expect Taking.TakeFuse == false", "expect exists \"Fuse (Clone)\" == true",
        "expect exists Items/Screwdriver == false")
    w.walk(-21.9, -40.5)
    w.walk(-21.9, -41.5)
    w.at(-21.9, -41.5)
    w.aim(-22.35, 4.024, -41.5, "the book of the bookcase")
    w.L("expect active Interface/Use == true", "press Interface/Use",
        "expect \"@House/Upper floor/Library/Bookcase\":Animator.flag LibraryOn == true",
        "expect Taking.TakeTourneVis == true",
        "")

    w.L("# ---- Upper floor: the bathroom door and the washer, which needs its key")
    w.teleport(-16.6, 2.73, -39.0)
    w.walk(-15.05, -39.0)
    w.at(-15.05, -39.0)
    w.aim(-14.325, 3.8, -39.01, "the bathroom door")
    w.L("press Interface/Use", "expect Porte2.isClose == false", "seconds 1")
    w.walk(-12.0, -39.3)
    w.at(-12.0, -39.3)
    w.aim(-11.6, 3.724, -38.38, "the washer of the washbasin")
    w.L("expect Interface/Prompt:Text.text == \"You need a Fauct key\"", "expect active Interface/Use == false",
        "expect RodelleLavabeau.colliderOn == true",
        "")

    w.L("# ---- Basement: the prison door, locked until its key; the key on the barrels; the pail inside")
    w.teleport(-16.6, -2.87, -40.7)
    w.walk(-17.95, -40.7)
    w.at(-17.95, -40.7)
    w.aim(-18.675, -1.8, -40.71, "the prison door")
    w.L("expect Interface/Prompt:Text.text == \"You need a key to a prison door\"", "expect active Interface/Use == false",
        "expect PortePrison.isClose == true")
    w.walk(-17.5, -43.8)
    w.at(-17.5, -43.8)
    w.aim(-18.225, -1.856, -43.8, "the prison key on the barrels")
    w.L("expect active Interface/Use == true", "press Interface/Use", "expect Taking.TakeClePrison == true",
        "expect exists \"TourneVis (Clone)\" == true")
    w.walk(-17.95, -40.7)
    w.aim(-18.675, -1.8, -40.71, "the prison door")
    w.L("expect active Interface/Use == true", "expect Interface/Prompt:Text.text == \"\"",
        "press Interface/Use", "expect PortePrison.isClose == false", "expect PortePrison.isOn == true", "seconds 1")
    w.walk(-20.1, -40.7)
    w.walk(-20.1, -42.9)
    w.at(-20.1, -42.9)
    w.aim(-19.3, -2.406, -43.4, "the pail on the stool")
    w.L("expect active Interface/Use == true", "press Interface/Use", "expect Taking.Takesou == true",
        "expect Taking.TakeClePrison == false")
    w.walk(-20.1, -40.7)
    w.aim(-19.165, -1.8, -41.2, "the prison door, open")
    w.L("# shut from inside, and opened again without the key: it stays unlocked",
        "press Interface/Use", "expect PortePrison.isClose == true", "seconds 1")
    w.aim(-18.675, -1.8, -40.71, "the prison door")
    w.L("expect active Interface/Use == true", "press Interface/Use", "expect PortePrison.isClose == false",
        "expect Taking.Takesou == true",
        "")

    w.L("# ---- Basement: the store door, the trip-wire and the hatch behind it")
    w.teleport(-16.6, -2.87, -46.1)
    w.walk(-15.05, -46.1)
    w.at(-15.05, -46.1)
    w.aim(-14.325, -1.8, -46.16, "the store door")
    w.L("press Interface/Use", "expect PorteBloodBizart.isClose == false", "seconds 1")
    w.walk(-9.3, -45.05)
    w.at(-9.3, -45.05)
    w.aim(-8.75, -2.576, -45.05, "the trip-wire")
    w.L("expect Interface/Prompt:Text.text == \"You need a Scissors\"", "expect active Interface/Use == false")
    w.aim(-8.31, -1.976, -45.05, "the hatch behind the wire")
    w.L("expect Interface/Prompt:Text.text == \"You can't open it now\"", "expect active Interface/Use == false",
        "# the wire cut (a stand-in for the scissors' cut)",
        "set CablePige.TuAsDejaUtuliseLeMgas true", "frames 1",
        "expect active Interface/Use == true", "press Interface/Use", "expect PortePtiteScree2.colliderOn == false")
    w.L("",
        "# In the keyboard-and-mouse mode G drops what is carried, as the drop button does.",
        "key down G", "frames 1", "key up G", "expect Taking.Takesou == false", "expect exists \"sou(Clone)\" == true")


def write(seen=None):
    w = Walk(seen)
    route(w)
    return "\n".join(w.lines) + "\n"


def main():
    first = os.path.join(ROOT, "build", "house_use_first_run.hex")
    with open(first, "w") as f:
        f.write(write())
    run = subprocess.run([GAME, "--headless", "--scene", "Game", "--script", first], capture_output=True, text=True,
                         env=dict(os.environ, ALSOFT_DRIVERS="null"))
    lines = run.stdout.splitlines()
    seen = {}
    for i, line in enumerate(lines):
        m = re.match(r"@look (\d+)$", line)
        if m:
            seen[m.group(1)] = json.loads(lines[i + 1])
    os.remove(first)
    with open(OUT, "w") as f:
        f.write(write(seen))
    print("wrote", os.path.relpath(OUT, ROOT))


if __name__ == "__main__":
    main()
