#!/usr/bin/env python3
"""Writes tests/scripts/house_escape.hex: a whole game in the house, from the wake-up to the way out.

    tests/scripts/house_escape.py [build/dev/hexhouse]

The game is started as the menu starts it in the easiest difficulty (the cross-scene flags set, then the
house loaded), with the first key set and the first layout drawn. The player then works every puzzle of
the house with the use button, carrying one item at a time, as docs/house.md's progression has it: he
walks from place to place with the axes along a graph of the house's walkways (doors opened on the way,
the stairs climbed), turns his view with the mouse and presses the use button as a finger would, and the
game ends in the menu after the tunnel door's cut-scene.

As in house_use.py, the walk is first run with the camera's position printed at each look, and written
again with the turns worked out from where the player really stands (until the positions settle). Run it
again after the house, the plan or the player change.
"""
import heapq
import importlib.machinery
import importlib.util
import json
import math
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
OUT = os.path.join(HERE, "house_escape.hex")
GAME = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/dev/hexhouse")

# The walker of house_use.py: turns with the mouse, walks with the axis, aims from where he stands.
_loader = importlib.machinery.SourceFileLoader("house_use", os.path.join(HERE, "house_use.py"))
_spec = importlib.util.spec_from_loader("house_use", _loader)
house_use = importlib.util.module_from_spec(_spec)
_loader.exec_module(house_use)

# The walkways (assets/design/walkways.py), walked with the feet where house_use.py puts them.
sys.path.insert(0, os.path.join(ROOT, "assets", "design"))
from walkways import NODES, EDGES, STAIRS, DOORS, OPEN_FROM

FLOOR = house_use.FLOOR
WAKE = ("U", -20.3, -45.8)  # where the player stands when the intro hands over

def graph():
    g = {n: [] for n in NODES}
    for a, b, gate in EDGES:
        (_, ax, az), (_, bx, bz) = NODES[a], NODES[b]
        d = math.hypot(ax - bx, az - bz)
        g[a].append((b, d, gate, None))
        g[b].append((a, d, gate, None))
    for a, b in STAIRS:
        (_, ax, az), (_, bx, bz) = NODES[a], NODES[b]
        d = math.hypot(ax - bx, az - bz) + 2
        g[a].append((b, d, None, "stair"))
        g[b].append((a, d, None, "stair"))
    return g


class Escape:
    """The game as it goes: where the player is, what is open, and the script's lines."""

    def __init__(self, walk):
        self.w = walk
        level, x, z = WAKE
        self.w.feet = [x, FLOOR[level], z]
        self.at_node = "U.wake"
        self.open = set()
        self.g = graph()

    def L(self, *lines):
        self.w.L(*lines)

    def path(self, goal):
        best = {self.at_node: 0.0}
        queue = [(0.0, self.at_node, [])]
        while queue:
            d, n, steps = heapq.heappop(queue)
            if n == goal:
                return steps
            if d > best.get(n, math.inf):
                continue
            for m, length, gate, kind in self.g[n]:
                if gate and gate.startswith("the ") and gate not in self.open:
                    continue  # a gate not yet done: no way through
                nd = d + length
                if nd < best.get(m, math.inf):
                    best[m] = nd
                    heapq.heappush(queue, (nd, m, steps + [(m, gate, kind)]))
        raise SystemExit("house_escape.py: no way from %s to %s" % (self.at_node, goal))

    def go(self, goal):
        """Walks there, opening the doors on the way."""
        for node, gate, kind in self.path(goal):
            if gate and not gate.startswith("the ") and gate not in self.open:
                self.open_door(gate)
            level, x, z = NODES[node]
            if kind == "stair":
                self.L("# the stair to the %s" % {"G": "ground floor", "U": "upper floor", "B": "basement"}[level])
            self.w.walk(x, z)
            self.w.feet[1] = FLOOR[level]
            self.at_node = node
        level, x, z = NODES[goal]
        self.w.at(x, z, 0.25)

    def open_door(self, cls):
        spot = OPEN_FROM.get(cls)
        if spot and self.at_node != spot:
            self.go(spot)
        self.aim(DOORS[cls], "the door %s" % cls)
        self.L("expect active Interface/Use == true", "press Interface/Use", "expect %s.isClose == false" % cls, "seconds 1")
        self.open.add(cls)

    def aim(self, target, what):
        self.w.aim(*target, what)

    def use(self, target, what, *expects, prompt=None):
        """Looks at a thing, sees the use button (or first a prompt), presses it."""
        self.aim(target, what)
        if prompt is not None:
            self.L("expect Interface/Prompt:Text.text == \"%s\"" % prompt)
        self.L("expect active Interface/Use == true", "press Interface/Use", *expects)

    def take(self, target, what, flag):
        self.use(target, what, "expect Taking.%s == true" % flag)


