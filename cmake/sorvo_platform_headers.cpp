// Only the precompiled platform headers are built from this file; the Windows libraries reuse them.
