// Dictionaries the result-list tests search, built in the test's temporary folder with the module
// builder and registered with a data manager.
//
// English-French, product 0: "house" with two terms ("house", "house arrest"), "-ish",
// "well-known", "praise" (a verb the English conjugation file knows), "praised" (an adjective,
// so that "praised" stems to two headwords) and a generated run of
// headwords "baa", "bab" ... of which every third has a second term ("bac two"); French side
// "maison". English-French, product 10 (brand content, spoken words on): "run" with a later
// term "run down", "walk" and "zoom".
#ifndef LISTBOX_FIXTURE_H
#define LISTBOX_FIXTURE_H

#include "listbox_double.h"
#include "module_builder_fixture.h"
#include "qwdatamanager.h"

#include <memory>
#include <string>
#include <vector>

class ListBoxModules {
public:
    // nGenerated: how many generated headwords the product-0 module holds.
    explicit ListBoxModules(int nGenerated = 30);
    ~ListBoxModules();

    QWDataManager* manager() { return mManager.get(); }
    // The generated headwords in word-list order.
    std::vector<std::string> const& generated() const { return mGenerated; }
    // A folder for the user's additions (created).
    qwstring additionsFolder() const { return mAdditionsFolder; }
    bool registered() const { return mRegistered; }

private:
    ModuleFiles mFiles;
    std::unique_ptr<QWDataManager> mManager;
    std::vector<std::string> mGenerated;
    qwstring mAdditionsFolder;
    bool mRegistered = false;
};

// A recording list over the modules: 200 x 160 pixels at (0, 0) unless given, captions set,
// languages English-French and the product.
std::unique_ptr<RecordingListBox> makeListBox(QWDataManager* manager, unsigned long product,
                                              QWLRectangle const& rect = QWLRectangle(0, 0, 200, 160));

// Every term of the pair's word list, as list text with the given flags (1: browsing).
std::vector<std::string> wordListTexts(QWDataManager* manager, unsigned long product, unsigned long flags);

#endif
