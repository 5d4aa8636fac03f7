// The XHTML answers: every answer of every fixture headword under every combination of options
// must be well-formed (parsed by libxml2 inside an XHTML wrapper that declares only nbsp), the
// own term is golden, and the brand writer balances what spans terms.
#include "qwdatamanager_testkit.h"

#include "qwdatamanagerxhtml.h"

#ifdef SORVO_HAVE_LIBXML2
#include <libxml/parser.h>
#endif

#include <gtest/gtest.h>

#include <filesystem>

using namespace facade;

namespace {

// A brand (product 10) module: a phrase block over two terms (69, 70), senses (74), a cross
// reference (81), a sub-entry (121), a generic phrase over two definitions (148, 149), a
// trademark (59), inflections (40), markup characters, and a feature code past the table (200).
ModuleSource brandModule()
{
    ModuleSource source;
    source.red = kQWEnglish;
    source.green = kQWSpanish;
    source.product = 10;
    source.definitionRank = 10;
    declarePartsOfSpeech(source);
    QWTerm run = makeEntry(kQWEnglish, "run", "v.");
    run.addFeature(40, "[[ran]] [v.] <b>&");
    run.addFeature(69, "");
    run.addFeature(200, "past the table");
    run.addFeature(59, "Brand");
    QWDefinition d1 = makeDefinition("correr {fast");
    d1.addFeature(74, "1");
    d1.addFeature(148, "");
    QWDefinition d2 = makeDefinition("dirigir } \\SB");
    d2.addFeature(74, "2");
    d2.addFeature(149, "");
    d2.addFeature(81, "manage");
    d2.addFeature(86, "run a shop: dirigir una tienda");
    d2.addFeature(32, "");
    run.mDefinitions.push_back(d1);
    run.mDefinitions.push_back(d2);
    source.entries.push_back(run);

    QWTerm runOut = makeEntry(kQWEnglish, "run out", "v.");
    runOut.mHeadword = "run";
    runOut.addFeature(121, "");
    runOut.addFeature(70, "");
    runOut.addFeature(71, "opens only");
    QWDefinition d3 = makeDefinition(kHostileText);
    d3.addFeature(43, "fam.");
    d3.addFeature(40, "[[a]]");
    runOut.mDefinitions.push_back(d3);
    source.entries.push_back(runOut);

    QWTerm runner = makeEntry(kQWEnglish, "runner", "n.");
    runner.addFeature(69, "");  // a phrase block never closed by a later term
    runner.mDefinitions.push_back(makeDefinition("corredor"));
    source.entries.push_back(runner);
    return source;
}

#ifdef SORVO_HAVE_LIBXML2
void ignoreErrors(void*, char const*, ...) {}

// Empty when the fragment parses inside the wrapper; otherwise the parser's message.
std::string parseError(std::string const& fragment)
{
    std::string const document =
        "<!DOCTYPE div [ <!ENTITY nbsp \"&#160;\"> ]>\n<div xmlns=\"http://www.w3.org/1999/xhtml\">" + fragment +
        "</div>";
    xmlSetGenericErrorFunc(nullptr, ignoreErrors);
    xmlDocPtr doc = xmlReadMemory(document.data(), static_cast<int>(document.size()), "answer.xhtml", "UTF-8",
                                  XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR);
    if (doc) {
        xmlFreeDoc(doc);
        return std::string();
    }
    xmlErrorPtr error = xmlGetLastError();
    return error && error->message ? error->message : "not well-formed";
}
#endif
#define EXPECT_WELL_FORMED(fragment, context)                                                              \
    do {                                                                                                   \
        std::string const xmlFragment = (fragment);                                                       \
        std::string const parseMessage = parseError(xmlFragment);                                             \
        EXPECT_EQ(parseMessage, "") << (context) << "\n" << xmlFragment;                                      \
    } while (0)
#ifndef SORVO_HAVE_LIBXML2
// Without libxml2 (the Windows builds): a small check of what well-formedness needs most here:
// every element closes in order, attribute values are quoted without "<", and every "&" starts
// a reference.
std::string parseError(std::string const& fragment)
{
    std::vector<std::string> open;
    for (std::size_t i = 0; i < fragment.size(); ++i) {
        char const c = fragment[i];
        if (c == '&') {
            std::size_t const end = fragment.find(';', i);
            if (end == std::string::npos || end - i > 10) return "bare &";
            continue;
        }
        if (c != '<') continue;
        std::size_t const end = fragment.find('>', i);
        if (end == std::string::npos) return "unterminated tag";
        std::string tag = fragment.substr(i + 1, end - i - 1);
        bool quoted = false;
        for (char t : tag) {
            if (t == '"') quoted = !quoted;
            if (t == '<') return "< in a tag";
        }
        if (quoted) return "unbalanced quote";
        i = end;
        if (!tag.empty() && tag.back() == '/') continue;
        if (!tag.empty() && tag[0] == '/') {
            if (open.empty() || open.back() != tag.substr(1)) return "misnested </" + tag.substr(1) + ">";
            open.pop_back();
        } else {
            open.push_back(tag.substr(0, tag.find(' ')));
        }
    }
    return open.empty() ? std::string() : "unclosed <" + open.back() + ">";
}
#endif

class XHTMLTest : public FacadeTest {
protected:
    void SetUp() override
    {
        FacadeTest::SetUp();
        registerModules(true);
        registerConjugation();
        ASSERT_EQ(mManager->addDictionaryModule(mFiles.build(brandModule(), "brand.qwd")), 0);
        mManager->clearRendererStrings();
        for (int slot = 0; slot < 8; ++slot)
            mManager->setRendererString(slot, qwstring(slot % 2 ? "Label \"<&>\" &amp; x" : "Heading"));
    }

