"""Writes the floor tileset (assets/levels/floor.tsj and its picture floor.png): the game's floor
looks, one 32-pixel tile each, a faint grid line at the edge like the game's floor texture."""
import json
import struct
import sys
import zlib

LOOKS = [("tile", (0.83, 0.86, 0.90)), ("carpet", (0.66, 0.74, 0.86)), ("wood", (0.86, 0.77, 0.64)),
         ("concrete", (0.70, 0.72, 0.75))]
TILE = 32


def png(path, width, height, pixel):
    rows = b"".join(b"\0" + bytes(c for x in range(width) for c in pixel(x, y)) for y in range(height))
    chunk = lambda kind, data: struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def main(folder):
    def pixel(x, y):
        _, color = LOOKS[x // TILE]
        edge = x % TILE in (0, TILE - 1) or y in (0, TILE - 1)
        return tuple(round(255 * c * (0.9 if edge else 1)) for c in color)

    png(f"{folder}/floor.png", TILE * len(LOOKS), TILE, pixel)
    tiles = [{"id": i, "type": name, "properties": [
        {"name": "color", "type": "color", "value": "#ff" + "".join(f"{round(255 * c):02x}" for c in color)}]}
        for i, (name, color) in enumerate(LOOKS)]
    doc = {"type": "tileset", "version": "1.8", "tiledversion": "1.8.2", "name": "floor", "tilewidth": TILE,
           "tileheight": TILE, "tilecount": len(LOOKS), "columns": len(LOOKS), "margin": 0, "spacing": 0,
           "image": "floor.png", "imagewidth": TILE * len(LOOKS), "imageheight": TILE, "tiles": tiles}
    with open(f"{folder}/floor.tsj", "w") as out:
        json.dump(doc, out, indent=1)
        out.write("\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "assets/levels")
