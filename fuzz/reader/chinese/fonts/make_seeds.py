#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_font_files into seeds/.

Each seed is: selector byte, code count, codes, then the font file bytes.
"""
import os

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds")
os.makedirs(here, exist_ok=True)

def seed(name, selector, codes, body):
    with open(os.path.join(here, name), "wb") as f:
        f.write(bytes([selector, len(codes)]) + bytes(codes) + bytes(body))

hanzi16 = [(i * 7) & 0xFF for i in range(32 * 3)]
seed("hanzi16", 0, [0xA1, 0xA1, 0xA1, 0xA3, 0xB0, 0xA1], hanzi16)
seed("hanzi16_bottom_up_short", 4, [0xA1, 0xA2, 0xB0, 0x80], hanzi16[:45])
hanzi24 = [0xFF, 0, 0] + [0] * 69 + [(i * 13) & 0xFF for i in range(72)]
seed("hanzi24", 1, [0xA1, 0xA1, 0xA1, 0xA2, 0xA8, 0xA1], hanzi24)
ascii = [(v ^ (j * 0x11)) & 0xFF for v in range(80) for j in range(16)]
seed("ascii_pad", 2 | 8, list(b"ABC"), ascii)
seed("ascii_bottom_up", 2 | 4, list(b"AB\x00\xff"), ascii[:700])
