#include "qwdmanager.h"

#include "assertion_recorder.h"
#include "module_builder_fixture.h"
#include "qwd.h"
#include "qwdmiterator.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// One module set for every test here: a dictionary and the user's additions for English-French
// (equal entries in both), and one small dictionary each for English-German, English-Russian and
// English-Norwegian, and a brand-content module.
class RegexModules {
public:
    static RegexModules& get()
    {
        static RegexModules modules;
        return modules;
    }

    QWDManager& set() { return *mSet; }

private:
    RegexModules() : mSet(QWDManager::create())
    {
        mSet->setTokenizer(mFiles.tokenizer());

        ModuleSource dictionary = source(kQWEnglish, kQWFrench, 6, 10);
        char const* const english[][2] = {
            {"cat", "chat"},         {"Car", "voiture"},     {"cart", "charrette"},  {"ca t", "x"},
            {"hour", "heure"},       {"house", "maison"},    {"household", "ménage"}, {"housing", "logement"},
            {"hout", "x"},           {"hovel", "taudis"},    {"nation", "nation"},   {"station", "gare"},
            {"nationwide", "x"},     {"jab", "x"},           {"jazz", "jazz"},       {"jazzy", "x"},
            {"jb", "x"},             {"zzz", "x"},           {"abbey", "abbaye"},    {"cdrom", "cédérom"},
            {"cab", "taxi"},         {"color", "couleur"},   {"colour", "couleur"},  {"collar", "col"},
            {"ac", "x"},             {"abc", "x"},           {"abbc", "x"},          {"adc", "x"},
            {"été", "x"},            {"ete", "x"},           {"straße", "x"},        {"strange", "étrange"},
            {"sure", "sûr"},         {"go", "aller"},        {"dog", "chien"},       {"a.b", "x"},
            {"axb", "x"},            {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "x"},        {"self-control", "x"},
        };
        for (auto const& entry : english) add(dictionary, kQWEnglish, entry[0], "", entry[1]);
        add(dictionary, kQWEnglish, "to go", "go", "aller");
        build(dictionary);

        // The user's own entries: one already in the dictionary, one filed under its last word.
        ModuleSource additions = source(kQWEnglish, kQWFrench, 6, QWD::kDefaultDefinitionRank);
        additions.modifiable = true;
        add(additions, kQWEnglish, "house", "", "maison");
        add(additions, kQWEnglish, "to be sure", "", "bien sûr");
        build(additions);

        ModuleSource german = source(kQWEnglish, kQWGerman, 6, 10);
        add(german, kQWGerman, "Haus", "", "house");
        add(german, kQWGerman, "das Haus", "Haus", "the house");
        add(german, kQWGerman, "Maus", "", "mouse");
        add(german, kQWGerman, "Hausarzt", "", "family doctor");
        build(german);

        ModuleSource russian = source(kQWEnglish, kQWRussian, 6, 10);
        add(russian, kQWRussian, "дом", "", "house");
        add(russian, kQWRussian, "мой дом", "", "my house");
        add(russian, kQWRussian, "домой", "", "home");
        build(russian);

        ModuleSource norwegian = source(kQWEnglish, kQWNorwegian, 6, 10);
        add(norwegian, kQWNorwegian, "øl", "", "beer");
        add(norwegian, kQWNorwegian, "ost", "", "cheese");
        add(norwegian, kQWNorwegian, "brød og øl", "", "bread and beer");
        add(norwegian, kQWNorwegian, "år", "", "year");
        add(norwegian, kQWNorwegian, "arm", "", "arm");
        add(norwegian, kQWNorwegian, "bår", "", "stretcher");
        add(norwegian, kQWNorwegian, "bart", "", "moustache");
        build(norwegian);

        // Brand content files each entry under its whole text and keeps labels in features.
        ModuleSource brand = source(kQWEnglish, kQWSpanish, 10, 10);
        QWTerm lookUp = makeEntry(kQWEnglish, "look up");
        lookUp.mHeadword = "look up";
        lookUp.addFeature(56, qwstring("US"));
        QWDefinition definition = makeDefinition("buscar");
        definition.addFeature(57, qwstring("en un libro"));
        lookUp.mDefinitions.push_back(definition);
        brand.entries.push_back(lookUp);
        add(brand, kQWEnglish, "look", "look", "mirar");
        build(brand);
    }

