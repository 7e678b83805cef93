#!/usr/bin/env python3
"""Writes assets/design/progression.json: the house's progression as data for the autoplay bot.

    python3 assets/design/progression.py [--check]

What it holds:
- the walkways: spots where the player stands (level, x, z), the straight walks between them with the door
  or gate each crosses ("crawl": walked crouched), the two stairs, and for each door where to look at its leaf to open it (and the
  spot to open it from, for a door that swings toward the side it is reached from);
- the thirteen items (their objects under "Items", the flag `Taking` raises while one is carried) and the
  item places (the spot to stand at, crouched or not, and the point to look at);
- the four key sets (the objects that are switched on) and the four layouts (where each item lies);
- for each layout, the ordered steps of a whole game: walk to a spot, look at a point, press use until a
  condition holds (a console query), wait. The order comes from a small planner over the chains of the
  house (docs/house.md, "Progression"): one item carried at a time, an item taken only once its place is
  open, a kept item's every use done before the next item is taken.

The walkways are those of tests/scripts/house_escape.py (the proven walk of the first layout), with the
spots and doors the other layouts need added here. --check exits non-zero when the committed file differs.
"""
import importlib.machinery
import importlib.util
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
OUT = os.path.join(HERE, "progression.json")
PLAN = os.path.join(HERE, "house-plan.json")

_loader = importlib.machinery.SourceFileLoader("house_escape", os.path.join(ROOT, "tests/scripts/house_escape.py"))
_spec = importlib.util.spec_from_loader("house_escape", _loader)
walk = importlib.util.module_from_spec(_spec)
sys.argv, _argv = sys.argv[:1], sys.argv
_loader.exec_module(walk)
sys.argv = _argv

FLOOR = {"G": -0.076, "U": 2.724, "B": -2.876}

NODES = dict(walk.NODES)
EDGES = list(walk.EDGES)
DOORS = dict(walk.DOORS)
OPEN_FROM = dict(walk.OPEN_FROM)

# The spots and walks the other layouts need (each walk straight and clear of furniture and open leaves).
NODES.update({
    "G.workbench": ("G", -12.0, -44.1),
    "G.livingW": ("G", -22.0, -47.6), "G.closetOut": ("G", -21.95, -46.25), "G.closetIn": ("G", -21.86, -44.4),
    "G.closet": ("G", -21.85, -43.1), "G.livingcab": ("G", -20.2, -48.7), "G.sinkhatch": ("G", -20.3, -39.5),
    "U.bloodOut": ("U", -15.05, -46.1), "U.bloodIn": ("U", -13.6, -46.1), "U.camOut": ("U", -12.96, -45.2),
    "U.camIn": ("U", -12.96, -43.7), "U.camdesk": ("U", -12.6, -43.2),
    "U.tallcab": ("U", -13.05, -39.3), "U.knee": ("U", -19.8, -43.5), "U.eaves": ("U", -22.6, -45.3),
    "U.wardrobe": ("U", -21.4, -45.4), "U.chest": ("U", -19.7, -48.9),
    "B.pumpshelf": ("B", -19.75, -45.0), "B.storeshelf": ("B", -13.0, -48.7),
    # the blood table, where the special item lies when it was bought
    "U.blooddesk": ("U", -10.8, -45.9),
    # round the open leaves: the store door's (along z -46.6 east of its hinge), the chest's left leaf, the
    # big wardrobe's right leaf
    "B.storeE": ("B", -12.9, -46.1),
    # a little south of the tall bath cabinet's shut leaf, which the walk at z -39.0 grazes
    "U.bathIn": ("U", -12.9, -39.15),
    # the crawl tunnel between the living room and the kitchen, walked crouched: the witch loses the player
    # in it (the safe zone NafakEntreSalonEt)
    "G.tunnelS": ("G", -23.25, -46.0), "G.tunnel": ("G", -23.25, -43.6), "U.chestOut": ("U", -20.1, -48.9), "U.wardrobeOut": ("U", -21.4, -46.0),
})
EDGES += [
    ("G.garageIn", "G.workbench", None),
    ("G.living", "G.livingW", None), ("G.livingW", "G.closetOut", None),
    ("G.closetOut", "G.closetIn", "BebKzenaBizzart"), ("G.closetIn", "G.closet", None),
    ("G.living", "G.livingcab", None), ("G.arch", "G.livingcab", None), ("G.kitchenMid", "G.sinkhatch", None),
    ("U.hallS", "U.bloodOut", None), ("U.stairTop", "U.bloodOut", None), ("U.bloodOut", "U.bloodIn", "PorteBloodAndLit"),
    ("U.bloodIn", "U.camOut", None), ("U.bloodIn", "U.blooddesk", None), ("U.camOut", "U.camIn", "PortePtiteChambreCamera"), ("U.camIn", "U.camdesk", None),
    ("U.bathIn", "U.tallcab", None), ("U.libIn", "U.knee", None), ("U.wake", "U.eaves", None),
    ("U.wake", "U.wardrobeOut", None), ("U.wardrobeOut", "U.wardrobe", None),
    ("U.bedMid", "U.chestOut", None), ("U.chestOut", "U.chest", None),
    ("B.pumpIn", "B.pumpshelf", None), ("B.storeIn", "B.storeE", None), ("B.storeE", "B.storeshelf", None),
    ("G.livingW", "G.tunnelS", None), ("G.tunnelS", "G.tunnel", "crawl"),
]
# The beds' and the box's hold buttons: the spot in each one's zone (the plan's stand spot), walked to from
# the nearest spot of its room. Held there while she has not seen the player, she walks by.
HIDE_FROM = {"LitDeuxPlaceBitNoum": "U.padlocks", "LitPrison": "B.prisonMid", "litchmbreblood": "U.bloodIn",
             "BoxOnePourHold": "G.tap"}
