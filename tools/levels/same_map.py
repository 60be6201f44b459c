"""Compares a level map with Tiled's own export of it: what the game reads must be what Tiled read."""
import json
import sys


def essence(path):
    doc = json.load(open(path))
    def obj(o):
        props = sorted((p["name"], p.get("type", "string"), p["value"]) for p in o.get("properties", []))
        shape = o.get("polyline") and [(round(p["x"], 2), round(p["y"], 2)) for p in o["polyline"]]
        return (o["id"], o.get("name", ""), o.get("class", o.get("type", "")), round(o["x"], 2), round(o["y"], 2),
                round(o.get("width", 0), 2), round(o.get("height", 0), 2), round(o.get("rotation", 0), 2),
                bool(o.get("point")), shape, props)
    layers = []
    for layer in doc["layers"]:
        layers.append((layer["name"], layer["type"], layer.get("data"),
                       [obj(o) for o in layer.get("objects", [])]))
    props = sorted((p["name"], p["value"]) for p in doc.get("properties", []))
    return (doc["width"], doc["height"], doc["tilewidth"], props, layers)


a, b = essence(sys.argv[1]), essence(sys.argv[2])
if a != b:
    for label, x, y in zip(["size", "height", "tile", "properties", "layers"], a, b):
        if x != y:
            print(f"{sys.argv[1]}: Tiled reads the {label} differently:\n  map:   {x}\n  Tiled: {y}"[:2000])
    sys.exit(1)