def route(e):
    L = e.L
    L("# A whole game in the house, through the use button, carrying one item at a time: the first key set and",
      "# the first layout, the easiest difficulty as the menu sets it. The player walks with the axes, turns his",
      "# view with the mouse and presses the use button as a finger would, from the wake-up in the bedroom to",
      "# the tunnel door; the cut-scene ends in the menu. Written by tests/scripts/house_escape.py, which aims",
      "# from where the player really stands: run it again after the house or the player change.",
      "load Menu",
      "frames 2",
      "# The menu's choices: the easiest difficulty (the witch never chases, catches or searches).",
      "set scriptJustPouDEuBool.BabyMode true",
      "# Seed 1 draws the first key set and the first layout.",
      "seed 1",
      "load Game",
      "frames 1",
      "expect log contains 1",
      "expect active \"Key sets/LesCles1\" == true",
      "expect scriptJustPouDEuBool.BabyMode == true",
      "# The intro hands over to the player at 12 s. The witch is put away: her own errands (the doors she",
      "# opens on her round) would change what the player finds.",
      "seconds 12.1",
      "hide Witch",
      "frames 2",
      "set Player.ModePcAndMobile \"PC\"",
      "frames 1",
      "")
    L("# ---- The fuse, into the fuse box of the electric room")
    e.go("U.bedInside")
    e.go("G.fuseBox")
    e.use((-11.0, 1.3, -38.52), "the electric box's door", "expect PorteBoiteEctrique.isClose == false", "seconds 1")
    e.aim((-11.0, 1.424, -38.4), "the fuse box")
    L("expect Interface/Prompt:Text.text == \"You need a Fuse\"", "expect active Interface/Use == false")
    e.go("G.fuseShelf")
    e.take((-12.75, 0.944, -42.725), "the fuse on the shelf", "TakeFuse")
    e.go("G.fuseBox")
    e.use((-11.0, 1.424, -38.4), "the fuse box", "expect PlaceFuse.FuseAaSaPlace == true", "expect Taking.TakeFuse == false",
          "expect active \"House/Ground floor/Electric room/FUSE\" == true", "frames 1")
    L("expect active Interface/Use == false", "")

    L("# ---- The pump switch from the toilet, fitted to the pump in the basement")
    e.go("G.toiletShelf")
    e.take((-19.0, 0.994, -42.225), "the pump switch on the toilet shelf", "TakeCleElectric")
    e.go("B.pump")
    e.use((-22.88, -1.976, -46.9), "the pump's socket", "expect WaterPlacescript.PompeEauFoctione == true",
          "expect Taking.TakeCleElectric == false", "seconds 2.2")
    L("expect \"House/Basement/Pump room/WaterPlace\":AudioSource.clip == \"pump_running\"", "")

    L("# ---- The screwdriver in the library, the coloured box's screws and cover, the water-system key in it")
    e.go("U.readTable")
    e.take((-20.5, 3.494, -41.4), "the screwdriver on the reading table", "TakeTourneVis")
    e.go("U.box")
    e.aim((-21.0, 3.874, -38.77), "the box's cover")
    L("expect active Interface/Use == true", "press Interface/Use", "expect CouvertureBoiteColoir.Vis1Ok == false",
      "# the cover holds while a screw is in")
    e.use((-21.25, 3.874, -38.78), "the first screw", "expect CouvertureBoiteColoir.Vis1Ok == true", "seconds 1.3")
    e.use((-20.75, 3.874, -38.78), "the second screw", "expect CouvertureBoiteColoir.Vis2Ok == true", "seconds 1.3")
    e.use((-21.0, 3.874, -38.77), "the box's cover", "expect Taking.TakeTourneVis == false",
          "expect \"@House/Upper floor/Library/Screwed cover/CouvertureBoiteColoir\":Animator.flag CouvertureBoiteColoirOpen == true",
          "seconds 1")
    e.take((-21.0, 3.774, -38.55), "the water-system key in the box", "TakeCleEau")
    e.go("B.valve")
    e.use((-21.0, -1.676, -49.62), "the valve", "expect PlaceCleEau.OuvrirBrasEau == true", "expect Taking.TakeCleEau == false")
    L("")

    L("# ---- The scissors from the kitchen's wall cupboard; the trip-wire cut; the washbasin key in its cubby")
    e.go("G.cupboard")
    e.use((-23.155, 1.624, -38.67), "the wall cupboard's door", "expect PtitArmoireMini.isClose == false", "seconds 1")
    e.take((-23.15, 1.424, -38.48), "the scissors in the cupboard", "Takemgas")
    e.go("B.wire")
    e.use((-8.75, -2.576, -45.05), "the trip-wire", "expect CablePige.TuAsDejaUtuliseLeMgas == true", "expect Taking.Takemgas == true",
          prompt="")
    L("# the wire goes 3 s after its cut", "seconds 3.2", "expect exists CablePige == false")
    e.use((-8.31, -1.976, -45.05), "the hatch behind the wire", "expect PortePtiteScree2.colliderOn == false", "seconds 1")
    e.open.add("the cut wire")
    e.go("B.cubby")
    e.take((-8.05, -2.256, -45.05), "the washbasin key in the cubby", "TakeCleLavaboo")
    L("")

    L("# ---- The washer of the washbasin; the prison key under its water")
    e.go("U.washer")
    e.use((-11.6, 3.724, -38.38), "the washer", "expect RodelleLavabeau.colliderOn == false", "seconds 3.3")
    e.go("U.basin")
    e.take((-12.0, 3.394, -38.575), "the prison key in the basin", "TakeClePrison")
    L("")

    L("# ---- The first padlock with the prison key; the prison and its blood cell; the hammer")
    e.go("U.padlocks")
    e.use((-20.86, 3.824, -49.62), "the padlock", "expect LesCadna.Cadna1 == true", "frames 2", "expect LesCadna.YesYouCan == false")
    e.aim(DOORS["PorteBalcon"], "the balcony door")
    L("# the padlocks still hold it: the button shows, the door stays shut", "press Interface/Use", "expect PorteBalcon.isClose == true")
    e.go("B.prisonMid")
    e.use((-21.525, -1.876, -41.05), "the prison's blood door", "seconds 1.6")
    e.open.add("PortePrisonBlood")
    e.go("B.hammer")
    e.take((-23.2, -2.106, -38.95), "the hammer in the blood cell", "TakeHammer")
    L("expect Taking.TakeClePrison == false", "")

    L("# ---- The fixing with the hammer: the padlocks are gone; the planks over the hearth")
    e.go("U.padlocks")
    e.use((-20.86, 3.574, -49.62), "the fixing", "expect LesCadna.TrucPourHammer == true", "frames 2",
          "expect LesCadna.YesYouCan == true", "seconds 4.2")
    e.go("U.balconyDoor")
    e.open_door("PorteBalcon")
    e.go("G.hearth")
    for n, y in ((0, 0.249), (1, 0.499), (2, 0.749), (3, 0.999)):
        e.use((-23.17, y, -47.4), "plank %d" % n, "expect Taking.TakeHammer == true", "seconds 1.2",
              "expect exists \"House/Ground floor/Living room/Planks/bois%d\" == false" % n)
    L("")

    L("# ---- The pail from the prison, filled at the garage's tap; the fire put out; the stone ring")
    e.go("B.stool")
    e.take((-19.3, -2.406, -43.4), "the pail on the stool", "Takesou")
    e.go("G.tap")
    e.use((-8.45, 1.024, -46.0), "the tap", "expect sebella.IlEsRempli == true", "expect Taking.Takesou == true")
    e.go("B.fire")
    e.use((-14.3, -1.6, -39.3), "the fire", "expect Taking.Takesou == false", "frames 2",
          "expect exists \"House/Basement/Basement corridor/Fire\" == false")
    e.open.add("the fire")
    e.go("B.ring")
    e.take((-10.7, -2.356, -40.05), "the stone ring on the crate", "TakeObjectCercle")
    e.go("B.wall")
    e.use((-8.32, -1.676, -39.3), "the ring's slot", "expect Taking.TakeObjectCercle == false",
          "expect active \"House/Basement/Basement corridor/CarePasmment/ObjectCercle\" == true")
    L("")

    L("# ---- The stone triangle from the hearth, the stone square from the balcony: the wall sinks")
    e.go("G.hearth")
    e.take((-23.45, 0.144, -47.4), "the stone triangle in the hearth", "TakeObjectTriangle")
    e.go("B.wall")
    e.use((-8.32, -1.676, -38.95), "the triangle's slot", "expect Taking.TakeObjectTriangle == false")
    e.go("U.square")
    e.take((-22.7, 3.444, -51.6), "the stone square on the balcony table", "TakeObjectCare")
    e.go("B.wall")
    e.use((-8.32, -1.676, -39.65), "the square's slot", "expect Taking.TakeObjectCare == false", "frames 2",
          "expect \"@House/Basement/Basement corridor/CarePasmment\":Animator.flag MurActive == true", "seconds 3.5")
    e.open.add("the stone wall")
    L("")

    L("# ---- The passage and the tunnel door: the cut-scene, the end image, the menu")
    e.go("B.tunnelDoor")
    e.use((-2.6, -1.876, -39.3), "the tunnel door", "expect active Player == false", "expect active Sehra == true",
          "expect active Cameras/CameraAnimation == true", "expect active Interface/Joystick == false")
    L("seconds 4.6", "expect active Interface/EscapeEnd == false", "seconds 0.2", "expect active Interface/EscapeEnd == true",
      "seconds 4.8", "expect scene == \"Game\"", "seconds 0.2", "expect scene == \"Menu\"",
      "# the choices made for the game are as the menu left them", "expect scriptJustPouDEuBool.BabyMode == true")


