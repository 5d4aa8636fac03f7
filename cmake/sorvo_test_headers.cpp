// Only the precompiled test headers are built from this file; every test program reuses them.
