#include "update_core.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using update::ModuleRecord;
using update::OpenModule;

// ---- Property lists ----

TEST(PropertyList, ReadsTheValueRightAfterItsKey)
{
    std::wstring const plist =
        L"<?xml version=\"1.0\"?><plist><dict>\n"
        L"  <key>InstallerURL</key>\n  <string>\n   http://h/Sorvo-1.0.6.exe?a=1&amp;b=2 \n  </string>\n"
        L"  <key> VersionString </key><string>1.0.6</string>\n"
        L"  <key>NoValue</key>\n"
        L"  <key>Count</key><integer>12</integer>\n"
        L"  <key>Empty</key><string></string>\n"
        L"  <key>Escaped</key><string>&lt;a&gt; &quot;q&quot; &apos;s&apos; &#65;&#x42; &bogus; &amp</string>\n"
        L"</dict></plist>";
    struct Case {
        wchar_t const* key;
        wchar_t const* type;
        bool present;
        wchar_t const* value;
    } const cases[] = {
        {L"InstallerURL", L"string", true, L"http://h/Sorvo-1.0.6.exe?a=1&b=2"},
        {L"VersionString", L"string", true, L"1.0.6"},
        // A key whose value is missing or of another type never reads its neighbour's value.
        {L"NoValue", L"string", true, L""},
        {L"Count", L"string", true, L""},
        {L"Count", L"integer", true, L"12"},
        {L"Empty", L"string", true, L""},
        {L"Escaped", L"string", true, L"<a> \"q\" 's' AB &bogus; &amp"},
        {L"Missing", L"string", false, L""},
        {L"versionstring", L"string", false, L""},  // exact comparison
    };
    for (Case const& c : cases) {
        std::wstring value = L"stale";
        EXPECT_EQ(update::ParsePropertyList(plist, c.key, c.type, value), c.present) << c.key;
        EXPECT_EQ(value, c.value) << c.key;
    }
}

