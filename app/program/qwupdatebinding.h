// Connects the frame to the update client: the controller the frame owns, with the frame, the
// document and the engine as its host.
#pragma once

#include "qwframe.h"
#include "update_controller.h"

#include <memory>

// The frame's controller factory for the running program (FrameServices().makeUpdateController).
std::unique_ptr<QWUpdateController> MakeProgramUpdateController(QWFrame& frame);
// The same binding over other seams (tests run their own installers and folders).
std::unique_ptr<QWUpdateController> MakeProgramUpdateControllerWithSeams(QWFrame& frame, UpdateSeams seams);