    static ModuleSource source(QWLanguage a, QWLanguage b, unsigned long product, unsigned long rank)
    {
        ModuleSource s;
        s.red = a;
        s.green = b;
        s.product = product;
        s.definitionRank = rank;
        return s;
    }

    static void add(ModuleSource& s, QWLanguage language, char const* text, char const* headword,
                    char const* translation)
    {
        QWTerm entry = makeEntry(language, text);
        entry.mHeadword = headword;
        entry.mDefinitions.push_back(makeDefinition(translation));
        s.entries.push_back(entry);
    }

    void build(ModuleSource const& s)
    {
        qwstring const path = mFiles.build(s, "regex.qwd");
        mModules.push_back(std::make_unique<QWD>(mFiles.compressor(), mFiles.tokenizer()));
        EXPECT_TRUE(mModules.back()->setFile(path));
        mSet->addDictionary(mModules.back().get());
    }

    ModuleFiles mFiles;
    std::vector<std::unique_ptr<QWD>> mModules;
    std::unique_ptr<QWDManager> mSet;
};

// Which modules a search runs over: the search language, the translation language, the product.
struct Pair {
    QWLanguage search;
    QWLanguage translation;
    unsigned long product;
};
Pair const kEnglish = {kQWEnglish, kQWFrench, 6};
Pair const kGerman = {kQWGerman, kQWEnglish, 6};
Pair const kRussian = {kQWRussian, kQWEnglish, 6};
Pair const kNorwegian = {kQWNorwegian, kQWEnglish, 6};
Pair const kBrand = {kQWEnglish, kQWSpanish, 10};

// Option letters: p POSIX, c match case, f word fragments (whole words off), a match accents
// (accents not ignored), e search within entries.
QWDMRegexOptions optionsFrom(char const* letters)
{
    QWDMRegexOptions options;
    for (char const* l = letters; *l; ++l) {
        switch (*l) {
        case 'p': options.mUsePosix = true; break;
        case 'c': options.mMatchCase = true; break;
        case 'f': options.mWholeWordsOnly = false; break;
        case 'a': options.mIgnoreAccents = false; break;
        case 'e': options.mSearchWithinEntries = true; break;
        default: ADD_FAILURE() << "unknown option letter " << *l; break;
        }
    }
    return options;
}

struct Search {
    std::vector<std::string> matches;   // the text of every matching term, in list order
    std::vector<std::string> visited;   // the text of every position tested
};

Search runSearch(char const* pattern, Pair const& pair, QWDMRegexOptions const& options, QWDMIterator& it)
{
    RegexModules::get().set().initRegex(qwstring(pattern), pair.search, pair.translation, pair.product, options, it);
    Search result;
    for (int guard = 0; !it.isAtEnd() && guard < 1000; ++guard, ++it) {
        result.visited.push_back(it.mText.c_str());
        if (it.isRegexMatch()) result.matches.push_back(it.mText.c_str());
    }
    return result;
}

std::string joined(std::vector<std::string> const& texts)
{
    std::string out;
    for (std::string const& t : texts) out += (out.empty() ? "" : " | ") + t;
    return out;
}

struct RegexCase {
    char const* pattern;
    char const* options;
    Pair pair;
    bool narrowed;  // a literal prefix restricted the walk
    std::vector<std::string> found;
    std::vector<std::string> notFound;
};

