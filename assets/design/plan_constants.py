"""The house plan's constants: the levels' walking surfaces, the storey and the slab.

house_plan.py lays the plan out on them, scripts/build-house builds the house on them,
progression.py and the test scripts that walk the house stand the player on them.
Standard library only.
"""
FLOOR_Y = {"B": -2.876, "G": -0.076, "U": 2.724}   # the walking surfaces
STOREY = 2.8            # floor to floor
CEIL = 2.6              # clear height of every room, floor to ceiling (passage 2.2, tunnel 0.9)
SLAB = 0.2              # the floor slab (the ceiling of the level below)
