#include "qwdmiterator.h"

#include "assertion_recorder.h"
#include "module_builder_fixture.h"
#include "qwd.h"
#include "qwdmanager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Modules built and registered with one module set, owned here (the set does not own them).
class ModuleSet {
public:
    ModuleSet() : mSet(QWDManager::create()) { mSet->setTokenizer(mFiles.tokenizer()); }

    QWD* add(ModuleSource const& source)
    {
        qwstring const path = mFiles.build(source, "merged.qwd");
        mModules.push_back(std::make_unique<QWD>(mFiles.compressor(), mFiles.tokenizer()));
        QWD* module = mModules.back().get();
        EXPECT_TRUE(module->setFile(path));
        mSet->addDictionary(module);
        return module;
    }

    QWDManager& set() { return *mSet; }
    std::vector<std::unique_ptr<QWD>> const& modules() const { return mModules; }

private:
    ModuleFiles mFiles;
    std::vector<std::unique_ptr<QWD>> mModules;
    std::unique_ptr<QWDManager> mSet;
};

ModuleSource englishFrench(unsigned long product = 6)
{
    ModuleSource source;
    source.red = kQWEnglish;
    source.green = kQWFrench;
    source.product = product;
    return source;
}

// The merge computed without the iterator: every module's terms of the search language, ordered
// by QWTerm operator< with products 0 and 2 compared as one until the last step, equal terms of
// later modules merged into the first module's.
std::vector<std::string> independentMerge(ModuleSet& modules, QWLanguage search)
{
    struct Item {
        QWTerm term;
        size_t module;
    };
    std::vector<Item> items;
    for (size_t m = 0; m < modules.set().size(); ++m) {
        QWList<QWTerm> terms;
        modules.set().getQWD(m)->getAllTerms(terms);
        for (QWList<QWTerm>::const_iterator it = terms.begin(); !it.isAtEnd(); ++it)
            if (it->mSearchLanguage == search) items.push_back(Item{*it, m});
    }
    auto productKey = [](unsigned long p) { return p == 2 ? 0ul : p; };
    auto less = [&](Item const& a, Item const& b) {
        QWTerm x = a.term, y = b.term;
        x.mProduct = productKey(x.mProduct);
        y.mProduct = productKey(y.mProduct);
        if (x < y) return true;
        if (y < x) return false;
        if (a.term.mProduct != b.term.mProduct) return a.term.mProduct < b.term.mProduct;
        return a.module < b.module;
    };
    std::stable_sort(items.begin(), items.end(), less);
    std::vector<std::string> out;
    for (size_t i = 0; i < items.size();) {
        QWTerm merged = items[i].term;
        size_t j = i + 1;
        for (; j < items.size() && merged.canBeMergedWith(items[j].term); ++j) merged.merge(items[j].term);
        out.push_back(describeTerm(merged));
        i = j;
    }
    return out;
}

std::string firstReport(AssertionRecorder const& recorder)
{
    return recorder.empty() ? std::string() : recorder.reports().front().expression;
}

// The leader sorts at or before every other module not at its end; the merged term is the
// leader's merged with every equal term.
::testing::AssertionResult invariantHolds(QWDMIterator const& it)
{
    QWList<QWDIterator> const& list = it.getIterators();
    if (list.empty()) return ::testing::AssertionSuccess();
    QWListConstIterator<QWDIterator> leader = list.begin();
    for (QWListConstIterator<QWDIterator> other = list.begin(); !other.isAtEnd(); ++other) {
        if (other->isAtEnd()) continue;
        if (leader->isAtEnd()) return ::testing::AssertionFailure() << "leader at its end before another";
        if (QWDMIterator::mergedLess(**other, **leader))
            return ::testing::AssertionFailure() << describeTerm(**other) << " before leader " << describeTerm(**leader);
    }
    if (leader->isAtEnd()) return ::testing::AssertionSuccess();
    QWTerm expected = **leader;
    QWListConstIterator<QWDIterator> other = list.begin();
    for (++other; !other.isAtEnd(); ++other)
        if (!other->isAtEnd() && expected.canBeMergedWith(**other)) expected.merge(**other);
    if (describeTerm(expected) != describeTerm(*it))
        return ::testing::AssertionFailure() << "merged term " << describeTerm(*it) << " expected " << describeTerm(expected);
    return ::testing::AssertionSuccess();
}

std::vector<std::string> walkForward(QWDMIterator it)
{
    std::vector<std::string> out;
    for (; !it.isAtEnd(); ++it) {
        EXPECT_TRUE(invariantHolds(it));
        out.push_back(describeTerm(*it));
    }
    return out;
}

std::vector<std::string> walkBackFromEnd(QWDMIterator it)
{
    std::vector<std::string> out;
    while (!it.isAtBeginning()) {
        --it;
        EXPECT_TRUE(invariantHolds(it));
        out.push_back(describeTerm(*it));
        if (out.size() > 10000) break;
    }
    return out;
}

