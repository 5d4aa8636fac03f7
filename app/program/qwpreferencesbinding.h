// Connects the frame to the preferences dialog: the runner the frame calls for Preferences and
// "Select Hot Key", with the application object's hot-key state as the dialog's context.
#pragma once

#include "qwframe.h"

#include <cstdint>

// The frame's preferences runner for the running program (FrameServices().runPreferences). The
// dialog reads the edition bits of `productFlags` and sets or clears its hot-key bit on OK.
QWPreferencesRunner ProgramPreferencesRunner(uint32_t* productFlags);
