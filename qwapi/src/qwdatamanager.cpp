// The data manager's life cycle, module registration and listings, and the look-up forwards
// (qwdatamanager.h). The XHTML answers, the user's entries, the conjugation questions, numbers
// and headword matches live in the qwdatamanager*.cpp files beside this one.
#include "qwdatamanager.h"

#include "qwassert.h"
#include "qwcompressor.h"
#include "qwconjugator.h"
#include "qwd.h"
#include "qwfile.h"
#include "qwstemmer.h"
#include "qwtokenizer.h"
#include "qwutilities.h"

#include <new>

// The components every copy of a data manager shares. Destroying the last reference deletes
// the registered modules, then the components in the reverse order of their creation.
struct QWDataManager::Components {
    QWStemmer* mStemmer = nullptr;
    QWConjugator* mConjugator = nullptr;
    QWDManager* mQWDManager = nullptr;
    QWCompressor* mCompressor = nullptr;
    QWTokenizer* mTokenizer = nullptr;

    Components() = default;
    Components(Components const&) = delete;
    Components& operator=(Components const&) = delete;
    ~Components()
    {
        if (mQWDManager) {
            while (mQWDManager->size() > 0) delete mQWDManager->removeQWD(0);
        }
        delete mQWDManager;
        delete mTokenizer;
        delete mCompressor;
        delete mConjugator;
        delete mStemmer;
    }
};