    // Every headword of the pair's word list in the search language.
    std::vector<qwstring> headwords(QWLanguage search, QWLanguage translation, unsigned long product)
    {
        std::vector<qwstring> out;
        QWDMIterator it;
        mManager->begin(search, translation, product, it);
        for (; !it.isAtEnd(); ++it)
            if (out.empty() || !(out.back() == it->mHeadword)) out.push_back(it->mHeadword);
        return out;
    }
};

// The option combinations: every boolean switch, every match mode, with and without actions
// (holding characters markup must not carry raw) and a part-of-speech filter.
std::vector<QWRendererOptions> optionCombinations()
{
    std::vector<QWRendererOptions> all;
    for (unsigned mask = 0; mask < 64; ++mask) {
        for (unsigned long mode = 0; mode < 3; ++mode) {
            QWRendererOptions o;
            o.setLinkWords(mask & 1);
            o.setShowTermIDs(mask & 2);
            o.setNoPhraseHeading(mask & 4);
            o.setAnchorMarker(mask & 8);
            o.setWholeHeadword(mask & 16);
            o.setStemFirst(mask & 32);
            o.setMatchMode(mode);
            if ((mask + mode) % 2 == 0) {
                o.setWordAction(qwstring("look(\"w\", a && b < c, '\\SB{x}')"));
                o.setEditAction(qwstring("edit(\"<e>\")"));
                o.setDeleteAction(qwstring("del(1 & 2)"));
            }
            if ((mask + mode) % 3 == 0) o.setPartOfSpeech(qwstring("v."));
            o.setMaxResults(mask % 5 == 0 ? 0 : 10);
            o.setMaxStemmedTerms(mode);
            all.push_back(o);
        }
    }
    return all;
}

}  // namespace

TEST_F(XHTMLTest, EveryAnswerIsWellFormedUnderEveryOption)
{
    AssertionRecorder recorder;
    struct Pair {
        QWLanguage search;
        QWLanguage translation;
        unsigned long product;
    } const pairs[] = {{kQWEnglish, kQWFrench, 0}, {kQWFrench, kQWEnglish, 2}, {kQWGerman, kQWEnglish, 0},
                       {kQWEnglish, kQWSpanish, 10}};
    std::vector<QWRendererOptions> const combinations = optionCombinations();
    for (Pair const& pair : pairs) {
        std::vector<qwstring> words = headwords(pair.search, pair.translation, pair.product);
        ASSERT_FALSE(words.empty());
        words.push_back(qwstring("hous"));
        words.push_back(qwstring("zzzz"));  // past the last headword: the end is tested before the term
        for (qwstring const& word : words) {
            for (std::size_t i = 0; i < combinations.size(); ++i) {
                QWRendererOptions options = combinations[i];
                qwstring xhtml;
                QWList<QWDMIterator> terms;
                long matchIndex = 7;
                mManager->getDictionaryXHTML(word, pair.search, pair.translation, pair.product, options, xhtml, terms,
                                             matchIndex);
                EXPECT_WELL_FORMED(utf8(xhtml), utf8(word) + " options " + std::to_string(i));
                EXPECT_LT(matchIndex, static_cast<long>(terms.size()));
                if (options.getMaxResults() == 0 && !options.getStemFirst()) {
                    EXPECT_TRUE(terms.empty());
                }
            }
        }
        // Each term alone, through both writers.
        QWDMIterator it;
        mManager->begin(pair.search, pair.translation, pair.product, it);
        for (; !it.isAtEnd(); ++it) {
            for (std::size_t i = 0; i < combinations.size(); i += 7) {
                QWRendererOptions options = combinations[i];
                options.setTermID(qwstring("7\"<&"));
                EXPECT_WELL_FORMED(utf8(it.toXHTML(mManager->getStringPool(), options)), utf8(it->mText));
                EXPECT_WELL_FORMED(utf8(it.toTolvernXHTML(mManager->getStringPool(), options)), utf8(it->mText));
            }
        }
    }
    EXPECT_TRUE(recorder.empty());
}