TEST(PropertyList, TruncatedTextsReadNothingBeyondTheirEnd)
{
    struct Case {
        wchar_t const* text;
        bool present;
        wchar_t const* value;
    } const cases[] = {
        {L"", false, L""},
        {L"<key>URL", false, L""},
        {L"<key>URL</key>", true, L""},
        {L"<key>URL</key><string>http://h/x", true, L""},
        {L"<key>URL</key><string>http://h/x<key>type</key><string>y</string>", true, L""},
        {L"<key>URL</key><str", true, L""},
        {L"</key><key>URL</key><string>u</string>", true, L"u"},
    };
    for (Case const& c : cases) {
        std::wstring value;
        EXPECT_EQ(update::ParsePropertyList(c.text, L"URL", L"string", value), c.present) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(PropertyList, ManyKeysAreReadInLinearTime)
{
    // 1 MB of keys before the wanted one: a quadratic reader copies hundreds of gigabytes here.
    std::wstring plist;
    while (plist.size() < 1000000) plist += L"<key>k" + std::to_wstring(plist.size()) + L"</key><string>v</string>";
    plist += L"<key>last</key><string>found</string>";
    std::wstring value;
    EXPECT_TRUE(update::ParsePropertyList(plist, L"last", L"string", value));
    EXPECT_EQ(value, L"found");
}

TEST(PropertyList, ElementsAreWalkedByPosition)
{
    std::wstring const text = L"<dict>a</dict> <dict></dict><dict>b";
    std::wstring value;
    std::ptrdiff_t position = update::GetElementText(0, text, L"dict", value);
    EXPECT_EQ(position, 14);
    EXPECT_EQ(value, L"a");
    position = update::GetElementText(position, text, L"dict", value);
    EXPECT_EQ(position, 28);
    EXPECT_EQ(value, L"");
    EXPECT_EQ(update::GetElementText(position, text, L"dict", value), -1);  // never closed
    EXPECT_EQ(value, L"");
    EXPECT_EQ(update::GetElementText(-1, text, L"dict", value), -1);
    EXPECT_EQ(update::GetElementText(100, text, L"dict", value), -1);
}

// ---- Module list ----

int English(std::wstring const& name)
{
    static std::map<std::wstring, int> const codes = {{L"English", 1},  {L"French", 2},   {L"Spanish", 3},
                                                      {L"German", 4},   {L"Italian", 5},  {L"Synonyms", 255},
                                                      {L"Thesaurus", 255}};
    auto const found = codes.find(name);
    return found == codes.end() ? 0 : found->second;
}

// A digest every listed record carries unless a test says otherwise.
std::wstring const kDigest = L"00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

struct Listed {
    Listed(std::wstring u = L"", std::wstring t = L"dictionary", std::wstring l1 = L"", std::wstring l2 = L"",
           std::wstring p = L"1", std::wstring uncompressedSize = L"1000", std::wstring downloadSize = L"500",
           std::wstring digest = kDigest, std::wstring digestType = L"string")
        : url(std::move(u)), type(std::move(t)), language1(std::move(l1)), language2(std::move(l2)),
          product(std::move(p)), uncompressed(std::move(uncompressedSize)), download(std::move(downloadSize)),
          sha(std::move(digest)), shaType(std::move(digestType))
    {
    }
    std::wstring url;
    std::wstring type;
    std::wstring language1;
    std::wstring language2;
    std::wstring product;
    std::wstring uncompressed;
    std::wstring download;
    std::wstring sha;      // empty: no "SHA256" key at all
    std::wstring shaType;
};

std::wstring Dict(Listed const& m)
{
    std::wstring text = L"<dict>\n";
    auto add = [&text](wchar_t const* key, wchar_t const* type, std::wstring const& value) {
        text += L"  <key>" + std::wstring(key) + L"</key>\n  <" + type + L">" + value + L"</" + type + L">\n";
    };
    add(L"URL", L"string", m.url);
    add(L"type", L"string", m.type);
    if (!m.language1.empty()) add(L"language1", L"string", m.language1);
    if (!m.language2.empty()) add(L"language2", L"string", m.language2);
    add(L"product", L"integer", m.product);
    add(L"uncompressedsize", L"integer", m.uncompressed);
    add(L"downloadsize", L"integer", m.download);
    if (!m.sha.empty()) add(L"SHA256", m.shaType.c_str(), m.sha);
    return text + L"</dict>\n";
}

std::wstring List(std::vector<Listed> const& modules)
{
    std::wstring text = L"<plist><array>\n";
    for (Listed const& m : modules) text += Dict(m);
    return text + L"</array></plist>";
}

TEST(ModuleRecords, LinesCompareTheListWithTheOpenModules)
{
    std::vector<Listed> const list = {
        {L"http://h/en-fr.exe", L"dictionary", L"French", L"English", L"1", L"1000", L"500"},   // open, other size
        {L"http://h/en-es.exe", L"dictionary", L"English", L"Spanish", L"1", L"2000", L"700"},  // open, same size
        {L"http://h/en-de.exe", L"dictionary", L"English", L"German", L"1", L"3000", L"900"},   // not open
        {L"http://h/fr-fr.exe", L"dictionary", L"French", L"French", L"7", L"400", L"100"},     // open as Synonyms
        {L"http://h/en-it.exe", L"dictionary", L"English", L"Italian", L"2", L"10", L"10"},     // other product open
    };
    std::vector<OpenModule> const open = {
        {2, 1, 1, 999},    // French-English, one byte short
        {1, 3, 1, 1500},   // English-Spanish, two parts adding up to the listed size
        {3, 1, 1, 500},
        {2, 255, 9, 400},  // French Synonyms: product does not matter
        {1, 5, 1, 10},     // English-Italian of product 1, the list offers product 2
    };
    std::vector<ModuleRecord> const records = update::BuildModuleRecords(List(list), open, {}, English);
    ASSERT_EQ(records.size(), 5u);
    struct Expected {
        int language1, language2;
        bool installed, upToDate;
    } const expected[] = {
        {1, 2, true, false}, {1, 3, true, true}, {1, 4, false, false}, {2, 2, true, true}, {1, 5, false, false},
    };
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].language1, expected[i].language1);
        EXPECT_EQ(records[i].language2, expected[i].language2);
        EXPECT_EQ(records[i].installed, expected[i].installed);
        EXPECT_EQ(records[i].upToDate, expected[i].upToDate);
        EXPECT_EQ(records[i].url, list[i].url);
    }
    // Only a stale open module starts ticked: an unopened one is offered unticked.
    EXPECT_TRUE(update::StartsTicked(records[0]));
    EXPECT_FALSE(update::StartsTicked(records[1]));
    EXPECT_FALSE(update::StartsTicked(records[2]));
    EXPECT_EQ(records[0].downloadSize, 500u);
}

