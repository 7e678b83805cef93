"""Hexhouse: can the look-at probe reach every item of every layout?

The probe ray runs from the player's camera (1.4 above the feet, 0.5 crouched) at most 1.7 units and
stops on the first solid box collider of any layer but "IngoreDetect". This check builds the house as
scripts/build-house writes it (the same objects and templates), opens everything that opens (every
swinging door and wardrobe leaf at its open angle, the hatches and the washer without their colliders,
the blood door's and the basin water's colliders gone, the bookcase slid aside) and takes away what the
gates take away (the fire, the stone wall, the planks, the padlocks, the trip-wire, the screwed box's
cover and screws). Then, for each layout, with the thirteen items at their places, it casts the ray
from the spot where the player stands for each item toward the middle of the item's collider: the
first thing it meets must be that item, within reach.

Standard library only; run by house_plan.py after it has written house-plan.json.
"""
import copy
import glob
import importlib.machinery
import importlib.util
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
REACH = 1.7
EYE = {"stand": 1.4, "crouch": 0.5}
# What the gates take away once they are done.
GATES_GONE = ["DesactiveFire", "CarePasmment", "bois0", "bois1", "bois2", "bois3", "Cadna1", "TrucPourHammer",
              "CablePige", "CouvertureBoiteColoir", "Vis1", "Vis2"]


def load_build_house():
    loader = importlib.machinery.SourceFileLoader("build_house", os.path.join(ROOT, "scripts", "build-house"))
    found = importlib.util.spec_from_loader("build_house", loader)
    module = importlib.util.module_from_spec(found)
    loader.exec_module(module)
    return module


# ---------------------------------------------------------------- the scene format's templates
def load_templates():
    lib = {}
    for f in sorted(glob.glob(os.path.join(ROOT, "assets", "templates", "*.json"))):
        lib.update(json.load(open(f)).get("templates", {}))
    return lib


def resolve(obj, lib):
    """An object as the scene loader builds it: a copy of its template, changed by its own keys."""
    templated = "template" in obj
    out = copy.deepcopy(resolve(lib[obj["template"]], lib)) if templated else {}
    apply_keys(out, obj, lib, templated)
    return out


def apply_keys(node, keys, lib, templated):
    node.setdefault("components", [])
    node.setdefault("children", [])
    for k in ("name", "tag", "layer", "active", "position", "rotation", "scale"):
        if k in keys:
            node[k] = keys[k]
    for c in keys.get("components", []):
        # a template's copy holds one component of a class: a listed one changes it
        same = next((x for x in node["components"] if x["class"] == c["class"]), None) if templated else None
        if same is not None:
            same.update(c)
        else:
            node["components"].append(dict(c))
    node["children"] += [resolve(ch, lib) for ch in keys.get("children", [])]
    for path, sub in keys.get("override", {}).items():
        target = node
        for part in path.split("/"):
            target = next(c for c in target["children"] if c.get("name") == part)
        apply_keys(target, sub, lib, True)


# ---------------------------------------------------------------- transforms: 4 x 4 matrices as lists
def mat_mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(4)) for j in range(4)] for i in range(4)]


def trs(p, e, s):
    """Position, Euler angles (degrees, applied Z, then X, then Y) and scale."""
    x, y, z = (math.radians(v) for v in e)
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), math.sin(z)
    rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]]
    ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]
    rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]]
    m3 = lambda a, b: [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]
    r = m3(ry, m3(rx, rz))
    return [[r[i][0] * s[0], r[i][1] * s[1], r[i][2] * s[2], p[i]] for i in range(3)] + [[0, 0, 0, 1]]


def affine_inverse(m):
    a = [row[:3] for row in m[:3]]
    det = (a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0])
           + a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]))
    inv = [[(a[(j + 1) % 3][(i + 1) % 3] * a[(j + 2) % 3][(i + 2) % 3] - a[(j + 1) % 3][(i + 2) % 3] * a[(j + 2) % 3][(i + 1) % 3]) / det
            for j in range(3)] for i in range(3)]
    t = [-sum(inv[i][k] * m[k][3] for k in range(3)) for i in range(3)]
    return [inv[i] + [t[i]] for i in range(3)] + [[0, 0, 0, 1]]


def apply(m, v, w=1.0):
    return [m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2] + m[i][3] * w for i in range(3)]


class Box:
    """A solid box collider: the inverse of its placement, so that rays are tested in its own space."""

    def __init__(self, path, world, centre, size):
        self.path = path
        self.inverse = affine_inverse(mat_mul(world, trs(centre, (0, 0, 0), (1, 1, 1))))
        self.half = [abs(v) / 2 for v in size]

    def hit(self, origin, direction):
        """Distance along the ray to where it enters the box; None when it misses or starts inside."""
        o, d = apply(self.inverse, origin), apply(self.inverse, direction, 0.0)
        t0, t1 = -math.inf, math.inf
        for i in range(3):
            if abs(d[i]) < 1e-12:
                if abs(o[i]) > self.half[i]:
                    return None
                continue
            a, b = (-self.half[i] - o[i]) / d[i], (self.half[i] - o[i]) / d[i]
            t0, t1 = max(t0, min(a, b)), min(t1, max(a, b))
        if t0 > t1 or t1 < 0 or t0 < 0:
            return None
        return t0


