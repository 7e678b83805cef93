#!/usr/bin/env python3
"""Hexhouse: the house plan as data.

Running this script writes assets/design/house-plan.json and the generated
tables of docs/house/plan-tables.md, and checks the numbers of the plan:
reach of every usable thing, stair rise, doorway widths, overlaps of the
furniture, the witch's walkable links between her start, her patrol points,
the fronts of the hiding places, that the wake-up point lies off her mesh, and
that each of the four item layouts can be won.

World frame: X east, Y up, Z north (left-handed), Euler degrees applied
Z, then X, then Y.  All lengths in metres-like units.
"""
import json, math, os, sys, itertools
from collections import deque

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

# ---------------------------------------------------------------- levels
FLOOR_Y = {"B": -2.876, "G": -0.076, "U": 2.724}   # walking surfaces
STOREY = 2.8            # floor to floor
CEIL = 2.6              # clear height of every room (passage 2.2, tunnel 0.9)
SLAB = 0.2
EXT_WALL = 0.3
INT_WALL = 0.15
LEVEL_NAME = {"B": "basement", "G": "ground floor", "U": "upper floor"}

def Y(f, dy=0.0):
    return round(FLOOR_Y[f] + dy, 4)

# ---------------------------------------------------------------- rooms
# (name, level, x0, x1, z0, z1, floor tag, ceiling height above floor)
ROOMS = [
    # ground floor
    ("Hallway",            "G", -18.525, -14.475, -49.7, -38.3, "PlancherWood", CEIL),
    ("Living room",        "G", -23.7, -18.675, -49.7, -45.075, "PlancherWood", CEIL),
    ("Crawl tunnel",       "G", -23.7, -22.8, -45.075, -41.925, "Concrete", 0.9),
    ("Closet",             "G", -22.65, -21.075, -44.925, -42.075, "PlancherWood", CEIL),
    ("Toilet",             "G", -20.925, -18.675, -44.925, -42.075, "Zliz", CEIL),
    ("Kitchen",            "G", -23.7, -18.675, -41.925, -38.3, "Zliz", CEIL),
    ("Garage",             "G", -14.325, -8.3, -49.7, -43.075, "Concrete", CEIL),
    ("Electric room",      "G", -14.325, -8.3, -42.925, -38.3, "Concrete", CEIL),
    # upper floor
    ("Upper hall",         "U", -18.525, -14.475, -49.7, -38.3, "PlancherWood", CEIL),
    ("Bedroom",            "U", -23.7, -18.675, -49.7, -44.075, "PlancherWood", CEIL),
    ("Balcony",            "U", -23.2, -19.2, -52.0, -50.0, "Concrete", CEIL),
    ("Library",            "U", -23.7, -18.675, -43.925, -38.3, "PlancherWood", CEIL),
    ("Library nook",       "U", -23.7, -22.775, -41.925, -40.575, "PlancherWood", CEIL),
    ("Blood room",         "U", -14.325, -8.3, -49.7, -44.575, "PlancherWood", CEIL),
    ("Camera room",        "U", -14.325, -11.575, -44.425, -42.075, "PlancherWood", CEIL),
    ("Bath alcove",        "U", -11.425, -8.3, -44.425, -42.075, "Zliz", CEIL),
    ("Bathroom",           "U", -14.325, -8.3, -41.925, -38.3, "Zliz", CEIL),
    # basement
    ("Cellar hall",        "B", -18.525, -14.475, -49.7, -38.3, "Concrete", CEIL),
    ("Pump room",          "B", -23.7, -18.675, -49.7, -44.075, "Concrete", CEIL),
    ("Prison",             "B", -21.45, -18.675, -43.925, -38.3, "Concrete", CEIL),
    ("Blood cell",         "B", -23.7, -21.6, -43.925, -38.3, "Concrete", CEIL),
    ("Store",              "B", -14.325, -8.3, -49.7, -40.475, "Concrete", CEIL),
    ("Basement corridor",  "B", -14.325, -8.3, -40.325, -38.3, "Concrete", CEIL),
    ("Passage",            "B", -8.0, -2.6, -39.9, -38.7, "Concrete", 2.2),
    ("Way out",            "B", -2.5, -0.6, -39.9, -38.7, "Concrete", 2.2),
]
# The library's nook is cut out of the library; the stair box is cut out of
# the halls (see STAIRS).  The Way out lies beyond the tunnel door and is
# only seen in the cut-scene.

# ---------------------------------------------------------------- stairs
RISER = 0.175
RUN = 0.32
N_RISERS = 16          # 16 x 0.175 = 2.8 = one storey
STAIR_X = (-15.475, -14.475)
STAIRS = [
    # name, from level, to level, bottom edge z, top edge z (direction of climb)
    ("Main stair (ground floor up)", "G", "U", -40.0, -44.8),
    ("Cellar stair (basement up)", "B", "G", -40.0, -44.8),
]
# Main stair: climbs southward.  Step k (1..15) covers
#   z in [-40.0 - k*0.32, -40.0 - (k-1)*0.32], top at Y(G) + k*0.175;
# the 16th riser lands on the upper floor at z = -44.8.
# Cellar stair (the same box, under the main stair): going DOWN from the
# ground floor at z = -44.8 northward; step k covers
#   z in [-44.8 + (k-1)*0.32, -44.8 + k*0.32], top at Y(G) - k*0.175;
# the 16th riser lands on the basement floor at z = -40.0.

def stair_steps():
    steps = []
    for k in range(1, N_RISERS):
        z1 = -40.0 - (k - 1) * RUN
        z0 = -40.0 - k * RUN
        steps.append(("Main stair step %d" % k, "G", STAIR_X[0], STAIR_X[1],
                      round(z0, 3), round(z1, 3), round(Y("G", k * RISER), 4)))
    for k in range(1, N_RISERS):
        z0 = -44.8 + (k - 1) * RUN
        z1 = -44.8 + k * RUN
        steps.append(("Cellar stair step %d" % k, "B", STAIR_X[0], STAIR_X[1],
                      round(z0, 3), round(z1, 3), round(Y("G", -k * RISER), 4)))
    return steps

# ---------------------------------------------------------------- walls
# Wall lines: (level(s), axis, position of its centre line, from, to,
# thickness, openings [(from, to, sill, head, what)])
ALL = ("B", "G", "U")
WALLS = []
def wall(levels, axis, at, a, b, t, openings=()):
    WALLS.append(dict(levels=list(levels), axis=axis, at=at, frm=a, to=b,
                      thickness=t, openings=[dict(frm=o[0], to=o[1], sill=o[2],
                                                  head=o[3], what=o[4]) for o in openings]))

# exterior walls (0.3, inner faces at x -23.7 / -8.3, z -49.7 / -38.3)
wall(("G",), "z", -49.85, -24.0, -8.0, EXT_WALL, [(-17.0, -15.5, 0.0, 2.1, "front door, locked dressing")])
wall(("B",), "z", -49.85, -24.0, -8.0, EXT_WALL)
wall(("U",), "z", -49.85, -24.0, -8.0, EXT_WALL, [(-21.7, -20.8, 0.0, 2.1, "PorteBalcon")])
wall(ALL, "z", -38.15, -24.0, -8.0, EXT_WALL)
wall(ALL, "x", -23.85, -50.0, -38.0, EXT_WALL)
wall(("G", "U"), "x", -8.15, -50.0, -38.0, EXT_WALL)
wall(("B",), "x", -8.15, -50.0, -38.0, EXT_WALL, [(-45.35, -44.75, 0.6, 1.2, "cubby niche behind PortePtiteScree2"),
                                                  (-39.9, -38.7, 0.0, 2.2, "stone wall CarePasmment")])
# hall walls
wall(("G",), "x", -18.6, -49.7, -38.3, INT_WALL,
     [(-48.2, -46.6, 0.0, 2.1, "arch to the living room (no leaf)"),
      (-44.0, -43.0, 0.0, 2.1, "PorteToilette"),
      (-41.0, -40.0, 0.0, 2.1, "PorteCuisine")])
wall(("G",), "x", -14.4, -49.7, -38.3, INT_WALL,
     [(-46.6, -45.4, 0.0, 2.1, "DoorGargeMetaliqueScript"),
      (-39.5, -38.5, 0.0, 2.1, "PorteElectrice")])
wall(("U",), "x", -18.6, -49.7, -38.3, INT_WALL,
     [(-47.6, -46.6, 0.0, 2.1, "PorteBitNoum"),
      (-41.2, -40.2, 0.0, 2.1, "Porte1")])
wall(("U",), "x", -14.4, -49.7, -38.3, INT_WALL,
     [(-46.6, -45.6, 0.0, 2.1, "PorteBloodAndLit"),
      (-39.5, -38.5, 0.0, 2.1, "Porte2")])
wall(("B",), "x", -18.6, -49.7, -38.3, INT_WALL,
     [(-48.2, -47.0, 0.0, 2.1, "pump room doorway (no leaf)"),
      (-41.2, -40.2, 0.0, 2.1, "PortePrison")])
wall(("B",), "x", -14.4, -49.7, -38.3, INT_WALL,
     [(-46.6, -45.7, 0.0, 2.1, "PorteBloodBizart"),
      (-39.8, -38.8, 0.0, 2.1, "fire doorway (the fire DesactiveFire stands behind it)")])
# stair box west wall: 0.1 thick, full height from the basement floor to the
# upper floor, then a 1.0 railing on the upper floor; railing across its
# north end on the upper floor.
wall(("B", "G"), "x", -15.525, -44.8, -40.0, 0.1)
wall(("U",), "x", -15.525, -44.8, -40.0, 0.1, [(-44.8, -40.0, 1.0, CEIL, "railing: wall only 1.0 high")])
# ground floor west wing
wall(("G",), "z", -45.0, -23.7, -18.675, INT_WALL,
     [(-23.7, -22.8, 0.0, 0.9, "crawl tunnel mouth"), (-22.3, -21.4, 0.0, 2.0, "BebKzenaBizzart")])
wall(("G",), "z", -42.0, -23.7, -18.675, INT_WALL, [(-23.7, -22.8, 0.0, 0.9, "crawl tunnel mouth")])
wall(("G",), "x", -22.725, -44.925, -42.075, INT_WALL)   # tunnel | closet (tunnel roof slab y 0.9..2.6 over x -23.7..-22.8)
wall(("G",), "x", -21.0, -44.925, -42.075, INT_WALL)     # closet | toilet
wall(("G",), "z", -43.0, -14.325, -8.3, INT_WALL)        # garage | electric room
# upper floor
wall(("U",), "z", -44.0, -23.7, -18.675, INT_WALL)       # bedroom | library
wall(("U",), "z", -42.0, -23.7, -22.775, INT_WALL)       # nook south wall
wall(("U",), "z", -40.5, -23.7, -22.775, INT_WALL)       # nook north wall
wall(("U",), "z", -44.5, -14.325, -8.3, INT_WALL, [(-13.4, -12.5, 0.0, 2.0, "PortePtiteChambreCamera")])
wall(("U",), "z", -42.0, -14.325, -8.3, INT_WALL, [(-10.8, -9.2, 0.0, 2.1, "bath alcove opening (no leaf)")])
wall(("U",), "x", -11.5, -44.425, -42.075, INT_WALL)     # camera room | bath alcove
# basement
wall(("B",), "z", -44.0, -23.7, -18.675, INT_WALL)       # pump room | prison + blood cell
wall(("B",), "x", -21.525, -43.925, -38.3, INT_WALL, [(-41.5, -40.6, 0.0, 2.0, "PortePrisonBlood")])
wall(("B",), "z", -40.4, -14.325, -8.3, INT_WALL)        # store | corridor
wall(("B",), "z", -45.625, -9.2, -8.3, INT_WALL)         # trip-wire alcove, south side
wall(("B",), "z", -44.475, -9.2, -8.3, INT_WALL)         # trip-wire alcove, north side
wall(("B",), "x", -7.95, -45.45, -44.65, 0.1)            # the back of the cubby cut into the outer wall
wall(("B",), "x", -2.55, -39.9, -38.7, 0.1, [(-39.75, -38.85, 0.0, 2.0, "BebNfak tunnel door")])

