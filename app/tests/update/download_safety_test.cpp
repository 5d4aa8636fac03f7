// What the client trusts and where it writes: signed documents, listed digests, installers that
// start only as Windows programs with that digest, and downloads that never touch the program's
// folder whatever the addresses say.
#include "http_test_server.h"

#include "controller_test_support.h"
#include "update_crypto.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <set>

namespace {

using classlib_test::HttpTestServer;
using update_test::Bytes;
using update_test::ControllerTest;
using update_test::ListFolder;
using update_test::ReadBytes;
using update_test::ScopedDialogHook;
using update_test::SignDocument;
using update_test::TestKey;

constexpr char kVersionPath[] = "/sorvo/windows/version.xml";
constexpr char kModulesPath[] = "/sorvo/windows/modules.xml";
constexpr char kAlphaPath[] = "/sorvo/windows/version-alpha.xml";
constexpr UINT kNewVersionQuestion = 13550;

std::string Narrow(std::wstring const& text) { return std::string(text.begin(), text.end()); }

// How a test serves a document and its signature. A document names itself by the path it is
// served at, except: AsAlphaFile names the alpha channel's version file, Unnamed nothing.
enum class Signing { Good, None, OtherDocument, ByteChanged, OtherKey, AsAlphaFile, Unnamed };

class DownloadSafetyTest : public ControllerTest {
protected:
    void Serve(std::string const& path, std::string document, Signing signing)
    {
        if (signing != Signing::Unnamed)
            document = update_test::NameDocument(signing == Signing::AsAlphaFile ? kAlphaPath : path, document);
        Bytes signature = SignDocument(signing == Signing::OtherDocument ? document + " " : document,
                                       signing == Signing::OtherKey ? TestKey::Other : TestKey::Trusted);
        ASSERT_FALSE(signature.empty());
        std::string served = document;
        if (signing == Signing::ByteChanged) served[served.size() / 2] ^= 1;
        server.Route(path, Ok(served));
        if (signing == Signing::None) server.Route(path + ".sig", Status(404));
        else server.Route(path + ".sig", Ok(signature));
    }

    // A version file offering 2.0.0 from `installerPath`, with `digestElement` (key and value) as
    // its digest part.
    std::string VersionText(std::string const& installerPath, std::string const& digestElement) const
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
               "<key>InstallerURL</key><string>" + Url(installerPath) + "</string>\n"
               "<key>VersionString</key><string>2.0.0</string>\n" + digestElement + "\n</dict></plist>\n";
    }

    bool Offered() const
    {
        for (classlib::ModalMessage const& message : sink.Messages())
            if (message.stringId == kNewVersionQuestion) return true;
        return false;
    }

    // The lines of the module dialog for the list served now (0 when no dialog opened).
    int ModuleLines()
    {
        int lines = 0;
        ScopedDialogHook hook([&](classlib::Dialog& dialog) {
            lines = ListView_GetItemCount(GetDlgItem(dialog.Handle(), 2201));
            PostMessageW(dialog.Handle(), WM_COMMAND, IDCANCEL, 0);
        });
        controller->OnDownloadModules();
        EXPECT_TRUE(WaitIdle());
        return lines;
    }

    // Every file below `folder` with its content, for comparing a folder before and after.
    std::vector<std::pair<std::wstring, Bytes>> Snapshot(std::wstring const& folder) const
    {
        std::vector<std::pair<std::wstring, Bytes>> files;
        for (std::wstring const& name : ListFolder(folder)) files.emplace_back(name, ReadBytes(folder + L"\\" + name));
        return files;
    }
};

std::string DigestElement(std::string const& value, std::string const& type = "string")
{
    return "<key>SHA256</key><" + type + ">" + value + "</" + type + ">";
}

std::string Upper(std::wstring const& text)
{
    std::string out = Narrow(text);
    for (char& c : out) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return out;
}

