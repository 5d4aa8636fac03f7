// Runs a piece of work so that a fault in this module's own code ends the work instead of the
// process the module is loaded into.
#pragma once

namespace wordcapture {

// Calls work(context) on the calling thread. True when it returned; false when it raised a C++
// exception or faulted (access violation, bad instruction, division by zero and the like) in code
// of the module that holds this function: then the thread resumes here, skipping whatever the
// work had left to do (its destructors included, so the work should hold little). A fault in
// other code (the system's, the program's own window procedures) is left to that code's own
// handlers, as if the guard were not there. One guarded run at a time per process: callers
// serialise.
bool RunGuarded(void (*work)(void*), void* context);

}  // namespace wordcapture
