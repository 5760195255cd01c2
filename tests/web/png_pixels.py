"""The pixels of a PNG file as RGBA bytes: the indexed screenshots of the headless mode and the
true-colour PNG that the page saves. Bit depth 8, not interlaced: what both of them write."""

import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}  # by colour type


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _unfilter(data, width, height, bpp):
    stride = width * bpp
    rows = []
    previous = bytearray(stride)
    at = 0
    for _ in range(height):
        kind = data[at]
        row = bytearray(data[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride if kind != 0 else 0):
            left = row[i - bpp] if i >= bpp else 0
            up = previous[i]
            corner = previous[i - bpp] if i >= bpp else 0
            if kind == 1:
                row[i] = (row[i] + left) & 0xFF
            elif kind == 2:
                row[i] = (row[i] + up) & 0xFF
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                row[i] = (row[i] + _paeth(left, up, corner)) & 0xFF
            else:
                raise ValueError(f"unknown PNG filter {kind}")
        rows.append(bytes(row))
        previous = row
    return b"".join(rows)


def read_rgba(path):
    """(width, height, RGBA bytes) of a PNG file."""
    data = open(path, "rb").read()
    if not data.startswith(SIGNATURE):
        raise ValueError(f"{path}: not a PNG file")
    at = len(SIGNATURE)
    compressed = b""
    palette = b""
    width = height = colour = None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or interlace != 0 or colour not in (2, 3, 6):
                raise ValueError(f"{path}: bit depth {depth}, colour type {colour}, interlace {interlace}")
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            compressed += body
        elif kind == b"IEND":
            break
    pixels = _unfilter(zlib.decompress(compressed), width, height, CHANNELS[colour])
    if colour == 6:
        return width, height, pixels
    if colour == 2:
        return width, height, b"".join(pixels[i:i + 3] + b"\xff" for i in range(0, len(pixels), 3))
    colours = [palette[3 * i:3 * i + 3] + b"\xff" for i in range(len(palette) // 3)]
    return width, height, b"".join(colours[index] for index in pixels)


def write_rgba(path, picture):
    """Writes (width, height, RGBA bytes) as a true-colour PNG file, so that a picture the test
    found wrong can be looked at."""
    width, height, pixels = picture
    stride = width * 4
    rows = b"".join(b"\x00" + pixels[y * stride:(y + 1) * stride] for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(SIGNATURE + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