namespace {

// The version word's low 20 bits hold the product and sub-version; listings show the rest.
uint32_t const kTypeMask = 0xFFF00000u;

uint32_t const kOldCatalogueMagic = 0x0CC0D1C0u;

// True when a module of product p and one of product q serve the same requests.
bool productsMatch(unsigned long p, unsigned long q) { return QWDManager::productMatches(p, q); }

// The module's languages as a sorted pair.
void sortedPair(QWD const& qwd, QWLanguage& first, QWLanguage& second)
{
    first = qwd.getRedLanguage();
    second = qwd.getGreenLanguage();
    QWUtilities::sortLanguages(first, second);
}

QWModuleType moduleType(QWD const& qwd, bool withSize)
{
    return QWModuleType(qwd.getRedLanguage(), qwd.getGreenLanguage(), qwd.getProduct(),
                        qwd.getVersion() & kTypeMask, withSize ? qwd.getFileSize() : 0, qwd.getPath());
}

// Reads one big-endian word; 0 when fewer than 4 bytes are left.
uint32_t readWord(QWFile& file)
{
    unsigned char bytes[4] = {0, 0, 0, 0};
    if (file.read(bytes, 4) != 4) return 0;
    return static_cast<uint32_t>(QWUtilities::readInt32FromBuffer(bytes));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life cycle

QWDataManager::QWDataManager()
    : mStemmer(nullptr),
      mConjugator(nullptr),
      mQWDManager(nullptr),
      mCompressor(nullptr),
      mTokenizer(nullptr),
      mPlatform(0)
{
}

QWDataManager::QWDataManager(QWDataManager const& other)
    : mStemmingModules(other.mStemmingModules),
      mStringPool(other.mStringPool),
      mStemmer(nullptr),
      mConjugator(nullptr),
      mQWDManager(nullptr),
      mCompressor(nullptr),
      mTokenizer(nullptr),
      mPlatform(other.mPlatform)
{
    mStringPool.setLanguage(other.mStringPool.getLanguage());
    adopt(other.mComponents);
}

QWDataManager& QWDataManager::operator=(QWDataManager const& other)
{
    if (this == &other) return *this;
    mStemmingModules = other.mStemmingModules;
    mStringPool = other.mStringPool;
    mPlatform = other.mPlatform;
    adopt(other.mComponents);
    return *this;
}

QWDataManager::~QWDataManager() = default;

QWDataManager* QWDataManager::create()
{
    QWDataManager* manager = new (std::nothrow) QWDataManager();
    if (!manager) return nullptr;
    if (!manager->init()) {
        delete manager;
        return nullptr;
    }
    return manager;
}

void QWDataManager::adopt(std::shared_ptr<Components> const& components)
{
    mComponents = components;
    Components const* c = mComponents.get();
    mStemmer = c ? c->mStemmer : nullptr;
    mConjugator = c ? c->mConjugator : nullptr;
    mQWDManager = c ? c->mQWDManager : nullptr;
    mCompressor = c ? c->mCompressor : nullptr;
    mTokenizer = c ? c->mTokenizer : nullptr;
}

bool QWDataManager::init()
{
    std::shared_ptr<Components> components;
    try {
        components = std::make_shared<Components>();
    } catch (std::bad_alloc const&) {
        return false;
    }
    // Created in this order; the components' destructor undoes a half-built set in reverse.
    Components& c = *components;
    if (!(c.mStemmer = QWStemmer::create())) return false;
    if (!(c.mConjugator = QWConjugator::create())) return false;
    if (!(c.mQWDManager = QWDManager::create())) return false;
    if (!(c.mCompressor = QWCompressor::create())) return false;
    if (!(c.mTokenizer = QWTokenizer::create())) return false;

    c.mStemmer->setQWDManager(c.mQWDManager);
    c.mStemmer->setConjugator(c.mConjugator);
    c.mStemmer->setTokenizer(c.mTokenizer);
    c.mQWDManager->setTokenizer(c.mTokenizer);
    c.mConjugator->setCompressor(c.mCompressor);
    adopt(components);
    mPlatform = 0;
    return true;
}

void QWDataManager::clear()
{
    deleteDictionaryModules();
    mStemmingModules.clear();
}

void QWDataManager::deleteDictionaryModules()
{
    if (!mQWDManager) return;
    while (mQWDManager->size() > 0) delete mQWDManager->removeQWD(0);
}

// ---------------------------------------------------------------------------------------------
// Modules

int QWDataManager::addDictionaryModule(qwstring const& path)
{
    if (!mQWDManager) return kQWDMCannotOpen;
    std::unique_ptr<QWD> qwd(new (std::nothrow) QWD(mCompressor, mTokenizer));
    if (!QW_CHECK(qwd != 0)) return kQWDMCannotOpen;
    if (qwd->setFile(path)) {
        mQWDManager->addDictionary(qwd.release());
        return kQWDMModuleAccepted;
    }
    qwd.reset();

    // Not a module this engine reads: tell the older formats apart by their first words.
    QWFile file;
    if (!file.open(path, QWFile::kQWReadOnly)) return kQWDMCannotOpen;
    uint32_t words[4];
    for (uint32_t& word : words) word = readWord(file);
    file.close();
    uint32_t const magic = words[0];
    uint32_t const version = words[2];
    if (magic == QWD::kMagic && (version & 0xF0000000u) == 0x50000000u && (version & 0x0F000000u) < 0x04000000u)
        return kQWDMOldModuleFormat;
    if (magic == kOldCatalogueMagic) return kQWDMOldCatalogue;
    return kQWDMUnknownFile;
}

bool QWDataManager::addStemmingModule(qwstring const& path)
{
    if (!mConjugator) return false;
    if (!mConjugator->setFile(path)) return false;
    mStemmingModules.push_back(QWPair<qwstring, QWLanguage>(path, mConjugator->getLanguage()));
    return true;
}

bool QWDataManager::getDictionaryModuleInfo(qwstring const& path, QWLanguage& first, QWLanguage& second,
                                            unsigned long& type)
{
    if (!mQWDManager) return false;
    std::unique_ptr<QWD> qwd(new (std::nothrow) QWD(mCompressor, mTokenizer));
    if (!qwd) return false;
    // A file that is no module answers false: the caller must not read the untouched outputs.
    if (!qwd->setFile(path)) return false;
    first = qwd->getRedLanguage();
    second = qwd->getGreenLanguage();
    type = qwd->getVersion() & kTypeMask;
    return true;
}

bool QWDataManager::getStemmingModuleInfo(qwstring const& path, QWLanguage& language, unsigned long& version)
{
    if (!mConjugator) return false;
    if (!mConjugator->open(path)) return false;
    language = mConjugator->getLanguage();
    version = mConjugator->getVersion();
    return true;
}

void QWDataManager::attachAllModules()
{
    if (!mQWDManager) return;
    for (unsigned long n = 0; n < mQWDManager->size(); ++n) {
        QWD* qwd = mQWDManager->getQWD(n);
        if (!QW_CHECK(qwd != 0)) continue;
        qwstring const path = qwd->getPath();  // setFile replaces the path it reads from
        qwd->setFile(path);
        qwd->close();
    }
}

void QWDataManager::closeAllDictionaries()
{
    if (mConjugator) mConjugator->close();
    if (mQWDManager) mQWDManager->closeAllDictionaries();
}

void QWDataManager::closeDictionary(QWLanguage first, QWLanguage second, unsigned long product)
{
    if (mQWDManager) mQWDManager->closeDictionary(first, second, product);
}

unsigned long QWDataManager::getNModules() const { return mQWDManager ? mQWDManager->size() : 0; }

bool QWDataManager::isLanguageAvailable(QWLanguage language) const
{
    if (!mQWDManager) return false;
    for (unsigned long n = 0; n < mQWDManager->size(); ++n) {
        QWD const* qwd = mQWDManager->getQWD(n);
        if (!QW_CHECK(qwd != 0)) continue;
        if (qwd->getRedLanguage() == language || qwd->getGreenLanguage() == language) return true;
    }
    return false;
}

bool QWDataManager::isLanguagePairAvailable(QWLanguage first, QWLanguage second) const
{
    if (!mQWDManager) return false;
    QWUtilities::sortLanguages(first, second);
    for (unsigned long n = 0; n < mQWDManager->size(); ++n) {
        QWD const* qwd = mQWDManager->getQWD(n);
        if (!QW_CHECK(qwd != 0)) continue;
        QWLanguage a, b;
        sortedPair(*qwd, a, b);
        if (a == first && b == second) return true;
    }
    return false;
}

bool QWDataManager::mergeable(QWModuleType const& a, QWModuleType const& b)
{
    return a.mFirstLanguage == b.mFirstLanguage && a.mSecondLanguage == b.mSecondLanguage &&
           productsMatch(a.mProduct, b.mProduct);
}

void QWDataManager::getDictionaryList(QWList<QWModuleType>& out) const
{
    out.clear();
    if (!mQWDManager) return;
    for (unsigned long n = 0; n < mQWDManager->size(); ++n) {
        QWD const* qwd = mQWDManager->getQWD(n);
        if (!QW_CHECK(qwd != 0)) continue;
        QWModuleType const entry = moduleType(*qwd, false);
        bool listed = false;
        for (QWList<QWModuleType>::iterator it = out.begin(); !it.isAtEnd(); ++it) {
            if (!mergeable(*it, entry)) continue;
            // A general dictionary and its clinical add-on show as one entry of the add-on.
            if (it->mProduct == 0 && entry.mProduct == 2) it->mProduct = 2;
            listed = true;
            break;
        }
        if (!listed) out.push_back(entry);
    }
}

void QWDataManager::getProductList(QWList<QWModuleType>& out) const
{
    out.clear();
    if (!mQWDManager) return;
    for (unsigned long n = 0; n < mQWDManager->size(); ++n) {
        QWD const* qwd = mQWDManager->getQWD(n);
        if (!QW_CHECK(qwd != 0)) continue;
        QWModuleType const entry = moduleType(*qwd, true);
        if (out.find(entry).isAtEnd()) out.push_back(entry);  // same pair and exactly the same product
    }
}

void QWDataManager::getModuleList(QWList<QWModuleType>& out) const
{
    out.clear();
    if (!mQWDManager) return;
    for (unsigned long n = 0; n < mQWDManager->size(); ++n) {
        QWD const* qwd = mQWDManager->getQWD(n);
        if (!QW_CHECK(qwd != 0)) continue;
        if (qwd->isModifiable()) continue;
        out.push_back(moduleType(*qwd, true));
    }
}

void QWDataManager::getConjugationModuleList(QWList<QWModuleType>& out)
{
    out.clear();
    if (!mConjugator) return;
    for (QWList<QWPair<qwstring, QWLanguage>>::const_iterator it = mStemmingModules.begin(); !it.isAtEnd(); ++it) {
        if (!mConjugator->open(it->mFirst)) continue;
        QWLanguage const language = mConjugator->getLanguage();
        // The header word after magic and language is listed in the size field.
        out.push_back(QWModuleType(language, language, 0, mConjugator->getVersion(),
                                   mConjugator->getHeader().mReserved, mConjugator->getPath()));
    }
}

bool QWDataManager::openConjugator(QWLanguage language)
{
    if (!mConjugator) return false;
    for (QWList<QWPair<qwstring, QWLanguage>>::const_iterator it = mStemmingModules.begin(); !it.isAtEnd(); ++it) {
        if (it->mSecond == language) return mConjugator->open(it->mFirst);
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Look-up

void QWDataManager::begin(QWLanguage searchLanguage, QWLanguage translationLanguage, unsigned long product,
                          QWDMIterator& it)
{
    if (!mQWDManager) {
        it.clear();
        return;
    }
    mQWDManager->begin(searchLanguage, translationLanguage, product, it);
}

void QWDataManager::end(QWLanguage searchLanguage, QWLanguage translationLanguage, unsigned long product,
                        QWDMIterator& it)
{
    if (!mQWDManager) {
        it.clear();
        return;
    }
    mQWDManager->end(searchLanguage, translationLanguage, product, it);
}

void QWDataManager::find(qwstring const& text, QWLanguage searchLanguage, QWLanguage translationLanguage,
                         unsigned long product, QWDMIterator& it)
{
    if (!mQWDManager) {
        it.clear();
        return;
    }
    mQWDManager->find(text, searchLanguage, translationLanguage, product, it);
}

void QWDataManager::find(QWTerm const& searchTerm, unsigned long product, QWDMIterator& it)
{
    if (!mQWDManager) {
        it.clear();
        return;
    }
    mQWDManager->find(searchTerm, product, it);
}

void QWDataManager::initRegex(qwstring const& pattern, QWLanguage searchLanguage, QWLanguage translationLanguage,
                              unsigned long product, QWDMRegexOptions const& options, QWDMIterator& it)
{
    if (!mQWDManager) {
        it.clear();
        return;
    }
    mQWDManager->initRegex(pattern, searchLanguage, translationLanguage, product, options, it);
}

void QWDataManager::getStems(QWList<QWPair<QWStem, QWDMIterator>>& out, qwstring const& text,
                             QWLanguage searchLanguage, QWLanguage translationLanguage, unsigned long product,
                             int stemStrategy)
{
    if (!mStemmer) return;
    // Binds the conjugator to the search language; without one the stemmer's conjugator pass
    // is skipped and the headword pass stands.
    openConjugator(searchLanguage);
    mStemmer->getStems(out, text, searchLanguage, translationLanguage, product, stemStrategy);
}

void QWDataManager::getApproximateMatches(qwstring const& text, QWLanguage searchLanguage,
                                          QWLanguage translationLanguage, unsigned long product,
                                          unsigned long prefixLength, QWList<qwstring>& out)
{
    out.clear();
    if (!mQWDManager) return;
    QWLanguage first = searchLanguage, second = translationLanguage;
    QWUtilities::sortLanguages(first, second);
    for (unsigned long n = 0; n < mQWDManager->size(); ++n) {
        QWD* qwd = mQWDManager->getQWD(n);
        if (!QW_CHECK(qwd != 0)) continue;
        if (!qwd->open(QWFile::kQWReadOnly)) continue;
        QWLanguage a, b;
        sortedPair(*qwd, a, b);
        if (a != first || b != second || !productsMatch(qwd->getProduct(), product)) continue;
        QWList<qwstring> matches;
        qwd->getApproximateMatches(text, searchLanguage, prefixLength, matches);
        for (QWList<qwstring>::const_iterator it = matches.begin(); !it.isAtEnd(); ++it) out.add(*it);
    }
}

void QWDataManager::stemIterators(qwstring const& text, QWLanguage searchLanguage, QWLanguage translationLanguage,
                                  unsigned long product, QWList<QWDMIterator>& out)
{
    out.clear();
    if (!mStemmer) return;
    QWStemResultList stems;
    openConjugator(searchLanguage);
    mStemmer->getStems(stems, text, searchLanguage, translationLanguage, product, 1);
    if (QWTerm::isBrandProduct(product)) {
        QWStemmer::getStemIterators(stems, out);
        return;
    }
    for (QWStemResultList::const_iterator it = stems.begin(); !it.isAtEnd(); ++it) out.push_back(it->mSecond);
}

// ---------------------------------------------------------------------------------------------
// Renderer labels

void QWDataManager::clearRendererStrings() { mStringPool.reset(8); }

void QWDataManager::setRendererString(int index, qwstring const& text) { mStringPool.setString(index, text); }
