// Connects the frame to the update client: the controller the frame owns, with the frame, the
// document and the engine as its host.
#pragma once

#include "qwframe.h"

#include <memory>

// The frame's controller factory for the running program (FrameServices().makeUpdateController).
std::unique_ptr<QWUpdateController> MakeProgramUpdateController(QWFrame& frame);