# ---------------------------------------------------------------- doors
DIRS = {"E": (1, 0), "W": (-1, 0), "N": (0, 1), "S": (0, -1)}
def z_angle(tilt, d):
    dx, dz = DIRS[d]
    a = math.degrees(math.atan2(-dz, dx)) if tilt == -90 else math.degrees(math.atan2(dz, dx))
    return round(a % 360.0, 3)

DOORS = []
SEAL = {"room door": (0.04, 0.0), "hiding wardrobe leaf": (0.04, 0.01)}  # (past each end, behind and before)


def door(cls, tag, level, hinge, closed, opened, w, h, t=0.05, sill=0.0, tilt=-90,
         kind="room door", witch=False, note="", hide=0):
    """hinge: (x, z) of the vertical hinge axis; closed/opened: direction from
    the hinge to the free edge.  hide: 0 = swinging family, 1 or 2 = hiding
    wardrobe with inverted flag, 3..6 = hiding wardrobe."""
    ca, oa = z_angle(tilt, closed), z_angle(tilt, opened)
    if hide in (1, 2):           # A = CloseDoor must open the leaf
        close_angle, open_angle, rest = oa, ca, ca
    else:
        close_angle, open_angle, rest = ca, oa, ca
    pos = (hinge[0], Y(level, sill), hinge[1])
    collider_centre = (w / 2, 0.0, h / 2) if tilt == -90 else (w / 2, 0.0, -h / 2)
    # A shut leaf that hides the player (a room's door, a hiding wardrobe's) is solid a little past both its
    # ends, into its jamb and the shell's side, and a wardrobe's a little behind it, to the shell's front: a
    # leaf exactly its size left a slit at its end through which her ray found him at a slant.
    end, back = SEAL.get(kind, (0.0, 0.0))
    collider_size = (w + 2 * end, t + 2 * back, h)
    DOORS.append(dict(name=tag.strip() if tag.strip() else cls, cls=cls, tag=tag, level=level,
                      position=pos, rotation=(tilt, 0.0, rest), tilt=tilt,
                      closeAngle=close_angle, openAngle=open_angle,
                      closed_dir=closed, open_dir=opened, width=w, height=h, thickness=t,
                      collider_center=collider_centre, collider_size=collider_size,
                      kind=kind, witch_opens=witch, hide=hide, note=note,
                      layer="Default"))

# room doors (doorways 1.0 wide for the witch's doors, 2.1 high; leaves 0.98 x 2.05)
door("PorteToilette", "PorteToilette", "G", (-18.675, -44.0), "N", "W", 0.98, 2.05, tilt=90, witch=True)
door("PorteCuisine", "PorteCuisine", "G", (-18.675, -41.0), "N", "W", 0.98, 2.05, tilt=90, witch=True)
door("BebKzenaBizzart", "BebKzenaBizzart", "G", (-22.3, -45.075), "E", "S", 0.88, 1.95, tilt=90,
     note="closet door, opens into the living room (inside, it would leave a strip too narrow to stand in beside it); the witch cannot open it")
door("DoorGargeMetaliqueScript", " DoorGarge", "G", (-14.325, -46.6), "N", "E", 1.18, 2.05, t=0.06, witch=True,
     note="metal garage door, tag with a leading blank")
door("PorteElectrice", "PorteElectrice", "G", (-14.325, -39.5), "N", "E", 0.98, 2.05, witch=True)
door("PorteBitNoum", "PorteBitNoum", "U", (-18.675, -47.6), "N", "W", 0.98, 2.05, tilt=90, witch=True)
door("Porte1", "Porte1", "U", (-18.675, -40.2), "S", "W", 0.98, 2.05, witch=True,
     note="library door, hinged on the north side (open, it stands clear of the reading table)")
door("PorteBloodAndLit", "PorteBloodAndLit", "U", (-14.325, -46.6), "N", "E", 0.98, 2.05, tilt=90, witch=True)
door("Porte2", "Porte2", "U", (-14.325, -39.5), "N", "E", 0.98, 2.05, witch=True, note="bathroom door")
door("PortePtiteChambreCamera", "PortePtiteChambreCamera", "U", (-13.4, -44.425), "E", "N", 0.88, 1.95,
     note="camera room door; the witch cannot open it")
door("PorteBalcon", "PorteBalcon", "U", (-21.7, -49.7), "E", "N", 0.88, 2.05, tilt=90,
     note="opens only when LesCadna.YesYouCan")
door("PortePrison", "PortePrison", "B", (-18.675, -41.2), "N", "W", 0.98, 2.05, t=0.06, witch=True,
     note="the witch opens it only once isOn")
door("PorteBloodBizart", "PorteBloodBizart", "B", (-14.325, -46.6), "N", "E", 0.88, 2.05,
     note="store door; the witch cannot open it")
# leaves of furniture
door("PorteArmoirGrande1Gauche", "PorteArmoirGrande1Gauche", "U", (-22.2, -44.68), "E", "S", 0.79, 2.0, t=0.03,
     sill=0.05, kind="wardrobe leaf", note="big wardrobe, left leaf")
door("PorteArmoirGrande1Droit", "PorteArmoirGrande1Droit", "U", (-20.6, -44.68), "W", "S", 0.79, 2.0, t=0.03,
     sill=0.05, kind="wardrobe leaf", note="big wardrobe, right leaf")
door("PorteBoiteEctrique", "PorteBoiteEctrique", "G", (-11.3, -38.52), "E", "S", 0.6, 0.6, t=0.02,
     sill=1.2, kind="electric box door", note="covers the fuse box PlaceFuse")
door("ptitPorteblooddroit", "ptitPorteblooddroit", "U", (-12.6, -49.23), "E", "N", 0.49, 0.7, t=0.02,
     sill=0.05, kind="cabinet leaf", note="small blood cabinet, right leaf")
door("ptitPortebloodGauche", "ptitPortebloodGauche", "U", (-11.6, -49.23), "W", "N", 0.49, 0.7, t=0.02,
     sill=0.05, tilt=90, kind="cabinet leaf", note="small blood cabinet, left leaf")
door("PorteTeroireDroit1", "PorteTeroireDroit1", "G", (-20.8, -49.18), "E", "N", 0.59, 0.8, t=0.02,
     sill=0.05, kind="cabinet leaf", note="living-room cabinet, right leaf")
door("PorteTeroireGauche1", "PorteTeroireGauche1", "G", (-19.6, -49.18), "W", "N", 0.59, 0.8, t=0.02,
     sill=0.05, tilt=90, kind="cabinet leaf", note="living-room cabinet, left leaf")
door("PorteGhacheLavabo", "PorteGhacheLavabo", "U", (-12.6, -38.87), "E", "S", 0.59, 0.7, t=0.02,
     sill=0.05, kind="cabinet leaf", note="washbasin cabinet, left leaf")
door("PorteDroitLavabo", "PorteDroitLavabo", "U", (-11.4, -38.87), "W", "S", 0.59, 0.7, t=0.02,
     sill=0.05, kind="cabinet leaf", note="washbasin cabinet, right leaf")
door("PorteDirectLavabo", "PorteDirectLavabo", "U", (-13.3, -38.77), "E", "S", 0.49, 1.7, t=0.02,
     sill=0.05, kind="cabinet door", note="tall cabinet beside the washbasin")
door("PorteTeroireBitNoumDroit", "PorteTeroireBitNoumDroit", "U", (-19.195, -49.68), "N", "W", 0.59, 0.8, t=0.02,
     sill=0.05, tilt=90, kind="cabinet leaf", note="bedroom chest, right leaf")
door("PorteTeroireBitNoumGauche", "PorteTeroireBitNoumGauche", "U", (-19.195, -48.48), "S", "W", 0.59, 0.8, t=0.02,
     sill=0.05, tilt=90, kind="cabinet leaf", note="bedroom chest, left leaf")
door("PtitArmoireMini", "PtitArmoireMini", "G", (-23.5, -38.67), "E", "S", 0.69, 0.6, t=0.02,
     sill=1.4, tilt=90, kind="cupboard door", note="kitchen wall cupboard")
# hiding wardrobes (all tilt -90); each leaf fills its shell's front between the side panels
door("DoorCachette1", "DoorCachette1", "G", (-22.55, -48.83), "E", "N", 1.0, 2.05, t=0.03, sill=0.05,
     kind="hiding wardrobe leaf", hide=1)
door("DoorCachette2", "DoorCachette2", "G", (-22.83, -40.75), "N", "E", 1.0, 2.05, t=0.03, sill=0.05,
     kind="hiding wardrobe leaf", hide=2)
door("DoorCachette3", "DoorCachette3", "U", (-20.35, -44.955), "E", "S", 1.05, 2.05, t=0.03, sill=0.05,
     kind="hiding wardrobe leaf", hide=3)
door("DoorCachette4", "DoorCachette4", "U", (-23.65, -43.055), "E", "N", 1.05, 2.05, t=0.03, sill=0.05,
     kind="hiding wardrobe leaf", hide=4)
door("DoorCachette5", "DoorCachette5", "U", (-17.65, -48.83), "E", "N", 1.1, 2.05, t=0.03, sill=0.05,
     kind="hiding wardrobe leaf", hide=5)
door("DoorCachette6", "DoorCachette6", "G", (-9.17, -41.45), "N", "W", 1.0, 2.05, t=0.03, sill=0.05,
     kind="hiding wardrobe leaf", hide=6)

