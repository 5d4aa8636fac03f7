#!/usr/bin/env python3
"""make-site.py lists each module with the size the program compares it by: the word at offset 4
of the module's header segment, read from plain and compressed containers alike, and the file's
length only for a file that is no container.

    sizes-test.py MAKE_SITE SCRATCH
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import zlib

MAGIC = 0x05E9F17E


def container(header, block=None):
    """A one-segment container holding `header`, plain, or compressed in blocks of `block`."""
    if block is None:
        data, stored, word = header, len(header), 1024
    else:
        pieces = [zlib.compress(header[i:i + block]) for i in range(0, len(header), block)]
        offsets, at = b"", 0
        for piece in pieces:
            offsets += at.to_bytes(3, "big")
            at += len(piece)
        data, stored, word = offsets + b"".join(pieces), at, 0x80000000 | block
    return struct.pack(">IIII", MAGIC, 1, 0, 0) + struct.pack(">IIII", 32, len(header), stored, word) + data


def header_with(word, length=20):
    return struct.pack(">HHI", 0xDADA, 3, word) + bytes(range(length - 8))


def main():
    script, scratch = sys.argv[1], sys.argv[2]
    shutil.rmtree(scratch, ignore_errors=True)
    modules = os.path.join(scratch, "modules")
    os.makedirs(modules)
    cases = {
        # name: (bytes, expected size)
        "conjugation-fr.qwc": (container(header_with(0)), 0),  # a conjugation file keeps 0 there
        "conjugation-de.qwc": (container(header_with(4242)), 4242),
        "freedict-eng-fra.qwd": (container(header_with(987654, 64), block=1024), 987654),
        "freedict-eng-deu.qwd": (container(header_with(123456, 40), block=16), 123456),  # three blocks
        "freedict-eng-spa.qwd": (b"no container at all", len(b"no container at all")),
    }
    for name, (data, _) in cases.items():
        with open(os.path.join(modules, name), "wb") as f:
            f.write(data)
    stub = os.path.join(scratch, "stub.exe")
    with open(stub, "wb") as f:
        f.write(b"MZ stand-in stub")
    subprocess.run([sys.executable, script, "--stub", stub, "--base-url", "http://127.0.0.1:1", "--out",
                    os.path.join(scratch, "site")] + sorted(os.path.join(modules, n) for n in cases), check=True)
    with open(os.path.join(scratch, "site", "sorvo", "windows", "modules.xml"), encoding="utf-8") as f:
        listing = f.read()
    listed = {}
    for record in re.findall(r"<dict>(.*?)</dict>", listing, re.S):
        if "<key>URL</key>" not in record:
            continue  # the dict that names the document
        url = re.search(r"<key>URL</key>\s*<string>([^<]*)</string>", record).group(1)
        size = re.search(r"<key>uncompressedsize</key>\s*<integer>(\d+)</integer>", record).group(1)
        listed[os.path.splitext(url.rsplit("/", 1)[1])[0]] = int(size)
    failed = False
    for name, (_, expected) in cases.items():
        got = listed.get(os.path.splitext(name)[0])
        if got != expected:
            print("%s: listed %s, the program reads %d" % (name, got, expected))
            failed = True
    if failed:
        return 1
    print("make-site lists the sizes the program reads")
    return 0


if __name__ == "__main__":
    sys.exit(main())