TEST(ModuleRecords, RecordsThatCannotBeOfferedAreSkipped)
{
    Listed const good{L"http://h/ok.exe", L"dictionary", L"English", L"French"};
    struct Case {
        char const* name;
        Listed module;
    };
    std::vector<Case> cases = {
        {"unknown language", {L"http://h/a.exe", L"dictionary", L"Klingon", L"French"}},
        {"missing language", {L"http://h/a.exe", L"dictionary", L"", L"French"}},
        {"missing URL", {L"", L"dictionary", L"English", L"French"}},
        {"ftp URL", {L"ftp://h/a.exe", L"dictionary", L"English", L"French"}},
        {"product over 2^32", {L"http://h/a.exe", L"dictionary", L"English", L"French", L"4294967296"}},
        {"negative size", {L"http://h/a.exe", L"dictionary", L"English", L"French", L"1", L"-5"}},
        {"size not a number", {L"http://h/a.exe", L"dictionary", L"English", L"French", L"1", L"1000", L"12k"}},
        {"digest missing", {L"http://h/a.exe", L"dictionary", L"English", L"French", L"1", L"1", L"1", L""}},
        {"digest short", {L"http://h/a.exe", L"dictionary", L"English", L"French", L"1", L"1", L"1", kDigest.substr(1)}},
        {"digest not hexadecimal",
         {L"http://h/a.exe", L"dictionary", L"English", L"French", L"1", L"1", L"1", L"x" + kDigest.substr(1)}},
        {"digest not a string",
         {L"http://h/a.exe", L"dictionary", L"English", L"French", L"1", L"1", L"1", kDigest, L"data"}},
    };
    for (Case const& c : cases) {
        std::vector<ModuleRecord> const records =
            update::BuildModuleRecords(List({c.module, good}), {}, {}, English);
        ASSERT_EQ(records.size(), 1u) << c.name;
        EXPECT_EQ(records[0].url, good.url) << c.name;
    }
    Listed largest = good;
    largest.product = L"4294967295";
    largest.download = L"4294967295";
    std::vector<ModuleRecord> const records = update::BuildModuleRecords(List({largest}), {}, {}, English);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].product, 4294967295u);

    // A digest in capitals is the same digest; it is kept in the form a file's digest is compared in.
    Listed upper = good;
    upper.sha = L"00112233445566778899AABBCCDDEEFF00112233445566778899AaBbCcDdEeFf";
    std::vector<ModuleRecord> const upperRecords = update::BuildModuleRecords(List({upper}), {}, {}, English);
    ASSERT_EQ(upperRecords.size(), 1u);
    EXPECT_EQ(upperRecords[0].sha256, kDigest);
}

TEST(VersionFile, AnOfferNeedsAnAddressAVersionAndADigest)
{
    auto file = [](std::wstring const& url, std::wstring const& version, std::wstring const& digest) {
        return L"<plist><dict><key>InstallerURL</key><string>" + url + L"</string><key>VersionString</key><string>" +
               version + L"</string>" + digest + L"</dict></plist>";
    };
    auto sha = [](std::wstring const& value, std::wstring const& type = L"string") {
        return L"<key>SHA256</key><" + type + L">" + value + L"</" + type + L">";
    };
    std::wstring const upper = L"00112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDDEEFF";
    struct Case {
        char const* why;
        std::wstring text;
        bool offered;
    } const cases[] = {
        {"whole", file(L"http://h/s.exe", L"1.0.6", sha(kDigest)), true},
        {"digest in capitals", file(L"http://h/s.exe", L"1.0.6", sha(upper)), true},
        {"digest missing", file(L"http://h/s.exe", L"1.0.6", L""), false},
        {"digest short", file(L"http://h/s.exe", L"1.0.6", sha(kDigest.substr(2))), false},
        {"digest not hexadecimal", file(L"http://h/s.exe", L"1.0.6", sha(kDigest.substr(1) + L"-")), false},
        {"digest not a string", file(L"http://h/s.exe", L"1.0.6", sha(kDigest, L"integer")), false},
        {"no version", file(L"http://h/s.exe", L"", sha(kDigest)), false},
        {"no HTTP address", file(L"file:///c:/s.exe", L"1.0.6", sha(kDigest)), false},
    };
    for (Case const& c : cases) {
        update::VersionOffer offer;
        EXPECT_EQ(update::ReadVersionOffer(c.text, offer), c.offered) << c.why;
        if (c.offered) {
            EXPECT_EQ(offer.installerUrl, L"http://h/s.exe") << c.why;
            EXPECT_EQ(offer.version, L"1.0.6") << c.why;
            EXPECT_EQ(offer.sha256, kDigest) << c.why;
        } else {
            EXPECT_TRUE(offer.installerUrl.empty() && offer.version.empty() && offer.sha256.empty()) << c.why;
        }
    }
}

