// The edition's product flags; CMake compiles this file once per edition with its own value.
#include "qwproductflags.h"

#ifndef SORVO_PRODUCT_FLAGS
#error "SORVO_PRODUCT_FLAGS names the edition's flags"
#endif

uint32_t const kQWBuildProductFlags = SORVO_PRODUCT_FLAGS;
