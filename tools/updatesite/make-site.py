#!/usr/bin/env python3
"""Builds an update site for Sorvo from dictionary modules (doc/update-server.md).

    make-site.py --stub sorvo-installer-stub.exe --base-url http://127.0.0.1:8765 --out SITE
                 [--packer sorvo-pack] [--program Sorvo.exe --capture-server wordcapture.dll]
                 [--version 1.0.5] [--key private.pem] MODULE...

Each module (freedict-<lang>-<lang>.qwd, conjugation-<code>.qwc) becomes a module installer,
SITE/sorvo/windows/modules/<name>.exe, packed on the installer stub; SITE/sorvo/windows/modules.xml
lists them, with their languages, sizes and SHA-256. The three version files name this build
(--version), so a check against the site finds the program up to date; with --program they
also offer its installer, which carries the program and the word-capture server of the same
bitness (--capture-server) with the readers and the helper it uses (the build names them beside
it), and registers the server when it installs. Addresses are absolute: --base-url is the
server's address as the program will reach it.

Each of the four documents names itself: the key "Document" holds the path the program asks for
it by ("/sorvo/windows/version-beta.xml"), first in the version file's dict and, for the module
list, in a dict of its own ahead of the modules. With --key (an RSA private key in PEM) each gets
its detached signature, "<document>.sig": RSA PKCS#1 v1.5 over SHA-256, the raw signature bytes,
most significant first. The program reads no document without a signature by the key it was
built with, nor a signed document that names another.

The packer is sorvo-pack when given; without it the same package format is written here (the
native test updatesite.packer_agrees checks that both write the same bytes).
"""
import argparse
import hashlib
import os
import re
import struct
import subprocess
import sys
import zlib
from xml.sax.saxutils import escape

# ISO 639-3 codes of the converted FreeDict modules and the two-letter codes of the conjugation
# files, to the English language names the program reads.
LANGUAGES = {
    "eng": "English", "fra": "French", "spa": "Spanish", "deu": "German", "ita": "Italian",
    "por": "Portuguese", "nor": "Norwegian", "lat": "Latin", "epo": "Esperanto", "rus": "Russian",
    "nld": "Dutch", "pol": "Polish", "zho": "Chinese",
    "en": "English", "fr": "French", "es": "Spanish", "de": "German", "it": "Italian",
    "pt": "Portuguese",
}

KIND_MODULE = 1
KIND_PROGRAM = 2


def pack(stub, kind, files):
    """stub + per file (name, payload): payload + name + 24-byte big-endian trailer whose index
    counts the files before it (doc/installer-format.md)."""
    package = stub
    for index, (name, payload) in enumerate(files):
        encoded = name.encode("ascii")
        crc = zlib.crc32(encoded, zlib.crc32(payload)) & 0xFFFFFFFF
        trailer = b"SVPK" + struct.pack(">HBBHHQI", 1, kind, index, len(encoded), 0, len(payload), crc)
        package += payload + encoded + trailer
    return package


def write_package(args, kind, source, name, target, extra=()):
    """Packs `source` as `name`, then each path of `extra` under its own file name."""
    if args.packer:
        command = [args.packer, args.stub, "module" if kind == KIND_MODULE else "program", source, target, name]
        for path in extra:
            command += ["--with", path]
        subprocess.run(command, check=True)
        return
    with open(args.stub, "rb") as f:
        stub = f.read()
    files = []
    for file_name, path in [(name, source)] + [(os.path.basename(p), p) for p in extra]:
        with open(path, "rb") as f:
            files.append((file_name, f.read()))
    with open(target, "wb") as f:
        f.write(pack(stub, kind, files))


def pe_machine(path):
    """The machine field of a Windows program's PE header (0x14c x86, 0x8664 x86-64), or None."""
    with open(path, "rb") as f:
        head = f.read(4096)
    if len(head) < 64 or head[:2] != b"MZ":
        return None
    offset = struct.unpack_from("<I", head, 60)[0]
    if offset + 6 > len(head) or head[offset:offset + 4] != b"PE\0\0":
        return None
    return struct.unpack_from("<H", head, offset + 4)[0]