def solid_boxes(node, parent, path, out, skip_layers=("IngoreDetect",)):
    """The solid box colliders of an object and its children, but those on `skip_layers` (the probe
    passes the "IngoreDetect" layer)."""
    if node.get("active", True) is False:
        return
    world = mat_mul(parent, trs(node.get("position", [0, 0, 0]), node.get("rotation", [0, 0, 0]), node.get("scale", [1, 1, 1])))
    here = path + "/" + node.get("name", "") if path else node.get("name", "")
    if node.get("layer", "Default") not in skip_layers:
        for c in node.get("components", []):
            if c["class"] == "BoxCollider" and not c.get("isTrigger") and c.get("enabled", True):
                out.append(Box(here, world, c.get("center", [0, 0, 0]), c.get("size", [1, 1, 1])))
    for ch in node.get("children", []):
        solid_boxes(ch, world, here, out, skip_layers)


# ---------------------------------------------------------------- the house with everything open
def opened_house(bh, lib):
    plan = bh.PLAN
    objects = [resolve(o, lib) for o in bh.scene()["objects"]]

    def each(nodes, fn):
        for n in nodes:
            fn(n)
            each(n.get("children", []), fn)

    def drop(name):
        def fn(n):
            n["children"] = [c for c in n.get("children", []) if c.get("name") != name]
        each(objects, fn)

    doors = {d["name"]: d for d in plan["doors"]}
    hinged = {n for n, row in bh.HINGED.items() if row[3]}
    slide = next(c["position"] for c in bh.BOOKCASE_OPENING if c["class"] == "AnimatorMotion")

    def open_up(n):
        name = n.get("name")
        if name in doors:
            d = doors[name]
            # the two wardrobes of the inverted flag stand open at closeAngle
            angle = d["closeAngle"] if d["cls"] in ("DoorCachette1", "DoorCachette2") else d["openAngle"]
            n["rotation"] = [d["tilt"], 0, angle]
        # the hatches and the washer switch their colliders off, the blood door's is removed
        if name in hinged or name == "RodelleLavabeau":
            for c in n["components"]:
                if c["class"] == "BoxCollider":
                    c["enabled"] = False
        if name == "Bookcase":
            n["position"] = [a + b for a, b in zip(n["position"], slide)]
    each(objects, open_up)
    for name in GATES_GONE + ["BasinWater", "Items"]:
        drop(name)
    objects = [o for o in objects if o.get("name") not in ("Items", "Player", "Witch")]
    boxes = []
    identity = trs((0, 0, 0), (0, 0, 0), (1, 1, 1))
    for o in objects:
        solid_boxes(o, identity, "", boxes)
    return boxes


def item_box(lib, model, place):
    t = resolve(lib[model + " in house"], lib)
    c = next(c for c in t["components"] if c["class"] == "BoxCollider")
    world = trs(place, (0, 0, 0), (1, 1, 1))
    centre = c.get("center", [0, 0, 0])
    return Box(model, world, centre, c["size"]), apply(world, centre)


def check():
    """[(layout, item, place, ok, distance, what the ray meets first)] and the problems found."""
    bh = load_build_house()
    lib = load_templates()
    house = opened_house(bh, lib)
    plan = bh.PLAN
    results, problems = [], []
    for layout in sorted(plan["layouts"]):
        entries = plan["layouts"][layout]
        items = [item_box(lib, bh.ITEM_MODELS[e["index"]], e["position"]) for e in entries]
        for e, (target, aim) in zip(entries, items):
            place = plan["item_places"][e["place"]]
            level_y = plan["levels"][place["level"]]["floor_y"]
            eye = [place["stand"][0], level_y + EYE[place["posture"]], place["stand"][1]]
            to = [a - b for a, b in zip(aim, eye)]
            length = math.sqrt(sum(v * v for v in to))
            direction = [v / length for v in to]
            first, first_at = None, math.inf
            for b in house + [i for i, _ in items]:
                t = b.hit(eye, direction)
                if t is not None and t < first_at:
                    first, first_at = b, t
            ok = first is target and first_at <= REACH
            results.append((layout, e["item"], e["place"], ok, round(first_at, 2), first.path if first else "nothing"))
            if not ok:
                why = "out of reach (%.2f)" % first_at if first is target else "the ray meets %s first" % (first.path if first else "nothing")
                problems.append("layout %s: the probe cannot reach the %s at %s: %s" % (layout, e["item"], e["place"], why))
    return results, problems


if __name__ == "__main__":
    res, probs = check()
    for r in res:
        print(*r)
    print("problems:", len(probs))
    for p in probs:
        print("  ", p)
