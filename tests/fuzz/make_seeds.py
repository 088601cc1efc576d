#!/usr/bin/env python3
"""Writes the starting corpus of every fuzz target (small, valid inputs).

scripts/fuzz grows the corpus from these; run this only to start afresh.
With VXGTOOL set to a built vxgtool, the pack target's seeds are small
databases unpacked by it (otherwise that corpus is left as it is).
"""
import bz2
import os
import struct
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def be32(v):
    return struct.pack(">I", v & 0xFFFFFFFF)


def be16(v):
    return struct.pack(">H", v & 0xFFFF)


def container(sections, mapgfx=False):
    body = b""
    for name, elements in sections:
        table, data, d = b"", b"", 0
        for e in elements:
            stored = (len(e) + 3) // 4 * 4 if mapgfx else len(e)
            table += be32(0xFFFFFFFF) if not e else be32(d // 4 if mapgfx else d)
            data += e + b"\0" * (stored - len(e))
            d += stored
        if elements:
            table += be32(d // 4 if mapgfx else d)
        size = 16 + len(table) + len(data)
        words = (size + 3) // 4 + (1 if mapgfx and elements else 0)
        sec = name.ljust(8, b"\0") + be32(words) + be32(len(elements)) + table + data
        sec += b"\0" * (words * 4 - len(sec))
        body += sec
    header = b"GDBF2000" + b"FUZZ\0\0\0\0" + bytes([0, 1, 1, 9]) + be32(6 + len(body) // 4)
    return header + body


def text(s):
    units = b"".join(be16(ord(c) if c != "|" else 13) for c in s)
    rec = be16(0) + be16(0) + units + be16(0)
    return rec + b"\0" * ((-len(rec)) % 4)


def texture(kind, w, h, data):
    hdr = be16(36) + be16(1) + be32(0) + be32(kind) + be32(0x80E1) + be32(0x1401) + be32(0)
    hdr += be32(len(data)) + be16(w) + be16(h) + b"\0" * 4 + be32(40)
    return hdr + data


def rawd(entries):
    count = len(entries)
    out = bytearray(16 + 60 * count)
    out[12:16] = be32(count)
    data = b""
    for k, (name, payload) in enumerate(entries):
        at = 16 + 60 * k
        out[at:at + len(name)] = name
        out[at + 48:at + 52] = be32(16 + 60 * count - 12 + len(data))
        out[at + 52:at + 56] = be32(len(payload))
        data += payload
    return bytes(out) + data


def grey_bmp(w, h, value):
    row = (w + 3) // 4 * 4
    pixels = (bytes([value]) * w + b"\0" * (row - w)) * h
    palette = b"".join(bytes([i, i, i, 0]) for i in range(256))
    off = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 8, 0, len(pixels), 2835, 2835, 256, 0)
    return b"BM" + struct.pack("<IHHI", off + len(pixels), 0, 0, off) + info + palette + pixels


def pcx(w, h, planes, line):
    hdr = bytearray(128)
    hdr[0], hdr[1], hdr[2], hdr[3] = 0x0A, 5, 1, 8
    hdr[8:10] = struct.pack("<H", w - 1)
    hdr[10:12] = struct.pack("<H", h - 1)
    hdr[65] = planes
    hdr[66:68] = struct.pack("<H", line)
    data = b""
    for y in range(h):
        for p in range(planes):
            data += bytes([0xC0 | line, 0x40 + 16 * p + y]) if line < 64 else bytes([0x20]) * line
    tail = (b"\x0c" + bytes(range(256)) * 3) if planes == 1 else b""
    return bytes(hdr) + data + tail


def utf16(s):
    return b"\xff\xfe" + s.encode("utf-16-le")


TEXTURES = [
    texture(0x80E1, 2, 2, bytes([255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 9, 9, 9, 255])),
    texture(0x83F0, 4, 4, bytes.fromhex("00f8e007aaaa5555")),
    texture(0x83F1, 4, 4, bytes.fromhex("e007001fffff0000")),
    texture(0x83F2, 4, 4, bytes.fromhex("ffff0000ffff0000" "00f8e007aaaa5555")),
    texture(0x83F3, 4, 4, bytes.fromhex("ff00000000000000" "00f8e007aaaa5555")),
    texture(0x8B95, 2, 2, bytes(range(256)) * 3 + bytes([0, 1, 2, 3])),
    texture(0x8B96, 2, 2, bytes(4 * 256) + bytes([0, 1, 2, 3])),
]
SMALL_DB = [
    (b"TXUR2000", [TEXTURES[0], b"", TEXTURES[1]]),
    (b"TEXT2000", [text("Hello"), text("A|B"), b""]),
    (b"TXCO2000", [be32(0) + bytes([255, 128, 0, 255])]),
    (b"RAWD2000", [rawd([(b"a.bin", b"1234"), (b"sub/b.bin", b"56")])]),
    (b"BTTN2000", [bytes(range(96))]),
    (b"EMPT2000", []),
]

def image(entries, width=8, height=4):
    count = len(entries)
    out = be16(16) + be16(1 + count) + bytes([0, count]) + be16(0) + be16(width) + be16(height) + bytes(4) + be32(20)
    out += b"".join(be32(20 + 4 * count + 12 * i) for i in range(count))
    for left, right, top, bottom, texture in entries:
        out += be16(left) + be16(right) + be16(top) + be16(bottom) + be16(texture) + bytes(2)
    return out


def base_font(glyphs, tex_w=16, tex_h=8, char_h=6):
    """glyphs: {code: (width, x, y)}; a coverage ramp as texture."""
    entries, table = b"", b""
    base = 28 + 1024
    for c in range(256):
        if c in glyphs:
            table += be32(base + len(entries))
            w, x, y = glyphs[c]
            entries += bytes([0, 0, 0, w]) + be16(x) + be16(y)
        else:
            table += be32(0xFFFFFFFF)
    texture_at = base + len(entries)
    header = be16(20) + be16(2) + be16(tex_h) + be16(tex_w) + bytes([char_h, char_h - 1, 0, 0])
    header += be32(tex_w * tex_h) + be32(5121) + be32(texture_at) + be32(28)
    return header + table + entries + bytes((i * 17) % 256 for i in range(tex_w * tex_h))


def font_table(blocks):
    table = b""
    body = b""
    base = 12 + 1024
    for k in range(256):
        if k < len(blocks):
            table += be32(base + len(body))
            page, bfnt = blocks[k]
            body += be16(page) + be16(bfnt)
        else:
            table += be32(0xFFFFFFFF)
    return be32(0) + be32(0) + be32(12) + table + body


# Three 100 kB blocks (level 1) that pack into a few hundred bytes.
BLOCKS = bz2.compress(b"".join(bytes([65 + i % 7]) * (1 + i % 300) for i in range(2000)), 1)

SEEDS = {
    "container": {
        "plain": b"\0" + container(SMALL_DB),
        "mapgfx": b"\1" + container([(b"TEXT2000", [text("odd"), b"abc"])], mapgfx=True),
        "bzip2": b"\2" + bz2.compress(container(SMALL_DB)),
    },
    "check": {"small": container(SMALL_DB)},
    "bzip2": {
        "blocks": BLOCKS,
        "streams": bz2.compress(b"", 9) + bz2.compress(b"abc" * 70000, 1) + bz2.compress(b"x", 9),
        "damaged": BLOCKS[: len(BLOCKS) // 2] + bytes([BLOCKS[len(BLOCKS) // 2] ^ 8]) + BLOCKS[len(BLOCKS) // 2 + 1 :],
    },
    "texture": {"type_%04x" % i: t for i, t in enumerate(TEXTURES)},
    "texts": {"hello": text("Hello"), "break": text("|A|B"), "cut": text("abc")[:-2]},
    "text_colours": {"orange": be32(0) + bytes([255, 128, 0, 255]), "half": be32(0) + bytes([100, 50, 0, 128])},
    "raw_data": {"two": rawd([(b"a.bin", b"1234"), (b"sub\\b.bin", b"56")]), "escape": rawd([(b"../x", b"1")])},
    "mask": {"grey": b"\3" + grey_bmp(4, 4, 128), "odd": b"\4" + grey_bmp(5, 5, 7)},
    "pcx": {"paletted": pcx(3, 2, 1, 4), "rgb": pcx(2, 2, 3, 2)},
    "text_import": {
        "lines": utf16("0000\tnew\r\n0001\tA|B\r\n0009\tnone\r\n"),
        "odd": utf16("0002\tx\r\n") + b"x",
        "bare": utf16("0003\tab\n01\r\n"),
    },
    "descriptor": {
        "new": b"00000000\r\nVER:08.08.10.10.10\r\nTYPE:DATA\r\nCOMPRESSED:NO\r\nSIZE:0\r\nENTRY:NO\r\nSUBVER:\r\n",
        "short": b"1234",
    },
    "images": {
        "one": image([(0, 7, 0, 3, 0)]),
        "show": image([(0, 3, 0, 3, 0), (4, 7, 0, 3, 0), (0, 0, 0, 0, 1)]),
        "outside": image([(4, 9, 2, 5, 0)]),
    },
    "fonts": {
        "base": b"\0" + base_font({65: (3, 0, 0), 66: (4, 3, 0), 32: (2, 8, 2)}),
        "table": b"\1" + font_table([(0, 0), (4, 1)]),
    },
    "font_strip": {"ramp": bytes([12, 8]) + bytes(range(0, 256, 7)), "marks": bytes([20, 6]) + b"\x55\xaa\x02" * 12},
    "version_list": {
        "list": b"VXG_EDITOR=v01.14,01/01/2014,VXG_EDITOR_v0114.zip;\r\nOTHER=v2,x,y.zip;\r\n",
        "split": b"\r\nVXG_EDITOR\r\n=v01.13\r\n,d,\r\nf.zip;",
    },
    "widget_fields": {"zeros": b"\0" + bytes(64), "ramp": b"\5" + bytes(range(200))},
}

def folder_seed(folder):
    """A folder in the pack target's form: per file a name length byte, the
    name, a 16-bit big-endian length and the bytes."""
    out = b""
    for dirpath, dirs, files in os.walk(folder):
        dirs.sort()
        for f in sorted(files):
            path = os.path.join(dirpath, f)
            name = os.path.relpath(path, folder).encode()
            with open(path, "rb") as handle:
                data = handle.read()
            out += bytes([len(name)]) + name + be16(len(data)) + data
    return out


def pack_seeds(vxgtool):
    databases = {
        "small": ("t.vxg", container(SMALL_DB)),
        "mapgfx": ("MAPGFX.vxg", container([(b"TEXT2000", [text("odd"), b"abc"])], mapgfx=True)),
        "images": ("i.vxg", container([(b"TXUR2000", [TEXTURES[0]]), (b"IMAG2000", [image([(0, 7, 0, 3, 0)])])])),
    }
    seeds = {}
    for name, (file, data) in databases.items():
        with tempfile.TemporaryDirectory() as tmp:
            with open(os.path.join(tmp, file), "wb") as handle:
                handle.write(data)
            subprocess.run([vxgtool, "unpack", os.path.join(tmp, file), os.path.join(tmp, "f")], check=True,
                           stderr=subprocess.DEVNULL)
            seeds[name] = folder_seed(os.path.join(tmp, "f"))
    return seeds


if os.environ.get("VXGTOOL"):
    SEEDS["pack"] = pack_seeds(os.environ["VXGTOOL"])

for target, files in SEEDS.items():
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(folder, "seed-" + name), "wb") as f:
            f.write(data)
