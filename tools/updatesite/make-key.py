#!/usr/bin/env python3
"""Makes the key pair that signs update documents (doc/update-server.md), once.

    make-key.py FOLDER

Writes FOLDER/private.pem (PKCS#1, unencrypted) and FOLDER/public.pem (SubjectPublicKeyInfo) as a
2048-bit RSA pair, unless both are there already: a build keeps its key, so that a site signed
earlier still verifies. The private key stays in the build tree; only the public key goes into
the program.
"""
import os
import sys

from cryptography.hazmat.primitives import serialization
from cryptography.hazmat.primitives.asymmetric import rsa


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    folder = sys.argv[1]
    private_path = os.path.join(folder, "private.pem")
    public_path = os.path.join(folder, "public.pem")
    if os.path.exists(private_path) and os.path.exists(public_path):
        return 0
    os.makedirs(folder, exist_ok=True)
    key = rsa.generate_private_key(public_exponent=65537, key_size=2048)
    private = key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.TraditionalOpenSSL,
                                serialization.NoEncryption())
    public = key.public_key().public_bytes(serialization.Encoding.PEM,
                                           serialization.PublicFormat.SubjectPublicKeyInfo)
    descriptor = os.open(private_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    with os.fdopen(descriptor, "wb") as f:
        f.write(private)
    with open(public_path, "wb") as f:
        f.write(public)
    print("make-key: a new signing key pair in %s" % folder)
    return 0


if __name__ == "__main__":
    sys.exit(main())