HIDE_BUTTON = {"LitDeuxPlaceBitNoum": "Interface/HoldDoubleBed", "LitPrison": "Interface/HoldPrisonBed",
               "litchmbreblood": "Interface/HoldBloodBed", "BoxOnePourHold": "Interface/HoldBox"}
# The hiding wardrobes: walked into from a spot before the leaf's doorway, out of its swing (the spot of
# the walkways each is reached from), and shut from inside with the use button.
WARDROBE_FROM = {"DoorCachette1": ["G.livingW", "G.living"], "DoorCachette2": ["G.cupboard"],
                 "DoorCachette3": ["U.wake", "U.bedInside"], "DoorCachette4": ["U.readTable"],
                 "DoorCachette5": ["U.bedOut", "U.hallS"], "DoorCachette6": ["G.elecMid", "G.fuseBox"]}
# The spot before a doorway, 1.25 out from its middle, unless the room is too narrow there (the wall of the
# library nook stands 1.0 north of wardrobe 4's doorway: the spot is east of its open leaf).
WARDROBE_FRONT = {"DoorCachette4": (-22.7, -42.55)}
# The refuges she never enters: where the player waits in each, and the door he shuts behind him there (the
# blood cell's door only opens; the crawl tunnel has none, and her sight of him ends in it).
REFUGES = [("G.tunnel", None), ("G.closetIn", "BebKzenaBizzart"), ("U.camIn", "PortePtiteChambreCamera"),
           ("B.storeE", "PorteBloodBizart"), ("B.hammer", None)]
DIRECTION = {"N": (0, 1), "S": (0, -1), "E": (1, 0), "W": (-1, 0)}
LEAF_HEIGHT = 1.08  # where to look at a leaf above its floor
_plan = json.load(open(PLAN))
_door_plan = {d["cls"]: d for d in _plan["doors"]}


def leaf_point(cls, along, reach):
    """A point of the leaf of door `cls`: `along` its shut ("shut") or open ("open") direction, `reach` of
    its width from the hinge, at looking height."""
    d = _door_plan[cls]
    dx, dz = DIRECTION[d[along + "_direction"]]
    w = d["leaf"]["width"]
    return [round(d["position"][0] + dx * w * reach, 3), round(FLOOR[d["level"]] + LEAF_HEIGHT, 3),
            round(d["position"][2] + dz * w * reach, 3)]


def shut_query(cls):
    # Members 1 and 2 of the wardrobes read isOpen (false while shut), every other door isClose.
    return cls + (".isOpen == false" if cls in ("DoorCachette1", "DoorCachette2") else ".isClose == true")


