// The stemmer's conjugator pass (qwstemmer.h). The conjugator's form analysis is being built;
// until it is, the pass finds nothing and the headword pass stands alone.
#include "qwstemmer.h"

bool QWStemmer::conjugatorPass(QWStemResultList&, qwstring const&, QWLanguage, QWLanguage, unsigned long, int)
{
    return false;
}