class Walk(house_use.Walk):
    """The walker that aims from the positions of the run before and prints them again, so that the runs
    can go on until the positions settle."""

    def __init__(self, seen, record):
        super().__init__(seen or None)
        self.record = record

    def walk(self, x, z):
        """Turns toward the spot and walks there; the axis let go, he goes on for a frame more."""
        dx, dz = x - self.feet[0], z - self.feet[2]
        self.L("# walk to (%s, %s)" % (house_use.r(x), house_use.r(z)))
        self.turn(math.degrees(math.atan2(dx, dz)) % 360)
        held = max(0.0, math.hypot(dx, dz) / house_use.SPEED - 1 / 60)
        self.L("axis Vertical 1", "seconds %s" % house_use.r(held, 4), "axis Vertical release", "frames 1")
        self.feet[0], self.feet[2] = x, z

    def aim(self, tx, ty, tz, what):
        self.L("# look at %s" % what)
        self.looks += 1
        if self.record:
            self.L("echo @look %d" % self.looks, "position %s" % house_use.CAMERA)
        key = str(self.looks)
        eye = self.seen[key] if self.seen and key in self.seen else [self.feet[0], self.feet[1] + house_use.EYE[self.crouched], self.feet[2]]
        dx, dy, dz = tx - eye[0], ty - eye[1], tz - eye[2]
        self.turn(math.degrees(math.atan2(dx, dz)) % 360, math.degrees(math.atan2(-dy, math.hypot(dx, dz))), 2)


