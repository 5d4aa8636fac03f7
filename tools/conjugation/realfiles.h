// The real conjugation files the build writes, opened by language code ("fr", "de", ...).
#ifndef REALFILES_H
#define REALFILES_H

#include "conjugation_builder_kit.h"

#include <string>

inline bool openFile(conjugation::OpenConjugator& c, char const* code)
{
    return c.open(std::string(SORVO_CONJUGATION_DIR) + "/" + code + ".qwc");
}

#endif