std::string randomWord(std::mt19937& random)
{
    static char const* const kWords[] = {"apple", "Apple", "run", "house", "jazz", "zebra", "cat", "Car", "dog",
                                         "tree", "été", "ete", "Run", "bank", "river"};
    std::string word = kWords[random() % (sizeof kWords / sizeof kWords[0])];
    if (random() % 3 == 0) word += static_cast<char>('a' + random() % 26);
    return word;
}

ModuleSource randomModule(std::mt19937& random, int entries, unsigned long product)
{
    ModuleSource source = englishFrench(product);
    for (int i = 0; i < entries; ++i) {
        std::string text = randomWord(random);
        if (random() % 4 == 0) text += " " + randomWord(random);
        std::string const translation = "t" + std::to_string(random() % 5);
        QWTerm entry = makeEntry(random() % 4 == 0 ? kQWFrench : kQWEnglish, text.c_str());
        entry.mDefinitions.push_back(makeDefinition(translation.c_str()));
        source.entries.push_back(entry);
    }
    return source;
}

}  // namespace

TEST(QWDMIteratorProperty, RandomModuleSetsWalkAsOneMergedListBothWays)
{
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 random(seed);
        ModuleSet modules;
        // The middle module is short, so it reaches its end while the others go on.
        modules.add(randomModule(random, 25, 6));
        modules.add(randomModule(random, seed % 3 == 0 ? 0 : 3, 6));
        modules.add(randomModule(random, 20, 6));
        AssertionRecorder recorder;
        for (QWLanguage search : {kQWEnglish, kQWFrench}) {
            QWLanguage const translation = search == kQWEnglish ? kQWFrench : kQWEnglish;
            std::vector<std::string> const expected = independentMerge(modules, search);
            QWDMIterator it;
            modules.set().begin(search, translation, 6, it);
            EXPECT_EQ(walkForward(it), expected) << "seed " << seed;

            modules.set().end(search, translation, 6, it);
            EXPECT_TRUE(it.isAtEnd());
            std::vector<std::string> backward = walkBackFromEnd(it);
            std::reverse(backward.begin(), backward.end());
            EXPECT_EQ(backward, expected) << "seed " << seed;

            // A jump anywhere lands on a term of the list, and walking on from it reads the rest.
            for (unsigned long numerator : {0ul, 1ul, 2ul, 3ul, 4ul}) {
                modules.set().begin(search, translation, 6, it);
                it.move(numerator, 4);
                ASSERT_TRUE(invariantHolds(it));
                if (expected.empty()) continue;
                ASSERT_FALSE(it.isAtEnd());
                std::vector<std::string> const rest = walkForward(it);
                ASSERT_FALSE(rest.empty());
                auto at = std::find(expected.begin(), expected.end(), rest.front());
                ASSERT_NE(at, expected.end()) << rest.front();
                EXPECT_EQ(rest, std::vector<std::string>(at, expected.end())) << "seed " << seed;
            }
        }
        EXPECT_TRUE(recorder.empty()) << firstReport(recorder);
    }
}

TEST(QWDMIteratorProperty, ProductZeroAndTwoInterleaveAsOneList)
{
    for (unsigned seed = 20; seed <= 25; ++seed) {
        std::mt19937 random(seed);
        ModuleSet modules;
        modules.add(randomModule(random, 20, 0));
        modules.add(randomModule(random, 20, 2));
        std::vector<std::string> const expected = independentMerge(modules, kQWEnglish);
        QWDMIterator it;
        modules.set().begin(kQWEnglish, kQWFrench, 0, it);
        EXPECT_EQ(walkForward(it), expected) << "seed " << seed;
        modules.set().end(kQWEnglish, kQWFrench, 2, it);
        std::vector<std::string> backward = walkBackFromEnd(it);
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(backward, expected) << "seed " << seed;
    }
}

TEST(QWDMIteratorProperty, FindLandsInTheMergedListAndWalksOnInOrder)
{
    std::mt19937 random(7);
    ModuleSet modules;
    modules.add(randomModule(random, 25, 6));
    modules.add(randomModule(random, 25, 6));
    modules.add(randomModule(random, 25, 6));
    std::vector<std::string> const expected = independentMerge(modules, kQWEnglish);
    for (char const* text : {"apple", "Apple", "run", "ete", "été", "zzz", "house"}) {
        QWDMIterator it;
        modules.set().find(qwstring(text), kQWEnglish, kQWFrench, 6, it);
        ASSERT_TRUE(invariantHolds(it)) << text;
        std::vector<std::string> const rest = walkForward(it);
        if (rest.empty()) continue;
        auto at = std::find(expected.begin(), expected.end(), rest.front());
        ASSERT_NE(at, expected.end()) << text;
        EXPECT_EQ(rest, std::vector<std::string>(at, expected.end())) << text;
    }
}

