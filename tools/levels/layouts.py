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
    # Added after the first two: a patrol along the south room's west wall, out of sight of the
    # start and of the way up the middle; a player who hunts him walks the long way round.
    m.point("guard", -6.2, -1.2, "West Patrol", 180, waypoints="West Route")
    m.route("West Route", [(-6.2, -7.8), (-6.2, -1.2)])
    return m


def level03():
    """Patrols: two walk legs the player must slip past or cut off; a standing guard to hunt."""
    m = Map(16, 26, -8, 16)
    m.fill(-7, -9, 7, 16)
    shell(m, -7, -9, 7, 15, lift_x=4)
    m.box(-3, 2.7, 7, 3.3)
    m.point("player", 2, -7, "Player")
    m.point("guard", -5, -5, "West Patrol", 0, waypoints="West Leg")
    m.route("West Leg", [(-5, 1), (-5, -5)])
    m.point("guard", -5, 11, "North Patrol", 90, waypoints="North Leg")
    m.route("North Leg", [(5, 11), (-5, 11)])
    m.point("guard", 6, -1, "Corner Guard", 270)
    m.point("guard", -6, 13.5, "Crate Guard", 180)
    m.point("crate", 5.8, -7.6)
    m.rect("crate", 5.0, -7.8, 0.8, 0.8, heading=15, height=0.8, radius=0.55)
    m.point("desk", -1.5, -2.5)
    m.point("plant", -6.2, 4.2)
    m.point("pillar", 1.0, 7.5)
    m.rect("desk", 6.0, 8.0, 1.2, 2.4)
    m.point("lift", 4, 15.4, "Lift")
    return m


def level04():
    """Routine turners: each watches a way, turns a quarter away and back; go while he looks away."""
    m = Map(14, 28, -7, 18)
    m.fill(-6, -9, 6, 18, "tile")
    m.fill(-6, 8, 6, 18, "wood")
    shell(m, -6, -9, 6, 17, lift_x=-3)
    m.box(-6, -0.3, 2, 0.3)
    m.box(-2, 7.7, 6, 8.3)
    m.point("player", 0, -7, "Player")
    m.point("guard", 4, 4, "Gate Turner", 180, routine="guard_turn")
    m.point("guard", -4.5, 6.5, "Desk Turner", 180, routine="guard_turn")
    m.point("guard", -3, 14, "Lift Turner", 180, routine="guard_turn")
    m.point("guard", 4, 14, "Back Turner", 90, routine="guard_turn")
    m.point("guard", -4.5, -4, "Door Guard", 0)
    m.point("crate", 4.8, -7.5)
    m.point("desk", -4.4, 4.0)
    m.point("plant", 5.2, 10.0)
    m.point("pillar", 1.0, 12.0)
    m.point("lift", -3, 17.4, "Lift")
    return m


def level05():
    """Pairs: guards who face each other cover each other's backs; come at a pair from the side."""
    m = Map(16, 26, -8, 16)
    m.fill(-7, -9, 7, 16)
    m.fill(-7, 3, 7, 16, "carpet")
    shell(m, -7, -9, 7, 15, lift_x=0)
    m.box(-7, 2.7, -2, 3.3)
    m.box(2, 2.7, 7, 3.3)
    m.point("player", 4, -7, "Player")
    m.point("guard", -4.0, -2, "South West", 90)
    m.point("guard", 1, -2, "South East", 270)
    m.point("guard", -3, 11, "Lift West", 90)
    m.point("guard", 3.5, 10.5, "Lift East", 270)
    # Between the pairs a patrol walks the way past the gap, west first: wait until he walks off east.
    m.point("guard", 4.0, 5, "Gap Patrol", 270, waypoints="Gap Route")
    m.point("guard", -5.5, -7, "Watcher", 0)
    m.point("desk", -1, -6.5)
    m.point("crate", 6, -3)
    m.point("plant", -6, 7)
    m.point("pillar", 0, 7)
    m.rect("desk", 5.5, 13.5, 2.0, 1.0)
    m.point("lift", 0, 15.4, "Lift")
    m.route("Gap Route", [(-5.0, 5), (4.0, 5)])
    return m


