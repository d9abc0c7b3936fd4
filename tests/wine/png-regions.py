"""Pixel checks of the host-device tests on D3DX screenshots, as tests/sim/HostDeviceTest.cpp makes
them on Linux.
  png-regions.py pass BARE GUI ALONE X Y W H
    the host's pass drawn in the rectangle (X, Y, W, H): two colours in BARE (no plug-in); the same
    pixels there in GUI (every window open); GUI the same as ALONE (the GUI without the host's pass)
    everywhere else, and different in the rectangle.
  png-regions.py drawn FILE W H X Y RW RH
    FILE is W x H and the rectangle holds a picture (more than 16 colours), not the plain frame."""
import sys

from pngread import pixels


def region(width, pixels_, x, y, w, h):
    return [pixels_[row * width + column] for row in range(y, y + h) for column in range(x, x + w)]


def check_pass(bare_path, gui_path, alone_path, x, y, w, h):
    width, height, bare = pixels(bare_path)
    sizes = {(width, height)}
    w2, h2, gui = pixels(gui_path)
    w3, h3, alone = pixels(alone_path)
    if {(w2, h2), (w3, h3)} != sizes:
        sys.exit("the screenshots differ in size")
    inside = [row * width + column for row in range(y, y + h) for column in range(x, x + w)]
    in_set = set(inside)
    failures = []
    if len({bare[i] for i in inside}) != 2:
        failures.append("the host's pass without the plug-in is not its two-colour checker")
    changed = sum(1 for i in inside if bare[i] != gui[i])
    if changed:
        failures.append(f"the plug-in's call changed {changed} pixels of the host's pass")
    if sum(1 for i in inside if gui[i] != alone[i]) < len(inside) // 2:
        failures.append("the run without the host's pass drew it all the same")
    spoilt = sum(1 for i in range(len(gui)) if i not in in_set and gui[i] != alone[i])
    if spoilt:
        failures.append(f"the host's leftover states changed {spoilt} pixels of the GUI")
    return failures


def check_drawn(path, width, height, x, y, w, h):
    got_w, got_h, picture = pixels(path)
    if (got_w, got_h) != (width, height):
        return [f"{path} is {got_w}x{got_h}, not {width}x{height}"]
    colours = len(set(region(width, picture, x, y, w, h)))
    return [] if colours > 16 else [f"{path} shows {colours} colours at {x},{y} {w}x{h}: nothing drawn there"]


def main():
    kind, args = sys.argv[1], sys.argv[2:]
    if kind == "pass":
        failures = check_pass(*args[:3], *map(int, args[3:]))
    elif kind == "drawn":
        failures = check_drawn(args[0], *map(int, args[1:]))
    else:
        sys.exit(__doc__)
    for failure in failures:
        print(failure)
    sys.exit(1 if failures else 0)


main()