TEST(ModuleRecords, StaleStemmingModulesJoinTheirDictionariesOnce)
{
    std::wstring const digest(64, L'a');
    std::vector<Listed> const list = {
        {L"http://h/en-fr.exe", L"dictionary", L"English", L"French", L"1", L"1000", L"500"},
        {L"http://h/es-fr.exe", L"dictionary", L"Spanish", L"French", L"1", L"2000", L"600"},
        {L"http://h/fr-stem.exe", L"stemming", L"French", L"", L"0", L"300", L"4294967295", digest},
        {L"http://h/es-stem.exe", L"stemming", L"Spanish", L"", L"0", L"50", L"5"},  // open, same size
    };
    std::vector<OpenModule> const open = {{1, 2, 1, 1000}, {2, 3, 1, 2000}};
    std::vector<OpenModule> const conjugation = {{3, 3, 0, 50}};
    std::vector<ModuleRecord> const records = update::BuildModuleRecords(List(list), open, conjugation, English);
    ASSERT_EQ(records.size(), 2u);  // stemming modules get no line

    // English-French: French is its second language.
    EXPECT_EQ(records[0].stemmingUrl1, L"");
    EXPECT_EQ(records[0].stemmingUrl2, L"http://h/fr-stem.exe");
    EXPECT_EQ(records[0].stemmingSha2, digest);
    EXPECT_FALSE(records[0].upToDate);
    EXPECT_TRUE(update::StartsTicked(records[0]));
    EXPECT_EQ(records[0].downloadSize, 500ull + 4294967295ull);  // summed without wrapping
    EXPECT_EQ(records[0].uncompressedSize, 1300u);
    // French-Spanish sorts to (2, 3): French is language1; the Spanish stemming module is current.
    EXPECT_EQ(records[1].stemmingUrl1, L"http://h/fr-stem.exe");
    EXPECT_EQ(records[1].stemmingUrl2, L"");

    std::vector<update::DownloadItem> const items = update::AddressesToDownload(records, {true, true});
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].url, L"http://h/en-fr.exe");
    EXPECT_EQ(items[1].url, L"http://h/fr-stem.exe");
    EXPECT_EQ(items[1].sha256, digest);
    EXPECT_EQ(items[2].url, L"http://h/es-fr.exe");

    EXPECT_TRUE(update::AddressesToDownload(records, {false, false}).empty());
    EXPECT_EQ(update::AddressesToDownload(records, {false, true}).size(), 2u);
}

TEST(ModuleRecords, EqualLanguagesCountAnOpenThesaurusOfThatLanguage)
{
    std::vector<Listed> const list = {{L"http://h/en-def.exe", L"dictionary", L"English", L"English", L"3", L"800"}};
    // An open English Synonyms module (255) of any product, given in either order.
    for (OpenModule const& open : {OpenModule{1, 255, 42, 800}, OpenModule{255, 1, 0, 800}}) {
        std::vector<ModuleRecord> const records = update::BuildModuleRecords(List(list), {open}, {}, English);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_TRUE(records[0].installed);
        EXPECT_TRUE(records[0].upToDate);
    }
    // A French thesaurus does not count.
    std::vector<ModuleRecord> const records = update::BuildModuleRecords(List(list), {{2, 255, 3, 800}}, {}, English);
    EXPECT_FALSE(records[0].installed);
}

TEST(ModuleRecords, EmptyOrUnreadableListsGiveNoLines)
{
    for (wchar_t const* text : {L"", L"<html>404 Not Found</html>", L"<dict><key>URL</key>", L"<dict></dict>"})
        EXPECT_TRUE(update::BuildModuleRecords(text, {{1, 2, 1, 5}}, {}, English).empty()) << text;
}

TEST(ModuleRecords, SizesShowInMegabytes)
{
    EXPECT_EQ(update::FormatMegabytes(0), L"0.0 MB");
    EXPECT_EQ(update::FormatMegabytes(1572864), L"1.5 MB");
    EXPECT_EQ(update::FormatMegabytes(4294967295ull + 500), L"4096.0 MB");
}

// ---- Schedule ----

