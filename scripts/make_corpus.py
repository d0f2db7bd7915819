"""Cuts tile sheets into tilesets of the game's 4bpp planar layout and arrangements built from
them; run by make-corpus.sh, which fetches the sheets."""

import argparse
import pathlib
import subprocess

BLOCK = 32  # pixels: one arrangement of 4x4 tiles
TILE = 8
TILES_PER_TILESET = 896  # what a save compresses of each tileset's graphics
MOST_ARRANGEMENTS = 1024
COLOURS = 16  # index 0 is transparent
SUBPALETTES = 6  # palette numbers 2..7 of a tilemap entry
TILESET_COUNT = 20

# Which sheets give how many tilesets, each from the blocks after the last one's.
SHEETS = [("wall.png", 5), ("floor.png", 4), ("feat.png", 3), ("main.png", 4), ("player.png", 4)]


def read_rgba(path):
    """The sheet's size and its pixels as (r, g, b, a) tuples, row by row."""
    size = subprocess.run(["identify", "-format", "%w %h", str(path) + "[0]"], check=True,
                          capture_output=True, text=True).stdout.split()
    width, height = int(size[0]), int(size[1])
    raw = subprocess.run(["convert", str(path) + "[0]", "-alpha", "on", "-depth", "8", "rgba:-"], check=True,
                         capture_output=True).stdout
    pixels = [tuple(raw[k:k + 4]) for k in range(0, len(raw), 4)]
    return width, height, pixels