TEST_F(DownloadSafetyTest, VersionFilesAreReadOnlyWhenSignedAndDigestedProperly)
{
    std::string const installer = "MZ the new program";
    std::string const sha = Narrow(Sha(installer));
    struct Case {
        char const* why;
        Signing signing;
        std::string digest;
        bool offered;
    } const cases[] = {
        {"signed", Signing::Good, DigestElement(sha), true},
        {"digest in upper case", Signing::Good, DigestElement(Upper(Sha(installer))), true},
        {"unsigned", Signing::None, DigestElement(sha), false},
        {"signature of another document", Signing::OtherDocument, DigestElement(sha), false},
        {"a byte changed after signing", Signing::ByteChanged, DigestElement(sha), false},
        {"signed by another key", Signing::OtherKey, DigestElement(sha), false},
        {"signed as the alpha channel's file", Signing::AsAlphaFile, DigestElement(sha), false},
        {"signed without its name", Signing::Unnamed, DigestElement(sha), false},
        {"digest missing", Signing::Good, "", false},
        {"digest short", Signing::Good, DigestElement(sha.substr(1)), false},
        {"digest not a string", Signing::Good, DigestElement(sha, "data"), false},
        {"digest not hexadecimal", Signing::Good, DigestElement("g" + sha.substr(1)), false},
    };
    sink.answer = IDNO;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.why);
        Serve(kVersionPath, VersionText("/Sorvo-setup.exe", c.digest), c.signing);
        sink.Clear();
        controller->OnCheckForUpdates();
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(Offered(), c.offered);
    }
    EXPECT_TRUE(runner->Launches().empty());
}

TEST_F(DownloadSafetyTest, ModuleListsAreReadOnlyWhenSignedAndRecordsOnlyWithTheirDigest)
{
    std::string const sha = Narrow(Sha("MZ module"));
    auto list = [&](std::string const& digest) {
        return "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><array>\n<dict><key>URL</key><string>" +
               Url("/m/en-fr.exe") +
               "</string><key>type</key><string>dictionary</string>"
               "<key>language1</key><string>English</string><key>language2</key><string>French</string>"
               "<key>product</key><integer>1</integer><key>uncompressedsize</key><integer>10</integer>"
               "<key>downloadsize</key><integer>10</integer>" +
               digest + "</dict>\n</array></plist>\n";
    };
    struct Case {
        char const* why;
        Signing signing;
        std::string digest;
        int lines;
    } const cases[] = {
        {"signed", Signing::Good, DigestElement(sha), 1},
        {"digest in upper case", Signing::Good, DigestElement(Upper(Sha("MZ module"))), 1},
        {"unsigned", Signing::None, DigestElement(sha), 0},
        {"signature of another document", Signing::OtherDocument, DigestElement(sha), 0},
        {"a byte changed after signing", Signing::ByteChanged, DigestElement(sha), 0},
        {"signed by another key", Signing::OtherKey, DigestElement(sha), 0},
        {"signed as a version file", Signing::AsAlphaFile, DigestElement(sha), 0},
        {"signed without its name", Signing::Unnamed, DigestElement(sha), 0},
        {"digest missing", Signing::Good, "", 0},
        {"digest short", Signing::Good, DigestElement(sha.substr(0, 63)), 0},
        {"digest not a string", Signing::Good, DigestElement(sha, "integer"), 0},
        {"digest not hexadecimal", Signing::Good, DigestElement(sha.substr(0, 63) + "z"), 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.why);
        Serve(kModulesPath, list(c.digest), c.signing);
        EXPECT_EQ(ModuleLines(), c.lines);
    }
}

TEST_F(DownloadSafetyTest, AnInstallerThatIsNoWindowsProgramNeverStartsAndGoes)
{
    // The digest matches, but the file is no Windows program.
    std::string const script = "@echo off\r\ndel *.*\r\n";
    Route(kVersionPath, Ok(VersionText("/Sorvo-setup.exe", DigestElement(Narrow(Sha(script))))));
    Route("/Sorvo-setup.exe", Ok(script));
    Route(kModulesPath, Ok(ModuleList({{"/m/en-fr.exe", "English", "French", script},
                                       {"/m/en-es.exe", "English", "Spanish", "MZ fine"}})));
    Route("/m/en-fr.exe", Ok(script));
    Route("/m/en-es.exe", Ok("MZ fine"));
    runner->seeFile = true;
    sink.answer = IDYES;
    controller->OnCheckForUpdates();
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(WaitFor([&] { return WorkersDone(); }));
    EXPECT_TRUE(runner->Launches().empty());
    EXPECT_TRUE(ListFolder(Downloads()).empty());

    sink.Clear();
    ScopedDialogHook hook([&](classlib::Dialog& dialog) { TickAllAndDownload(dialog); });
    controller->OnDownloadModules();
    ASSERT_TRUE(WaitIdle());
    std::vector<std::wstring> const runs = runner->Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_NE(runs[0].find(L"[MZ fine]"), std::wstring::npos) << runs[0];
    ASSERT_EQ(sink.Messages().size(), 1u);
    EXPECT_EQ(sink.Messages()[0].text, L"Trouble installing en-fr.exe.");
    EXPECT_TRUE(ListFolder(Downloads()).empty());
}

