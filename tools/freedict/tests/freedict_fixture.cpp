#include "freedict_fixture.h"

#include "qwcompressor.h"
#include "qwd.h"
#include "qwfile.h"
#include "qwtokenizer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

std::string dictdNumber(uint64_t value)
{
    static char const kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    do {
        out.insert(out.begin(), kDigits[value % 64]);
        value /= 64;
    } while (value > 0);
    return out;
}

std::string fixtureFolder()
{
    ::testing::TestInfo const* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path const folder = fs::current_path() / "freedict-fixtures" /
                            (std::string(info->test_suite_name()) + "." + info->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder.string();
}

std::string readBytes(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeBytes(std::string const& path, std::string const& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

FreedictSource writeDictd(std::string const& folder, std::string const& name, std::vector<FixtureArticle> const& articles,
                          std::string const& extraIndexLines)
{
    std::string dict;
    std::string index;
    for (FixtureArticle const& a : articles) {
        index += a.key + "\t" + dictdNumber(dict.size()) + "\t" + dictdNumber(a.text.size()) + "\n";
        dict += a.text;
    }
    index += extraIndexLines;
    FreedictSource source;
    source.name = name;
    source.indexPath = folder + "/freedict-" + name + ".index";
    source.dataPath = folder + "/freedict-" + name + ".dict";
    source.from = freedictLanguage(name.substr(0, 3));
    source.to = freedictLanguage(name.substr(4, 3));
    writeBytes(source.indexPath, index);
    writeBytes(source.dataPath, dict);
    return source;
}

bool dictzipSource(FreedictSource& source)
{
    std::string const command = "dictzip -f '" + source.dataPath + "'";
    if (std::system(command.c_str()) != 0) return false;
    source.dataPath += ".dz";
    return fs::exists(source.dataPath);
}

std::string readModule(std::string const& path)
{
    std::unique_ptr<QWCompressor> compressor(QWCompressor::create());
    std::unique_ptr<QWTokenizer> tokenizer(QWTokenizer::create());
    QWD module(compressor.get(), tokenizer.get());
    if (!module.setFile(qwstring(path.c_str()))) return "(setFile refused " + path + ")";
    if (!module.open(QWFile::kQWReadOnly)) return "(open refused " + path + ")";
    QWList<QWTerm> terms;
    module.getAllTerms(terms);
    std::ostringstream out;
    for (QWList<QWTerm>::const_iterator t = terms.begin(); !t.isAtEnd(); ++t) t->print(out);
    return out.str();
}