TEST_F(XHTMLTest, OwnTermsAreWrittenAsTheHostExpects)
{
    QWRendererOptions options;
    options.setMatchMode(QWRendererOptions::kQWRExactMatch);
    qwstring xhtml;
    QWList<QWDMIterator> terms;
    long matchIndex = -1;
    mManager->getDictionaryXHTML(qwstring("household"), kQWEnglish, kQWFrench, 0, options, xhtml, terms, matchIndex);
    EXPECT_EQ(utf8(xhtml),
              "<div class=\"definitionResult\"><div class=\"term\">\n"
              "<span class=\"qwtext\">household</span>\n"
              " <span class=\"partOfSpeech\">n.</span>\n"
              "</div>\n"
              "<ol class=\"definitions\"><li><span class=\"qwtext\">ménage</span> </li>\n"
              "</ol></div>\n");
    EXPECT_EQ(matchIndex, 0);
    ASSERT_EQ(terms.size(), 1u);

    // Two definitions are numbered; the term id is the caller's.
    QWDMIterator it;
    mManager->find(qwstring("house"), kQWEnglish, kQWFrench, 0, it);
    ASSERT_FALSE(it.isAtEnd());
    options.setShowTermIDs(true);
    options.setTermID(qwstring("4"));
    EXPECT_EQ(utf8(it.toXHTML(mManager->getStringPool(), options)),
              "<div class=\"definitionResult\"><div class=\"term\" id=\"QWTerm4\">\n"
              "<span class=\"qwtext\">house</span>\n"
              " <span class=\"partOfSpeech\">n.</span>\n"
              "</div>\n"
              "<ol class=\"definitions\">"
              "<li><span class=\"definitionNumber\">1.&nbsp;</span><span class=\"qwtext\">maison</span> </li>\n"
              "<li><span class=\"definitionNumber\">2.&nbsp;</span><span class=\"qwtext\">domicile</span> </li>\n"
              "</ol></div>\n");
}

TEST_F(XHTMLTest, WholeHeadwordsGetTheirPhraseHeadingOnce)
{
    QWRendererOptions options;
    options.setWholeHeadword(true);
    qwstring xhtml;
    QWList<QWDMIterator> terms;
    long matchIndex = -1;
    mManager->getDictionaryXHTML(qwstring("call"), kQWEnglish, kQWFrench, 0, options, xhtml, terms, matchIndex);
    std::string const text = utf8(xhtml);
    EXPECT_EQ(terms.size(), 1u);
    EXPECT_EQ(text.find("<h3>"), std::string::npos);  // the first term of its headword

    mManager->getDictionaryXHTML(qwstring("house"), kQWEnglish, kQWFrench, 0, options, xhtml, terms, matchIndex);
    std::string const house = utf8(xhtml);
    ASSERT_GE(terms.size(), 2u);
    std::size_t const heading = house.find("<h3>Label \"&lt;&amp;&gt;\" &amp; x</h3>");
    EXPECT_NE(heading, std::string::npos) << house;
    EXPECT_EQ(house.find("<h3>", heading + 1), std::string::npos);
    EXPECT_NE(house.find("definitionResult expression"), std::string::npos);

    options.setNoPhraseHeading(true);
    mManager->getDictionaryXHTML(qwstring("house"), kQWEnglish, kQWFrench, 0, options, xhtml, terms, matchIndex);
    EXPECT_EQ(utf8(xhtml).find("<h3>"), std::string::npos);
}

TEST_F(XHTMLTest, ThePartOfSpeechFilterKeepsTheQueryRun)
{
    QWRendererOptions options;
    options.setPartOfSpeech(qwstring("v."));
    qwstring xhtml;
    QWList<QWDMIterator> terms;
    long matchIndex = -1;
    // No verb begins with "house": nothing, rather than the next verb of the word list.
    mManager->getDictionaryXHTML(qwstring("house"), kQWEnglish, kQWFrench, 0, options, xhtml, terms, matchIndex);
    EXPECT_TRUE(terms.empty()) << utf8(xhtml);
    options.setPartOfSpeech(qwstring("adj."));
    mManager->getDictionaryXHTML(qwstring("house"), kQWEnglish, kQWFrench, 0, options, xhtml, terms, matchIndex);
    // The first term of the filter's part of speech, then the rest of the query's run.
    ASSERT_FALSE(terms.empty());
    EXPECT_EQ(utf8(terms.begin()->mText), "house-proud");
}