# ---------------------------------------------------------------- furniture (solid blocks)
# (name, level, x0, x1, z0, z1, y0, y1 above floor, note)  -- what the
# witch's bake sees as obstacles and what the player walks around.
FURN = [
    # ground floor
    ("Chimney breast", "G", -23.7, -23.2, -48.2, -46.6, 0.0, CEIL, "hearth opening z -47.9..-46.9, y 0.2..1.2, 0.45 deep, behind the planks"),
    ("Hiding wardrobe 1", "G", -22.6, -21.5, -49.7, -48.85, 0.0, 2.2, "DoorCachette1 on its north face"),
    ("Living cabinet", "G", -20.8, -19.6, -49.7, -49.2, 0.0, 0.9, "two leaves PorteTeroire*1"),
    ("Side table", "G", -19.3, -18.75, -45.7, -45.15, 0.0, 0.6, "drawer PorteteroireCercleSalon faces west"),
    ("Sofa", "G", -21.6, -19.8, -47.3, -46.5, 0.0, 0.8, "faces the fireplace"),
    ("Closet shelves", "G", -22.65, -21.075, -42.475, -42.075, 0.0, 1.8, "shelf boards at 0.5, 1.0, 1.7"),
    ("Toilet bowl", "G", -20.3, -19.7, -42.775, -42.075, 0.0, 0.45, ""),
    ("Toilet shelf", "G", -19.3, -18.675, -42.375, -42.075, 1.0, 1.05, "wall shelf"),
    ("Kitchen counter", "G", -23.7, -19.9, -38.9, -38.3, 0.0, 0.9, "drawer Gjar at x -22.4..-21.8; small door PortePtiteScree1 at x -20.6..-20.0"),
    ("Kitchen wall cupboard", "G", -23.5, -22.8, -38.65, -38.3, 1.4, 2.0, "leaf PtitArmoireMini"),
    ("Hiding wardrobe 2", "G", -23.7, -22.85, -40.8, -39.7, 0.0, 2.2, "DoorCachette2 on its east face"),
    ("Kitchen table", "G", -21.2, -20.4, -40.8, -40.0, 0.0, 0.75, "clear of the open leaves of DoorCachette2 and PorteCuisine"),
    ("Hiding box", "G", -9.6, -8.4, -49.6, -48.8, 0.0, 0.9, "BoxOnePourHold; body tagged BoxHoldPassment"),
    ("Utility sink", "G", -8.9, -8.3, -46.4, -45.6, 0.0, 0.85, "tap sebella on its back edge"),
    ("Workbench", "G", -13.0, -11.0, -43.675, -43.075, 0.0, 0.9, ""),
    ("Fuse box", "G", -11.3, -10.7, -38.5, -38.3, 1.2, 1.8, "PlaceFuse inside, door PorteBoiteEctrique"),
    ("Electric shelf", "G", -13.5, -12.0, -42.925, -42.525, 0.0, 1.0, ""),
    ("Hiding wardrobe 6", "G", -9.15, -8.3, -41.5, -40.4, 0.0, 2.2, "DoorCachette6 on its west face"),
    # upper floor
    ("Double bed", "U", -23.7, -21.7, -48.0, -46.4, 0.0, 0.55, "LitDeuxPlaceBitNoum"),
    ("Bedside 1", "U", -23.7, -23.25, -48.5, -48.05, 0.0, 0.6, "drawer PorteTeroireCercle1 faces east"),
    ("Bedside 2", "U", -23.7, -23.25, -46.35, -45.9, 0.0, 0.6, "drawer PorteTeroireCercle2 faces east"),
    ("Eaves cupboard", "U", -23.7, -23.2, -45.7, -44.9, 0.0, 0.9, "small door PortePtiteScreeETAGE1 on its east face"),
    ("Big wardrobe", "U", -22.2, -20.6, -44.675, -44.075, 0.0, 2.1, "leaves PorteArmoirGrande1Gauche/Droit"),
    ("Hiding wardrobe 3", "U", -20.4, -19.25, -44.925, -44.075, 0.0, 2.2, "DoorCachette3 on its south face"),
    ("Bedroom chest", "U", -19.175, -18.675, -49.68, -48.48, 0.0, 0.9, "leaves PorteTeroireBitNoum*; against the south wall, so that no gap is left behind its open right leaf"),
    ("Balcony table", "U", -23.0, -22.4, -51.9, -51.3, 0.0, 0.7, ""),
    ("Hiding wardrobe 5", "U", -17.7, -16.5, -49.7, -48.85, 0.0, 2.2, "DoorCachette5 on its north face"),
    ("Hall console", "U", -18.525, -18.125, -43.4, -42.4, 0.0, 0.8, ""),
    ("Bookcase", "U", -22.775, -22.375, -42.0, -40.5, 0.0, 2.2, "Library; slides 1.45 north when open"),
    ("Coloured chest", "U", -21.6, -20.4, -38.8, -38.3, 0.0, 1.0, "drawers TeroireColoireOne/Two/There"),
    ("Knee cupboard", "U", -19.3, -18.675, -43.925, -43.1, 0.0, 0.8, "small door PortePtitescree2Etage1 on its west face"),
    ("Hiding wardrobe 4", "U", -23.7, -22.55, -43.925, -43.075, 0.0, 2.2, "DoorCachette4 on its north face"),
    ("Reading table", "U", -21.0, -20.0, -41.8, -41.0, 0.0, 0.75, ""),
    ("Blood bed", "U", -10.3, -8.3, -48.2, -47.2, 0.0, 0.5, "litchmbreblood"),
    ("Blood cabinet", "U", -12.6, -11.6, -49.7, -49.25, 0.0, 0.8, "leaves ptitPortebloodD/G"),
    ("Bizarre dresser", "U", -14.325, -13.825, -49.2, -48.0, 0.0, 0.9, "drawers TeroireBizzareDroit/Gauche face east"),
    ("Blood table", "U", -11.2, -10.4, -45.5, -44.9, 0.0, 0.7, "spot PostionMuslumanDansBlood on it"),
    ("Camera desk", "U", -14.1, -12.3, -42.675, -42.075, 0.0, 0.75, "ButonSwitchCamera and three monitors"),
    ("Washbasin cabinet", "U", -12.6, -11.4, -38.85, -38.3, 0.0, 0.85, "basin bowl x -12.3..-11.7 z -38.75..-38.4, 0.2 deep"),
    ("Tall bath cabinet", "U", -13.3, -12.8, -38.75, -38.3, 0.0, 1.8, "door PorteDirectLavabo"),
    ("Bathtub", "U", -11.3, -8.4, -44.3, -43.5, 0.0, 0.55, ""),
    # basement
    ("Water pump", "B", -23.7, -22.9, -47.4, -46.4, 0.0, 1.0, "WaterPlace socket on its east face"),
    ("Pump shelf", "B", -20.5, -19.0, -44.475, -44.075, 0.0, 1.0, ""),
    ("Barrels", "B", -18.525, -17.925, -44.4, -43.2, 0.0, 1.0, ""),
    ("Prison bed", "B", -21.4, -19.4, -39.2, -38.3, 0.0, 0.45, "LitPrison"),
    ("Prison stool", "B", -19.5, -19.1, -43.6, -43.2, 0.0, 0.45, ""),
    ("Blood-cell table", "B", -23.5, -22.9, -39.4, -38.5, 0.0, 0.75, ""),
    ("Store shelves", "B", -14.0, -12.0, -49.7, -49.3, 0.0, 1.8, "boards at 0.5, 1.0, 1.7"),
    ("Corridor crate", "B", -11.0, -10.4, -40.3, -39.8, 0.0, 0.5, ""),
    ("Passage ledge", "B", -4.6, -4.0, -39.9, -39.6, 0.0, 0.9, "spot PostionMuslumanDansPassment on it"),
]

# ---------------------------------------------------------------- drawers (animation family)
# (class = tag, level, front centre, front size w x h, faces, anim flag, furniture)
DRAWERS = [
    ("PorteTeroireCercle1", "U", (-23.24, 0.45, -48.275), (0.4, 0.15), "E", "OpenTeroireCercle1", "Bedside 1"),
    ("PorteTeroireCercle2", "U", (-23.24, 0.45, -46.125), (0.4, 0.15), "E", "OpenTeroireCercle2", "Bedside 2"),
    ("PorteteroireCercleSalon", "G", (-19.31, 0.45, -45.425), (0.4, 0.12), "W", "PorteteroireCercleSalonONN", "Side table"),
    ("TeroireBizzareDroit", "U", (-13.815, 0.7, -48.3), (0.55, 0.18), "E", "TeroireBizzareDroiOOnn", "Bizarre dresser"),
    ("TeroireBizzareGauche", "U", (-13.815, 0.7, -48.9), (0.55, 0.18), "E", "TeroireBizzareGaucheOnn", "Bizarre dresser"),
    ("TeroireColoireOne", "U", (-21.0, 0.8, -38.81), (1.1, 0.25), "S", "yallaoneOpen", "Coloured chest"),
    ("TeroireColoireTwo", "U", (-21.0, 0.5, -38.81), (1.1, 0.25), "S", "TeroireColoireThereOnn", "Coloured chest"),
    ("TeroireColoireThere", "U", (-21.0, 0.2, -38.81), (1.1, 0.25), "S", "TeroireColoireThereOnnnn", "Coloured chest"),
    ("Gjar", "G", (-22.1, 0.75, -38.91), (0.6, 0.15), "S", "GjarOn", "Kitchen counter"),
]
DRAWER_OPEN_SLIDE = 0.35   # the open pose slides the drawer 0.35 out of its front

# ---------------------------------------------------------------- usable things
# Every usable collider: name, class, tag, layer, level, centre (y above
# floor), size, the spot where the player stands to use it, posture.
USE = []
def use(name, cls, tag, level, c, size, stand, posture="stand", layer="Default", note="", rot=(0, 0, 0)):
    USE.append(dict(name=name, cls=cls, tag=tag, layer=layer, level=level,
                    position=(c[0], Y(level, c[1]), c[2]), size=size,
                    stand=(stand[0], Y(level), stand[1]), posture=posture, note=note,
                    rotation=rot))

# one-way openings
use("PortePtiteScree1", "PortePtiteScree1", "PortePtiteScree1", "G", (-20.3, 0.4, -38.91), (0.6, 0.6, 0.02), (-20.3, -39.5),
    note="small door in the kitchen counter; anim flag OuvrePorte")
use("PortePtiteScree2", "PortePtiteScree2", "PortePtiteScree2", "B", (-8.31, 0.9, -45.05), (0.02, 0.6, 0.6), (-8.65, -45.05),
    note="hatch at the back of the trip-wire alcove; anim flag PorteScree2IsOpen; CablePigee = the trip-wire")
use("PortePtitescree2Etage1", "PortePtitescree2Etage1", "PortePtitescree2Etage1", "U", (-19.31, 0.4, -43.5), (0.02, 0.6, 0.6), (-19.8, -43.5),
    note="knee cupboard in the library; anim flag PortePtitescree2Etage1OOn")
use("PortePtiteScreeEtage1", "PortePtiteScreeEtage1", "PortePtiteScreeETAGE1", "U", (-23.19, 0.45, -45.3), (0.02, 0.6, 0.6), (-22.6, -45.3),
    note="eaves cupboard in the bedroom; anim flag onmateher")
use("PortePtiteScree3Etage1", "(none)", "PortePtiteScree3Etage1", "U", (-18.515, 0.5, -44.0), (0.02, 0.6, 0.6), (-17.9, -44.0),
    note="stuck hatch in the upper hall: shows the use button, does nothing")
use("Bookcase", "Library", "Library", "U", (-22.575, 1.1, -41.25), (0.4, 2.2, 1.5), (-21.9, -41.25),
    note="bookcase body: use button shows, nothing happens; anim flag LibraryOn slides it 1.45 north")
use("Book", "(child of the bookcase)", "book", "U", (-22.35, 1.3, -41.5), (0.05, 0.25, 0.18), (-21.9, -41.5),
    note="the protruding book; opens the bookcase")
use("RodelleLavabeau", "RodelleLavabeau", "RodelleLavabeau", "U", (-11.6, 1.0, -38.38), (0.08, 0.08, 0.08), (-12.0, -39.3),
    note="washer on the basin; anim RondelleGo, anim2 = BasinWater (waterGo), BoxCollider2 = BasinWater's box")
use("BasinWater", "(BoxCollider2 of RodelleLavabeau)", "", "U", (-12.0, 0.81, -38.575), (0.6, 0.06, 0.35), (-12.0, -39.3),
    note="murky standing water over the basin bowl: solid, untagged, blocks the probe from the basin's item; removed 3 s after the washer turns")
use("PortePrisonBlood", "PortePrisonBlood", "PortePrisonBlood", "B", (-21.525, 1.0, -41.05), (0.06, 2.0, 0.88), (-20.9, -41.05),
    note="blood door prison -> blood cell; anim PortePrisonBloodGo")
# hiding places
use("LitDeuxPlaceBitNoum zone", "LitDeuxPlaceBitNoum", "", "U", (-22.5, 0.7, -48.38), (1.4, 1.4, 0.64), (-22.5, -48.45),
    layer="IngoreDetect", note="trigger zone beside the double bed (south side)")
use("LitPrison zone", "LitPrison", "", "B", (-20.4, 0.7, -39.55), (1.8, 1.4, 0.6), (-20.4, -39.55),
    layer="IngoreDetect", note="trigger zone beside the prison bed")
use("litchmbreblood zone", "litchmbreblood", "", "U", (-9.4, 0.7, -46.83), (1.6, 1.4, 0.65), (-9.4, -46.8),
    layer="IngoreDetect", note="trigger zone beside the blood bed (north side)")
use("BoxOnePourHold zone", "BoxOnePourHold", "", "G", (-9.0, 0.7, -48.38), (1.2, 1.4, 0.65), (-9.0, -48.35),
    layer="IngoreDetect", note="trigger zone in front of the box")