TEST(UpdateSchedule, RunsAfterSixDaysOrWithoutAUsableDate)
{
    update::LocalDate const today{2026, 3, 2};
    struct Case {
        int lastUpdate;
        bool due;
        char const* why;
    } const cases[] = {
        {0, true, "never checked"},
        {-20260301, true, "negative"},
        {20261301, true, "month 13"},
        {20260230, true, "30 February"},
        {19691231, true, "before 1970"},
        {20260225, false, "five days back"},
        {20260224, true, "six days back"},
        {20260302, false, "today"},
        {20260310, false, "next week: the clock went back"},
        {20270310, true, "more than a year ahead"},
        {20240229, true, "leap day long ago"},
    };
    for (Case const& c : cases) EXPECT_EQ(update::UpdateCheckDue(c.lastUpdate, today), c.due) << c.why;

    // Across a leap day: 2024-02-24 to 2024-03-01 is six days.
    EXPECT_FALSE(update::UpdateCheckDue(20240225, {2024, 3, 1}));
    EXPECT_TRUE(update::UpdateCheckDue(20240224, {2024, 3, 1}));
    EXPECT_TRUE(update::UpdateCheckDue(20240229, {2024, 3, 6}));
    EXPECT_FALSE(update::UpdateCheckDue(20240229, {2024, 3, 5}));
    // Past 2038 nothing wraps.
    EXPECT_FALSE(update::UpdateCheckDue(20400101, {2040, 1, 3}));
    EXPECT_TRUE(update::UpdateCheckDue(20381231, {2039, 1, 19}));
    EXPECT_TRUE(update::UpdateCheckDue(29991231, {3000, 1, 6}));
}

TEST(UpdateSchedule, DateStampIsYearMonthDay)
{
    EXPECT_EQ(update::DateStamp({2026, 12, 12}), 20261212);
    EXPECT_EQ(update::DateStamp({2040, 1, 3}), 20400103);
}

// ---- Addresses and file names ----

TEST(Addresses, LocationsResolveAgainstTheRequest)
{
    std::wstring const base = L"http://127.0.0.1:8080/sorvo/windows/version.xml?x=1";
    struct Case {
        wchar_t const* location;
        wchar_t const* resolved;
    } const cases[] = {
        {L"http://other:81/a.xml", L"http://other:81/a.xml"},
        {L"HTTP://other/a.xml", L"HTTP://other/a.xml"},
        {L"ftp://other/a.xml", L"ftp://other/a.xml"},
        {L"//other/a.xml", L"http://other/a.xml"},
        {L"/b/c.xml", L"http://127.0.0.1:8080/b/c.xml"},
        {L"c.xml", L"http://127.0.0.1:8080/sorvo/windows/c.xml"},
        {L"../c.xml?v=2", L"http://127.0.0.1:8080/sorvo/c.xml?v=2"},
        {L"../../../../c.xml", L"http://127.0.0.1:8080/c.xml"},
        {L"./", L"http://127.0.0.1:8080/sorvo/windows/"},
        {L"", L"http://127.0.0.1:8080/sorvo/windows/version.xml"},
    };
    for (Case const& c : cases) EXPECT_EQ(update::ResolveLocation(base, c.location), c.resolved) << c.location;
    EXPECT_EQ(update::ResolveLocation(L"http://h", L"a"), L"http://h/a");
    EXPECT_EQ(update::ResolveLocation(L"no address", L"a"), L"");
}

TEST(Addresses, DownloadsTakeOnlyPlainFileNames)
{
    struct Case {
        wchar_t const* url;
        wchar_t const* name;  // null: refused
    } const cases[] = {
        {L"http://h/m/en-fr.exe", L"en-fr.exe"},
        {L"http://h/x.exe?v=2", L"x.exe"},
        {L"http://h/x.exe#top", L"x.exe"},
        {L"http://h/a/b?c=/d.exe", L"b"},
        {L"http://h/..\\..\\x.exe", nullptr},
        {L"http://h/%2e%2e/x.exe", L"x.exe"},
        {L"http://h/..%5cx.exe", nullptr},
        {L"http://h/", nullptr},
        {L"http://h/.profile", nullptr},
        {L"http://h/CON.exe", nullptr},
        {L"http://h/com3", nullptr},
        {L"http://h/x y.exe", nullptr},
    };
    for (Case const& c : cases) {
        std::wstring name = L"stale";
        EXPECT_EQ(update::DownloadFileName(c.url, name), c.name != nullptr) << c.url;
        EXPECT_EQ(name, c.name ? c.name : L"") << c.url;
    }
    EXPECT_TRUE(update::IsHttpUrl(L"HTTP://h/x"));
    EXPECT_FALSE(update::IsHttpUrl(L"http://"));
    EXPECT_FALSE(update::IsHttpUrl(L"https://h/x"));
}

TEST(Digests, HexForms)
{
    unsigned char const bytes[] = {0x00, 0x9f, 0xff};
    EXPECT_EQ(update::ToHex(bytes, 3), L"009fff");
    EXPECT_TRUE(update::IsSha256Hex(std::wstring(64, L'F')));
    EXPECT_FALSE(update::IsSha256Hex(std::wstring(63, L'a')));
    EXPECT_FALSE(update::IsSha256Hex(std::wstring(63, L'a') + L"g"));
}

}  // namespace