def median_cut(colours, count):
    """At most `count` colours standing for the given ones (with repeats), by median cut."""
    boxes = [sorted(colours)]
    while len(boxes) < count:
        def spread(box):
            return max(max(c[ch] for c in box) - min(c[ch] for c in box) for ch in range(3))
        splittable = [b for b in boxes if len(set(b)) > 1]
        if not splittable:
            break
        box = max(splittable, key=spread)
        boxes.remove(box)
        channel = max(range(3), key=lambda ch: max(c[ch] for c in box) - min(c[ch] for c in box))
        box.sort(key=lambda c: c[channel])
        half = len(box) // 2
        boxes += [box[:half], box[half:]]
    return [tuple(sum(c[ch] for c in box) // len(box) for ch in range(3)) for box in boxes if box]


def reduce_block(pixels):
    """The block's pixels as colour indices 0..15 (0 for transparent) and its palette."""
    opaque = [p[:3] for p in pixels if p[3] >= 128]
    distinct = sorted(set(opaque), key=lambda c: (sum(c), c))
    palette = distinct if len(distinct) < COLOURS else sorted(median_cut(opaque, COLOURS - 1),
                                                               key=lambda c: (sum(c), c))
    lookup = {}

    def index_of(colour):
        if colour not in lookup:
            lookup[colour] = 1 + min(range(len(palette)),
                                     key=lambda k: sum((palette[k][ch] - colour[ch]) ** 2 for ch in range(3)))
        return lookup[colour]

    indices = [index_of(p[:3]) if p[3] >= 128 else 0 for p in pixels]
    return indices, tuple(palette)


def planar(tile):
    """One tile of 64 colour indices, row by row, in the 4bpp planar layout: planes 0 and 1
    interleaved by row in bytes 0..15, planes 2 and 3 in bytes 16..31."""
    data = bytearray(32)
    for row in range(TILE):
        for plane in range(4):
            bits = 0
            for column in range(TILE):
                if tile[row * TILE + column] >> plane & 1:
                    bits |= 0x80 >> column
            data[(plane // 2) * 16 + 2 * row + plane % 2] = bits
    return bytes(data)


def flipped(tile, horizontal, vertical):
    return tuple(tile[(TILE - 1 - r if vertical else r) * TILE + (TILE - 1 - c if horizontal else c)]
                 for r in range(TILE) for c in range(TILE))


class Tileset:
    def __init__(self):
        self.tiles = []  # each tile once
        self.numbers = {}  # every flipped form of a kept tile -> (number, horizontal, vertical)
        self.palettes = {}
        self.arrangements = []
        self.blocks = 0

    def full(self):
        return len(self.tiles) >= TILES_PER_TILESET or len(self.arrangements) >= MOST_ARRANGEMENTS

    def add_block(self, indices, palette):
        """Adds the block's new tiles and its arrangement, unless its tiles would not all fit."""
        tiles = [tuple(indices[(ty * TILE + r) * BLOCK + tx * TILE + c] for r in range(TILE) for c in range(TILE))
                 for ty in range(4) for tx in range(4)]
        new = {t for t in tiles if t not in self.numbers}
        if len(self.tiles) + len(new) > TILES_PER_TILESET:
            return False
        entries = []
        subpalette = self.palettes.setdefault(palette, len(self.palettes) % SUBPALETTES)
        for tile in tiles:
            if tile not in self.numbers:
                number = len(self.tiles)
                self.tiles.append(tile)
                for h in (False, True):
                    for v in (False, True):
                        self.numbers.setdefault(flipped(tile, h, v), (number, h, v))
            number, h, v = self.numbers[tile]
            entries.append(number | (2 + subpalette) << 10 | h << 14 | v << 15)
        self.arrangements.append(entries)
        self.blocks += 1
        return True

    def graphics(self):
        data = b"".join(planar(t) for t in self.tiles)
        return data + bytes(TILES_PER_TILESET * 32 - len(data))

    def arrangement_bytes(self):
        return b"".join(e.to_bytes(2, "little") for entries in self.arrangements for e in entries)


def blocks_of(path):
    width, height, pixels = read_rgba(path)
    for by in range(height // BLOCK):
        for bx in range(width // BLOCK):
            block = [pixels[(by * BLOCK + r) * width + bx * BLOCK + c] for r in range(BLOCK) for c in range(BLOCK)]
            if any(p[3] >= 128 for p in block):  # an empty cell of the sheet is no block
                yield by * (width // BLOCK) + bx, reduce_block(block)


def main():
    arguments = argparse.ArgumentParser(description=__doc__)
    arguments.add_argument("--sheets", required=True)
    arguments.add_argument("--package", required=True)
    arguments.add_argument("--version", required=True)
    arguments.add_argument("--out", required=True)
    options = arguments.parse_args()
    out = pathlib.Path(options.out)

    manifest = []
    number = 0
    for sheet, count in SHEETS:
        blocks = list(blocks_of(pathlib.Path(options.sheets) / sheet))
        for _ in range(count):
            tileset = Tileset()
            first = last = blocks[0][0] if blocks else None
            # A cell whose tiles do not fit starts the next tileset.
            while blocks and not tileset.full() and tileset.add_block(*blocks[0][1]):
                last = blocks.pop(0)[0]
            (out / f"graphics_{number:02d}.bin").write_bytes(tileset.graphics())
            (out / f"arrangements_{number:02d}.bin").write_bytes(tileset.arrangement_bytes())
            manifest.append(f"| {number:02d} | {sheet} | {first}..{last} | {len(tileset.tiles)} | "
                            f"{len(tileset.arrangements)} |")
            number += 1
    assert number == TILESET_COUNT

    (out / "README.md").write_text(f"""# Tileset corpus

Realistic tileset data for measuring the stream encoders, made by `scripts/make-corpus.sh`.
Nothing in the tests depends on it.

Source: the tile sheets of Dungeon Crawl Stone Soup in Debian's package `{options.package}`,
version {options.version} (folder `usr/share/crawl/dat/tiles` of the package). Its tile artwork is
dedicated to the public domain (CC0); Debian's copyright file for the `crawl` source package
gives the details.

Each tileset takes the sheet's 32x32 cells in order (row by row, empty cells passed over),
reduces each cell to at most 15 colours and transparency (colour index 0), cuts it into 16 tiles
and keeps each tile once, a flipped copy of a kept tile counting as the same tile, until 896
tiles are kept or the next cell's new tiles would not fit. A cell becomes one arrangement: 16
little-endian tilemap entries (tile number in bits 0..9, palette number 2..7 in bits 10..12,
one per distinct cell palette in turn, horizontal and vertical flip in bits 14 and 15).

- `graphics_NN.bin`: 896 tiles of 32 bytes in the 4bpp planar layout, 28,672 bytes, zero tiles
  after the kept ones;
- `arrangements_NN.bin`: 32 bytes per arrangement.

| Tileset | Sheet | Cells (row-major index) | Tiles kept | Arrangements |
|---|---|---|---|---|
""" + "\n".join(manifest) + "\n")


if __name__ == "__main__":
    main()
