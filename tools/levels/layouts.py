"""The first layouts of the shipped levels, written out as Tiled maps:
    python3 tools/levels/layouts.py [assets/levels]
Once written, a map is edited in Tiled; run this only to redraw a level from scratch."""
import sys

from maplib import Map


def shell(m, x0, z0, x1, z1, lift_x=0.0):
    """Outer walls round the room [x0, x1] x [z0, z1], a gap for the lift in the north wall."""
    m.box(x0 - 1, z0, x0, z1)                      # west
    m.box(x1, z0, x1 + 1, z1)                      # east
    m.box(x0 - 0.5, z0 - 1, x1 + 0.5, z0)          # south
    m.box(x0 - 0.5, z1, lift_x - 1.4, z1 + 1)      # north, west of the lift
    m.box(lift_x + 1.4, z1, x1 + 0.5, z1 + 1)      # north, east of the lift


def level01():
    m = Map(16, 24, -8, 14)
    m.fill(-7, -9, 7, 14)
    m.wall(-7.5, 2, 1, 23)
    m.wall(7.5, 2, 1, 23)
    m.wall(-4.45, 13.5, 6.1, 1)
    m.wall(4.45, 13.5, 6.1, 1)
    m.wall(0, -9.5, 15, 1)
    m.wall(-3.5, 1.5, 7, 0.6)
    m.wall(3.5, 7, 7, 0.6)
    m.point("player", 0, -7, "Player")
    m.point("guard", 6.2, -3.2, "Patrol Guard", 180, waypoints="Patrol Route")
    m.point("guard", -4, 10, "Standing Guard", 270)
    m.point("guard", 3.5, 11.8, "Routine Guard", 90, routine="guard_turn")
    m.route("Patrol Route", [(6.2, -7.8), (6.2, -3.2)])
    m.point("crate", -5.6, -6.0)
    m.rect("crate", -5.4, -4.9, 0.7, 0.7, heading=20, height=0.7, radius=0.5)
    m.point("desk", 4.6, -2.0)
    m.point("pillar", -2.0, 4.6)
    m.point("plant", 5.8, 3.4)
    m.point("crate", -5.5, 10.8)
    m.rect("desk", 5.2, 10.0, 1.2, 2.0)
    m.point("lift", 0, 13.4, "Lift")
    return m


def level02():
    m = Map(16, 24, -8, 14)
    m.fill(-7, -9, 7, 14)
    m.wall(7.5, 2, 1, 23)
    m.wall(-7.5, 2, 1, 23)
    m.wall(4.45, 13.5, 6.1, 1)
    m.wall(-4.45, 13.5, 6.1, 1)
    m.wall(0, -9.5, 15, 1)
    m.wall(3.5, 1.5, 7, 0.6)
    m.wall(-3.5, 7, 7, 0.6)
    m.point("player", 0, -7, "Player")
    m.point("guard", -3.2, 2.6, "Leg Guard", 0, routine="guard_leg_level2")
    m.point("guard", 4.5, 12.3, "Sniper", 200.1, routine="guard_sniper")
    m.point("crate", 5.6, -6.0)
    m.rect("crate", 5.4, -4.9, 0.7, 0.7, heading=-20, height=0.7, radius=0.5)
    m.point("desk", -4.6, -2.0)
    m.point("pillar", 2.0, 4.6)
    m.point("plant", -5.8, 3.4)
    m.point("crate", 5.5, 10.8)
    m.rect("desk", -5.2, 10.0, 1.2, 2.0)
    m.point("lift", 0, 13.4, "Lift")
    return m


LEVELS = {1: level01, 2: level02}

if __name__ == "__main__":
    folder = sys.argv[1] if len(sys.argv) > 1 else "assets/levels"
    wanted = [int(a) for a in sys.argv[2:]] or sorted(LEVELS)
    for n in wanted:
        LEVELS[n]().write(f"{folder}/level{n:02d}.tmj")