def level06():
    """Snipers: they turn to where they last saw the player and fire pooled bullets; keep out of reach."""
    m = Map(18, 28, -9, 18)
    m.fill(-8, -9, 8, 18, "concrete")
    shell(m, -8, -9, 8, 17, lift_x=5)
    m.box(-8, 0.7, 3, 1.3)
    m.box(-3, 8.7, 8, 9.3)
    m.point("player", -5, -7, "Player")
    m.point("guard", -3, -1, "South Sniper", 71.6, routine="guard_sniper")
    m.point("guard", 0, 5, "Gap Sniper", 180, routine="guard_sniper")
    m.point("guard", -6, 16, "North Sniper", 159.4, routine="guard_sniper")
    m.point("guard", -1, 16, "Lift Sniper", 176.4, routine="guard_sniper")
    m.point("guard", 7, -4, "Store Guard", 0)
    m.point("guard", 6.5, 5, "Desk Guard", 90)
    m.point("crate", -1, -7.5)
    m.point("crate", 0.2, -7.8)
    m.point("desk", -6, 4.5)
    m.point("pillar", 2, 12.5)
    m.point("plant", 7, 15.5)
    m.point("lift", 5, 17.4, "Lift")
    return m


def level07():
    """Rooms that need the radar: guards behind walls show only as footprints until the player is near."""
    m = Map(18, 30, -9, 20)
    m.fill(-8, -9, 8, 20, "tile")
    m.fill(-8, -3, -2, 15, "carpet")
    m.fill(2, -3, 8, 15, "carpet")
    shell(m, -8, -9, 8, 19, lift_x=-4)
    for x0, x1 in ((-2.1, -1.5), (1.5, 2.1)):
        m.box(x0, -3, x1, 2)
        m.box(x0, 4, x1, 10)
        m.box(x0, 12, x1, 15)
    m.box(-8, 6.7, -2.1, 7.3)
    m.box(2.1, 6.7, 6, 7.3)
    m.box(-8, -3.6, -2.1, -3)
    m.box(2.1, -3.6, 8, -3)
    m.box(-8, 15, -2.1, 15.6)
    m.box(2.1, 15, 5, 15.6)
    m.box(7, 15, 8, 15.6)
    m.point("player", 0, -7, "Player")
    m.point("guard", 0, 12.5, "Hall Guard", 180)
    m.point("guard", 4.5, 0, "Lower East Guard", 180)
    m.point("guard", 4, 11, "Upper East Guard", 270)
    m.point("guard", -5, 1, "Lower West Guard", 90)
    m.point("guard", -5, 11, "Upper West Guard", 0)
    m.point("guard", 0, 6, "Corridor Guard", 0)
    m.point("guard", -6.5, 17.5, "Lift Guard", 180)
    m.point("desk", 6, -1.5)
    m.point("crate", -6.5, 4.5)
    m.point("plant", 7, 13.5)
    m.point("pillar", 5, 17.5)
    m.point("crate", -7, 9)
    m.point("lift", -4, 19.4, "Lift")
    return m


def level08():
    """The plant disguise: an open hall that two patrols sweep in step; stand still as a plant, or
    run behind them while they walk away."""
    m = Map(20, 32, -10, 22)
    m.fill(-9, -9, 9, 22, "tile")
    m.fill(-9, 0, 9, 10, "wood")
    shell(m, -9, -9, 9, 21, lift_x=6)
    m.box(-9, -0.3, -3, 0.3)
    m.box(3, -0.3, 9, 0.3)
    m.box(-4, 9.7, 9, 10.3)
    m.point("player", -6, -7, "Player")
    m.point("guard", 6, -5, "Plant Turner", 270, routine="guard_turn")
    m.point("guard", -8, -1.5, "Back Guard", 270)
    m.point("guard", 7, -8, "Corner Guard", 0)
    m.point("guard", -7, 3, "Hall Patrol A", 90, waypoints="Hall A")
    m.route("Hall A", [(7, 3), (-7, 3)])
    m.point("guard", -7, 7, "Hall Patrol B", 90, waypoints="Hall B")
    m.route("Hall B", [(7, 7), (-7, 7)])
    m.point("guard", 2, 17, "Lift Turner", 90, routine="guard_turn")
    m.point("guard", 8, 12, "Desk Guard", 90)
    m.point("guard", 7, 14.5, "Store Patrol", 270, waypoints="Store Round")
    m.route("Store Round", [(2, 14.5), (7, 14.5)])
    for x, z in ((-3, 5), (3, 5), (0, 5), (-6, 5), (6, 5), (-7.5, 12), (4, 20)):
        m.point("plant", x, z)
    m.point("crate", 8, -3)
    m.rect("desk", -6, 18, 2.4, 1.0)
    m.point("lift", 6, 21.4, "Lift")
    return m


