#include "qwdmiterator.h"

#include "assertion_recorder.h"
#include "module_builder_fixture.h"
#include "qwd.h"
#include "qwdmanager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Entry {
    char const* text;
    char const* headword;
    char const* region;     // feature 56, or null
    char const* homograph;  // feature 16, or null
};

class SpokenWordPaths : public ::testing::Test {
protected:
    SpokenWordPaths() : mSet(QWDManager::create()) { mSet->setTokenizer(mFiles.tokenizer()); }

    void build(QWLanguage language, unsigned long product, std::vector<Entry> const& entries)
    {
        ModuleSource source;
        source.red = language;
        source.green = language == kQWEnglish ? kQWGerman : kQWEnglish;
        source.product = product;
        for (Entry const& e : entries) {
            QWTerm term = makeEntry(language, e.text);
            term.mHeadword = e.headword;
            if (e.region) term.addFeature(56, qwstring(e.region));
            if (e.homograph) term.addFeature(16, qwstring(e.homograph));
            term.mDefinitions.push_back(makeDefinition("x"));
            source.entries.push_back(term);
        }
        qwstring const path = mFiles.build(source, "tts.qwd");
        mModules.push_back(std::make_unique<QWD>(mFiles.compressor(), mFiles.tokenizer()));
        ASSERT_TRUE(mModules.back()->setFile(path));
        mSet->addDictionary(mModules.back().get());
    }

    std::string pathOf(QWLanguage language, unsigned long product, char const* text)
    {
        QWDMIterator it;
        QWLanguage const other = language == kQWEnglish ? kQWGerman : kQWEnglish;
        mSet->find(qwstring(text), language, other, product, it);
        EXPECT_FALSE(it.isAtEnd()) << text;
        if (it.isAtEnd()) return "";
        EXPECT_EQ(std::string(it.mText.c_str()), text);
        return it.getTTSPath().c_str();
    }

    ModuleFiles mFiles;
    std::vector<std::unique_ptr<QWD>> mModules;
    std::unique_ptr<QWDManager> mSet;
};

}  // namespace

TEST_F(SpokenWordPaths, FolderRegionCapitalAndHomographByLanguage)
{
    build(kQWEnglish, 6, {{"Paris", "", nullptr, nullptr},
                          {"color", "", "US", nullptr},
                          {"Thames", "", "Brit", nullptr}});
    build(kQWFrench, 6, {{"Qu\xC3\xA9""bec", "", "Can", nullptr}, {"Paris", "", nullptr, nullptr}});
    build(kQWSpanish, 6, {{"carro", "", "LAm", nullptr},
                          {"coche", "", "Esp", nullptr},
                          {"camion", "", "M\xC3\xA9x", nullptr},
                          {"Madrid", "", nullptr, nullptr}});
    build(kQWGerman, 6, {{"Haus", "", nullptr, nullptr}});

    struct Case {
        QWLanguage language;
        char const* text;
        char const* expected;
    } const cases[] = {
        {kQWEnglish, "Paris", "english/capitalized/Paris"},
        {kQWEnglish, "color", "english/us/color"},
        {kQWEnglish, "Thames", "english/capitalized/Thames"},
        {kQWFrench, "Paris", "french/Paris"},
        {kQWSpanish, "carro", "spanish/latinamerican/carro"},
        {kQWSpanish, "coche", "spanish/coche"},
        {kQWSpanish, "camion", "spanish/latinamerican/camion"},
        {kQWSpanish, "Madrid", "spanish/Madrid"},
        {kQWGerman, "Haus", "german/capitalized/Haus"},
    };
    for (Case const& c : cases) EXPECT_EQ(pathOf(c.language, 6, c.text), c.expected) << c.text;

    // The accented headword is URL-encoded behind the regional folder.
    std::string const quebec = pathOf(kQWFrench, 6, "Qu\xC3\xA9""bec");
    EXPECT_EQ(quebec.rfind("french/canadian/Qu", 0), 0u) << quebec;
    EXPECT_EQ(quebec.find("\xC3\xA9"), std::string::npos) << quebec;
}

TEST_F(SpokenWordPaths, BrandContentTakesTheRegionFromTheNextTerm)
{
    build(kQWSpanish, 8, {{"carro", "carro", nullptr, nullptr}, {"carro viejo", "carro", "LAm", nullptr}});
    EXPECT_EQ(pathOf(kQWSpanish, 8, "carro"), "spanish/latinamerican/carro");
}

TEST_F(SpokenWordPaths, AtTheEndThePathIsEmpty)
{
    build(kQWEnglish, 6, {{"Paris", "", nullptr, nullptr}});
    QWDMIterator it;
    mSet->end(kQWEnglish, kQWGerman, 6, it);
    AssertionRecorder recorder;
    EXPECT_TRUE(it.getTTSPath().empty());
    EXPECT_FALSE(recorder.empty());
}

TEST_F(SpokenWordPaths, SpacesBecomeUnderscoresBeforeTheHomographNumber)
{
    build(kQWEnglish, 6, {{"look up", "look up", nullptr, "2"}});
    QWDMIterator it;
    mSet->begin(kQWEnglish, kQWGerman, 6, it);
    ASSERT_FALSE(it.isAtEnd());
    EXPECT_EQ(std::string(it.getTTSPath().c_str()), "english/look_up_2");
}
