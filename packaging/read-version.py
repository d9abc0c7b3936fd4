#!/usr/bin/env python3
"""Prints the version resource of a Windows DLL as Windows' file properties show it: the fixed file
version, then every string of its StringFileInfo table, one "Key: value" a line. Exit 1 without one."""
import struct
import sys

RT_VERSION = 16


def sections(data):
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise ValueError("not a PE file")
    count, = struct.unpack_from("<H", data, pe + 6)
    optional_size, = struct.unpack_from("<H", data, pe + 20)
    optional = pe + 24
    magic, = struct.unpack_from("<H", data, optional)
    directories = optional + (96 if magic == 0x10B else 112)
    resource_rva, resource_size = struct.unpack_from("<II", data, directories + 2 * 8)
    table = optional + optional_size
    result = []
    for i in range(count):
        _, vsize, vaddr, rawsize, rawptr = struct.unpack_from("<8sIIII", data, table + 40 * i)
        result.append((vaddr, max(vsize, rawsize), rawptr))
    return resource_rva, resource_size, result


def offset_of(rva, table):
    for vaddr, size, rawptr in table:
        if vaddr <= rva < vaddr + size:
            return rawptr + rva - vaddr
    raise ValueError("address 0x%x is in no section" % rva)


def entries(data, base, directory):
    named, ids = struct.unpack_from("<HH", data, base + directory + 12)
    for i in range(named + ids):
        name, target = struct.unpack_from("<II", data, base + directory + 16 + 8 * i)
        yield name, target


def version_block(data):
    resource_rva, _, table = sections(data)
    if not resource_rva:
        return None
    base = offset_of(resource_rva, table)
    for name, target in entries(data, base, 0):
        if name != RT_VERSION or not target & 0x80000000:
            continue
        _, by_name = next(entries(data, base, target & 0x7FFFFFFF))
        _, by_language = next(entries(data, base, by_name & 0x7FFFFFFF))
        rva, size = struct.unpack_from("<II", data, base + by_language)
        start = offset_of(rva, table)
        return data[start:start + size]
    return None


def align(n):
    return (n + 3) & ~3


def parse(block, at, out):
    """One node of the version tree at `at`: its key, its value, its children. Strings go to out."""
    length, value_length, kind = struct.unpack_from("<HHH", block, at)
    end = at + length
    pos = at + 6
    key_end = pos
    while block[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = block[pos:key_end].decode("utf-16-le")
    pos = align(key_end + 2)
    if kind == 1 and value_length:
        raw = block[pos:pos + 2 * value_length]
        out.append((key, raw.decode("utf-16-le").rstrip("\0")))
        pos += 2 * value_length
    elif value_length:
        if key == "VS_VERSION_INFO":
            signature, _, ms, ls = struct.unpack_from("<IIII", block, pos)
            if signature == 0xFEEF04BD:
                out.append(("(fixed) FileVersion", "%d.%d.%d.%d" % (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)))
        pos += value_length
    pos = align(pos)
    while pos < end:
        child_length, = struct.unpack_from("<H", block, pos)
        if child_length == 0:
            break
        parse(block, pos, out)
        pos = align(pos + child_length)


def main():
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    block = version_block(data)
    if not block:
        print("no version resource")
        return 1
    out = []
    parse(block, 0, out)
    for key, value in out:
        print("%s: %s" % (key, value))
    return 0


if __name__ == "__main__":
    sys.exit(main())