def capture_files(server):
    """The word-capture server and what it uses beside it, in a fixed order: its reader of its own
    size, and the reader and the helper of the other size when the build made them (the 32-bit
    server always has them: most programs on a 64-bit system are 64-bit). A reader's name carries a
    version the build derives from its content and writes into wordreader32.name or
    wordreader64.name beside it; other wordreader*-*.dll there are earlier builds', and a helper
    of the server's own size (a full 32-bit build makes wordhelper32.exe) serves only a server of
    the other size: neither is packed."""
    folder = os.path.dirname(server) or "."
    machine = pe_machine(server)
    if machine not in (0x14C, 0x8664):
        raise SystemExit("make-site: %s is no 32-bit or 64-bit Windows DLL" % server)
    own, other = (32, 64) if machine == 0x14C else (64, 32)

    def reader(bits):
        name_file = os.path.join(folder, "wordreader%d.name" % bits)
        if not os.path.exists(name_file):
            return None
        with open(name_file, encoding="ascii") as f:
            name = f.readline().strip()
        path = os.path.join(folder, name)
        if not re.fullmatch(r"wordreader%d-[0-9a-f]+\.dll" % bits, name) or not os.path.isfile(path):
            raise SystemExit("make-site: %s names no reader beside it (%r)" % (name_file, name))
        return path

    files = [server, reader(own)]
    if files[1] is None:
        raise SystemExit("make-site: no wordreader%d.name beside %s: build the reader" % (own, server))
    other_reader = reader(other)
    helper = os.path.join(folder, "wordhelper%d.exe" % other)
    if other_reader and os.path.isfile(helper):
        files += [other_reader, helper]
    elif own == 32:
        raise SystemExit("make-site: the 32-bit server needs the 64-bit reader and wordhelper64.exe beside it")
    return files


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


CONTAINER_MAGIC = 0x05E9F17E


def listed_size(path):
    """The size the program compares for an installed module: the engine lists the word at
    offset 4 of a module's header segment (segment 0 of its container, doc/container-format.md),
    which a dictionary module sets to its file size and a conjugation file keeps as it was
    written, whatever the file's length. A file that is no container falls back to its length."""
    with open(path, "rb") as f:
        data = f.read()
    try:
        magic, count = struct.unpack_from(">II", data, 0)
        if magic != CONTAINER_MAGIC or count < 1:
            raise ValueError("not a container")
        start, size, stored, block_word = struct.unpack_from(">IIII", data, 16)
        if size < 8:
            raise ValueError("header segment too short")
        if block_word & 0x80000000:
            block = block_word & 0x7FFFFFFF
            blocks = (size + block - 1) // block
            table = start + 3 * blocks
            first_end = stored if blocks == 1 else int.from_bytes(data[start + 3:start + 6], "big")
            header = zlib.decompress(data[table:table + first_end])
        else:
            header = data[start:start + size]
        return struct.unpack_from(">I", header, 4)[0]
    except (ValueError, struct.error, zlib.error):
        print("make-site: %s is no module container; listing its file size" % path, file=sys.stderr)
        return os.path.getsize(path)


def sign(key_path, paths):
    """Writes "<path>.sig" beside each document: the detached signature of its bytes."""
    from cryptography.hazmat.primitives import hashes, serialization
    from cryptography.hazmat.primitives.asymmetric import padding
    with open(key_path, "rb") as f:
        key = serialization.load_pem_private_key(f.read(), password=None)
    for path in paths:
        with open(path, "rb") as f:
            document = f.read()
        with open(path + ".sig", "wb") as f:
            f.write(key.sign(document, padding.PKCS1v15(), hashes.SHA256()))