use("BOXdeplacePointRaycast", "BOXdeplacePointRaycast", "", "G", (-9.3, 0.7, -47.9), (2.4, 1.4, 1.9), (-9.3, -47.9),
    layer="IngoreDetect", note="zone around the hiding box: while the player is in it the witch aims at his feet")
for i, (x, z, w, d) in enumerate([(-22.05, -49.275, 1.0, 0.75), (-23.275, -40.25, 0.75, 1.0), (-19.825, -44.5, 1.0, 0.75),
                                  (-23.125, -43.5, 1.0, 0.75), (-17.1, -49.275, 1.0, 0.75), (-8.725, -40.95, 0.75, 1.0)], 1):
    lvl = ["G", "G", "U", "U", "U", "G"][i - 1]
    use("DoorCachette%d zone" % i, "DoorCachette%d" % i, "", lvl, (x, 1.0, z), (w - 0.1, 2.0, d - 0.1), (x, z),
        layer="IngoreDetect", note="trigger zone inside wardrobe %d (presence flag PlayerDansBoite%d)" % (i, i))
# water, fuse, fire
use("PlaceFuse", "PlaceFuse", "PlaceFuse", "G", (-11.0, 1.5, -38.4), (0.5, 0.5, 0.05), (-11.0, -39.2),
    note="inside the fuse box, behind PorteBoiteEctrique; FUSE shown inside")
use("WaterPlace", "WaterPlacescript", "WaterPlace", "B", (-22.88, 0.9, -46.9), (0.04, 0.2, 0.2), (-22.3, -46.9),
    note="switch socket on the pump; brasWater shown when fitted; anim CleOnElectric")
use("PlaceCleEau", "PlaceCleEau", "PlaceCleEau", "B", (-21.0, 1.2, -49.62), (0.25, 0.25, 0.1), (-21.0, -48.9),
    note="valve on the pipe along the pump room's south wall; anim CleEauON")
use("sebella", "sebella", "sebella", "G", (-8.45, 1.1, -46.0), (0.1, 0.1, 0.1), (-9.3, -46.0),
    note="tap over the garage sink; Particl, Particl2 under it")
use("DesactiveFire", "DesactiveFire", "DesactiveFire", "B", (-13.95, 1.3, -39.3125), (0.7, 2.6, 2.025), (-14.85, -39.3),
    note="burning timber filling the basement corridor behind its doorway; solid to the ceiling")
# trip-wire
use("CablePige", "CablePige", "CablePige", "B", (-8.75, 0.3, -45.05), (0.04, 0.04, 1.0), (-9.3, -45.05),
    note="thin solid bar across the alcove mouth (probe target); the same object holds the trigger zone below")
use("CablePige zone", "CablePige", "CablePige", "B", (-8.75, 0.6, -45.05), (0.3, 1.2, 1.0), (-9.3, -45.05),
    layer="IngoreDetect", note="trigger zone (is a trigger, on the wire's object)")
# stone wall and box
use("CarePasmment", "CarePasmment", "", "B", (-8.15, 1.1, -39.3), (0.3, 2.2, 1.2), (-8.9, -39.3),
    note="stone wall, sinks 2.3 into the floor on MurActive")
use("care", "(slot)", "care", "B", (-8.32, 1.2, -39.65), (0.04, 0.2, 0.2), (-8.9, -39.6), note="square slot; ObjectCare shown in it")
use("cercle", "(slot)", "cercle", "B", (-8.32, 1.2, -39.3), (0.04, 0.2, 0.2), (-8.9, -39.3), note="ring slot; ObjectCercle shown in it")
use("triangle", "(slot)", "triangle", "B", (-8.32, 1.2, -38.95), (0.04, 0.2, 0.2), (-8.9, -39.0), note="triangle slot; ObjectTriangle shown in it")
use("CouvertureBoiteColoir", "CouvertureBoiteColoir", "CouvertureBoiteColoir", "U", (-21.0, 1.15, -38.76), (0.6, 0.3, 0.02), (-21.0, -39.4),
    note="front cover of the coloured box on the coloured chest")
use("Vis1", "(screw)", "Vis1", "U", (-21.25, 1.15, -38.78), (0.03, 0.03, 0.03), (-21.0, -39.4), note="screw, anim Vis1Go on a sibling")
use("Vis2", "(screw)", "Vis2", "U", (-20.75, 1.15, -38.78), (0.03, 0.03, 0.03), (-21.0, -39.4), note="screw, anim Vis2Go on a sibling")
# padlocks and planks
use("Cadna1", "(LesCadna rb 0)", "Cadna1", "U", (-20.86, 1.1, -49.62), (0.06, 0.09, 0.04), (-21.25, -49.0),
    note="padlock on the hasp of the balcony door")
use("TrucPourHammer", "(LesCadna rb 1)", "TrucPourHammer", "U", (-20.86, 0.85, -49.62), (0.06, 0.14, 0.05), (-21.25, -49.0),
    note="rusted bracket bolted across the door edge")
for i in range(4):
    use("bois%d" % i, "(Lesquatrebois rb %d)" % i, "bois%d" % i, "G", (-23.17, 0.325 + 0.25 * i, -47.4), (0.03, 0.25, 1.1), (-22.75, -47.4),
        note="plank %d nailed across the hearth" % i)
# camera switch, tunnel door
use("ButonSwitchCamera", "ButtonSwitchCamera", "ButonSwitchCamera", "U", (-13.2, 0.81, -42.3), (0.12, 0.06, 0.12), (-13.2, -43.2),
    note="switch on the camera desk")
use("BebNfak", "BebNfak", "BebNfak", "B", (-2.6, 1.0, -39.3), (0.08, 2.0, 0.88), (-3.3, -39.3),
    note="tunnel door, the way out; anim bebNfa9On")

# ---------------------------------------------------------------- item places
ITEMS = ["Fuse", "TourneVis ", "CleEau ", "CleElectric  ", "CleLavaboo ", "ClePrison ", "Hammer ",
         "Musilimun ", "ObjectCare ", "ObjectCercle", "ObjectTriangle", "Mgas", "Sou"]
ITEM_NAMES = ["fuse", "screwdriver", "water-system key", "water-pump switch", "washbasin key", "prison key",
              "hammer", "special item", "stone square", "stone ring", "stone triangle", "scissors", "pail"]
ITEM_LABEL = ["Fuse", "Screwdriver", "Key to water system", "water pump switch", "Fauct key", "Prison key", "Hammer",
              "Legendary", "The stone square", "The stone ring", " The stone triangle", "Scissors", "Pail"]
DROP_TEMPLATE = ["Fuse ", "TourneVis ", "CleEau ", "CleElectric  ", "CleLavaboo ", "ClePrison ", "Hammer ",
                 "Musilimun ", "ObjectCare ", "ObjectCercle ", "Object Triangle  ", "mi9as", "sou"]
DROP_SOUND = ["EffectDrop", "EffectDrop", "BlinkingLight", "BlinkingLight", "BlinkingLight", "BlinkingLight",
              "dropwood", "musuluan", "EffectDrop", "EffectDrop", "EffectDrop", "EffectDrop", "dropwood"]

# place id: (level, (x, y above floor, z), stand (x, z), posture, gate, description)
PLACES = {
    # gated places
    "box":      ("U", (-21.0, 1.05, -38.55), (-21.0, -39.4), "stand", "screwed box", "inside the coloured box (Vis1, Vis2, cover)"),
    "cubby":    ("B", (-8.05, 0.62, -45.05), (-8.65, -45.05), "stand", "trip-wire", "cubby behind the hatch PortePtiteScree2"),
    "basin":    ("U", (-12.0, 0.67, -38.575), (-12.0, -39.15), "stand", "washer", "washbasin bowl, under the murky water"),
    "prison":   ("B", (-19.3, 0.47, -43.4), (-19.9, -42.9), "stand", "prison door", "stool in the prison cell"),
    "bloodcell":("B", (-23.2, 0.77, -38.95), (-22.5, -39.5), "stand", "prison blood door", "table in the blood cell"),
    "balcony":  ("U", (-22.7, 0.72, -51.6), (-22.0, -51.1), "stand", "padlocks", "table on the balcony"),
    "hearth":   ("G", (-23.45, 0.22, -47.4), (-22.75, -47.4), "stand", "planks", "raised hearth behind the planks"),
    "corridor": ("B", (-10.7, 0.52, -40.05), (-10.7, -39.3), "stand", "fire", "crate in the basement corridor"),
    "passage":  ("B", (-4.3, 0.92, -39.75), (-4.3, -39.2), "stand", "stone wall", "ledge in the passage (PostionMuslumanDansPassment)"),
    # free places
    "livingcab":  ("G", (-20.2, 0.3, -49.45), (-20.2, -48.7), "stand", "", "living-room cabinet (leaves PorteTeroire*1)"),
    "kitchencup": ("G", (-23.15, 1.5, -38.48), (-23.15, -39.3), "stand", "", "kitchen wall cupboard (PtitArmoireMini)"),
    "sinkhatch":  ("G", (-20.3, 0.15, -38.6), (-20.3, -39.5), "crouch", "", "under the kitchen counter, small door PortePtiteScree1"),
    "closet":     ("G", (-21.85, 1.02, -42.275), (-21.85, -43.1), "stand", "", "closet shelf (BebKzenaBizzart)"),
    "toiletshelf":("G", (-19.0, 1.07, -42.225), (-19.0, -42.9), "stand", "", "toilet wall shelf"),
    "workbench":  ("G", (-12.0, 0.92, -43.375), (-12.0, -44.1), "stand", "", "garage workbench"),
    "elecshelf":  ("G", (-12.75, 1.02, -42.725), (-12.75, -41.9), "stand", "", "shelf in the electric room"),
    "wardrobe":   ("U", (-21.4, 0.95, -44.375), (-21.4, -45.4), "stand", "", "big wardrobe (PorteArmoirGrande1*)"),
    "chest":      ("U", (-18.925, 0.3, -48.9), (-19.7, -48.9), "stand", "", "bedroom chest (PorteTeroireBitNoum*)"),
    "eaves":      ("U", (-23.45, 0.15, -45.3), (-22.6, -45.3), "crouch", "", "eaves cupboard, small door PortePtiteScreeETAGE1"),
    "nook":       ("U", (-23.3, 1.0, -41.25), (-22.1, -41.25), "stand", "", "hidden nook behind the bookcase (book)"),
    "knee":       ("U", (-18.95, 0.15, -43.5), (-19.8, -43.5), "crouch", "", "library knee cupboard, small door PortePtitescree2Etage1"),
    "readtable":  ("U", (-20.5, 0.77, -41.4), (-20.5, -40.5), "stand", "", "reading table in the library"),
    "bloodcab":   ("U", (-12.1, 0.3, -49.45), (-12.1, -48.7), "stand", "", "small blood cabinet (ptitPorteblood*)"),
    "vanity":     ("U", (-12.0, 0.25, -38.55), (-12.0, -39.3), "stand", "", "washbasin cabinet (PorteGhache/DroitLavabo)"),
    "tallcab":    ("U", (-13.05, 1.0, -38.5), (-13.05, -39.3), "stand", "", "tall bath cabinet (PorteDirectLavabo)"),
    "camdesk":    ("U", (-12.6, 0.77, -42.35), (-12.6, -43.2), "stand", "", "camera desk"),
    "console":    ("U", (-18.325, 0.82, -42.9), (-17.6, -42.9), "stand", "", "console table in the upper hall"),
    "pumpshelf":  ("B", (-19.75, 1.02, -44.275), (-19.75, -45.0), "stand", "", "shelf in the pump room"),
    "storeshelf": ("B", (-13.0, 1.02, -49.5), (-13.0, -48.7), "stand", "", "store shelf (behind PorteBloodBizart)"),
    "barrels":    ("B", (-18.225, 1.02, -43.8), (-17.5, -43.8), "stand", "", "barrel top in the cellar hall"),
    "blooddesk":  ("U", (-10.8, 0.72, -45.2), (-10.8, -45.9), "stand", "", "blood table (PostionMuslumanDansBlood)"),
}
GATE_REQ = {   # what opening each gate needs (items carried to it, or other gates)
    "screwed box": {"items": [1]},
    "trip-wire": {"items": [11]},
    "washer": {"items": [4]},
    "prison door": {"items": [5]},
    "prison blood door": {"gates": ["prison door"]},
    "padlocks": {"items": [5, 6]},
    "planks": {"items": [6]},
    "fire": {"items": [0, 3, 2, 12]},
    "stone wall": {"items": [8, 9, 10], "gates": ["fire"]},   # the wall stands behind the fire
    "tunnel door": {"gates": ["stone wall"]},
}
# the four layouts: place of item 0..12
LAYOUTS = {
    1: ["elecshelf", "readtable", "box", "toiletshelf", "cubby", "basin", "bloodcell", "passage",
        "balcony", "corridor", "hearth", "kitchencup", "prison"],
    2: ["workbench", "cubby", "closet", "bloodcell", "box", "basin", "prison", "passage",
        "corridor", "hearth", "balcony", "eaves", "storeshelf"],
    3: ["prison", "livingcab", "pumpshelf", "tallcab", "cubby", "basin", "bloodcell", "passage",
        "hearth", "balcony", "corridor", "box", "chest"],
    4: ["basin", "camdesk", "sinkhatch", "knee", "box", "cubby", "bloodcell", "passage",
        "hearth", "corridor", "balcony", "wardrobe", "prison"],
}

