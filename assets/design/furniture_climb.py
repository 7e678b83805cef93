"""Hexhouse: can the player's mover climb a piece of furniture?

Only the stairs are steps. The mover steps up its stepOffset, and its round bottom comes to rest on an
edge a little higher still, wherever the capsule's surface there is no steeper than its slopeLimit: an
edge up to stepOffset + radius x (1 - cos slopeLimit), and its skin width, can be climbed. This check
builds the house as scripts/build-house writes it and drops a ray just inside each edge and corner of
every piece that stands on its floor (2 cm in, where the capsule meets it): the first solid collider under
each must lie above that height, whatever the piece looks like (a bed's frame under its mattress, a
table's legs).

Standard library only; run by house_plan.py after it has written house-plan.json.
"""
import json
import math
import os

import probe_reach

INSET = 0.02


def climb_height():
    """How high an edge the player's mover climbs from the floor, by its own values in player.json."""
    with open(os.path.join(probe_reach.ROOT, "assets", "templates", "player.json")) as fh:
        player = json.load(fh)["templates"]["Player"]
    m = next(c for c in player["components"] if c["class"] == "CharacterController")
    return m["stepOffset"] + m["radius"] * (1 - math.cos(math.radians(m["slopeLimit"]))) + m["skinWidth"]


def check():
    """[(piece, the lowest top under its edges above the floor)], the climb height, and the problems."""
    bh = probe_reach.load_build_house()
    lib = probe_reach.load_templates()
    boxes = []
    identity = probe_reach.trs((0, 0, 0), (0, 0, 0), (1, 1, 1))
    for o in bh.scene()["objects"]:
        if o.get("name") not in ("Items", "Player", "Witch"):
            # every layer the player's mover meets ("Props", thrown items, it passes)
            probe_reach.solid_boxes(probe_reach.resolve(o, lib), identity, "", boxes, skip_layers=("Props",))
    climb = climb_height()
    results, problems = [], []
    for f in bh.PLAN["furniture"]:
        floor = bh.PLAN["levels"][f["level"]]["floor_y"]
        if abs(f["y"][0] - floor) > 1e-6:
            continue  # hung on a wall
        (x0, x1), (z0, z1), top = f["x"], f["z"], f["y"][1]
        xs, zs = (x0 + INSET, (x0 + x1) / 2, x1 - INSET), (z0 + INSET, (z0 + z1) / 2, z1 - INSET)
        lowest = math.inf
        for x in xs:
            for z in zs:
                if x == xs[1] and z == zs[1]:
                    continue  # the middle: only the edges are met from the floor
                start = [x, top + 0.05, z]
                hits = [t for t in (b.hit(start, [0, -1, 0]) for b in boxes) if t is not None]
                lowest = min(lowest, top + 0.05 - min(hits, default=math.inf) - floor)
        results.append((f["name"], round(lowest, 3)))
        if lowest <= climb:
            problems.append("%s: an edge at %.2f above the floor, within the player's climb of %.2f" % (f["name"], lowest, climb))
    return results, climb, problems


if __name__ == "__main__":
    res, climb, probs = check()
    print("the player's mover climbs %.3f" % climb)
    for r in res:
        print(*r)
    print("problems:", len(probs))
    for p in probs:
        print("  ", p)
