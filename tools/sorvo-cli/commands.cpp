// sorvo-cli's commands (commands.h). The conjugation commands are in conjugation.cpp.
#include "commands.h"

#include "plaintext.h"
#include "qwd.h"
#include "qwdmanager.h"
#include "qwutilities.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <vector>

namespace {

// The term blocks a module keeps in a batch (16 KiB each in the FreeDict modules): 10,000
// German headwords reach some 4,000 of them. doc/freedict.md gives the measurements.
uint32_t const kBatchTermCacheBlocks = 8192;

std::string utf8(qwstring const& s)
{
    qwstring copy(s);
    copy.setEncoding(kQWSUTF8);
    return std::string(copy.c_str(), static_cast<std::size_t>(copy.size()));
}

qwstring engineText(std::string const& s) { return qwstring(s.c_str()); }

std::string abbreviation(QWLanguage language)
{
    qwstring out;
    QWUtilities::languageToAbbreviation(language, out);
    return out.empty() ? std::to_string(static_cast<int>(language)) : utf8(out);
}

// Every file of the folder with the extension, by name (the order of registration is then the
// same on every machine).
std::vector<std::string> filesOf(std::string const& folder, char const* extension)
{
    std::vector<std::string> out;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::filesystem::path const& p = it->path();
        std::string ext = p.extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext == extension) out.push_back(p.string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

Cli::Cli(CliOptions const& options, std::istream& in, std::ostream& out, std::ostream& err)
    : mOptions(options), mIn(in), mOut(out), mErr(err), mFrom(kQWEnglish), mTo(kQWFrench), mProduct(0)
{
}

bool Cli::load()
{
    mManager.reset(QWDataManager::create());
    if (!mManager) return false;
    for (std::string const& folder : mOptions.folders) {
        for (std::string const& path : filesOf(folder, ".qwd")) {
            int const result = mManager->addDictionaryModule(engineText(path));
            if (result != 0) mErr << "sorvo-cli: " << path << ": not a dictionary module (code " << result << ")\n";
        }
        for (std::string const& path : filesOf(folder, ".qwc")) {
            if (!mManager->addStemmingModule(engineText(path)))
                mErr << "sorvo-cli: " << path << ": not a conjugation module\n";
        }
    }
    return true;
}

int Cli::usage(std::string const& message)
{
    mErr << "sorvo-cli: " << message << "\n" << kUsage;
    return 2;
}

unsigned long Cli::limit(unsigned long byDefault) const { return mOptions.limit ? mOptions.limit : byDefault; }

int Cli::run()
{
    std::string const& c = mOptions.command;
    if (c == "lookup") return runLookup();
    if (c == "numbers") return runNumbers();
    if (c == "modules") return runModules();
    if (c == "add") return runAdd();
    if (c == "conjugate") return runConjugate();
    if (c == "verbs") return runVerbs();
    return usage("unknown command: " + c);
}

bool Cli::parseLanguage(std::string const& text, QWLanguage& language)
{
    char* end = nullptr;
    long const number = std::strtol(text.c_str(), &end, 10);
    if (!text.empty() && end && *end == 0) {
        language = static_cast<QWLanguage>(number);
    } else {
        language = QWUtilities::stringToLanguage(engineText(text));
    }
    qwstring name;
    QWUtilities::languageToEnglishString(language, name);
    if (language == 0 || name.empty()) {
        mErr << "sorvo-cli: unknown language: " << text << "\n";
        return false;
    }
    return true;
}

bool Cli::resolvePair(QWLanguage& from, QWLanguage& to, unsigned long& product)
{
    QWLanguage wantFrom = static_cast<QWLanguage>(0), wantTo = static_cast<QWLanguage>(0);
    if (!mOptions.from.empty() && !parseLanguage(mOptions.from, wantFrom)) return false;
    if (!mOptions.to.empty() && !parseLanguage(mOptions.to, wantTo)) return false;
    QWList<QWModuleType> list;
    mManager->getDictionaryList(list);
    for (QWList<QWModuleType>::const_iterator m = list.begin(); !m.isAtEnd(); ++m) {
        // Either side of a module may be the search language.
        for (int side = 0; side < 2; ++side) {
            QWLanguage const a = side == 0 ? m->mFirstLanguage : m->mSecondLanguage;
            QWLanguage const b = side == 0 ? m->mSecondLanguage : m->mFirstLanguage;
            if (wantFrom && a != wantFrom) continue;
            if (wantTo && b != wantTo) continue;
            if (mOptions.product >= 0 && !QWDManager::productMatches(m->mProduct, mOptions.product)) continue;
            from = a;
            to = b;
            product = mOptions.product >= 0 ? static_cast<unsigned long>(mOptions.product) : m->mProduct;
            return true;
        }
    }
    mErr << "sorvo-cli: no dictionary for that language pair and product\n";
    return false;
}

bool Cli::printTerm(QWDMIterator const& it)
{
    if (it.isAtEnd()) return false;
    if (mOptions.output == OutputMode::kXHTML) {
        QWRendererOptions options;
        mOut << utf8(it.toXHTML(mManager->getStringPool(), options));
        return true;
    }
    qwstring text;
    mManager->getQWDManager()->getListBoxText(it, text, 0);
    mOut << (mOptions.output == OutputMode::kTagged ? utf8(text) : plainListText(text, mOptions.batch)) << "\n";
    return true;
}

bool Cli::printExact(qwstring const& word, QWLanguage from, QWLanguage to, unsigned long product)
{
    QWDMIterator it;
    mManager->find(word, from, to, product, it);
    bool found = false;
    qwstring key(word);
    key.trim();
    // The walk compares headwords and texts only: a term is read whole when it is printed, and
    // the one that ends the walk never is.
    for (; !it.isAtEnd(); it.nextKey()) {
        if (it.mHeadword.compare(key, true, true, from) != 0 && it.mText.compare(key, true, true, from) != 0)
            break;
        it.completeTerm();
        found = printTerm(it) || found;
    }
    return found;
}

bool Cli::lookup(std::string const& word)
{
    qwstring const text = engineText(word);
    switch (mOptions.mode) {
    case SearchMode::kExact: {
        if (mOptions.output != OutputMode::kXHTML) return printExact(text, mFrom, mTo, mProduct);
        QWRendererOptions options;
        options.setMatchMode(QWRendererOptions::kQWRExactMatch);
        options.setWholeHeadword(true);
        qwstring xhtml;
        QWList<QWDMIterator> terms;
        long matchIndex = -1;
        mManager->getDictionaryXHTML(text, mFrom, mTo, mProduct, options, xhtml, terms, matchIndex);
        mOut << utf8(xhtml);
        return !terms.empty();
    }
    case SearchMode::kStem: {
        QWList<QWPair<QWStem, QWDMIterator>> stems;
        mManager->getStems(stems, text, mFrom, mTo, mProduct, 1);
        bool found = false;
        for (QWList<QWPair<QWStem, QWDMIterator>>::const_iterator s = stems.begin(); !s.isAtEnd(); ++s)
            found = printTerm(s->mSecond) || found;
        return found;
    }
    case SearchMode::kApprox: {
        QWList<qwstring> matches;
        mManager->getApproximateMatches(text, mFrom, mTo, mProduct, 0, matches);
        bool found = false;
        for (QWList<qwstring>::const_iterator m = matches.begin(); !m.isAtEnd(); ++m)
            found = printExact(*m, mFrom, mTo, mProduct) || found;
        return found;
    }
    case SearchMode::kRegex: {
        QWDMIterator it;
        mManager->initRegex(text, mFrom, mTo, mProduct, QWDMRegexOptions(), it);
        unsigned long count = 0;
        for (; !it.isAtEnd() && count < limit(10); ++it) {
            if (!it.isRegexMatch()) continue;
            printTerm(it);
            ++count;
        }
        return count > 0;
    }
    case SearchMode::kBrowse: {
        QWDMIterator it;
        mManager->find(text, mFrom, mTo, mProduct, it);
        unsigned long count = 0;
        for (; !it.isAtEnd() && count < limit(10); ++it, ++count) printTerm(it);
        return count > 0;
    }
    }
    return false;
}

int Cli::runLookup()
{
    if (mOptions.batch ? !mOptions.arguments.empty() : mOptions.arguments.size() != 1)
        return usage(mOptions.batch ? "lookup --batch reads its words from standard input" : "lookup needs one word");
    if (!resolvePair(mFrom, mTo, mProduct)) return 1;

    if (mOptions.batch) {
        // Thousands of words reach thousands of term blocks: a batch keeps more of them than a
        // look-up now and then would (they take memory only as they are read).
        QWDManager* const set = mManager->getQWDManager();
        for (unsigned long n = 0; n < set->size(); ++n) set->getQWD(n)->setTermCacheBlocks(kBatchTermCacheBlocks);
    }
    auto const start = std::chrono::steady_clock::now();
    unsigned long lookUps = 0;
    bool found = false;
    if (mOptions.batch) {
        std::string line;
        while (std::getline(mIn, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty()) continue;
            found = lookup(line) || found;
            ++lookUps;
        }
    } else {
        found = lookup(mOptions.arguments[0]);
        lookUps = 1;
    }
    if (mOptions.stats) {
        double const seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        mErr << lookUps << " look-ups in " << seconds << " s";
        if (seconds > 0) mErr << ": " << static_cast<unsigned long>(lookUps / seconds) << " per second";
        mErr << "\n";
    }
    return found ? 0 : 1;
}

int Cli::runNumbers()
{
    if (mOptions.language.empty() || mOptions.arguments.empty()) return usage("numbers needs -l lang and a text");
    QWLanguage language;
    if (!parseLanguage(mOptions.language, language)) return 2;
    std::string text;
    for (std::string const& a : mOptions.arguments) text += (text.empty() ? "" : " ") + a;
    QWList<QWPair<qwstring, qwstring>> out;
    mManager->getTranslatedNumbers(out, engineText(text), language, limit(1000));
    for (QWList<QWPair<qwstring, qwstring>>::const_iterator n = out.begin(); !n.isAtEnd(); ++n)
        mOut << utf8(n->mFirst) << "\t" << utf8(n->mSecond) << "\n";
    return out.empty() ? 1 : 0;
}

int Cli::runModules()
{
    if (!mOptions.arguments.empty()) return usage("modules takes no arguments");
    QWList<QWModuleType> list;
    mManager->getProductList(list);
    for (QWList<QWModuleType>::const_iterator m = list.begin(); !m.isAtEnd(); ++m)
        mOut << "dictionary\t" << abbreviation(m->mFirstLanguage) << "-" << abbreviation(m->mSecondLanguage)
             << "\tproduct " << m->mProduct << "\t" << m->mFileSize << " bytes\t" << utf8(m->mName) << "\n";
    unsigned long const dictionaries = list.size();
    mManager->getConjugationModuleList(list);
    for (QWList<QWModuleType>::const_iterator m = list.begin(); !m.isAtEnd(); ++m)
        mOut << "conjugation\t" << abbreviation(m->mFirstLanguage) << "\t" << utf8(m->mName) << "\n";
    return dictionaries + list.size() > 0 ? 0 : 1;
}

int Cli::runAdd()
{
    if (mOptions.arguments.size() != 2) return usage("add needs a word and its translation");
    QWLanguage from = kQWEnglish, to = kQWFrench;
    if (!mOptions.from.empty() && !parseLanguage(mOptions.from, from)) return 2;
    if (!mOptions.to.empty() && !parseLanguage(mOptions.to, to)) return 2;
    unsigned long const product = mOptions.product >= 0 ? static_cast<unsigned long>(mOptions.product) : 0;

    // Parts of speech by name, as the pair's modules offer them; unknown names are filed as such.
    auto number = [&](std::string const& name, QWLanguage language, QWLanguage other) -> unsigned long {
        if (name.empty()) return 1;
        QWList<QWPair<qwstring, unsigned long>> offered;
        mManager->getAdditionsPartsOfSpeech(offered, language, other, product);
        for (QWList<QWPair<qwstring, unsigned long>>::const_iterator p = offered.begin(); !p.isAtEnd(); ++p)
            if (utf8(p->mFirst) == name) return p->mSecond;
        return 8;
    };
    std::string const folder = mOptions.additionsFolder.empty() ? mOptions.folders[0] : mOptions.additionsFolder;
    bool const added = mManager->addTerm(
        engineText(mOptions.arguments[0]), engineText(mOptions.partOfSpeech), number(mOptions.partOfSpeech, from, to),
        engineText(mOptions.arguments[1]), engineText(mOptions.translationPartOfSpeech),
        number(mOptions.translationPartOfSpeech, to, from), from, to, product, engineText(folder));
    if (!added) {
        mErr << "sorvo-cli: the entry could not be written in " << folder << "\n";
        return 1;
    }
    mOut << "added\n";
    return 0;
}
