#!/usr/bin/python3
"""Whether a picture of the window shows the runner's screen.

    same_picture.py WINDOW.ppm SCREEN.ppm

WINDOW.ppm is the window's contents (xwd and xwdtopnm), SCREEN.ppm the
runner's shot of the same screen (640 x 350). The window draws the screen
at 4:3, as large as it fits and centred, each window pixel the share of
the screen pixels it covers: the window pixel at the middle of each screen
pixel lies inside it and has its colour exactly. Those are compared, all
of them; prints how many differ and ends with 1 when any does.
"""
import sys


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at) + 1
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    assert fields[0] == b"P6" and fields[3] == b"255", path
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[at + 1:at + 1 + width * height * 3]


def main():
    ww, wh, window = read_ppm(sys.argv[1])
    sw, sh, screen = read_ppm(sys.argv[2])
    # The 4:3 picture, as large as fits, centred.
    pw, ph = (ww, ww * 3 // 4) if ww * 3 <= wh * 4 else (wh * 4 // 3, wh)
    left, top = (ww - pw) // 2, (wh - ph) // 2
    differ = 0
    for y in range(sh):
        wy = top + (2 * y + 1) * ph // (2 * sh)
        for x in range(sw):
            wx = left + (2 * x + 1) * pw // (2 * sw)
            a = (wy * ww + wx) * 3
            b = (y * sw + x) * 3
            if window[a:a + 3] != screen[b:b + 3]:
                differ += 1
    print(f"{differ} of {sw * sh} screen pixels differ in the window's {pw} x {ph} picture")
    return 1 if differ else 0


sys.exit(main())
