#!/usr/bin/env python3
"""Independent reckoning of the live map's depth raster, for the renderer's tests.

From the shared grid's current depth half and the overlay's placement and display settings it
computes, with numpy, what a full rebuild writes: the copy of the data rectangle, the resampled
depth of every pixel of the covered rectangle (planar over the two triangles of each cell, or
the nearest cell for raw soundings) and the colour index of each pixel (shading, contour lines,
highlighted band, shallow water), then compares it byte for byte with the renderer's buffer.

usage: render_oracle.py GRID PARAMS RASTER
  GRID    1024 x 1024 little-endian int16, element [x][y] (x major), 1/80 m, -1 no data
  PARAMS  key=value lines (see below)
  RASTER  1600 x 1600 bytes as the renderer left them, row 0 the southern edge
Exit 0 and "identical" when they agree; otherwise 1 and the first differing pixels.
"""
import sys

import numpy as np

SIDE, GRID = 1600, 1024


def params(path):
    out = {}
    with open(path) as f:
        for line in f:
            k, v = line.strip().split("=", 1)
            out[k] = float(v)
    return out


def r80(d):
    return int(np.trunc(d * 80.0 + 0.5))


def main():
    grid = np.fromfile(sys.argv[1], dtype="<i2").reshape(GRID, GRID).astype(np.int64)  # [x][y]
    p = params(sys.argv[2])
    got = np.fromfile(sys.argv[3], dtype=np.uint8).reshape(SIDE, SIDE)

    # The copy: the total rectangle held to 1 .. 1023, ends excluded; row-major by y.
    x0, x1 = max(1, int(p["total_x0"])), min(GRID - 1, int(p["total_x1"]))
    y0, y1 = max(1, int(p["total_y0"])), min(GRID - 1, int(p["total_y1"]))
    copy = np.full((GRID, GRID), -1, dtype=np.int64)  # [y][x]
    if x0 < x1 and y0 < y1:
        copy[y0:y1, x0:x1] = grid[x0:x1, y0:y1].T

    base_x, base_y, scale = p["base_x"], p["base_y"], p["scale"]

    def pix(v, base):
        return int(np.trunc((v - base) / scale + 0.5))

    px0, px1 = max(0, pix(x0, base_x)), min(SIDE, pix(x1, base_x))
    py0, py1 = max(0, pix(y0, base_y)), min(SIDE, pix(y1, base_y))

    # Resampling.
    res = np.full((SIDE, SIDE), -1, dtype=np.int64)  # [y][x]
    if px0 < px1 and py0 < py1:
        xs = np.arange(px0, px1, dtype=np.float64)
        ys = np.arange(py0, py1, dtype=np.float64)
        X = base_x + xs[None, :] * scale
        Y = base_y + ys[:, None] * scale
        X, Y = np.broadcast_arrays(X, Y)
        xi, yi = np.trunc(X).astype(np.int64), np.trunc(Y).astype(np.int64)
        fx, fy = X - xi, Y - yi

        def cell(cx, cy):
            inside = (cx >= 0) & (cy >= 0) & (cx < GRID) & (cy < GRID)
            v = np.full(cx.shape, -1, dtype=np.int64)
            v[inside] = copy[cy[inside], cx[inside]]
            return v

        d00 = cell(xi, yi)
        if p["raw"]:
            v = d00
        else:
            d10, d01, d11 = cell(xi + 1, yi), cell(xi, yi + 1), cell(xi + 1, yi + 1)
            a = (d11 - d10) * fy + (d10 - d00) * fx + d00
            b = d01 + (d00 - d01) * (1 - fy) + (d11 - d01) * fx
            v = np.trunc(np.where(fx > fy, a, b)).astype(np.int64)
            v[(d00 < 0) | (d10 < 0) | (d01 < 0) | (d11 < 0)] = -1
        res[py0:py1, px0:px1] = v

    # Classification.
    n = int(p["colours"])
    transparent, contour, highlight, hazard = n, n + 1, n + 2, n + 3
    lo, hi = int(p["range_lo"]), int(p["range_hi"])
    offset = p["offset"] if p["offset_on"] else 0.0
    assert lo == r80(p["range_min"] - offset) and hi == r80(p["range_max"] - offset), "shading range"

    def shade(v):
        s = (v - lo) * n // (hi - lo)  # non-negative where used
        s = np.where(v < lo, 0, s)
        return np.where(v >= hi, n - 1, s)

    want = np.full((SIDE, SIDE), transparent, dtype=np.int64)  # [y from the north][x]
    if p["raw"]:
        keep = res != -1
        want[keep] = shade(res)[keep]
    else:
        lev = r80(p["offset"]) if p["offset_on"] else 0
        lev2 = lev + 1 if p["metres"] else lev
        cd = lev + res
        drawn = (res != -1) & (cd > 0)
        shallow = (cd < r80(p["shallow_max"])) if p["shallow_on"] else np.zeros_like(drawn)
        band = ((r80(p["hl_min"]) < cd) & (cd < r80(p["hl_max"]))) if p["hl_on"] else np.zeros_like(drawn)
        if not p["contours"]:
            k = np.where(shallow, hazard, np.where(band, highlight, shade(cd)))
        else:
            inner = np.zeros_like(drawn)
            inner[1:SIDE - 1, 1:SIDE - 1] = True
            drawn &= inner
            S = p["spacing"] * 80.0
            L = np.trunc(S + np.trunc(cd * (1 / S)) * S - lev2)
            on = np.zeros_like(drawn)
            on[1:-1, 1:-1] = ((L[1:-1, 1:-1] < res[1:-1, :-2]) | (L[1:-1, 1:-1] < res[1:-1, 2:]) |
                              (L[1:-1, 1:-1] < res[:-2, 1:-1]) | (L[1:-1, 1:-1] < res[2:, 1:-1]))
            rest = np.where(shallow, hazard, np.where(band, highlight, shade(cd) if p["shading"] else transparent))
            line = shade(cd) if p["contour_colour"] == 4 else contour
            k = np.where(on, line, rest)
        want[drawn] = k[drawn]

    want = want[::-1, :].astype(np.uint8)  # row 0 the southern edge
    diff = np.argwhere(want != got)
    if diff.size:
        for r, c in diff[:10]:
            print(f"pixel ({c}, {SIDE - 1 - r}): want {want[r, c]} got {got[r, c]}")
        print(f"{len(diff)} pixels differ")
        return 1
    print("identical")
    return 0


if __name__ == "__main__":
    sys.exit(main())