for _u in _plan["usables"]:
    if _u.get("cls") in HIDE_FROM and _u["name"].endswith(" zone"):
        NODES["hide." + _u["cls"]] = (_u["level"], _u["stand"][0], _u["stand"][2])
        EDGES.append((HIDE_FROM[_u["cls"]], "hide." + _u["cls"], None))
    if _u.get("cls") in WARDROBE_FROM and _u["name"].endswith(" zone"):
        cls, d = _u["cls"], _door_plan[_u["cls"]]
        (sx, sz), (ox, oz) = DIRECTION[d["shut_direction"]], DIRECTION[d["open_direction"]]
        half = d["leaf"]["width"] / 2
        NODES["hide." + cls] = (_u["level"], _u["stand"][0], _u["stand"][2])
        NODES["front." + cls] = (_u["level"], *WARDROBE_FRONT.get(cls, (round(d["position"][0] + sx * half + ox * 1.25, 3),
                                                                       round(d["position"][2] + sz * half + oz * 1.25, 3))))
        EDGES.append(("front." + cls, "hide." + cls, cls))
        EDGES.extend((a, "front." + cls, None) for a in WARDROBE_FROM[cls])
DOORS.update({cls: tuple(leaf_point(cls, "shut", 0.5)) for cls in WARDROBE_FROM})
DOORS.update({
    "BebKzenaBizzart": (-21.86, 1.0, -45.08),
    "PorteBloodAndLit": (-14.325, 3.8, -46.11),
    "PortePtiteChambreCamera": (-12.96, 3.8, -44.43),
})

# Doors that open only once a step has unlocked them (the prison door with the prison key in hand, the
# balcony door once the padlocks are off): no way leads through them before.
LOCKED = {"PortePrison", "PorteBalcon"}

# Where the player stands for each item place (the node at the plan's stand spot).
PLACE_NODE = {
    "box": "U.box", "cubby": "B.cubby", "basin": "U.basin", "prison": "B.stool", "bloodcell": "B.hammer",
    "balcony": "U.square", "hearth": "G.hearth", "corridor": "B.ring", "passage": "B.tunnelDoor",
    "livingcab": "G.livingcab", "kitchencup": "G.cupboard", "sinkhatch": "G.sinkhatch", "closet": "G.closet",
    "toiletshelf": "G.toiletShelf", "workbench": "G.workbench", "elecshelf": "G.fuseShelf", "wardrobe": "U.wardrobe",
    "chest": "U.chest", "eaves": "U.eaves", "knee": "U.knee", "readtable": "U.readTable", "tallcab": "U.tallcab",
    "camdesk": "U.camdesk", "pumpshelf": "B.pumpshelf", "storeshelf": "B.storeshelf", "blooddesk": "U.blooddesk",
}
# The special item: at its passage spot in every layout, on the blood table when it was bought in the shop.
SPECIAL, SPECIAL_BOUGHT = 7, "blooddesk"
# The gate that keeps each gated place shut: the chain below that opens it.
PLACE_GATE = {"box": "box", "cubby": "wire", "basin": "washer", "prison": "prison", "bloodcell": "prison",
              "balcony": "hammer", "hearth": "hammer", "corridor": "pail", "passage": "stones"}

ITEMS = ["fuse", "screwdriver", "water-system key", "water-pump switch", "washbasin key", "prison key", "hammer",
         "special item", "stone square", "stone ring", "stone triangle", "scissors", "pail"]
FLAGS = ["TakeFuse", "TakeTourneVis", "TakeCleEau", "TakeCleElectric", "TakeCleLavaboo", "TakeClePrison", "TakeHammer",
         "TakeMusilimun", "TakeObjectCare", "TakeObjectCercle", "TakeObjectTriangle", "Takemgas", "Takesou"]
MODELS = ["Fuse", "Screwdriver", "Water key", "Pump switch", "Washbasin key", "Prison key", "Hammer", "Special item",
          "Stone square", "Stone ring", "Stone triangle", "Scissors", "Pail"]


def use(node, aim, until, what, wait=0.0, presses=3):
    return {"do": "use", "node": node, "aim": list(aim), "until": until, "what": what, "wait": wait, "presses": presses}


def go(node, what):
    return {"do": "go", "node": node, "what": what}


def pause(seconds, what, until=None):
    s = {"do": "wait", "seconds": seconds, "what": what}
    if until:
        s["until"] = until
    return s


