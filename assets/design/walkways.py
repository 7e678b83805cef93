"""The walkways of the house: the spots a player walks between, the straight walks that join them (with the
door or gate each goes through), the stairs, and where each door's leaf is looked at to open it.

The proven walk of the first layout (tests/scripts/house_escape.py walks it in the real house) and the
progression of every layout (progression.py adds the spots the other layouts need) are laid on them.
Standard library only.
"""
# Nodes: name -> (level, x, z). Each edge is a straight walk clear of furniture and open leaves.
NODES = {
    # ground floor: the hall west of the stair box, the feet of both stairs, the doors' two sides
    "G.hallN": ("G", -17.0, -39.3), "G.hallMid": ("G", -17.0, -43.5), "G.hallS": ("G", -17.0, -45.8),
    "G.stairUp": ("G", -14.975, -39.3), "G.stairDown": ("G", -14.975, -45.6),
    "G.elecOut": ("G", -15.05, -39.0), "G.elecIn": ("G", -12.9, -39.0), "G.elecMid": ("G", -12.2, -39.6),
    "G.fuseShelf": ("G", -12.75, -41.9), "G.fuseBox": ("G", -10.9, -39.55),
    "G.kitchenOut": ("G", -17.95, -40.5), "G.kitchenIn": ("G", -19.3, -40.5), "G.kitchenMid": ("G", -20.0, -39.4),
    "G.cupboard": ("G", -23.15, -39.4),
    "G.toiletOut": ("G", -17.95, -43.5), "G.toiletIn": ("G", -19.3, -43.5), "G.toiletShelf": ("G", -19.0, -42.9),
    "G.garageOut": ("G", -15.05, -46.0), "G.garageIn": ("G", -13.6, -46.0), "G.tap": ("G", -9.3, -46.0),
    "G.arch": ("G", -18.2, -47.8), "G.living": ("G", -21.8, -47.8), "G.hearth": ("G", -22.6, -47.4),
    # upper floor: the hall west of the stair well, the stair's head, the rooms
    "U.stairTop": ("U", -14.975, -45.6), "U.hallS": ("U", -16.0, -45.6), "U.hallN": ("U", -16.0, -39.2),
    "U.bathOut": ("U", -15.05, -39.0), "U.bathIn": ("U", -12.9, -39.0), "U.washer": ("U", -12.0, -39.3),
    "U.basin": ("U", -12.0, -39.15),
    "U.libOut": ("U", -17.95, -40.7), "U.libIn": ("U", -19.3, -40.7), "U.readTable": ("U", -20.5, -40.5),
    "U.box": ("U", -21.0, -39.4),
    "U.bedOut": ("U", -17.95, -47.1), "U.bedIn": ("U", -19.3, -47.1), "U.bedInside": ("U", -19.9, -46.6),
    "U.wake": ("U", -20.3, -45.8), "U.bedMid": ("U", -20.3, -47.1), "U.padlocks": ("U", -21.25, -49.0),
    "U.balconyDoor": ("U", -21.0, -48.6), "U.balconyIn": ("U", -21.25, -49.2), "U.balconyOut": ("U", -21.25, -50.5),
    "U.square": ("U", -22.0, -51.1),
    # basement: the hall, the cellar stair's foot, the rooms, the corridor behind the fire, the passage
    "B.stairUp": ("B", -14.975, -39.5), "B.hallN": ("B", -16.5, -39.5), "B.hallS": ("B", -16.5, -46.1),
    "B.storeOut": ("B", -15.05, -46.1), "B.storeIn": ("B", -13.6, -46.1), "B.wire": ("B", -9.3, -45.05),
    "B.cubby": ("B", -9.0, -45.05),
    "B.prisonOut": ("B", -17.95, -40.7), "B.prisonIn": ("B", -19.3, -40.7), "B.prisonMid": ("B", -20.3, -40.9),
    "B.bloodDoor": ("B", -20.9, -41.05), "B.bloodIn": ("B", -22.2, -41.0), "B.hammer": ("B", -22.5, -39.5),
    "B.stool": ("B", -19.9, -42.9),
    "B.pumpDoor": ("B", -18.0, -47.6), "B.pumpIn": ("B", -19.5, -47.6), "B.pump": ("B", -22.3, -46.9),
    "B.valve": ("B", -21.0, -48.9),
    "B.fire": ("B", -14.85, -39.3), "B.corridor": ("B", -13.2, -39.3), "B.ring": ("B", -10.7, -39.3),
    "B.wall": ("B", -8.9, -39.3), "B.passage": ("B", -7.4, -39.2), "B.tunnelDoor": ("B", -3.4, -39.2),
}
# Edges: (a, b, what must be open first: a door's class, a gate, or None).
EDGES = [
    ("G.hallN", "G.hallMid", None), ("G.hallMid", "G.hallS", None), ("G.hallN", "G.stairUp", None),
    ("G.hallS", "G.stairDown", None), ("G.hallN", "G.elecOut", None), ("G.elecOut", "G.elecIn", "PorteElectrice"),
    ("G.elecIn", "G.elecMid", None), ("G.elecMid", "G.fuseShelf", None), ("G.elecMid", "G.fuseBox", None),
    ("G.hallN", "G.kitchenOut", None), ("G.kitchenOut", "G.kitchenIn", "PorteCuisine"), ("G.kitchenIn", "G.kitchenMid", None),
    ("G.kitchenMid", "G.cupboard", None),
    ("G.hallMid", "G.toiletOut", None), ("G.toiletOut", "G.toiletIn", "PorteToilette"), ("G.toiletIn", "G.toiletShelf", None),
    ("G.hallS", "G.garageOut", None), ("G.garageOut", "G.garageIn", "DoorGargeMetaliqueScript"), ("G.garageIn", "G.tap", None),
    ("G.hallS", "G.arch", None), ("G.arch", "G.living", None), ("G.living", "G.hearth", None),
    ("U.stairTop", "U.hallS", None), ("U.hallS", "U.hallN", None), ("U.hallN", "U.bathOut", None),
    ("U.bathOut", "U.bathIn", "Porte2"), ("U.bathIn", "U.washer", None), ("U.washer", "U.basin", None),
    ("U.hallN", "U.libOut", None), ("U.libOut", "U.libIn", "Porte1"), ("U.libIn", "U.readTable", None), ("U.readTable", "U.box", None),
    ("U.hallS", "U.bedOut", None), ("U.bedOut", "U.bedIn", "PorteBitNoum"), ("U.bedIn", "U.bedInside", None),
    ("U.bedInside", "U.wake", None), ("U.bedIn", "U.bedMid", None), ("U.bedMid", "U.padlocks", None),
    ("U.padlocks", "U.balconyDoor", None), ("U.balconyDoor", "U.balconyIn", "PorteBalcon"),
    ("U.balconyIn", "U.balconyOut", "PorteBalcon"), ("U.balconyOut", "U.square", None),
    ("B.stairUp", "B.hallN", None), ("B.hallN", "B.hallS", None), ("B.hallS", "B.storeOut", None),
    ("B.storeOut", "B.storeIn", "PorteBloodBizart"), ("B.storeIn", "B.wire", None), ("B.wire", "B.cubby", "the cut wire"),
    ("B.hallN", "B.prisonOut", None), ("B.prisonOut", "B.prisonIn", "PortePrison"), ("B.prisonIn", "B.prisonMid", None),
    ("B.prisonMid", "B.bloodDoor", None), ("B.bloodDoor", "B.bloodIn", "PortePrisonBlood"), ("B.bloodIn", "B.hammer", None),
    ("B.prisonMid", "B.stool", None),
    ("B.hallS", "B.pumpDoor", None), ("B.pumpDoor", "B.pumpIn", None), ("B.pumpIn", "B.pump", None), ("B.pumpIn", "B.valve", None),
    ("B.stairUp", "B.fire", None), ("B.fire", "B.corridor", "the fire"), ("B.corridor", "B.ring", None),
    ("B.ring", "B.wall", None), ("B.wall", "B.passage", "the stone wall"), ("B.passage", "B.tunnelDoor", None),
]
# The stairs: walked straight along the stair box's middle, from the foot at one end to the head at the other.
STAIRS = [("G.stairUp", "U.stairTop"), ("G.stairDown", "B.stairUp")]

# The doors: where to look at each leaf to open it, from the side it is first reached on.
DOORS = {
    "PorteElectrice": (-14.325, 1.0, -39.01), "PorteCuisine": (-18.675, 1.0, -40.51), "PorteToilette": (-18.675, 1.0, -43.51),
    "DoorGargeMetaliqueScript": (-14.325, 1.0, -46.0), "Porte2": (-14.325, 3.8, -39.01), "Porte1": (-18.675, 3.8, -40.69),
    "PorteBitNoum": (-18.675, 3.8, -47.11), "PorteBalcon": (-21.26, 3.8, -49.7), "PortePrison": (-18.675, -1.8, -40.71),
    "PorteBloodBizart": (-14.325, -1.8, -46.16),
}
# A door that swings toward where it is reached from is opened from farther in (out of its leaf's sweep).
OPEN_FROM = {"PorteBitNoum": "U.bedInside", "PorteBalcon": "U.balconyDoor"}
