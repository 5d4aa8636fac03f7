// The shell's toolkit table bound to the skinning toolkit's entry points (the running program
// binds it before start-up; tests bind recording tables instead).
#pragma once

#include "qwskintable.h"

QWSkinTable ToolkitSkinTable();