# A leaf left open after taking an item that would block the way out: shut again.
AFTER_TAKE = {
    # the tall bath cabinet's door, open, leaves too narrow a gap beside the open bathroom door
    "tallcab": [use("U.tallcab", (-13.3, 3.6, -39.0), "PorteDirectLavabo.isClose == true",
                    "the tall cabinet's door, shut again", wait=1.0)],
}
# The chains: the item each needs, what else must be done first, and the uses that work it.
PLANKS = [use("G.hearth", (-23.17, y, -47.4), 'exists "House/Ground floor/Living room/Planks/bois%d" == false' % n,
              "plank %d" % n, wait=1.2) for n, y in ((0, 0.249), (1, 0.499), (2, 0.749), (3, 0.999))]
CHAINS = [
    ("fuse", 0, [], [
        use("G.fuseBox", (-11.0, 1.424, -38.4), "PlaceFuse.FuseAaSaPlace == true", "the fuse box")]),
    ("pump", 3, ["fuse"], [
        use("B.pump", (-22.88, -1.976, -46.9), "WaterPlacescript.PompeEauFoctione == true", "the pump's socket", wait=2.2)]),
    ("valve", 2, [], [
        use("B.valve", (-21.0, -1.676, -49.62), "PlaceCleEau.OuvrirBrasEau == true", "the valve")]),
    ("box", 1, [], [
        use("U.box", (-21.25, 3.874, -38.78), "CouvertureBoiteColoir.Vis1Ok == true", "the first screw", wait=1.3),
        use("U.box", (-20.75, 3.874, -38.78), "CouvertureBoiteColoir.Vis2Ok == true", "the second screw", wait=1.3),
        use("U.box", (-21.0, 3.874, -38.77), "Taking.TakeTourneVis == false", "the box's cover", wait=1.0)]),
    ("wire", 11, [], [
        use("B.wire", (-8.75, -2.576, -45.05), "CablePige.TuAsDejaUtuliseLeMgas == true", "the trip-wire"),
        pause(3.2, "the wire falls", 'exists CablePige == false'),
        use("B.wire", (-8.31, -1.976, -45.05), "PortePtiteScree2.colliderOn == false", "the hatch behind the wire", wait=1.0),
        {"do": "open", "gate": "the cut wire", "what": "the cubby"}]),
    ("washer", 4, [], [
        use("U.washer", (-11.6, 3.724, -38.38), "RodelleLavabeau.colliderOn == false", "the washer", wait=3.3)]),
    ("prison", 5, [], [
        use("U.padlocks", (-20.86, 3.824, -49.62), "LesCadna.Cadna1 == true", "the padlock"),
        dict(go("B.prisonMid", "the prison, opened with the key"), unlocks="PortePrison"),
        use("B.prisonMid", (-21.525, -1.876, -41.05), None, "the prison's blood door", wait=1.6, presses=1),
        {"do": "open", "gate": "PortePrisonBlood", "what": "the blood cell"}]),
    ("hammer", 6, ["prison"], [
        use("U.padlocks", (-20.86, 3.574, -49.62), "LesCadna.TrucPourHammer == true", "the fixing", wait=4.2),
        dict(go("U.balconyIn", "the balcony door"), unlocks="PorteBalcon"),
        *PLANKS]),
    ("pail", 12, ["fuse", "pump", "valve"], [
        use("G.tap", (-8.45, 1.024, -46.0), "sebella.IlEsRempli == true", "the tap"),
        use("B.fire", (-14.3, -1.6, -39.3), "Taking.Takesou == false", "the fire", wait=0.5),
        {"do": "open", "gate": "the fire", "what": "the basement corridor"}]),
    ("ring", 9, [], [
        use("B.wall", (-8.32, -1.676, -39.3), "Taking.TakeObjectCercle == false", "the ring's slot")]),
    ("triangle", 10, [], [
        use("B.wall", (-8.32, -1.676, -38.95), "Taking.TakeObjectTriangle == false", "the triangle's slot")]),
    ("square", 8, [], [
        use("B.wall", (-8.32, -1.676, -39.65), "Taking.TakeObjectCare == false", "the square's slot")]),
]
ESCAPE = [
    pause(3.5, "the wall sinks"),
    {"do": "open", "gate": "the stone wall", "what": "the passage"},
    use("B.tunnelDoor", (-2.6, -1.876, -39.3), "active Player == false", "the tunnel door", wait=0.2),
    pause(6.0, "the way out", "active Interface/EscapeEnd == true"),
]


def take(plan, place, item):
    info = plan["item_places"][place]
    return dict(use(PLACE_NODE[place], info["position"], "Taking.%s == true" % FLAGS[item],
                    "the %s (%s)" % (ITEMS[item], place)), take=item, crouch=info["posture"] == "crouch")