# ---------------------------------------------------------------- witch
WITCH_START = (-16.87, -0.076, -43.94)
PARKS = [(-1000, -1000, -1000), (-1116.87, -0.400076, -443.94), (-10000, -1000, -100000)]
PATROL = [
    ("P0 hallway south", "G", (-16.6, -48.6)),
    ("P1 living room", "G", (-20.6, -48.0)),
    ("P2 toilet", "G", (-19.7, -43.5)),
    ("P3 kitchen", "G", (-20.9, -39.4)),
    ("P4 electric room", "G", (-11.5, -40.5)),
    ("P5 garage", "G", (-11.5, -46.0)),
    ("P6 bedroom", "U", (-20.2, -48.4)),
    ("P7 library", "U", (-20.5, -39.7)),
    ("P8 bathroom", "U", (-10.5, -40.0)),
    ("P9 blood room", "U", (-11.2, -47.2)),
    ("P10 pump room", "B", (-20.6, -47.6)),
    ("P11 cellar hall south", "B", (-16.8, -48.6)),
    ("P12 cellar hall north", "B", (-16.8, -39.2)),
]
# The wake-up point (PointPostion of house-plan-extra.json): in a refuge off the witch's mesh, so that her
# walk back to where she caught him does not find him there at once.
with open(os.path.join(HERE, "house-plan-extra.json")) as fh:
    _wake = next(p for p in json.load(fh)["points"] if p["name"] == "PointPostion")["position"]
WAKE = (next(lv for lv, y in FLOOR_Y.items() if abs(y - _wake[1]) < 1e-3), (_wake[0], _wake[2]))
HIDE_FRONTS = {  # where the witch stands to search (front of each hiding place)
    "DoorCachette1": ("G", (-22.05, -48.3)), "DoorCachette2": ("G", (-22.3, -40.25)),
    "DoorCachette3": ("U", (-19.8, -45.4)), "DoorCachette4": ("U", (-23.1, -42.6)),
    "DoorCachette5": ("U", (-17.1, -48.3)), "DoorCachette6": ("G", (-9.7, -40.95)),
    "LitDeuxPlaceBitNoum": ("U", (-22.3, -48.7)), "LitPrison": ("B", (-20.4, -39.9)),
    "litchmbreblood": ("U", (-9.4, -46.4)), "BoxOnePourHold": ("G", (-9.0, -48.1)),
}

# ================================================================ checks
problems = []
def prob(msg):
    problems.append(msg)

def in_rect(x, z, r, m=0.0):
    return r[2] + m <= x <= r[3] - m and r[4] + m <= z <= r[5] - m

def room_of(level, x, z):
    for r in ROOMS:
        if r[1] == level and in_rect(x, z, r):
            return r[0]
    return None

# --- stairs
slope = math.degrees(math.atan2(RISER, RUN))
assert abs(N_RISERS * RISER - STOREY) < 1e-9
for lv, up in (("G", "U"), ("B", "G")):
    assert abs(FLOOR_Y[up] - FLOOR_Y[lv] - STOREY) < 1e-9
soffit_clear = STOREY - (RISER + 0.2)   # main stair soffit 0.2 under its step tops
if RISER > 0.2 or RUN < 0.3 or soffit_clear < 2.0:
    prob("stair out of range")

# --- doorway widths
for w in WALLS:
    for o in w["openings"]:
        width = round(o["to"] - o["frm"], 3)
        o["width"] = width
        if "railing" in o["what"] or "niche" in o["what"]:
            continue
        if "tunnel mouth" in o["what"]:
            if not (0.5 < o["head"] - o["sill"] < 1.4):
                prob("tunnel mouth height")
            continue
        if width < 0.8 or o["head"] < 2.0 and "PortePrisonBlood" not in o["what"] and "BebKzena" not in o["what"] and "Camera" not in o["what"] and "BebNfak" not in o["what"]:
            prob("doorway %s %.2f x %.2f" % (o["what"], width, o["head"]))
for d in DOORS:
    if d["kind"] == "room door" and d["witch_opens"] and d["width"] < 0.95:
        prob("witch door narrow " + d["cls"])

# --- reach: eye 1.4 (camera holder) standing, 0.5 crouched; also 1.3
def box_dist(p, c, s):
    d2 = 0.0
    for i in range(3):
        lo, hi = c[i] - s[i] / 2, c[i] + s[i] / 2
        v = p[i]
        if v < lo: d2 += (lo - v) ** 2
        elif v > hi: d2 += (v - hi) ** 2
    return math.sqrt(d2)

REACH = []
def check_reach(name, level, c, size, stand, posture):
    eyes = [0.5] if posture == "crouch" else [1.3, 1.4]
    ds = [box_dist((stand[0], FLOOR_Y[level] + e, stand[1]), c, size) for e in eyes]
    worst = max(ds)
    REACH.append((name, posture, round(worst, 2)))
    if worst > 1.6:
        prob("reach %s %.2f" % (name, worst))
for u in USE:
    if u["layer"] == "IngoreDetect" or u["name"] in ("CarePasmment",):
        continue
    check_reach(u["name"], u["level"], u["position"], u["size"], (u["stand"][0], u["stand"][2]), u["posture"])
for d in DOORS:
    # the leaf's centre point when shut
    dx, dz = DIRS[d["closed_dir"]]
    cx = d["position"][0] + dx * d["width"] / 2
    cz = d["position"][2] + dz * d["width"] / 2
    cy = d["position"][1] + d["height"] / 2
    # stand 0.6 in front of the middle of the leaf on the opening side
    ox, oz = DIRS[d["open_dir"]]
    sx, sz = cx + ox * 0.7, cz + oz * 0.7
    size = (d["width"] if dx else 0.05, d["height"], d["width"] if dz else 0.05)
    d["use_from"] = (round(sx, 3), round(sz, 3))
    check_reach(d["cls"], d["level"], (cx, cy, cz), size, (sx, sz), "stand")
for dr in DRAWERS:
    c = (dr[2][0], Y(dr[1], dr[2][1]), dr[2][2])
    fx, fz = DIRS[dr[4]]
    stand = (c[0] + fx * (0.7 + DRAWER_OPEN_SLIDE), c[2] + fz * (0.7 + DRAWER_OPEN_SLIDE))
    size = (0.02 if fx else dr[3][0], dr[3][1], 0.02 if fz else dr[3][0])
    check_reach(dr[0], dr[1], c, size, stand, "stand")
for pid, p in PLACES.items():
    lv, c, st, posture = p[0], p[1], p[2], p[3]
    check_reach("place " + pid, lv, (c[0], Y(lv, c[1]), c[2]), (0.1, 0.05, 0.1), st, posture)

# --- occupancy grids (player radius 0.25, witch radius 0.35)
RES = 0.05
GX0, GX1, GZ0, GZ1 = -24.2, -0.4, -52.2, -37.8
NX, NZ = int(round((GX1 - GX0) / RES)), int(round((GZ1 - GZ0) / RES))
def cell(x, z):
    return int((x - GX0) / RES), int((z - GZ0) / RES)
def centre(i, j):
    return GX0 + (i + 0.5) * RES, GZ0 + (j + 0.5) * RES

WITCH_DOORS = {d["cls"] for d in DOORS if d["witch_opens"]} | {" DoorGarge", "DoorGargeMetaliqueScript"}
def openings(level, who):
    rects = []
    for w in WALLS:
        if level not in w["levels"]:
            continue
        for o in w["openings"]:
            what = o["what"]
            if "railing" in what or "front door" in what or "niche" in what:
                continue
            if "tunnel mouth" in what and who == "witch":
                continue
            if who == "witch":
                ok = ("no leaf" in what) or any(what.startswith(c) for c in WITCH_DOORS)
                if not ok:
                    continue
            if ("fire doorway" in what or "stone wall" in what) and who == "witch":
                continue
            h = w["thickness"] / 2 + 0.45
            if w["axis"] == "x":
                rects.append((w["at"] - h, w["at"] + h, o["frm"], o["to"]))
            else:
                rects.append((o["frm"], o["to"], w["at"] - h, w["at"] + h))
    return rects

def grid(level, who):
    r_agent = 0.35 if who == "witch" else 0.25
    free = [[False] * NZ for _ in range(NX)]
    areas = []
    for r in ROOMS:
        if r[1] != level:
            continue
        if who == "witch" and r[7] < 1.9:
            continue
        if who == "witch" and r[0] in ("Passage", "Way out", "Basement corridor", "Store", "Closet",
                                      "Camera room", "Balcony", "Blood cell", "Library nook"):
            continue   # behind doors or gates she never passes (baked as obstacles)
        areas.append((r[2], r[3], r[4], r[5]))
    ops = openings(level, who)
    solids = [(f[2], f[3], f[4], f[5]) for f in FURN if f[1] == level]
    if level == "U":   # bookcase closed, and the nook walls
        pass
    if level in ("G", "B"):   # the stair box (flights) is not floor on these levels except the landings
        pass
    for i in range(NX):
        for j in range(NZ):
            x, z = centre(i, j)
            inside = any(a[0] + r_agent <= x <= a[1] - r_agent and a[2] + r_agent <= z <= a[3] - r_agent for a in areas)
            if not inside:
                inside = any(o[0] <= x <= o[1] and o[2] <= z <= o[3] and
                             (o[1] - o[0] > 0.5 and o[0] + r_agent <= x <= o[1] - r_agent or
                              o[3] - o[2] > 0.5 and o[2] + r_agent <= z <= o[3] - r_agent) for o in ops)
            if not inside:
                continue
            if any(s[0] - r_agent < x < s[1] + r_agent and s[2] - r_agent < z < s[3] + r_agent for s in solids):
                continue
            # stair box: on G the flight strip is the stair itself (walkable as stair), box wall blocks
            if -15.575 - r_agent < x < -15.475 + r_agent and -44.8 < z < -40.0:
                continue
            free[i][j] = True
    return free

def bfs_multi(who):
    grids = {lv: grid(lv, who) for lv in ("B", "G", "U")}
    # stair links: the flights are walkable strips joining the landings
    def near(lv, x, z):
        i, j = cell(x, z)
        return (lv, i, j)
    links = [(near("G", -14.975, -39.75), near("U", -14.975, -45.05)),
             (near("G", -14.975, -45.05), near("B", -14.975, -39.75))]
    # mark the flights as free strips on the lower level grids so that the links are reached
    for lv in ("G", "B", "U"):
        g = grids[lv]
        for i in range(NX):
            for j in range(NZ):
                x, z = centre(i, j)
                if STAIR_X[0] + (0.35 if who == "witch" else 0.25) <= x <= STAIR_X[1] - (0.35 if who == "witch" else 0.25) and -45.1 <= z <= -39.7:
                    g[i][j] = True
    start = None
    seen = set()
    return grids, links

