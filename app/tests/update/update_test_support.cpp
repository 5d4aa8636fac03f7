#include "update_test_support.h"

#include "qwapp.h"
#include "update_core.h"
#include "update_crypto.h"

#include <algorithm>
#include <vector>

namespace update_test {

ScopedFolder::ScopedFolder()
{
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    static unsigned counter = 0;
    for (;;) {
        path_ = std::wstring(temp) + L"sorvo-update-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(++counter);
        if (CreateDirectoryW(path_.c_str(), nullptr)) break;
    }
}

ScopedFolder::~ScopedFolder() { DeleteTree(path_); }

void DeleteTree(std::wstring const& folder)
{
    for (std::wstring const& name : ListFolder(folder)) {
        std::wstring const path = folder + L"\\" + name;
        if (!name.empty() && name.back() == L'\\') {
            DeleteTree(path.substr(0, path.size() - 1));
        } else {
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(path.c_str());
        }
    }
    RemoveDirectoryW(folder.c_str());
}

std::vector<std::wstring> ListFolder(std::wstring const& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE const find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        std::wstring const name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        names.push_back(name + ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? L"\\" : L""));
    } while (FindNextFileW(find, &data));
    FindClose(find);
    std::sort(names.begin(), names.end());
    return names;
}

Bytes ReadBytes(std::wstring const& path)
{
    HANDLE const file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return Bytes();
    Bytes bytes;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

bool WriteBytes(std::wstring const& path, Bytes const& bytes)
{
    HANDLE const file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD put = 0;
    bool const ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) && put == bytes.size();
    return CloseHandle(file) && ok;
}

std::wstring Sha256Hex::operator()(Bytes const& bytes) const
{
    update::Sha256Hash hash;
    hash.Add(bytes.data(), bytes.size());
    return hash.Hex();
}

namespace {

Bytes Resource(wchar_t const* name)
{
    HMODULE const module = GetModuleHandleW(nullptr);
    HRSRC const found = FindResourceW(module, name, MAKEINTRESOURCEW(10));  // RT_RCDATA
    HGLOBAL const loaded = found ? LoadResource(module, found) : nullptr;
    void const* const bytes = loaded ? LockResource(loaded) : nullptr;
    return bytes ? Bytes(static_cast<char const*>(bytes), SizeofResource(module, found)) : Bytes();
}

}  // namespace

Bytes SignDocument(Bytes const& document, TestKey key)
{
    Bytes const pem = Resource(key == TestKey::Trusted ? L"TESTSIGNKEY" : L"OTHERSIGNKEY");
    DWORD derSize = 0;
    if (pem.empty() || !CryptStringToBinaryA(pem.data(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER,
                                             nullptr, &derSize, nullptr, nullptr))
        return Bytes();
    std::vector<BYTE> der(derSize);
    CryptStringToBinaryA(pem.data(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER, der.data(), &derSize,
                         nullptr, nullptr);
    BYTE* blob = nullptr;
    DWORD blobSize = 0;
    if (!CryptDecodeObjectEx(X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, PKCS_RSA_PRIVATE_KEY, der.data(), derSize,
                             CRYPT_DECODE_ALLOC_FLAG, nullptr, &blob, &blobSize))
        return Bytes();
    Bytes signature;
    HCRYPTPROV provider = 0;
    HCRYPTKEY imported = 0;
    HCRYPTHASH hash = 0;
    if (CryptAcquireContextW(&provider, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT | CRYPT_SILENT) &&
        CryptImportKey(provider, blob, blobSize, 0, 0, &imported) &&
        CryptCreateHash(provider, CALG_SHA_256, 0, 0, &hash) &&
        CryptHashData(hash, reinterpret_cast<BYTE const*>(document.data()), static_cast<DWORD>(document.size()), 0)) {
        DWORD size = 0;
        if (CryptSignHashW(hash, AT_KEYEXCHANGE, nullptr, 0, nullptr, &size)) {
            std::vector<BYTE> bytes(size);
            if (CryptSignHashW(hash, AT_KEYEXCHANGE, nullptr, 0, bytes.data(), &size))
                signature.assign(bytes.rbegin(), bytes.rend());  // CryptoAPI writes it backwards
        }
    }
    if (hash) CryptDestroyHash(hash);
    if (imported) CryptDestroyKey(imported);
    if (provider) CryptReleaseContext(provider, 0);
    LocalFree(blob);
    return signature;
}

Bytes NameDocument(std::string const& path, Bytes document)
{
    if (document.find("<key>Document</key>") != Bytes::npos) return document;
    std::string const named = "<key>Document</key><string>" + path + "</string>";
    size_t const dict = document.find("<dict>");
    if (dict != Bytes::npos) return document.insert(dict + 6, named);
    size_t const array = document.find("<array>");
    if (array != Bytes::npos) return document.insert(array + 7, "<dict>" + named + "</dict>");
    return document;
}

bool IsSignedDocumentPath(std::string const& path)
{
    for (char const* document : {"/sorvo/windows/version.xml", "/sorvo/windows/version-beta.xml",
                                 "/sorvo/windows/version-alpha.xml", "/sorvo/windows/modules.xml"})
        if (path == document) return true;
    return false;
}

}  // namespace update_test
