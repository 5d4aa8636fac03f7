// The conjugation tests' shared conjugator and string conversions.
#include "conjugation_builder_kit.h"

#include <gtest/gtest.h>

namespace conjugation {

std::vector<std::string> utf8(QWList<qwstring> const& list)
{
    std::vector<std::string> out;
    for (QWList<qwstring>::const_iterator it = list.begin(); !it.isAtEnd(); ++it) out.push_back(utf8(*it));
    return out;
}

OpenConjugator::OpenConjugator() : mCompressor(QWCompressor::create()), mConjugator(QWConjugator::create())
{
    mConjugator->setCompressor(mCompressor.get());
}

bool OpenConjugator::open(std::string const& path) { return mConjugator->open(qwstring(path.c_str())); }

QWVerb OpenConjugator::verb(std::string const& infinitive)
{
    QWVerb verb;
    EXPECT_TRUE(mConjugator->getVerb(qwstring(infinitive.c_str()), verb)) << infinitive;
    return verb;
}

std::vector<std::string> OpenConjugator::forms(std::string const& infinitive, int tense, int person)
{
    QWList<qwstring> list;
    mConjugator->getConjugation(verb(infinitive), tense, person, list);
    return utf8(list);
}

std::string OpenConjugator::form(std::string const& infinitive, int tense, int person)
{
    qwstring s;
    mConjugator->getConjugation(verb(infinitive), tense, person, s);
    return utf8(s);
}

std::string OpenConjugator::display(std::string const& infinitive, int tense, int person, unsigned long separator)
{
    qwstring s;
    mConjugator->getConjugationDisplayText(verb(infinitive), separator, tense, person, s);
    return utf8(s);
}

std::vector<std::string> OpenConjugator::infinitivesOf(std::string const& form, int mode)
{
    QWList<QWStem> stems;
    mConjugator->getInfinitivesForForm(qwstring(form.c_str()), stems, mode);
    std::vector<std::string> roots;
    for (QWList<QWStem>::const_iterator it = stems.begin(); !it.isAtEnd(); ++it) roots.push_back(utf8(it->mRoot));
    return roots;
}

}  // namespace conjugation
