#!/usr/bin/env python3
"""make-site.py packs with the program exactly the word-capture files the server uses: the readers
the build named (wordreader32.name, wordreader64.name) and the helper of the other size, never an
earlier build's reader nor a helper only a server of the other size would start; a 32-bit server
without the 64-bit reader and helper, or a name file naming a lost reader, stops it.

    capture-files-test.py MAKE_SITE SCRATCH
"""
import os
import shutil
import struct
import subprocess
import sys

I386, AMD64 = 0x14C, 0x8664
R32 = "wordreader32-0123456789abcdef.dll"
R64 = "wordreader64-fedcba9876543210.dll"
STALE = ["wordreader32-1.dll", "wordreader32-00000000000000aa.dll", "wordreader64-1.dll",
         "wordreader64-00000000000000bb.dll"]

# name: (the server's machine, files beside it, the files the installer should carry or None when
# make-site must refuse)
CASES = {
    "32-bit build with stale readers and its own helper": (
        I386, {"wordreader32.name": R32 + "\n", R32: I386, "wordreader64.name": R64 + "\n", R64: AMD64,
               "wordhelper64.exe": AMD64, "wordhelper32.exe": I386, **{s: I386 for s in STALE}},
        ["Sorvo.exe", "wordcapture.dll", R32, R64, "wordhelper64.exe"]),
    "64-bit build with stale readers": (
        AMD64, {"wordreader64.name": R64 + "\n", R64: AMD64, "wordhelper64.exe": AMD64,
                **{s: AMD64 for s in STALE}},
        ["Sorvo.exe", "wordcapture.dll", R64]),
    "64-bit build beside a 32-bit reader and helper": (
        AMD64, {"wordreader64.name": R64, R64: AMD64, "wordreader32.name": R32, R32: I386, "wordhelper32.exe": I386},
        ["Sorvo.exe", "wordcapture.dll", R64, R32, "wordhelper32.exe"]),
    "32-bit build without the 64-bit helper": (
        I386, {"wordreader32.name": R32, R32: I386, "wordreader64.name": R64, R64: AMD64}, None),
    "32-bit build without the 64-bit reader": (
        I386, {"wordreader32.name": R32, R32: I386, "wordhelper64.exe": AMD64, "wordreader64-1.dll": AMD64}, None),
    "a name file naming a lost reader": (
        AMD64, {"wordreader64.name": R64, "wordreader64-1.dll": AMD64}, None),
    "no name file, only an old reader": (
        AMD64, {"wordreader64-1.dll": AMD64}, None),
}


def image(machine, tag):
    """A file that reads as a Windows image of `machine` (its PE header's field) and carries `tag`."""
    head = bytearray(0x48)
    head[0:2] = b"MZ"
    struct.pack_into("<I", head, 60, 0x40)
    head[0x40:0x46] = b"PE\0\0" + struct.pack("<H", machine)
    return bytes(head) + tag.encode()


def packed_names(package):
    """The file names of a package, from its trailers (doc/installer-format.md)."""
    names, end = [], len(package)
    while True:
        magic, _, _, index, name_length, _, payload_length, _ = struct.unpack_from(">4sHBBHHQI", package, end - 24)
        assert magic == b"SVPK"
        names.append(package[end - 24 - name_length:end - 24].decode("ascii"))
        if index == 0:
            return names[::-1]
        end -= 24 + name_length + payload_length


def main():
    script, scratch = sys.argv[1], sys.argv[2]
    shutil.rmtree(scratch, ignore_errors=True)
    failed = False
    for number, (case, (machine, beside, expected)) in enumerate(CASES.items()):
        folder = os.path.join(scratch, str(number))
        os.makedirs(folder)
        files = {"wordcapture.dll": machine, "Sorvo.exe": machine, "stub.exe": machine, **beside}
        for name, content in files.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(content.encode() if isinstance(content, str) else image(content, name))
        site = os.path.join(folder, "site")
        run = subprocess.run([sys.executable, script, "--stub", os.path.join(folder, "stub.exe"), "--base-url",
                              "http://127.0.0.1:1", "--out", site, "--program", os.path.join(folder, "Sorvo.exe"),
                              "--capture-server", os.path.join(folder, "wordcapture.dll")],
                             capture_output=True, text=True)
        if expected is None:
            if run.returncode == 0:
                print("%s: make-site packed it anyway" % case)
                failed = True
            continue
        if run.returncode != 0:
            print("%s: make-site failed: %s" % (case, run.stderr.strip()))
            failed = True
            continue
        with open(os.path.join(site, "sorvo", "windows", "Sorvo-1.0.5-setup.exe"), "rb") as f:
            got = packed_names(f.read())
        if got != expected:
            print("%s: packed %s, the server uses %s" % (case, got, expected))
            failed = True
    if failed:
        return 1
    print("make-site packs the capture files the server uses")
    return 0


if __name__ == "__main__":
    sys.exit(main())
