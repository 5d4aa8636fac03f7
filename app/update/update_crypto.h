// What the update client proves before it trusts anything from the server, all through the
// platform's CryptoAPI (an RSA/AES provider: SHA-256 and RSA signatures):
//   - a document (version file, module list) carries a detached signature by the key the program
//     was built with: RSA PKCS#1 v1.5 over SHA-256, the signature's bytes most significant first;
//   - a downloaded installer has the SHA-256 its signed document lists.
// The trusted public key is the program's resource "UPDATEKEY" (type RCDATA): a PEM
// "PUBLIC KEY" (SubjectPublicKeyInfo). A test program carries its own test key the same way.
#pragma once

#include <windows.h>
#include <wincrypt.h>

#include <string>

// SHA-256 came to CryptoAPI's RSA/AES provider with XP SP3; the headers show it only to programs
// built for that version or later, the value is the provider's.
#ifndef CALG_SHA_256
#define CALG_SHA_256 (ALG_CLASS_HASH | ALG_TYPE_ANY | 12)
#endif

namespace update {

// SHA-256 of data added piece by piece; Hex() is empty when the provider failed at any point.
class Sha256Hash {
public:
    Sha256Hash();
    ~Sha256Hash();
    Sha256Hash(Sha256Hash const&) = delete;
    Sha256Hash& operator=(Sha256Hash const&) = delete;

    void Add(void const* data, size_t size);
    // Lower-case hexadecimal of the digest; call once.
    std::wstring Hex();

private:
    ULONG_PTR provider_ = 0;  // HCRYPTPROV
    ULONG_PTR hash_ = 0;      // HCRYPTHASH
    bool failed_ = false;
};

// SHA-256 of a whole file (lower-case hex); empty when it cannot be read.
std::wstring Sha256OfFile(std::wstring const& path);
// The same for an open file (read from its start; the file position is left at its end).
std::wstring Sha256OfFile(HANDLE file);

// The trusted public key: the PEM text of this program's "UPDATEKEY" resource (empty if none).
std::string TrustedUpdateKey();

// Whether `signature` is a valid signature of `document` by the RSA public key `publicKeyPem`.
// False for a malformed key or signature, and for any failure of the provider.
bool VerifyDocumentSignature(std::string const& document, std::string const& signature,
                             std::string const& publicKeyPem);

}  // namespace update
