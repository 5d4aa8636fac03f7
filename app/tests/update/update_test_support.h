// Helpers of the update client's tests: scratch folders, files, the client's limits, digests.
#pragma once

#include "update_client.h"

#include <windows.h>

#include <string>
#include <vector>

namespace update_test {

using Bytes = std::string;

// A fresh folder under the temporary folder, deleted with everything in it at the end.
class ScopedFolder {
public:
    ScopedFolder();
    ~ScopedFolder();
    ScopedFolder(ScopedFolder const&) = delete;
    ScopedFolder& operator=(ScopedFolder const&) = delete;
    std::wstring const& Path() const { return path_; }

private:
    std::wstring path_;
};

// The names in a folder (not "." and ".."), sorted; folders end in '\'.
std::vector<std::wstring> ListFolder(std::wstring const& folder);
// The whole file; empty when it cannot be read.
Bytes ReadBytes(std::wstring const& path);
bool WriteBytes(std::wstring const& path, Bytes const& bytes);
void DeleteTree(std::wstring const& folder);

// Sets the client's limits for the scope and puts the previous ones back.
class ScopedLimits {
public:
    ScopedLimits() : previous_(update::Limits()) {}
    ~ScopedLimits() { update::SetLimits(previous_); }
    ScopedLimits(ScopedLimits const&) = delete;
    ScopedLimits& operator=(ScopedLimits const&) = delete;
    void Set(update::NetworkLimits const& limits) { update::SetLimits(limits); }

private:
    update::NetworkLimits previous_;
};

// SHA-256 of bytes as lower-case hex.
struct Sha256Hex {
    std::wstring operator()(Bytes const& bytes) const;
};

// Signing keys of the tests, resources of the test program: the key the program under test
// trusts (its UPDATEKEY resource is the public half) and a key it does not know.
enum class TestKey { Trusted, Other };
// The detached signature of `document` as the update server gives it (RSA PKCS#1 v1.5 over
// SHA-256, most significant byte first); empty when signing failed.
Bytes SignDocument(Bytes const& document, TestKey key = TestKey::Trusted);
// `document` naming itself `path` as the update server's signed documents do (the "Document"
// key, first in the first dict; a dict of its own in a list without any); unchanged when it
// names itself already or is no property list.
Bytes NameDocument(std::string const& path, Bytes document);
// Whether `path` names one of the documents the client reads only when signed.
bool IsSignedDocumentPath(std::string const& path);

}  // namespace update_test