def write(seen=None, record=False):
    e = Escape(Walk(seen, record))
    route(e)
    return "\n".join(e.w.lines) + "\n"


def run(text):
    script = os.path.join(ROOT, "build", "house_escape_run.hex")
    with open(script, "w") as f:
        f.write(text)
    out = subprocess.run([GAME, "--headless", "--scene", "Menu", "--script", script], capture_output=True, text=True,
                         env=dict(os.environ, ALSOFT_DRIVERS="null")).stdout
    os.remove(script)
    lines = out.splitlines()
    seen = {}
    for i, line in enumerate(lines):
        m = re.match(r"@look (\d+)$", line)
        if m:
            seen[m.group(1)] = json.loads(lines[i + 1])
    return seen, lines


def settled(a, b):
    return a.keys() == b.keys() and all(max(abs(p - q) for p, q in zip(a[k], b[k])) < 1e-3 for k in a)


def main():
    seen = {}
    for _ in range(6):
        again, _ = run(write(seen, record=True))
        if settled(again, seen):
            break
        seen = again
    text = write(seen)
    with open(OUT, "w") as f:
        f.write(text)
    _, lines = run(text)
    print("wrote", os.path.relpath(OUT, ROOT))
    for line in lines:
        if re.search(r"expected|failed|error", line):
            print(line)


if __name__ == "__main__":
    main()