def reach_set(who, start):
    grids, links = bfs_multi(who)
    lv, x, z = start
    i, j = cell(x, z)
    if not grids[lv][i][j]:
        return None, grids
    seen = {(lv, i, j)}
    q = deque([(lv, i, j)])
    linkmap = {}
    for a, b in links:
        linkmap.setdefault(a, []).append(b)
        linkmap.setdefault(b, []).append(a)
    while q:
        lv, i, j = q.popleft()
        for di, dj in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            ni, nj = i + di, j + dj
            if 0 <= ni < NX and 0 <= nj < NZ and grids[lv][ni][nj] and (lv, ni, nj) not in seen:
                seen.add((lv, ni, nj)); q.append((lv, ni, nj))
        for b in linkmap.get((lv, i, j), []):
            if b not in seen and grids[b[0]][b[1]][b[2]]:
                seen.add(b); q.append(b)
    return seen, grids

NAV = {}
wseen, wgrids = reach_set("witch", ("G", WITCH_START[0], WITCH_START[2]))
if wseen is None:
    prob("witch start not walkable")
else:
    def wok(lv, x, z):
        i, j = cell(x, z)
        return (lv, i, j) in wseen
    for name, lv, (x, z) in PATROL:
        NAV[name] = wok(lv, x, z)
    for name, (lv, (x, z)) in HIDE_FRONTS.items():
        NAV[name + " front"] = wok(lv, x, z)
    for k, v in NAV.items():
        if not v:
            prob("witch cannot reach " + k)
    if wok(WAKE[0], WAKE[1][0], WAKE[1][1]):
        prob("witch reaches the wake-up point")
        NAV["must not reach the wake-up point"] = False
    else:
        NAV["wake-up point off her mesh"] = True
    # places she must NOT reach
    for nm, lv, x, z in [("camera room", "U", -13.0, -43.3), ("closet", "G", -21.9, -43.5), ("balcony", "U", -21.2, -51.0),
                         ("store", "B", -11.0, -47.0), ("corridor", "B", -11.0, -39.3), ("tunnel", "G", -23.25, -43.5),
                         ("blood cell", "B", -22.6, -41.0), ("passage", "B", -5.0, -39.3)]:
        if wok(lv, x, z):
            prob("witch reaches " + nm)
            NAV["must not reach " + nm] = False
        else:
            NAV["kept out of the " + nm] = True

pseen, pgrids = reach_set("player", (WAKE[0], WAKE[1][0], WAKE[1][1]))
def pok(lv, x, z):
    i, j = cell(x, z)
    return (lv, i, j) in pseen
STAND_OK = {}
for u in USE:
    if u["layer"] == "IngoreDetect" or u["name"] in ("CarePasmment",):
        continue
    lv = u["level"]
    x, z = u["stand"][0], u["stand"][2]
    STAND_OK[u["name"]] = pok(lv, x, z)
for pid, p in PLACES.items():
    STAND_OK["place " + pid] = pok(p[0], p[2][0], p[2][1])
for d in DOORS:
    STAND_OK[d["cls"]] = pok(d["level"], d["use_from"][0], d["use_from"][1])
for k, v in STAND_OK.items():
    if not v:
        prob("player cannot stand at the spot for " + k)

# --- swinging leaves and the player: a leaf's collider is off while it swings and comes back on near the
# end of the swing (at most 13 % of the turn still to go, whatever the frame rate), then eases on to rest
# with the collider on. Wherever it meets the player's capsule then, the mover pushes him straight out of
# the leaf (the shortest way), again and again as the leaf goes on. Every spot he passes that way must be
# one where he can stand (never into a wall or furniture), and where he ends up must join the rest of the
# house with the leaf at rest (no pocket between leaf and wall that he could not leave).
LEAF_ON_FROM = 0.13
PLAYER_R, PLAYER_H = 0.25, 1.4

def leaf_dir(d, f):
    """Direction from the hinge to the free edge, a fraction f of the way from shut to open."""
    (cx, cz), (ox, oz) = DIRS[d["closed_dir"]], DIRS[d["open_dir"]]
    a = f * math.pi / 2
    return cx * math.cos(a) + ox * math.sin(a), cz * math.cos(a) + oz * math.sin(a)

def push_out(d, f, x, z):
    """The shortest move that takes a capsule at (x, z) out of the leaf at pose f, or None when clear."""
    ux, uz = leaf_dir(d, f)
    nx, nz = -uz, ux
    hx, hz = d["position"][0], d["position"][2]
    a = (x - hx) * ux + (z - hz) * uz          # along the leaf
    b = (x - hx) * nx + (z - hz) * nz          # across it
    half_t = d["thickness"] / 2
    qa, qb = min(max(a, 0.0), d["width"]), min(max(b, -half_t), half_t)
    if (qa, qb) == (a, b):                     # the centre inside the leaf: out through the nearest face
        depth, sa, sb = min([(a + PLAYER_R, -1, 0), (d["width"] - a + PLAYER_R, 1, 0),
                             (b + half_t + PLAYER_R, 0, -1), (half_t - b + PLAYER_R, 0, 1)])
    else:
        gap = math.hypot(a - qa, b - qb)
        if gap >= PLAYER_R:
            return None
        depth, sa, sb = PLAYER_R - gap, (a - qa) / gap, (b - qb) / gap
    depth += 0.005
    return (sa * ux + sb * nx) * depth, (sa * uz + sb * nz) * depth

def player_solids(lv):
    """What the standing capsule cannot overlap: wall pieces and furniture below 1.4 above the floor."""
    rects = []
    for w in WALLS:
        if lv not in w["levels"]:
            continue
        lo, hi = w["at"] - w["thickness"] / 2, w["at"] + w["thickness"] / 2
        cuts = sorted((o["frm"], o["to"]) for o in w["openings"] if o["sill"] <= 0.0 and "railing" not in o["what"])
        cursor = w["frm"]
        for c0, c1 in cuts + [(w["to"], w["to"])]:
            if c0 > cursor:
                rects.append((lo, hi, cursor, c0) if w["axis"] == "x" else (cursor, c0, lo, hi))
            cursor = max(cursor, c1)
    rects += [(f[2], f[3], f[4], f[5]) for f in FURN if f[1] == lv and f[6] < PLAYER_H]
    return rects
SOLIDS = {lv: player_solids(lv) for lv in FLOOR_Y}

def clearance(solids, x, z):
    """How far the capsule's axis is from the nearest wall or furniture (negative: inside one)."""
    best = math.inf
    for x0, x1, z0, z1 in solids:
        if x0 < x < x1 and z0 < z < z1:
            return -min(x - x0, x1 - x, z - z0, z1 - z)
        best = min(best, math.hypot(max(x0 - x, 0, x - x1), max(z0 - z, 0, z - z1)))
    return best

DOORWAYS = {lv: openings(lv, "player") for lv in FLOOR_Y}

def in_house(lv, x, z):
    """On a floor of that level: in a room, or in a doorway between two."""
    if any(r[1] == lv and in_rect(x, z, r) for r in ROOMS):
        return True
    return any(o[0] <= x <= o[1] and o[2] <= z <= o[3] for o in DOORWAYS[lv])

def out_of_solid(solids, x, z):
    """The shortest move out of the deepest wall or furniture the capsule at (x, z) overlaps, or None."""
    best = None
    for x0, x1, z0, z1 in solids:
        if x0 < x < x1 and z0 < z < z1:
            depth, mx, mz = min((x - x0, -1, 0), (x1 - x, 1, 0), (z - z0, 0, -1), (z1 - z, 0, 1))
            depth += PLAYER_R
        else:
            qx, qz = min(max(x, x0), x1), min(max(z, z0), z1)
            gap = math.hypot(x - qx, z - qz)
            if gap >= PLAYER_R:
                continue
            depth, mx, mz = PLAYER_R - gap, (x - qx) / gap, (z - qz) / gap
        if best is None or depth > best[0]:
            best = (depth, mx, mz)
    return None if best is None else ((best[1]) * (best[0] + 0.005), (best[2]) * (best[0] + 0.005))

def recover(d, solids, f, x, z):
    """The mover's way out of what it overlaps: the deepest first, a few times over. None if it stays stuck."""
    for _ in range(8):
        moves = [m for m in (push_out(d, f, x, z), out_of_solid(solids, x, z)) if m]
        if not moves:
            return x, z
        m = max(moves, key=lambda v: math.hypot(*v))
        x, z = x + m[0], z + m[1]
    return None

def standable(lv, solids, x, z):
    return in_house(lv, x, z) and clearance(solids, x, z) >= PLAYER_R - 1e-6

STEP = 0.1     # the spots tried round each door

def near_spots(d, extra):
    hx, hz = d["position"][0], d["position"][2]
    k = int((d["width"] + PLAYER_R + extra) / STEP)
    return [(hx + i * STEP + STEP / 2, hz + j * STEP + STEP / 2) for i in range(-k, k) for j in range(-k, k)]

def leads_away(d, solids, f):
    """The spots he can stand on near the door, joined to the edge of the neighbourhood, with the leaf at f."""
    lv = d["level"]
    spots = near_spots(d, 0.8)
    hx, hz = d["position"][0], d["position"][2]
    key = lambda x, z: (math.floor((x - hx) / STEP), math.floor((z - hz) / STEP))
    ok = {key(x, z) for x, z in spots if standable(lv, solids, x, z) and push_out(d, f, x, z) is None}
    ks = [key(x, z) for x, z in spots]
    i_lo, i_hi = min(k[0] for k in ks), max(k[0] for k in ks)
    j_lo, j_hi = min(k[1] for k in ks), max(k[1] for k in ks)
    q = deque(k for k in ok if k[0] in (i_lo, i_hi) or k[1] in (j_lo, j_hi))
    seen = set(q)
    while q:
        i, j = q.popleft()
        for n in ((i + 1, j), (i - 1, j), (i, j + 1), (i, j - 1)):
            if n in ok and n not in seen:
                seen.add(n); q.append(n)
    return seen, key

def swept(d, f, x, z):
    """Could the leaf, between pose f and rest, come within the capsule of (x, z)? (A quick test.)"""
    hx, hz = d["position"][0], d["position"][2]
    rho = math.hypot(x - hx, z - hz)
    if rho > d["width"] + PLAYER_R + 0.02:
        return False
    if rho < PLAYER_R + d["thickness"]:
        return True
    (cx, cz), (ox, oz) = DIRS[d["closed_dir"]], DIRS[d["open_dir"]]
    phi = math.atan2((x - hx) * ox + (z - hz) * oz, (x - hx) * cx + (z - hz) * cz)   # from shut toward open
    margin = math.asin(min(1.0, (PLAYER_R + d["thickness"]) / rho)) + 0.02
    lo, hi = sorted((f * math.pi / 2, round(f) * math.pi / 2))
    return lo - margin <= phi <= hi + margin

