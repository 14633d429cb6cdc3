#!/usr/bin/env python3
"""Puts 4 KB of foreign bytes into a signed PE file's certificate table, where no hash covers them.
Usage: pad-cert-table.py IN OUT MODE, MODE one of
  slack        the bytes follow the first entry; only the table's size counts them
  in-entry     the first entry's own length counts them too
  second-entry a second certificate entry (a copy of the first) follows the first
"""
import struct
import sys

source, target, mode = sys.argv[1:4]
data = bytearray(open(source, "rb").read())
pe = struct.unpack_from("<I", data, 0x3C)[0]
optional = pe + 24
magic = struct.unpack_from("<H", data, optional)[0]
security = optional + (112 if magic == 0x20B else 96) + 4 * 8
offset, size = struct.unpack_from("<II", data, security)
assert offset + size == len(data), "the table must end the file"
entry_length = struct.unpack_from("<I", data, offset)[0]

if mode == "second-entry":
    extra = bytes(data[offset:offset + entry_length])
    extra += b"\0" * (-len(extra) % 8)
else:
    extra = b"FOREIGN!" * 512
if mode == "in-entry":
    struct.pack_into("<I", data, offset, entry_length + len(extra))
elif mode not in ("slack", "second-entry"):
    sys.exit("unknown mode: " + mode)
struct.pack_into("<I", data, security + 4, size + len(extra))
open(target, "wb").write(bytes(data + extra))
