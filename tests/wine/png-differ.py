"""Checks two screenshots: the second is a picture (many colours) and differs from the first in a
good part of its pixels."""
import sys

from pngread import pixels


def main():
    w1, h1, first = pixels(sys.argv[1])
    w2, h2, second = pixels(sys.argv[2])
    if (w1, h1) != (w2, h2):
        sys.exit(f"sizes differ: {w1}x{h1} and {w2}x{h2}")
    colours = len(set(second))
    changed = sum(1 for a, b in zip(first, second) if a != b) / len(second)
    print(f"{sys.argv[2]}: {colours} colours, {changed:.1%} of the pixels differ from {sys.argv[1]}")
    if colours < 16 or changed < 0.02:
        sys.exit("not the picture expected")


main()