namespace {

// Two modules sharing "run"; the second is the user's additions (rank 100).
class TwoModules : public ::testing::Test {
protected:
    void SetUp() override
    {
        ModuleSource dictionary = englishFrench();
        dictionary.definitionRank = 10;
        for (char const* text : {"apple", "run", "run down", "zebra"}) {
            QWTerm entry = makeEntry(kQWEnglish, text);
            entry.mHeadword = text == std::string("run down") ? "run" : "";
            entry.mDefinitions.push_back(makeDefinition("courir"));
            dictionary.entries.push_back(entry);
        }
        ModuleSource additions = englishFrench();
        additions.definitionRank = 100;
        QWTerm run = makeEntry(kQWEnglish, "run");
        run.mDefinitions.push_back(makeDefinition("filer"));
        additions.entries.push_back(run);
        QWTerm big = makeEntry(kQWEnglish, "big");
        big.mDefinitions.push_back(makeDefinition("grand"));
        additions.entries.push_back(big);
        mModules.add(dictionary);
        mModules.add(additions);
    }

    std::vector<std::string> texts(QWDMIterator it)
    {
        std::vector<std::string> out;
        for (; !it.isAtEnd(); ++it) out.push_back(it.mText.c_str());
        return out;
    }

    ModuleSet mModules;
};

}  // namespace

TEST_F(TwoModules, EqualTermsShowAsOneWithBothModulesDefinitions)
{
    QWDMIterator it;
    mModules.set().find(qwstring("run"), kQWEnglish, kQWFrench, 6, it);
    ASSERT_FALSE(it.isAtEnd());
    EXPECT_EQ(std::string(it.mText.c_str()), "run");
    ASSERT_EQ(it.mDefinitions.size(), 2u);
    EXPECT_EQ(std::string(it.mDefinitions.begin()->mText.c_str()), "courir");
    // The user's definition (rank 100) is the one that can be changed; 0 and 1 both name the first.
    EXPECT_FALSE(it.isDefinitionModifiable(0));
    EXPECT_FALSE(it.isDefinitionModifiable(1));
    EXPECT_TRUE(it.isDefinitionModifiable(2));
    EXPECT_FALSE(it.isDefinitionModifiable(3));
    EXPECT_FALSE(it.isDefinitionModifiable(-1));
    EXPECT_TRUE(it.isAtFirstTermOfHeadword());
    EXPECT_FALSE(it.isAtLastTermOfHeadword());
    ++it;  // both modules move past "run" together
    EXPECT_EQ(std::string(it.mText.c_str()), "run down");
    EXPECT_FALSE(it.isAtFirstTermOfHeadword());
    EXPECT_TRUE(it.isAtLastTermOfHeadword());
    it.stepBack();
    EXPECT_EQ(std::string(it.mText.c_str()), "run");
    it.stepBack();  // already on the first term of its headword
    EXPECT_EQ(std::string(it.mText.c_str()), "run");
    it.stepForward();
    EXPECT_EQ(std::string(it.mText.c_str()), "zebra");
}

TEST_F(TwoModules, WalksAndPositionsAcrossBothModules)
{
    QWDMIterator it;
    mModules.set().begin(kQWEnglish, kQWFrench, 6, it);
    EXPECT_EQ(texts(it), (std::vector<std::string>{"apple", "big", "run", "run down", "zebra"}));
    EXPECT_TRUE(it.isAtBeginning());
    QWDMIterator const first = it;
    ++it;
    EXPECT_FALSE(it == first);
    --it;
    EXPECT_TRUE(it == first);
    EXPECT_EQ(it.hash(97), first.hash(97));
    EXPECT_EQ(it.getPosition(), first.getPosition());
    EXPECT_EQ(it.getSearchLanguage(), kQWEnglish);
    EXPECT_EQ(it.getTranslationLanguage(), kQWFrench);
    EXPECT_EQ(it.getProduct(), 6u);

    QWDMIterator moved = it;
    moved.move(1, 0);  // nothing
    EXPECT_TRUE(moved == it);
    moved.move(1, 1);  // the very end shows the last term
    ASSERT_FALSE(moved.isAtEnd());
    EXPECT_EQ(std::string(moved.mText.c_str()), "zebra");

    mModules.set().end(kQWEnglish, kQWFrench, 6, it);
    EXPECT_TRUE(it.isAtEnd());
    --it;
    EXPECT_EQ(std::string(it.mText.c_str()), "zebra");
}

TEST(QWDMIterator, EmptyIteratorAnswersNeutrally)
{
    QWDMIterator it;
    EXPECT_TRUE(it.isAtEnd());
    EXPECT_TRUE(it.isAtBeginning());
    EXPECT_FALSE(it.isAtFirstTermOfHeadword());
    EXPECT_FALSE(it.isAtLastTermOfHeadword());
    EXPECT_EQ(it.getPosition(), 0u);
    EXPECT_EQ(it.getMaxPosition(), 0u);
    EXPECT_EQ(it.getProduct(), 0u);
    EXPECT_EQ(it.getQWD(), nullptr);
    EXPECT_EQ(it.getSearchLanguage(), kQWNoLanguage);
    ++it;
    --it;
    it.move(1, 2);
    it.stepBack();
    it.stepForward();
    EXPECT_TRUE(it.isAtEnd());
    EXPECT_TRUE(it == QWDMIterator());
    EXPECT_FALSE(it.deleteDefinition(0));
    QWDIterator none;
    it.addIterator(none);  // an iterator without a module is not added
    EXPECT_TRUE(it.getIterators().empty());
}