def describe(path):
    """(type, language1, language2) of a module file, or None for a file that is no module."""
    base = os.path.basename(path)
    m = re.fullmatch(r"freedict-([a-z]{3})-([a-z]{3})\.qwd", base)
    if m and m.group(1) in LANGUAGES and m.group(2) in LANGUAGES:
        return ("dictionary", LANGUAGES[m.group(1)], LANGUAGES[m.group(2)])
    m = re.fullmatch(r"conjugation-([a-z]{2})\.qwc", base)
    if m and m.group(1) in LANGUAGES:
        return ("stemming", LANGUAGES[m.group(1)], LANGUAGES[m.group(1)])
    return None


def entry(key, kind, value):
    return "    <key>%s</key>\n    <%s>%s</%s>\n" % (key, kind, escape(str(value)), kind)


DOCUMENTS = "/sorvo/windows/"


def named(path):
    """The entry that names a signed document by the path the program asks for it by."""
    return entry("Document", "string", DOCUMENTS + path)


def main():
    parser = argparse.ArgumentParser(description="Builds an update site for Sorvo.")
    parser.add_argument("--stub", required=True)
    parser.add_argument("--base-url", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--packer")
    parser.add_argument("--program")
    parser.add_argument("--capture-server")
    parser.add_argument("--version", default="1.0.5")
    parser.add_argument("--key")
    parser.add_argument("modules", nargs="*")
    args = parser.parse_args()
    if args.program and not args.capture_server:
        parser.error("--program needs --capture-server: the program package carries the word-capture server")
    if args.program and pe_machine(args.program) != pe_machine(args.capture_server):
        parser.error("%s and %s are not of the same bitness" % (args.program, args.capture_server))

    base = args.base_url.rstrip("/")
    windows = os.path.join(args.out, "sorvo", "windows")
    modules_dir = os.path.join(windows, "modules")
    os.makedirs(modules_dir, exist_ok=True)

    records = []
    for path in sorted(args.modules):
        described = describe(path)
        if not described:
            print("make-site: skipping %s (not a module name it knows)" % path, file=sys.stderr)
            continue
        kind, language1, language2 = described
        name = os.path.basename(path)
        installer = os.path.splitext(name)[0] + ".exe"
        target = os.path.join(modules_dir, installer)
        write_package(args, KIND_MODULE, path, name, target)
        record = "  <dict>\n"
        record += entry("URL", "string", "%s/sorvo/windows/modules/%s" % (base, installer))
        record += entry("type", "string", kind)
        record += entry("language1", "string", language1)
        record += entry("language2", "string", language2)
        record += entry("product", "integer", 0)
        record += entry("uncompressedsize", "integer", listed_size(path))
        record += entry("downloadsize", "integer", os.path.getsize(target))
        record += entry("SHA256", "string", sha256(target))
        records.append(record + "  </dict>\n")

    with open(os.path.join(windows, "modules.xml"), "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<array>\n')
        f.write("  <dict>\n" + named("modules.xml") + "  </dict>\n")
        f.writelines(records)
        f.write("</array>\n</plist>\n")

    version = ""
    if args.program:
        installer = "Sorvo-%s-setup.exe" % args.version
        target = os.path.join(windows, installer)
        write_package(args, KIND_PROGRAM, args.program, "Sorvo.exe", target, capture_files(args.capture_server))
        version += entry("InstallerURL", "string", "%s/sorvo/windows/%s" % (base, installer))
        version += entry("SHA256", "string", sha256(target))
    version += entry("VersionString", "string", args.version)
    documents = [os.path.join(windows, "modules.xml")]
    for channel in ("version.xml", "version-beta.xml", "version-alpha.xml"):
        documents.append(os.path.join(windows, channel))
        with open(documents[-1], "w", encoding="utf-8") as f:
            f.write('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n')
            f.write(named(channel) + version + "</dict>\n</plist>\n")
    if args.key:
        sign(args.key, documents)
    print("make-site: %d modules in %s" % (len(records), args.out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