def plan_layout(plan, layout):
    places = {e["index"]: e for e in plan["layouts"][str(layout)]}
    done, steps = set(), []
    pending = list(CHAINS)
    while pending:
        for chain in pending:
            name, item, needs, uses = chain
            place = places[item]["place"]
            gate = PLACE_GATE.get(place)
            if all(n in done for n in needs) and (gate is None or gate in done):
                break
        else:
            raise SystemExit("progression.py: layout %d cannot be finished; left: %s" % (layout, [c[0] for c in pending]))
        pending.remove(chain)
        steps.append(take(plan, place, item))
        steps.extend(AFTER_TAKE.get(place, []))
        steps.extend(uses)
        done.add(name)
    return steps + ESCAPE


def build():
    plan = json.load(open(PLAN))
    nodes = {n: {"level": lv, "x": x, "z": z, "y": FLOOR[lv]} for n, (lv, x, z) in sorted(NODES.items())}
    edges = [{"a": a, "b": b, "through": g} for a, b, g in EDGES]
    stairs = [{"a": a, "b": b} for a, b in walk.STAIRS]
    doors = {cls: {"aim": list(aim), "shut": shut_query(cls), **({"from": OPEN_FROM[cls]} if cls in OPEN_FROM else {}),
                   **({"locked": True} if cls in LOCKED else {})} for cls, aim in sorted(DOORS.items())}
    for e in EDGES:
        for n in e[:2]:
            assert n in NODES, n
    for n in PLACE_NODE.values():
        assert n in NODES, n
    items = [{"index": i, "item": ITEMS[i], "object": "Items/" + MODELS[i], "flag": FLAGS[i]} for i in range(13)]
    layouts = {}
    for k in range(1, 5):
        layouts[str(k)] = {
            "items": [{"index": e["index"], "place": e["place"], "position": e["position"]} for e in plan["layouts"][str(k)]],
            "steps": plan_layout(plan, k),
        }
    key_sets = [{"index": i + 1, "object": "Key sets/" + ks["name"]} for i, ks in enumerate(plan["key_sets"])]
    # Where the bot hides from her: the refuges (rooms she never enters: it waits there while she hunts it,
    # its door shut behind it), the beds and the box (their hold buttons), the wardrobes (shut from inside).
    # She searches the last two kinds when she has seen the player within her 5 s.
    hides = [{"kind": "refuge", "spot": spot,
              **({"door": door, "shut": shut_query(door), "shutAim": leaf_point(door, "open", 0.35)} if door else {})}
             for spot, door in REFUGES]
    hides += [{"kind": "hold", "spot": "hide." + c, "button": HIDE_BUTTON[c]} for c in sorted(HIDE_FROM)]
    hides += [{"kind": "wardrobe", "spot": "hide." + c, "door": c, "shut": shut_query(c),
               "shutAim": leaf_point(c, "open", 0.35)} for c in sorted(WARDROBE_FROM)]
    for h in hides:
        assert h["spot"] in NODES, h
    return {
        "comment": "Written by assets/design/progression.py from the house plan and the walkways: do not edit.",
        "start": "U.wake",
        # where the wake-up after a catch puts the witch back
        "witchStart": plan["witch"]["start"],
        # the special item bought in the shop: taken from the blood table before anything else where she hunts
        "special": take(plan, SPECIAL_BOUGHT, SPECIAL),
        "player": {"walkSpeed": 2.5, "crouchSpeed": 1.0, "eye": 1.4, "eyeCrouched": 0.5, "reach": 1.6},
        "nodes": nodes, "edges": edges, "stairs": stairs, "doors": doors,
        "items": items, "keySets": key_sets, "layouts": layouts, "hidingPlaces": hides,
    }


def write_or_check(out, text, script):
    """Writes a generated file, or with --check says whether the committed one is what its script writes."""
    if "--check" in sys.argv:
        if open(out).read() != text:
            print("%s is not what %s writes: run it" % (os.path.relpath(out, ROOT), script))
            return 1
        return 0
    with open(out, "w") as f:
        f.write(text)
    print("wrote", os.path.relpath(out, ROOT))
    return 0


def main():
    return write_or_check(OUT, json.dumps(build(), indent=1) + "\n", "assets/design/progression.py")


if __name__ == "__main__":
    sys.exit(main())
