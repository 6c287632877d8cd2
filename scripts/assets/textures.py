#!/usr/bin/python3
# The world's textures, drawn with numpy and written as PNG: content/textures/NAME.png.
#   /usr/bin/python3 scripts/assets/textures.py   (Debian python3 with python3-numpy)
# Each is tileable along the directions its material repeats it.
import os
import struct
import zlib

import numpy as np

OUT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "textures"))
rng = np.random.default_rng(7)


def write_png(name, rgb):
    rgb = np.clip(rgb, 0, 255).astype(np.uint8)
    h, w, _ = rgb.shape
    raw = b"".join(b"\x00" + rgb[y].tobytes() for y in range(h))

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, name + ".png"), "wb") as f:
        f.write(png)
    print("wrote", name)


def noise(n, octaves=4, seed=0):
    """Tileable value noise in [0, 1]."""
    r = np.random.default_rng(seed)
    total = np.zeros((n, n))
    amp, weight = 1.0, 0.0
    for o in range(octaves):
        cells = 4 * 2 ** o
        grid = r.random((cells, cells))
        x = np.arange(n) * cells / n
        i0 = np.floor(x).astype(int)
        t = x - i0
        t = t * t * (3 - 2 * t)
        i1 = (i0 + 1) % cells
        rows = grid[i0][:, i0] * (1 - t)[None, :] + grid[i0][:, i1] * t[None, :]
        rows2 = grid[i1][:, i0] * (1 - t)[None, :] + grid[i1][:, i1] * t[None, :]
        total += amp * (rows * (1 - t)[:, None] + rows2 * t[:, None])
        weight += amp
        amp *= 0.5
    return total / weight


def colour(hexs):
    h = hexs.lstrip("#")
    return np.array([int(h[i:i + 2], 16) for i in (0, 2, 4)], dtype=float)


def blend(base, top, mask):
    return base * (1 - mask[..., None]) + top * mask[..., None]


N = 256
u = (np.arange(N) + 0.5) / N
U, V = np.meshgrid(u, u)  # U across (columns), V along (rows)

# Asphalt with markings: u runs across the road (0..1 over its width), v along it (a repeat per
# 8 m): white edge lines and a dashed centre line.
grain = noise(N, 5, 1) * 0.6 + rng.random((N, N)) * 0.4
road = blend(np.full((N, N, 3), 0.0) + colour("#3c3f44"), colour("#55585e"), grain)
edge = ((np.abs(U - 0.05) < 0.012) | (np.abs(U - 0.95) < 0.012)).astype(float)
dash = ((np.abs(U - 0.5) < 0.01) & (V < 0.5)).astype(float)
road = blend(road, colour("#e8e8e0"), np.clip(edge + dash, 0, 1) * (0.85 + 0.15 * grain))
write_png("asphalt_road", road)

# Plain asphalt (blocks, wide areas), a repeat per 4 m.
write_png("asphalt", blend(np.zeros((N, N, 3)) + colour("#44474c"), colour("#5a5d63"), grain))

# Grass and earth for the ground, a repeat per 16 m.
g = noise(N, 5, 2)
grass = blend(np.zeros((N, N, 3)) + colour("#3f7a32"), colour("#6b9a42"), g)
grass = blend(grass, colour("#7a6a48"), np.clip((noise(N, 3, 3) - 0.68) * 5, 0, 1))
write_png("grass", grass * (0.92 + 0.16 * rng.random((N, N, 1))))

# Stunt stripes for ramps and pipes: yellow and black chevrons across, a repeat per 4 m.
chev = ((V * 4 + np.abs(U - 0.5) * 2) % 1.0) < 0.5
write_png("stunt_stripes", np.where(chev[..., None], colour("#f0c020"), colour("#26262a")) * (0.9 + 0.1 * grain[..., None]))

# Loop and pipe surface: purple with light bands.
band = (V * 2 % 1.0) < 0.12
write_png("pipe", np.where(band[..., None], colour("#e8e0f0"), colour("#7a50c0")) * (0.92 + 0.08 * grain[..., None]))

# Barriers: red and white blocks along, a repeat per 4 m.
blocks = (U % 1.0) < 0.5
write_png("barrier", np.where(blocks[..., None], colour("#d83a2c"), colour("#f2f2f2")) * (0.9 + 0.1 * grain[..., None]))

# Concrete for pillars, beams and stands.
c = noise(N, 5, 4)
write_png("concrete", blend(np.zeros((N, N, 3)) + colour("#8a8a84"), colour("#b0b0a8"), c))

# Nitro pad: blue with white arrows pointing along +v (the way the car goes).
arrow = (np.abs(U - 0.5) * 1.4 + ((V * 2) % 1.0)) % 1.0 < 0.28
pad = blend(np.zeros((N, N, 3)) + colour("#1860d8"), colour("#20b0ff"), g)
write_png("nitro_arrows", np.where(arrow[..., None], colour("#f4f8ff"), pad))

# Kill zone water: deep blue ripples.
w = noise(N, 4, 5)
water = blend(np.zeros((N, N, 3)) + colour("#0f3c6a"), colour("#2f78b0"), w ** 2)
write_png("water", water)

# Hazard stripes for drops into the void.
hz = ((U + V) * 4 % 1.0) < 0.5
write_png("hazard", np.where(hz[..., None], colour("#f0c020"), colour("#1a1a1a")))

# Checkered finish banner.
chk = ((np.floor(U * 8) + np.floor(V * 2)) % 2) < 1
write_png("checker", np.where(chk[..., None], colour("#f4f4f4"), colour("#181818")))

# Building windows: a facade of window rows, a repeat per 4 m.
wx = (U * 2 % 1.0)
wy = (V * 2 % 1.0)
win = (wx > 0.2) & (wx < 0.8) & (wy > 0.3) & (wy < 0.8)
facade = blend(np.zeros((N, N, 3)) + colour("#b8b0a0"), colour("#d0c8b8"), c)
lit = rng.random((N, N)) > 2  # window tints vary by pane
pane = np.floor(U * 2) + 2 * np.floor(V * 2)
tint = np.where((pane % 3)[..., None] == 0, colour("#6a8aa8"), colour("#3c5068"))
write_png("facade", np.where(win[..., None], tint, facade))

# Cliff faces where the land ends over the void: layered rock, bands of brown and grey along
# the height (v), cracked by noise, a repeat per 16 m.
strata = np.sin((V + 0.06 * noise(N, 3, 8)) * 2 * np.pi * 6) * 0.5 + 0.5
rock = blend(np.zeros((N, N, 3)) + colour("#5e5448"), colour("#8a7c68"), strata)
rock = blend(rock, colour("#3a342e"), np.clip((noise(N, 5, 9) - 0.62) * 4, 0, 1))
write_png("cliff", rock * (0.9 + 0.2 * rng.random((N, N, 1))))
