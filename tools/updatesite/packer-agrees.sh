#!/usr/bin/env bash
# make-site.py packs the same bytes with sorvo-pack as without it, and signs its documents so that
# the signatures verify with the public half of the key.
#   packer-agrees.sh PYTHON MAKE_SITE SORVO_PACK FIXTURES SCRATCH
set -euo pipefail
python=$1 script=$2 packer=$3 fixtures=$4 scratch=$5
keys=$(dirname "$script")/../../app/tests/update/keys
rm -rf "$scratch" && mkdir -p "$scratch"
# Stand-ins with just the PE header field that tells a Windows image's size, then their tag.
image() {  # PATH MACHINE(hex, little-endian bytes) TAG
  "$python" -c 'import sys, struct; h = bytearray(0x48); h[0:2] = b"MZ"; struct.pack_into("<I", h, 60, 0x40)
h[0x40:0x46] = b"PE\0\0" + struct.pack("<H", int(sys.argv[2], 16)); open(sys.argv[1], "wb").write(bytes(h) + sys.argv[3].encode())' "$@"
}
image "$scratch/stub.exe" 14c 'MZ stand-in stub'
image "$scratch/wordcapture.dll" 14c 'MZ stand-in capture server'
image "$scratch/wordreader32-0123456789abcdef.dll" 14c 'MZ stand-in 32-bit reader'
image "$scratch/wordreader64-0123456789abcdef.dll" 8664 'MZ stand-in 64-bit reader'
image "$scratch/wordhelper64.exe" 8664 'MZ stand-in 64-bit helper'
echo wordreader32-0123456789abcdef.dll > "$scratch/wordreader32.name"
echo wordreader64-0123456789abcdef.dll > "$scratch/wordreader64.name"
"$python" "$script" --stub "$scratch/stub.exe" --base-url http://127.0.0.1:1 --out "$scratch/own" \
  --program "$scratch/stub.exe" --capture-server "$scratch/wordcapture.dll" --key "$keys/test-private.pem" \
  "$fixtures"/*
"$python" "$script" --stub "$scratch/stub.exe" --base-url http://127.0.0.1:1 --out "$scratch/packer" \
  --packer "$packer" --program "$scratch/stub.exe" --capture-server "$scratch/wordcapture.dll" \
  --key "$keys/test-private.pem" "$fixtures"/*
diff -r "$scratch/own" "$scratch/packer"
test -s "$scratch/own/sorvo/windows/modules/freedict-eng-fra.exe"
# The program's installer carries the capture server with its readers and helper.
for part in 'capture server' '32-bit reader' '64-bit reader' '64-bit helper'; do
  grep -q "MZ stand-in $part" "$scratch/own/sorvo/windows/Sorvo-1.0.5-setup.exe"
done
"$python" - "$keys/test-public.pem" "$scratch/own/sorvo/windows" <<'PY'
import sys
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import padding
key = serialization.load_pem_public_key(open(sys.argv[1], "rb").read())
for name in ("modules.xml", "version.xml", "version-beta.xml", "version-alpha.xml"):
    path = sys.argv[2] + "/" + name
    key.verify(open(path + ".sig", "rb").read(), open(path, "rb").read(), padding.PKCS1v15(), hashes.SHA256())
    # Each names itself inside what is signed, so that none stands in for another.
    assert "<key>Document</key>\n    <string>/sorvo/windows/%s</string>" % name in open(path).read(), name
PY
echo "make-site and sorvo-pack agree"