def level09():
    """Snipers, turners and a patrol in three long bands."""
    m = Map(18, 38, -9, 28)
    m.fill(-8, -9, 8, 28, "concrete")
    m.fill(-8, 15, 8, 28, "carpet")
    shell(m, -8, -9, 8, 27, lift_x=-5)
    m.box(-8, 2.7, 2, 3.3)
    m.box(-2, 14.7, 8, 15.3)
    m.point("player", 5, -7, "Player")
    m.point("guard", -6, -7, "Start Watcher", 270)
    m.point("guard", -5, 0, "Gate Sniper", 90, routine="guard_sniper")
    m.point("guard", 6.5, -1, "Box Guard", 90)
    m.point("guard", 6, 9, "Band Patrol", 270, waypoints="Band")
    m.route("Band", [(-6, 9), (6, 9)])
    m.point("guard", -6.5, 5, "Band Turner", 0, routine="guard_turn")
    m.point("guard", 3, 24, "Lift Sniper", 187.1, routine="guard_sniper")
    m.point("guard", -7.5, 22, "West Turner", 180, routine="guard_turn")
    m.point("guard", 7, 20, "East Guard", 90)
    m.point("guard", 5, 17, "Crate Guard", 180)
    m.point("guard", 1, 26, "Back Patrol", 90, waypoints="Back")
    m.route("Back", [(7, 26), (1, 26)])
    m.point("crate", 7, -6)
    m.point("crate", 6.2, -7)
    m.point("desk", 0, 6)
    m.point("pillar", -3, 20)
    m.point("plant", 7, 13)
    m.point("lift", -5, 27.4, "Lift")
    return m


def level10():
    """The last level asks for all of it: a pair, a sniper, a patrol, turners and another pair at the lift."""
    m = Map(20, 42, -10, 32)
    m.fill(-9, -9, 9, 32, "tile")
    m.fill(-9, 14, 9, 22, "wood")
    m.fill(-9, 22, 9, 32, "carpet")
    shell(m, -9, -9, 9, 31, lift_x=0)
    m.box(-9, 2.7, -3, 3.3)
    m.box(3, 2.7, 9, 3.3)
    m.box(-4, 13.7, 9, 14.3)
    m.box(-9, 21.7, -1, 22.3)
    m.box(3, 21.7, 9, 22.3)
    m.point("player", 0, -7, "Player")
    m.point("guard", -4.0, -2, "South West", 90)
    m.point("guard", 1, -2, "South East", 270)
    m.point("guard", -7, -7, "Corner Sniper", 45, routine="guard_sniper")
    m.point("guard", 7, 8, "Middle Patrol", 270, waypoints="Middle")
    m.route("Middle", [(-7, 8), (7, 8)])
    m.point("guard", 6, 12, "Middle Turner", 180, routine="guard_turn")
    m.point("guard", -7.5, 5, "Plant Guard", 180)
    m.point("guard", 5, 18, "Hall Sniper", 195.5, routine="guard_sniper")
    m.point("guard", 7.5, 16, "East Room Guard", 90)
    m.point("guard", -3, 25, "Door West", 90)
    m.point("guard", 5, 25, "Door East", 270)
    m.point("guard", 6, 29, "Lift Turner", 270, routine="guard_turn")
    m.point("guard", -7.5, 29, "Upper West Guard", 180)
    m.point("desk", 6, -6)
    m.point("crate", -8, 1.5)
    m.point("plant", -6, 11)
    m.point("plant", 0, 18)
    m.point("pillar", -4, 18)
    m.rect("desk", 7, 27, 1.0, 2.4)
    m.point("crate", -8, 30.5)
    m.point("lift", 0, 31.4, "Lift")
    return m


LEVELS = {1: level01, 2: level02, 3: level03, 4: level04, 5: level05, 6: level06, 7: level07, 8: level08,
          9: level09, 10: level10}

if __name__ == "__main__":
    folder = sys.argv[1] if len(sys.argv) > 1 else "assets/levels"
    wanted = [int(a) for a in sys.argv[2:]] or sorted(LEVELS)
    for n in wanted:
        LEVELS[n]().write(f"{folder}/level{n:02d}.tmj")