TEST_F(DownloadSafetyTest, HostileAddressesNeverReachTheProgramFolder)
{
    // The program's folder, also the current folder, as an installed program has it.
    ASSERT_TRUE(update_test::WriteBytes(programFolder.Path() + L"\\Sorvo.exe", "MZ the running program"));
    ASSERT_TRUE(update_test::WriteBytes(programFolder.Path() + L"\\sorvohelp.chm", "help"));
    wchar_t previous[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryW(programFolder.Path().c_str()));
    auto const before = Snapshot(programFolder.Path());

    std::string const longName = "/m/" + std::string(300, 'a') + ".exe";
    std::vector<std::string> const paths = {"/m/sorvohelp.chm", "/m/Sorvo.exe", "/m/..",    "/m/CON",
                                            longName,           "/a/en.exe",    "/b/en.exe"};
    char const* const languages[] = {"French", "Spanish", "German", "Italian", "Portuguese", "Dutch", "Latin"};
    std::vector<update_test::ListedModule> listed;
    for (size_t i = 0; i < paths.size(); ++i) {
        std::string const body = "MZ installer " + std::to_string(i);
        listed.push_back({paths[i], "English", languages[i], body});
        Route(paths[i], Ok(body));
    }
    Route("/", Ok("MZ installer 2"));  // in case ".." is resolved on the way
    Route(kModulesPath, Ok(ModuleList(listed)));
    runner->seeFile = true;
    ScopedDialogHook hook([&](classlib::Dialog& dialog) { TickAllAndDownload(dialog); });
    controller->OnDownloadModules();
    ASSERT_TRUE(WaitIdle(20000));

    // Every installer ran from a file of its own, the two that end alike included.
    std::vector<std::wstring> const runs = runner->Runs();
    ASSERT_EQ(runs.size(), paths.size());
    std::set<std::wstring> files;
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].rfind(Downloads() + L"\\module-", 0), 0u) << Narrow(runs[i]);
        EXPECT_NE(runs[i].find(L"[MZ installer " + std::to_wstring(i) + L"]"), std::wstring::npos) << Narrow(runs[i]);
        files.insert(runs[i].substr(0, runs[i].find(L' ')));
    }
    EXPECT_EQ(files.size(), paths.size());
    EXPECT_TRUE(sink.Messages().empty());

    // The program's own update, from an address ending in the program's name.
    std::string const installer = "MZ new program";
    Route(kVersionPath, VersionFile("2.0.0", "/Sorvo.exe", Sha(installer)));
    Route("/Sorvo.exe", Ok(installer));
    sink.answer = IDYES;
    controller->OnCheckForUpdates();
    ASSERT_TRUE(WaitFor([&] { return runner->Launches().size() == 1; }));
    EXPECT_EQ(runner->Launches()[0].rfind(Downloads() + L"\\program-", 0), 0u);
    CancelProgress();

    EXPECT_EQ(Snapshot(programFolder.Path()), before);
    SetCurrentDirectoryW(previous);
}

TEST_F(DownloadSafetyTest, TheProgramInstallerGoesAtTheNextStart)
{
    std::string const installer = "MZ new program";
    Route(kVersionPath, VersionFile("2.0.0", "/setup.exe", Sha(installer)));
    Route("/setup.exe", Ok(installer));
    sink.answer = IDYES;
    controller->OnCheckForUpdates();
    ASSERT_TRUE(WaitFor([&] { return runner->Launches().size() == 1; }));
    CancelProgress();
    ASSERT_TRUE(WaitFor([&] { return WorkersDone(); }));
    ASSERT_EQ(ListFolder(Downloads()).size(), 1u);  // it still runs when the program quits

    // The next start.
    EXPECT_TRUE(controller->Shutdown(5000));
    frame.controller = nullptr;
    UpdateSeams seams;
    seams.dataFolder = [this] { return dataFolder.Path(); };
    seams.runner = runner;
    controller = std::make_unique<UpdateController>(frame, seams);
    frame.controller = controller.get();
    EXPECT_TRUE(ListFolder(Downloads()).empty());
}

}  // namespace