PUSHES = {}
for d in DOORS:
    lv = d["level"]
    if d["position"][1] - FLOOR_Y[lv] >= PLAYER_H:
        continue                               # above the player's head
    worst, bad = 0.0, None
    hx, hz = d["position"][0], d["position"][2]
    around = d["width"] + PLAYER_R + 1.2
    solids = [r for r in SOLIDS[lv] if math.hypot(max(r[0] - hx, 0, hx - r[1]), max(r[2] - hz, 0, hz - r[3])) < around]
    for rest in (1, 0):
        away, key = leads_away(d, solids, float(rest))
        for k in range(6):
            f0 = 1 - LEAF_ON_FROM * k / 5 if rest else LEAF_ON_FROM * k / 5
            steps = [f0 + (rest - f0) * n / 12 for n in range(13)]
            for x, z in near_spots(d, 0.05):
                if not swept(d, f0, x, z) or not standable(lv, solids, x, z):
                    continue
                x0, z0 = x, z
                for f in steps:
                    if push_out(d, f, x, z) is None:
                        continue
                    out = recover(d, solids, f, x, z)
                    if out is None:
                        bad = bad or "at %.0f %% of its swing it can squeeze the player at (%.2f, %.2f) against a wall or furniture" % (100 * f, x, z)
                        break
                    if clearance(solids, (x + out[0]) / 2, (z + out[1]) / 2) < 0:
                        bad = bad or "at %.0f %% of its swing it can push the player through a wall or furniture, at (%.2f, %.2f)" % (100 * f, x, z)
                        break
                    x, z = out
                else:
                    if (x, z) == (x0, z0):
                        continue
                    i, j = key(x, z)
                    if not any((i + di, j + dj) in away for di in (-1, 0, 1) for dj in (-1, 0, 1)):
                        bad = bad or "it can leave the player shut in at (%.2f, %.2f)" % (x, z)
                worst = max(worst, math.hypot(x - x0, z - z0))
    PUSHES[d["cls"]] = round(worst, 2)
    if bad:
        prob("%s: %s" % (d["cls"], bad))