TEST_F(XHTMLTest, UserDefinitionsCarryTheirButtons)
{
    qwstring const folder = mFiles.path("additions");
    std::filesystem::create_directories(std::filesystem::u8path(utf8(folder)));
    ASSERT_TRUE(mManager->addTerm(qwstring("zebra"), qwstring("n."), 2, qwstring("zèbre"), qwstring("n."), 2,
                                  kQWEnglish, kQWFrench, 0, folder));
    QWRendererOptions options;
    options.setEditAction(qwstring("edit(\"x\")"));
    options.setDeleteAction(qwstring("drop()"));
    options.setShowTermIDs(true);
    qwstring xhtml;
    QWList<QWDMIterator> terms;
    long matchIndex = -1;
    mManager->getDictionaryXHTML(qwstring("zebra"), kQWEnglish, kQWFrench, 0, options, xhtml, terms, matchIndex);
    std::string const text = utf8(xhtml);
    EXPECT_NE(text.find("<div class=\"userAdditionEdit\" QWTermID=\"0\" QWDefinitionNumber=\"1\" "
                        "onclick=\"edit(&quot;x&quot;)\"></div>"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<div class=\"userAdditionDelete\" QWTermID=\"0\" QWDefinitionNumber=\"1\" onclick=\"drop()\">"),
              std::string::npos);
    EXPECT_WELL_FORMED(text, std::string("zebra"));
    mManager->clear();
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::u8path(utf8(folder)), ignored);
}

TEST_F(XHTMLTest, TheBrandWriterClosesWhatSpansTerms)
{
    QWRendererOptions options;
    options.setWholeHeadword(true);
    qwstring xhtml;
    QWList<QWDMIterator> terms;
    long matchIndex = -1;
    mManager->getDictionaryXHTML(qwstring("run"), kQWEnglish, kQWSpanish, 10, options, xhtml, terms, matchIndex);
    std::string const text = utf8(xhtml);
    ASSERT_GE(terms.size(), 2u) << text;
    EXPECT_NE(text.find("<div class=\"Tolvern\">"), std::string::npos);
    EXPECT_NE(text.find("class=\"phraseblock\""), std::string::npos);
    EXPECT_NE(text.find("class=\"defbody\""), std::string::npos);
    EXPECT_NE(text.find("class=\"subentryterm\""), std::string::npos);
    EXPECT_EQ(text.find("past the table"), std::string::npos);
    EXPECT_WELL_FORMED(text, std::string("run"));

    // Without the whole headword the first term still closes its wrapper and phrase block.
    options.setWholeHeadword(false);
    mManager->getDictionaryXHTML(qwstring("run"), kQWEnglish, kQWSpanish, 10, options, xhtml, terms, matchIndex);
    EXPECT_WELL_FORMED(utf8(xhtml), std::string("run, first term"));
}

TEST(XHTMLText, HostTextIsEscapedOnlyWhereMarkupNeedsIt)
{
    EXPECT_EQ(utf8(QWXHTMLText::attributeValue(qwstring("f(\"a\", b<c && d) &amp; \\SB {x}"))),
              "f(&quot;a&quot;&#44; b&lt;c &amp;&amp; d) &amp; &#92;SB &#123;x&#125;");
    EXPECT_EQ(utf8(QWXHTMLText::label(qwstring("Tom & Jerry <b> &#160; &nbsp; \"q\""))),
              "Tom &amp; Jerry &lt;b&gt; &#160; &nbsp; \"q\"");
    // Only references a page can resolve stay: no undeclared entity, no forbidden character.
    EXPECT_EQ(utf8(QWXHTMLText::label(qwstring("&nnn; &#0; &#x1; &#xFFFF; &#x41; &apos; &"))),
              "&amp;nnn; &amp;#0; &amp;#x1; &amp;#xFFFF; &#x41; &apos; &amp;");
    qwstring s("a");
    s += 0x1ul;
    s += 'b';
    s += 0xFFFEul;
    s += 0xD800ul;
    s += '\t';
    s += 0xCul;
    QWXHTMLText::dropForbiddenCharacters(s);
    EXPECT_EQ(utf8(s), "ab\t");
}
