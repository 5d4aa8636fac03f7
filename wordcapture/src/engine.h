// The capture engine: the context under the pointer and the word a request describes.
#pragma once

#include "module.h"

namespace wordcapture {

class Engine : public DualObject<WordCaptureEngine> {
public:
    Engine();
    STDMETHODIMP Capture(WordCaptureRequest* request, WordCaptureResult** result) override;
    STDMETHODIMP GetContext(LONG* window, LONG* x, LONG* y) override;
};

}  // namespace wordcapture