# --- the witch passes the doors she opens: with the leaf at rest open, the doorway keeps room for her
WITCH_R = 0.35
WITCH_PASS = {}
for d in DOORS:
    if not d["witch_opens"]:
        continue
    w, o = next((w, o) for w in WALLS if d["level"] in w["levels"] for o in w["openings"] if o["what"].startswith(d["cls"]))
    k = 2 if w["axis"] == "x" else 0           # the doorway runs along z in a wall of constant x, and so on
    ux, uz = leaf_dir(d, 1.0)
    u = (ux, uz)[k // 2]
    n = (-uz, ux)[k // 2]
    ends = [d["position"][k] + a * u + b * n for a in (0, d["width"]) for b in (-d["thickness"] / 2, d["thickness"] / 2)]
    clear = (o["to"] - o["frm"]) - max(0.0, min(o["to"], max(ends)) - max(o["frm"], min(ends)))
    WITCH_PASS[d["cls"]] = round(clear, 3)
    if clear < 2 * WITCH_R:
        prob("the witch cannot pass %s once open: %.2f clear" % (d["cls"], clear))

# --- overlaps of furniture (pairwise, same level, strict interiors)
def overlap(a, b):
    return a[0] < b[1] - 1e-6 and b[0] < a[1] - 1e-6 and a[2] < b[3] - 1e-6 and b[2] < a[3] - 1e-6 and a[4] < b[5] - 1e-6 and b[4] < a[5] - 1e-6
for a, b in itertools.combinations(FURN, 2):
    if a[1] == b[1] and overlap(a[2:8], b[2:8]):
        prob("overlap %s / %s" % (a[0], b[0]))
for f in FURN:
    if not any(r[1] == f[1] and r[2] - 1e-6 <= f[2] and f[3] <= r[3] + 1e-6 and r[4] - 1e-6 <= f[4] and f[5] <= r[5] + 1e-6 for r in ROOMS):
        prob("furniture outside its room: " + f[0])
# open door leaves must not sweep into furniture
for d in DOORS:
    if d["kind"] not in ("room door",):
        continue
    for dirn in (d["closed_dir"], d["open_dir"]):
        dx, dz = DIRS[dirn]
        x0, x1 = sorted((d["position"][0], d["position"][0] + dx * d["width"]))
        z0, z1 = sorted((d["position"][2], d["position"][2] + dz * d["width"]))
        box = (x0 - 0.03, x1 + 0.03, z0 - 0.03, z1 + 0.03, 0.0, 2.0)
        for f in FURN:
            if f[1] == d["level"] and overlap(box, f[2:8]):
                prob("door %s (%s) hits %s" % (d["cls"], dirn, f[0]))
# item places: distinct per layout
for n, lay in LAYOUTS.items():
    if len(lay) != 13 or len(set(lay)) != 13:
        prob("layout %d places not distinct" % n)

# --- progression: every layout can be won, and needs every chain
def solve(layout, skip_gate=None):
    have_items, open_gates = set(), set()
    changed = True
    while changed:
        changed = False
        for i, pid in enumerate(layout):
            if i in have_items:
                continue
            gate = PLACES[pid][4]
            if gate == "" or gate in open_gates:
                have_items.add(i); changed = True
        for g, req in GATE_REQ.items():
            if g in open_gates or g == skip_gate:
                continue
            if all(i in have_items for i in req.get("items", [])) and all(x in open_gates for x in req.get("gates", [])):
                open_gates.add(g); changed = True
    return have_items, open_gates
PROG = {}
CHAINS = ["screwed box", "trip-wire", "washer", "prison door", "prison blood door", "padlocks", "planks", "fire", "stone wall"]
for n, lay in LAYOUTS.items():
    items, gates = solve(lay)
    won = "tunnel door" in gates
    needed = {}
    for g in CHAINS:
        _, gg = solve(lay, skip_gate=g)
        needed[g] = "tunnel door" not in gg
    PROG[n] = dict(won=won, needed=needed)
    if not won:
        prob("layout %d cannot be won" % n)
    for g, v in needed.items():
        if not v:
            prob("layout %d does not need %s" % (n, g))

# ================================================================ outputs
def r3(v):
    return [round(float(a), 4) for a in v]

doc = dict(
    frame="X east, Y up, Z north (left-handed); Euler degrees applied Z, then X, then Y",
    levels={k: dict(name=LEVEL_NAME[k], floor_y=v, ceiling_y=round(v + CEIL, 4), slab_below=[round(v - SLAB, 4), v])
            for k, v in FLOOR_Y.items()},
    footprint=dict(x=[-24.0, -8.0], z=[-50.0, -38.0], exterior_wall=EXT_WALL, interior_wall=INT_WALL),
    rooms=[dict(name=r[0], level=r[1], x=[r[2], r[3]], z=[r[4], r[5]], floor_y=FLOOR_Y[r[1]],
                ceiling_y=round(FLOOR_Y[r[1]] + r[7], 4), floor_tag=r[6]) for r in ROOMS],
    walls=WALLS,
    stairs=dict(riser=RISER, run=RUN, risers=N_RISERS, slope_deg=round(slope, 2), width=1.0,
                x=list(STAIR_X), flights=[dict(name=s[0], lower=s[1], upper=s[2], bottom_edge_z=s[3], top_edge_z=s[4]) for s in STAIRS],
                steps=[dict(name=s[0], level=s[1], x=[s[2], s[3]], z=[s[4], s[5]], top_y=s[6]) for s in stair_steps()],
                soffit_clearance=round(soffit_clear, 3), floor_tag="PlancherWood"),
    doors=[dict(name=d["name"], cls=d["cls"], tag=d["tag"], layer=d["layer"], level=d["level"],
                position=r3(d["position"]), rotation=r3(d["rotation"]), closeAngle=d["closeAngle"],
                openAngle=d["openAngle"], tilt=d["tilt"], leaf=dict(width=d["width"], height=d["height"], thickness=d["thickness"]),
                collider=dict(center=r3(d["collider_center"]), size=r3(d["collider_size"])),
                shut_direction=d["closed_dir"], open_direction=d["open_dir"], kind=d["kind"],
                witch_opens=d["witch_opens"], navmesh="left out of the bake" if d["witch_opens"] else "baked as obstacle (shut at load)",
                use_from=list(d["use_from"]), note=d["note"]) for d in DOORS],
    drawers=[dict(cls=dr[0], tag=dr[0], layer="Default", level=dr[1], front_center=r3((dr[2][0], Y(dr[1], dr[2][1]), dr[2][2])),
                  front_size=list(dr[3]), faces=dr[4], anim_flag=dr[5], open_slide=DRAWER_OPEN_SLIDE, furniture=dr[6]) for dr in DRAWERS],
    furniture=[dict(name=f[0], level=f[1], x=[f[2], f[3]], z=[f[4], f[5]], y=[Y(f[1], f[6]), Y(f[1], f[7])], note=f[8],
                    layer="Default", navmesh="obstacle") for f in FURN],
    usables=[dict(name=u["name"], cls=u["cls"], tag=u["tag"], layer=u["layer"], level=u["level"], position=r3(u["position"]),
                  rotation=list(u["rotation"]), size=list(u["size"]), stand=r3(u["stand"]), posture=u["posture"], note=u["note"]) for u in USE],
    item_places={pid: dict(level=p[0], position=r3((p[1][0], Y(p[0], p[1][1]), p[1][2])), stand=[p[2][0], p[2][1]],
                           posture=p[3], gate=p[4], where=p[5]) for pid, p in PLACES.items()},
    items=[dict(index=i, item=ITEM_NAMES[i], tag=ITEMS[i], label=ITEM_LABEL[i], drop_template=DROP_TEMPLATE[i],
                drop_copy=DROP_TEMPLATE[i] + "(Clone)", landing=DROP_SOUND[i], mass=1.5) for i in range(13)],
    layouts={str(n): [dict(index=i, item=ITEM_NAMES[i], place=pid,
                           position=r3((PLACES[pid][1][0], Y(PLACES[pid][0], PLACES[pid][1][1]), PLACES[pid][1][2])))
                      for i, pid in enumerate(lay)] for n, lay in LAYOUTS.items()},
    default_item_positions="layout 1 (the scene stores every item at its layout-1 place)",
    witch=dict(start=list(WITCH_START), park_positions=[list(p) for p in PARKS], wardrobe_search_position=[0, 0, 0],
               patrol=[dict(name=n, position=[x, FLOOR_Y[lv], z]) for n, lv, (x, z) in PATROL],
               agent=dict(radius=0.35, height=1.9, step=0.3, max_slope_deg=35)),
    wake_up_point=[WAKE[1][0], FLOOR_Y[WAKE[0]], WAKE[1][1]],
    hide_fronts={k: [v[1][0], FLOOR_Y[v[0]], v[1][1]] for k, v in HIDE_FRONTS.items()},
    checks=dict(problems=problems, reach=REACH, navigation=NAV, stand_spots_walkable=all(STAND_OK.values()), progression=PROG),
)
EXTRA = os.path.join(HERE, "house-plan-extra.json")
if os.path.exists(EXTRA):
    with open(EXTRA) as fh:
        doc.update(json.load(fh))
with open(os.path.join(HERE, "house-plan.json"), "w") as fh:
    json.dump(doc, fh, indent=1, ensure_ascii=False)

# --- the probe ray reaches every item of every layout, in the house as scripts/build-house builds it from
# the plan just written (everything that opens open, the gates done): see probe_reach.py
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True
import probe_reach
PROBE, probe_problems = probe_reach.check()
for p in probe_problems:
    prob(p)
doc["checks"]["probe"] = [dict(layout=int(r[0]), item=r[1], place=r[2], reached=r[3], distance=r[4], first_hit=r[5]) for r in PROBE]
# --- no piece of furniture is climbed by the player's mover, in the house as scripts/build-house builds
# it: see furniture_climb.py
import furniture_climb
CLIMBS, CLIMB, climb_problems = furniture_climb.check()
for p in climb_problems:
    prob(p)
doc["checks"]["furniture_climb"] = dict(climb=round(CLIMB, 3), lowest_edges={name: low for name, low in CLIMBS})
with open(os.path.join(HERE, "house-plan.json"), "w") as fh:
    json.dump(doc, fh, indent=1, ensure_ascii=False)

# ---------------------------------------------------------------- markdown tables
L = []
def t(*cols):
    L.append("| " + " | ".join(str(c) for c in cols) + " |")
def fmt(v):
    return "(" + ", ".join("%g" % round(a, 3) for a in v) + ")"
def q(s):
    return '"%s"' % s if s else "—"

L.append("## Generated tables\n")
L.append("Written by `assets/design/house_plan.py` from the same data as `assets/design/house-plan.json`; do not edit by hand.\n")
L.append("### Rooms\n")
t("Room", "Level", "x min", "x max", "z min", "z max", "floor y", "ceiling y", "floor tag")
t(*["---"] * 9)
for r in ROOMS:
    t(r[0], LEVEL_NAME[r[1]], r[2], r[3], r[4], r[5], FLOOR_Y[r[1]], round(FLOOR_Y[r[1]] + r[7], 3), q(r[6]))
L.append("\n### Doorways and openings\n")
t("Level", "Wall (centre line)", "Thickness", "Opening from", "to", "Width", "Sill", "Head", "What")
t(*["---"] * 9)
for w in WALLS:
    for o in w["openings"]:
        t("/".join(LEVEL_NAME[l] for l in w["levels"]), "%s = %g" % (w["axis"], w["at"]), w["thickness"],
          o["frm"], o["to"], round(o["to"] - o["frm"], 3), o["sill"], o["head"], o["what"])
L.append("\n### Swinging doors (26)\n")
L.append("Position = the hinge at the bottom of the leaf. Rotation = the scene rotation (X tilt, 0, Z), which is the shut pose. "
         "Shut/open = direction from the hinge to the free edge.\n")
t("Class", "Tag", "Level", "Hinge position", "Rotation", "closeAngle", "openAngle", "Leaf w x h x t", "Shut", "Open", "Witch", "Kind")
t(*["---"] * 12)
for d in DOORS:
    if d["hide"]:
        continue
    t("`%s`" % d["cls"], q(d["tag"]), LEVEL_NAME[d["level"]], fmt(d["position"]), fmt(d["rotation"]), d["closeAngle"], d["openAngle"],
      "%g x %g x %g" % (d["width"], d["height"], d["thickness"]), d["closed_dir"], d["open_dir"], "yes" if d["witch_opens"] else "no", d["kind"])
L.append("\n### Hiding wardrobes (6)\n")
t("Class", "Tag", "Level", "Hinge position", "Rotation (shut)", "closeAngle", "openAngle", "Leaf", "Shut", "Open", "A (witch)", "Zone centre / size")
t(*["---"] * 12)
for d in DOORS:
    if not d["hide"]:
        continue
    z = [u for u in USE if u["name"] == "%s zone" % d["cls"]][0]
    t("`%s`" % d["cls"], q(d["tag"]), LEVEL_NAME[d["level"]], fmt(d["position"]), fmt(d["rotation"]), d["closeAngle"], d["openAngle"],
      "%g x %g" % (d["width"], d["height"]), d["closed_dir"], d["open_dir"], "CloseDoor" if d["hide"] in (1, 2) else "OpenDoor",
      fmt(z["position"]) + " / " + fmt(z["size"]))
L.append("\n### Drawers (9)\n")
t("Class = tag", "Level", "Front centre", "Front w x h", "Faces", "Animation flag", "In")
t(*["---"] * 7)
for dr in DRAWERS:
    t("`%s`" % dr[0], LEVEL_NAME[dr[1]], fmt((dr[2][0], Y(dr[1], dr[2][1]), dr[2][2])), "%g x %g" % dr[3], dr[4], q(dr[5]), dr[6])
L.append("\n### Usable things, zones and puzzle spots\n")
t("Object", "Class", "Tag", "Layer", "Level", "Centre", "Size", "Player stands at", "Note")
t(*["---"] * 9)
for u in USE:
    t(u["name"], "`%s`" % u["cls"] if not u["cls"].startswith("(") else u["cls"], q(u["tag"]), q(u["layer"]), LEVEL_NAME[u["level"]],
      fmt(u["position"]), fmt(u["size"]), fmt((u["stand"][0], u["stand"][2])) + (" crouched" if u["posture"] == "crouch" else ""), u["note"])
L.append("\n### Furniture (solid, baked into the navigation mesh as obstacles)\n")
t("Name", "Level", "x", "z", "y (world)", "Note")
t(*["---"] * 6)
for f in FURN:
    t(f[0], LEVEL_NAME[f[1]], "%g..%g" % (f[2], f[3]), "%g..%g" % (f[4], f[5]), "%g..%g" % (Y(f[1], f[6]), Y(f[1], f[7])), f[8])
L.append("\n### Item places\n")
t("Place", "Level", "Position", "Player stands at", "Behind gate", "Where")
t(*["---"] * 6)
for pid, p in PLACES.items():
    t("`%s`" % pid, LEVEL_NAME[p[0]], fmt((p[1][0], Y(p[0], p[1][1]), p[1][2])), fmt(p[2]) + (" crouched" if p[3] == "crouch" else ""),
      p[4] or "free", p[5])
L.append("\n### The four item layouts (`TransormKeysNem1` .. `TransormKeysNem4`)\n")
t("Index", "Item", "Tag", "Layout 1", "Layout 2", "Layout 3", "Layout 4")
t(*["---"] * 7)
for i in range(13):
    t(i, ITEM_NAMES[i], q(ITEMS[i]), *["`%s`" % LAYOUTS[n][i] for n in (1, 2, 3, 4)])
L.append("\n### Witch patrol route (`patrolPoints`, in order)\n")
t("Index", "Point", "Position", "Linked to her start")
t(*["---"] * 4)
for k, (n, lv, (x, z)) in enumerate(PATROL):
    t(k, n, fmt((x, FLOOR_Y[lv], z)), "yes" if NAV.get(n) else "NO")
L.append("\n### Checks (computed)\n")
L.append("- Stairs: %d risers of %.3f = %.1f per storey, run %.2f, pitch %.1f degrees, soffit clearance over the cellar stair %.3f." %
         (N_RISERS, RISER, N_RISERS * RISER, RUN, slope, soffit_clear))
L.append("- Reach (worst eye distance to the collider, eye 1.3 and 1.4 standing, 0.5 crouched): max %.2f over %d things; limit 1.7." %
         (max(r[2] for r in REACH), len(REACH)))
L.append("- Witch navigation (radius 0.35, height 1.9, doors she cannot open baked shut): " +
         ", ".join("%s %s" % (k, "ok" if v else "FAILS") for k, v in NAV.items()) + ".")
L.append("- Player stand spots all walkable from the wake-up point: %s." % ("yes" if all(STAND_OK.values()) else "NO"))
L.append("- Swinging leaves: wherever a leaf's collider comes back on over the player (the last %d %% of a swing), "
         "the mover's push out of it (at most %.2f) lands where he can stand and leave; every leaf below his head was tried." %
         (round(LEAF_ON_FROM * 100), max(PUSHES.values())))
L.append("- The witch's doors, open: " + ", ".join("%s %.2f clear" % kv for kv in WITCH_PASS.items()) +
         " (she needs %.2f)." % (2 * WITCH_R))
L.append("- Probe ray (from the camera, 1.4 standing or 0.5 crouched, at most 1.7, doors and hatches open, gates done): "
         "reaches %d of the %d items of the four layouts first; the farthest at %.2f." %
         (sum(1 for r in PROBE if r[3]), len(PROBE), max(r[4] for r in PROBE if r[3])))
for n in LAYOUTS:
    L.append("- Layout %d: winnable %s; needs %s." % (n, "yes" if PROG[n]["won"] else "NO",
             ", ".join("%s %s" % (g, "yes" if v else "NO") for g, v in PROG[n]["needed"].items())))
L.append("- Problems found: %s." % ("none" if not problems else "; ".join(problems)))
with open(os.path.join(ROOT, "docs", "house", "plan-tables.md"), "w") as fh:
    fh.write("\n".join(L) + "\n")


# ---------------------------------------------------------------- ASCII plans
def ascii_plan(level):
    xs0, xs1 = (-24.0, -8.0) if level != "B" else (-24.0, -0.5)
    zs0, zs1 = (-52.0, -38.0) if level == "U" else (-50.0, -38.0)
    cw = 0.5
    W = int(round((xs1 - xs0) / cw)); H = int(round((zs1 - zs0) / cw))
    g = [[" "] * W for _ in range(H)]
    def put(x, z, ch):
        i = int((x - xs0) / cw); j = int((zs1 - z) / cw)
        if 0 <= i < W and 0 <= j < H:
            g[j][i] = ch
    def fill(x0, x1, z0, z1, ch):
        x = x0
        while x < x1 - 1e-9:
            z = z0
            while z < z1 - 1e-9:
                put(x + 1e-6, z + 1e-6, ch); z += cw / 2
            x += cw / 2
    # solid ground everywhere, rooms carved out
    fill(xs0, xs1, zs0, zs1, "#")
    for r in ROOMS:
        if r[1] == level:
            fill(r[2], r[3], r[4], r[5], ".")
    for w in WALLS:
        if level not in w["levels"]:
            continue
        v = w["frm"]
        while v <= w["to"] + 1e-9:
            if w["axis"] == "x": put(w["at"], v, "#")
            else: put(v, w["at"], "#")
            v += cw / 2
    for w in WALLS:
        if level not in w["levels"]:
            continue
        for o in w["openings"]:
            if "railing" in o["what"] or "niche" in o["what"]:
                continue
            h = w["thickness"] / 2
            ch = "~" if "tunnel mouth" in o["what"] else ("|" if "no leaf" in o["what"] or "fire" in o["what"] else "D")
            if "stone wall" in o["what"]: ch = "W"
            if w["axis"] == "x":
                v = o["frm"] + 0.01
                while v < o["to"]:
                    put(w["at"], v, ch); v += cw / 2
            else:
                v = o["frm"] + 0.01
                while v < o["to"]:
                    put(v, w["at"], ch); v += cw / 2
    for f in FURN:
        if f[1] == level:
            fill(f[2], f[3], f[4], f[5], "x")
    if level in ("G", "U", "B"):
        fill(STAIR_X[0], STAIR_X[1], -44.8, -40.0, "=")
    rows = []
    head = "      " + "".join(("%-6s" % ("%g" % (xs0 + k * 3))) if (k * 3) < (xs1 - xs0) else "" for k in range(int((xs1 - xs0) / 3) + 1))
    rows.append(head)
    for j in range(H):
        z = zs1 - j * cw
        lab = ("%6.1f " % z) if abs(z - round(z)) < 1e-6 else "       "
        rows.append(lab[:-1] + "".join(g[j]))
    return "\n".join(rows)

PLAN_TXT = []
for lv in ("U", "G", "B"):
    PLAN_TXT.append("%s, floor y = %g (one character = 0.5 x 0.5; north up, east right; the numbers on the left are z at the top edge of the row, those on top are x)\n" % (LEVEL_NAME[lv].capitalize(), FLOOR_Y[lv]))
    PLAN_TXT.append("```\n" + ascii_plan(lv) + "\n```\n")
PLAN_TXT.append("Key: `#` wall or solid ground, `.` floor, `x` furniture, `=` stair box, `D` doorway with a leaf, `|` opening without a leaf (the basement one east of the stair holds the fire), `~` crawl-tunnel mouth (0.9 high), `W` stone wall.\n")
md = os.path.join(ROOT, "docs", "house.md")
if os.path.exists(md):
    s = open(md).read()
    a, b = "<!-- plans:begin -->", "<!-- plans:end -->"
    if a in s and b in s:
        s = s[:s.index(a) + len(a)] + "\n" + "\n".join(PLAN_TXT) + "\n" + s[s.index(b):]
    a, b = "<!-- tables:begin -->", "<!-- tables:end -->"
    if a in s and b in s:
        s = s[:s.index(a) + len(a)] + "\n" + "\n".join(L) + "\n" + s[s.index(b):]
    open(md, "w").write(s)

print("problems:", len(problems))
for p in problems:
    print("  ", p)
sys.exit(1 if problems else 0)
