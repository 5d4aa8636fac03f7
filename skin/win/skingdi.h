// The toolkit's GDI wrappers are the image library's (it draws through them and sits below the
// toolkit); the toolkit's files reach them through this name.
#ifndef SORVO_SKIN_WIN_SKINGDI_H
#define SORVO_SKIN_WIN_SKINGDI_H

#include "image/imagegdi.h"

#endif
