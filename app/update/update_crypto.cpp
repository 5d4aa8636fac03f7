#include "update_crypto.h"

#include "update_core.h"

#include <wincrypt.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace update {

namespace {

constexpr wchar_t kKeyResourceName[] = L"UPDATEKEY";

// A verify-only context of the RSA/AES provider: the one that knows SHA-256. No key container is
// opened or created.
HCRYPTPROV AcquireProvider()
{
    HCRYPTPROV provider = 0;
    if (!CryptAcquireContextW(&provider, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT | CRYPT_SILENT))
        return 0;
    return provider;
}

struct ProviderCloser {
    HCRYPTPROV provider;
    ~ProviderCloser()
    {
        if (provider) CryptReleaseContext(provider, 0);
    }
};
struct KeyCloser {
    HCRYPTKEY key = 0;
    ~KeyCloser()
    {
        if (key) CryptDestroyKey(key);
    }
};
struct HashCloser {
    HCRYPTHASH hash = 0;
    ~HashCloser()
    {
        if (hash) CryptDestroyHash(hash);
    }
};

// The DER bytes of a PEM text (its header and footer lines dropped); empty when it is none.
std::vector<BYTE> PemToDer(std::string const& pem)
{
    DWORD size = 0;
    if (pem.empty() || pem.size() > 64 * 1024) return {};
    if (!CryptStringToBinaryA(pem.data(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER, nullptr, &size,
                              nullptr, nullptr) ||
        size == 0)
        return {};
    std::vector<BYTE> der(size);
    if (!CryptStringToBinaryA(pem.data(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER, der.data(), &size,
                              nullptr, nullptr))
        return {};
    der.resize(size);
    return der;
}

bool ImportPublicKey(HCRYPTPROV provider, std::string const& pem, HCRYPTKEY& key)
{
    std::vector<BYTE> const der = PemToDer(pem);
    if (der.empty()) return false;
    CERT_PUBLIC_KEY_INFO* info = nullptr;
    DWORD infoSize = 0;
    if (!CryptDecodeObjectEx(X509_ASN_ENCODING, X509_PUBLIC_KEY_INFO, der.data(), static_cast<DWORD>(der.size()),
                             CRYPT_DECODE_ALLOC_FLAG, nullptr, &info, &infoSize))
        return false;
    BOOL const imported = CryptImportPublicKeyInfo(provider, X509_ASN_ENCODING, info, &key);
    LocalFree(info);
    return imported != FALSE;
}

}  // namespace

Sha256Hash::Sha256Hash()
{
    HCRYPTPROV const provider = AcquireProvider();
    HCRYPTHASH hash = 0;
    if (!provider || !CryptCreateHash(provider, CALG_SHA_256, 0, 0, &hash)) {
        if (provider) CryptReleaseContext(provider, 0);
        failed_ = true;
        return;
    }
    provider_ = provider;
    hash_ = hash;
}

Sha256Hash::~Sha256Hash()
{
    if (hash_) CryptDestroyHash(hash_);
    if (provider_) CryptReleaseContext(provider_, 0);
}

void Sha256Hash::Add(void const* data, size_t size)
{
    auto const* bytes = static_cast<BYTE const*>(data);
    while (!failed_ && size > 0) {
        DWORD const piece = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
        if (!CryptHashData(hash_, bytes, piece, 0)) failed_ = true;
        bytes += piece;
        size -= piece;
    }
}

std::wstring Sha256Hash::Hex()
{
    BYTE digest[32];
    DWORD size = sizeof digest;
    if (failed_ || !CryptGetHashParam(hash_, HP_HASHVAL, digest, &size, 0) || size != sizeof digest) return {};
    return ToHex(digest, sizeof digest);
}

std::wstring Sha256OfFile(std::wstring const& path)
{
    HANDLE const file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::wstring const digest = Sha256OfFile(file);
    CloseHandle(file);
    return digest;
}

std::wstring Sha256OfFile(HANDLE file)
{
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) return {};
    Sha256Hash hash;
    std::vector<char> buffer(256 * 1024);
    DWORD got = 0;
    for (;;) {
        if (!ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) return {};
        if (got == 0) break;
        hash.Add(buffer.data(), got);
    }
    return hash.Hex();
}

std::string TrustedUpdateKey()
{
    HMODULE const module = GetModuleHandleW(nullptr);
    HRSRC const found = FindResourceW(module, kKeyResourceName, MAKEINTRESOURCEW(10));  // RT_RCDATA
    if (!found) return {};
    HGLOBAL const loaded = LoadResource(module, found);
    DWORD const size = SizeofResource(module, found);
    void const* const bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return {};
    return std::string(static_cast<char const*>(bytes), size);
}

bool VerifyDocumentSignature(std::string const& document, std::string const& signature, std::string const& publicKeyPem)
{
    if (signature.empty() || signature.size() > 4096 || document.size() > 0x7FFFFFFF) return false;
    ProviderCloser provider{AcquireProvider()};
    if (!provider.provider) return false;
    KeyCloser key;
    if (!ImportPublicKey(provider.provider, publicKeyPem, key.key)) return false;
    HashCloser hash;
    if (!CryptCreateHash(provider.provider, CALG_SHA_256, 0, 0, &hash.hash)) return false;
    if (!CryptHashData(hash.hash, reinterpret_cast<BYTE const*>(document.data()), static_cast<DWORD>(document.size()), 0))
        return false;
    // CryptoAPI takes the signature least significant byte first.
    std::vector<BYTE> reversed(signature.rbegin(), signature.rend());
    return CryptVerifySignatureW(hash.hash, reversed.data(), static_cast<DWORD>(reversed.size()), key.key, nullptr,
                                 0) != FALSE;
}

}  // namespace update