std::vector<RegexCase> const& regexCases()
{
    static std::vector<RegexCase> const cases = {
        // Wildcards stay within one word; case is ignored.
        {"ca?", "", kEnglish, true, {"cat", "Car", "cab"}, {"cart", "ca t"}},
        {"hous*", "", kEnglish, true, {"house", "household", "housing"}, {"hour", "hout", "hovel"}},
        {"*tion", "", kEnglish, false, {"nation", "station"}, {"nationwide"}},
        {"jazz*", "", kEnglish, true, {"jazz", "jazzy"}, {"jab", "jb"}},
        {"zz*", "", kEnglish, true, {"zzz"}, {}},
        // POSIX expressions: no prefix that not every match begins with.
        {"^(ab|cd)", "pf", kEnglish, false, {"abbey", "cdrom", "abc", "abbc"}, {"cab", "ac"}},
        {"colou?r", "p", kEnglish, true, {"color", "colour"}, {"collar"}},
        {"ab*c", "p", kEnglish, true, {"ac", "abc", "abbc"}, {"adc", "cab"}},
        {"[ab]c", "p", kEnglish, false, {"ac"}, {"abc", "cab"}},
        {"\\bcolo.*", "p", kEnglish, true, {"color", "colour"}, {"collar"}},
        {"[[:alpha:]]*", "p", kEnglish, false, {"cat", "house", "zzz"}, {}},
        {"(ab", "p", kEnglish, false, {}, {"abc", "ab"}},
        // An escaped dot and a bracketed dot are dots, even with whole words.
        {"a\\.b", "p", kEnglish, true, {"a.b"}, {"axb"}},
        {"a[.]b", "p", kEnglish, true, {"a.b"}, {"axb"}},
        {"a.b", "p", kEnglish, true, {"a.b", "axb"}, {}},
        // Accents: ignored by default, matched when asked, in pattern and text alike.
        {"été", "", kEnglish, true, {"été", "ete"}, {}},
        {"été", "a", kEnglish, true, {"été"}, {"ete"}},
        {"ete", "a", kEnglish, true, {"ete"}, {"été"}},
        // One wildcard is one letter, not one byte.
        {"stra?e", "", kEnglish, true, {"straße"}, {"strange"}},
        {"Ø*", "", kNorwegian, false, {"øl", "brød og øl"}, {"ost"}},
        // Norwegian sorts "å" after "z": no range of "a" words holds it.
        {"ar*", "", kNorwegian, false, {"år", "arm"}, {"øl"}},
        {"år*", "a", kNorwegian, false, {"år"}, {"arm"}},
        {"bar*", "", kNorwegian, true, {"bår", "bart"}, {"arm"}},
        {"дом", "", kRussian, false, {"дом", "мой дом"}, {"домой"}},
        // A multi-word entry is found once, under the word the match falls in.
        {"*sure", "", kEnglish, false, {"sure", "to be sure"}, {}},
        {"*aus", "", kGerman, false, {"Haus", "das Haus", "Maus"}, {"Hausarzt"}},
        {"*ontrol", "", kEnglish, false, {"self-control"}, {}},
        // The headword's words only: "to go" is filed under "go" and the match starts at "to".
        {"to", "e", kEnglish, false, {}, {"to go", "to be sure"}},
        {"aller", "e", kEnglish, false, {"go", "to go"}, {"house"}},
        {"chien", "", kEnglish, true, {}, {"dog"}},
        {"chien", "e", kEnglish, false, {"dog"}, {}},
        // Brand content is matched on the whole headword, its labels when entries are searched.
        {"*up", "", kBrand, false, {"look up"}, {"look"}},
        {"US", "e", kBrand, false, {"look up"}, {"look"}},
        {"libro", "e", kBrand, false, {"look up"}, {}},
        // Matching that grows too complex is no match, and the search goes on.
        {"*a*a*a*a*a*a*a*a*b", "", kEnglish, false, {}, {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab"}},
    };
    return cases;
}

}  // namespace

TEST(QWDMRegexTest, TableOfPatternsOverTheMergedList)
{
    AssertionRecorder recorder;
    for (RegexCase const& c : regexCases()) {
        SCOPED_TRACE(std::string(c.pattern) + " /" + c.options);
        QWDMIterator it;
        Search const result = runSearch(c.pattern, c.pair, optionsFrom(c.options), it);
        std::map<std::string, int> counts;
        for (std::string const& m : result.matches) ++counts[m];
        for (std::string const& f : c.found) EXPECT_EQ(counts[f], 1) << f << " in " << joined(result.matches);
        for (std::string const& n : c.notFound) EXPECT_EQ(counts[n], 0) << n << " in " << joined(result.matches);
        EXPECT_EQ(it.hasPrefix(), c.narrowed);
        EXPECT_TRUE(it.isAtEnd());
        EXPECT_FALSE(it.isRegexMatch());  // nothing to test at the end
    }
    EXPECT_TRUE(recorder.empty()) << recorder.reports().front().expression;
}

TEST(QWDMRegexTest, PrefixNarrowsEveryModuleToItsHeadwords)
{
    struct Case {
        char const* pattern;
        std::vector<std::string> visited;
    } const cases[] = {
        // Both modules of the pair take part; the equal "house" of both is one position.
        {"hous*", {"house", "household", "housing"}},
        // The bound follows every word with the prefix: not "{" after "z".
        {"jazz*", {"jazz", "jazzy"}},
        {"zz*", {"zzz"}},
        {"ca?", {"ca t", "cab", "Car", "cart", "cat"}},
    };
    AssertionRecorder recorder;
    for (Case const& c : cases) {
        QWDMIterator it;
        Search const result = runSearch(c.pattern, kEnglish, QWDMRegexOptions(), it);
        EXPECT_EQ(result.visited, c.visited) << c.pattern;
    }
    EXPECT_TRUE(recorder.empty());

    // The range of each module runs from its position for the prefix to the one for the bound.
    QWDMIterator it;
    RegexModules::get().set().initRegex(qwstring("hous*"), kQWEnglish, kQWFrench, 6, QWDMRegexOptions(), it);
    ASSERT_EQ(it.getIterators().size(), 2u);
    for (QWListConstIterator<QWDIterator> module = it.getIterators().cbegin(); !module.isAtEnd(); ++module) {
        QWDIterator probe;
        QWTerm key;
        key.mSearchLanguage = kQWEnglish;
        key.mHeadword = "HOUS";
        module->getQWD()->find(key, probe);
        EXPECT_EQ(module->getMinPosition(), probe.getPosition());
        key.mHeadword = "HOUT";
        module->getQWD()->find(key, probe);
        EXPECT_EQ(module->getMaxPosition(), probe.getPosition());
    }
}

TEST(QWDMRegexTest, MatchOffsetsAreCharacters)
{
    struct Case {
        char const* pattern;
        char const* options;
        Pair pair;
        char const* text;
        int start;
        int end;
        bool headword;
    } const cases[] = {
        {"stra?e", "", kEnglish, "straße", 0, 6, true},
        {"дом", "", kRussian, "мой дом", 4, 7, true},
        {"*sure", "", kEnglish, "to be sure", 6, 10, true},
        {"*tion", "", kEnglish, "station", 0, 7, true},
        {"nag", "fe", kEnglish, "household", 2, 5, false},  // in its translation "ménage"
        {"*up", "", kBrand, "look up", 5, 7, true},
    };
    for (auto const& c : cases) {
        QWDMIterator it;
        RegexModules::get().set().initRegex(qwstring(c.pattern), c.pair.search, c.pair.translation, c.pair.product,
                                            optionsFrom(c.options), it);
        bool found = false;
        for (; !it.isAtEnd(); ++it) {
            if (std::string(it.mText.c_str()) != c.text) continue;
            ASSERT_TRUE(it.isRegexMatch()) << c.pattern;
            found = true;
            EXPECT_EQ(it.getMatchStart(), c.start) << c.pattern;
            EXPECT_EQ(it.getMatchEnd(), c.end) << c.pattern;
            EXPECT_EQ(it.matchedHeadword(), c.headword) << c.pattern;
            // A copy shows the same match and goes on matching.
            QWDMIterator copy(it);
            EXPECT_TRUE(copy.usingRegex());
            EXPECT_EQ(copy.getMatchStart(), c.start);
            EXPECT_TRUE(copy.isRegexMatch());
            break;
        }
        EXPECT_TRUE(found) << c.pattern;
    }
}

TEST(QWDMRegexTest, SetUpStateAndFailures)
{
    QWDManager& set = RegexModules::get().set();
    QWDMIterator it;

    // Everything: the first position is the list's first term, tested as it stands.
    set.initRegex(qwstring("*"), kQWEnglish, kQWFrench, 6, QWDMRegexOptions(), it);
    QWDMIterator first;
    set.begin(kQWEnglish, kQWFrench, 6, first);
    ASSERT_FALSE(it.isAtEnd());
    EXPECT_EQ(std::string(it.mText.c_str()), std::string(first.mText.c_str()));
    EXPECT_TRUE(it.isRegexMatch());
    EXPECT_EQ(it.getRegexFlags(), 3);
    EXPECT_EQ(std::string(it.getPattern().c_str()), "(\\<|^)[^ ]*(\\>|$)");

    QWDMRegexOptions posixCase;
    posixCase.mUsePosix = true;
    posixCase.mMatchCase = true;
    posixCase.mWholeWordsOnly = false;
    set.initRegex(qwstring("c.t"), kQWEnglish, kQWFrench, 6, posixCase, it);
    EXPECT_EQ(it.getRegexFlags(), 1);
    EXPECT_EQ(std::string(it.getPattern().c_str()), "c.t");

    // A pattern that does not compile: no search, the positions stay, nothing matches.
    set.initRegex(qwstring("(ab"), kQWEnglish, kQWFrench, 6, posixCase, it);
    EXPECT_FALSE(it.usingRegex());
    EXPECT_FALSE(it.isAtEnd());
    EXPECT_FALSE(it.isRegexMatch());
    EXPECT_FALSE(it.initRegexSearch(qwstring("[a"), kQWEnglish, posixCase, nullptr));

    // An empty pattern clears the iterator.
    set.initRegex(qwstring(""), kQWEnglish, kQWFrench, 6, QWDMRegexOptions(), it);
    EXPECT_TRUE(it.getIterators().empty());
    EXPECT_FALSE(it.usingRegex());
    EXPECT_FALSE(it.isRegexMatch());

    // A pair without modules: the search is set up over nothing and finds nothing.
    set.initRegex(qwstring("a*"), kQWItalian, kQWEnglish, 6, QWDMRegexOptions(), it);
    EXPECT_TRUE(it.isAtEnd());
    EXPECT_FALSE(it.isRegexMatch());

    // clear ends the search; a copy of a cleared iterator has none either.
    set.initRegex(qwstring("cat"), kQWEnglish, kQWFrench, 6, QWDMRegexOptions(), it);
    EXPECT_TRUE(it.usingRegex());
    QWDMIterator assigned;
    assigned = it;
    EXPECT_TRUE(assigned.usingRegex());
    EXPECT_TRUE(assigned.isRegexMatch());
    it.clear();
    EXPECT_FALSE(it.usingRegex());
    EXPECT_TRUE(it.getPattern().empty());
    assigned = it;
    EXPECT_FALSE(assigned.usingRegex());
    EXPECT_EQ(assigned.getRegexFlags(), 0);
}

TEST(QWDMRegexTest, PatternAsCompiled)
{
    struct Case {
        char const* pattern;
        char const* options;
        char const* compiled;
    } const cases[] = {
        {"ca?", "", "(\\<|^)ca[^ ](\\>|$)"},
        {"a*b+c?", "f", "a.*b.+c."},
        {"été", "", "(\\<|^)ete(\\>|$)"},
        {"été", "a", "(\\<|^)été(\\>|$)"},
        {"Été", "fac", "Été"},
        // Dots that mean a dot stay: escaped, in a bracket expression, in a collating element.
        {"a\\.b.", "p", "(\\<|^)a\\.b[^ ](\\>|$)"},
        {"[.]x.", "p", "(\\<|^)[.]x[^ ](\\>|$)"},
        {"[].]x.", "p", "(\\<|^)[].]x[^ ](\\>|$)"},
        {"[^].]x", "p", "(\\<|^)[^].]x(\\>|$)"},
        {"[[.period.].]y.", "p", "(\\<|^)[[.period.].]y[^ ](\\>|$)"},
        {"[[:alpha:].]*", "p", "(\\<|^)[[:alpha:].]*(\\>|$)"},
    };
    for (auto const& c : cases) {
        QWDMIterator it;
        RegexModules::get().set().initRegex(qwstring(c.pattern), kQWEnglish, kQWFrench, 6, optionsFrom(c.options),
                                            it);
        EXPECT_EQ(std::string(it.getPattern().c_str()), c.compiled) << c.pattern << " /" << c.options;
        EXPECT_TRUE(it.usingRegex()) << c.pattern;
    }
}
