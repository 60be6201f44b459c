"""Writes level maps in Tiled's JSON format (.tmj) from short layouts in world units.

The shipped maps were first laid out with this (tools/levels/layouts.py); from there on a map is
edited in Tiled itself, and this only helps draw a new one. World X runs east and world Z north;
a map's top-left corner sits at (originX, originZ), one tile a metre, TILE pixels a tile.
"""
import json
import math

TILE = 32
# Floor looks of tileset floor.tsj: the tile ids (gid = id + 1 with the tileset at firstgid 1).
LOOKS = {"tile": 0, "carpet": 1, "wood": 2, "concrete": 3}


class Map:
    def __init__(self, width, height, origin_x, origin_z, agent=None):
        self.width, self.height = width, height
        self.ox, self.oz = origin_x, origin_z
        self.floor = [0] * (width * height)
        self.walls, self.things = [], []
        self.next_id = 1
        self.agent = agent or {"agentRadius": 0.4, "agentHeight": 1.8, "agentClimb": 0.3, "cellSize": 0.1}

    def px(self, x):
        return round((x - self.ox) * TILE, 3)

    def py(self, z):
        return round((self.oz - z) * TILE, 3)

    def _id(self):
        self.next_id += 1
        return self.next_id - 1

    def fill(self, x0, z0, x1, z1, look="tile"):
        """Floor tiles over the world rectangle [x0, x1] x [z0, z1] (whole metres)."""
        for z in range(int(z0), int(z1)):
            for x in range(int(x0), int(x1)):
                column, row = x - self.ox, self.oz - z - 1
                if 0 <= column < self.width and 0 <= row < self.height:
                    self.floor[int(row) * self.width + int(column)] = LOOKS[look] + 1

    def wall(self, cx, cz, w, d, name="", height=None):
        """A wall by its centre and size on the floor."""
        obj = {"id": self._id(), "name": name, "type": "", "x": self.px(cx - w / 2), "y": self.py(cz + d / 2),
               "width": round(w * TILE, 3), "height": round(d * TILE, 3), "rotation": 0, "visible": True}
        if height is not None:
            obj["properties"] = [{"name": "height", "type": "float", "value": height}]
        self.walls.append(obj)

    def box(self, x0, z0, x1, z1, name=""):
        """A wall by its corners."""
        self.wall((x0 + x1) / 2, (z0 + z1) / 2, abs(x1 - x0), abs(z1 - z0), name)

    def point(self, kind, x, z, name="", heading=0, **props):
        obj = {"id": self._id(), "name": name, "type": kind, "point": True, "x": self.px(x), "y": self.py(z),
               "width": 0, "height": 0, "rotation": heading, "visible": True}
        self._props(obj, props)
        self.things.append(obj)
        return obj

    def rect(self, kind, cx, cz, w, d, name="", heading=0, **props):
        """A prop by its centre, footprint and heading (Tiled turns rectangles about their top-left)."""
        a = math.radians(heading)
        hx, hy = w * TILE / 2, d * TILE / 2
        cpx, cpy = self.px(cx), self.py(cz)
        x = cpx - (hx * math.cos(a) - hy * math.sin(a))
        y = cpy - (hx * math.sin(a) + hy * math.cos(a))
        obj = {"id": self._id(), "name": name, "type": kind, "x": round(x, 3), "y": round(y, 3),
               "width": round(w * TILE, 3), "height": round(d * TILE, 3), "rotation": heading, "visible": True}
        self._props(obj, props)
        self.things.append(obj)
        return obj

    def route(self, name, points):
        x0, z0 = points[0]
        obj = {"id": self._id(), "name": name, "type": "", "x": self.px(x0), "y": self.py(z0), "width": 0,
               "height": 0, "rotation": 0, "visible": True,
               "polyline": [{"x": round((x - x0) * TILE, 3), "y": round((z0 - z) * TILE, 3)} for x, z in points]}
        self.things.append(obj)
        return obj

    @staticmethod
    def _props(obj, props):
        out = []
        for name, value in props.items():
            name = name.replace("__", ".")
            kind = "bool" if isinstance(value, bool) else "int" if isinstance(value, int) else \
                "float" if isinstance(value, float) else "string"
            out.append({"name": name, "type": kind, "value": value})
        if out:
            obj["properties"] = out

    def write(self, path):
        props = [{"name": "originX", "type": "float", "value": float(self.ox)},
                 {"name": "originZ", "type": "float", "value": float(self.oz)}]
        props += [{"name": k, "type": "float", "value": float(v)} for k, v in self.agent.items()]
        doc = {
            "type": "map", "version": "1.8", "tiledversion": "1.8.2", "orientation": "orthogonal",
            "renderorder": "right-down", "infinite": False, "width": self.width, "height": self.height,
            "tilewidth": TILE, "tileheight": TILE, "nextlayerid": 4, "nextobjectid": self.next_id,
            "compressionlevel": -1, "properties": props,
            "tilesets": [{"firstgid": 1, "source": "floor.tsj"}],
            "layers": [
                {"id": 1, "name": "floor", "type": "tilelayer", "x": 0, "y": 0, "width": self.width,
                 "height": self.height, "opacity": 1, "visible": True, "data": self.floor},
                {"id": 2, "name": "walls", "type": "objectgroup", "draworder": "topdown", "x": 0, "y": 0,
                 "opacity": 1, "visible": True, "color": "#5a6170", "objects": self.walls},
                {"id": 3, "name": "things", "type": "objectgroup", "draworder": "topdown", "x": 0, "y": 0,
                 "opacity": 1, "visible": True, "color": "#e08a1e", "objects": self.things},
            ],
        }
        with open(path, "w") as out:
            json.dump(doc, out, indent=1)
            out.write("\n")
