// A bounded check of an AVI file's stream headers before the system's AVI library reads it: that
// library trusts the headers (a stream rate of 0 stops the process in one of them), so a clip is
// only handed to it when its headers are whole and every stream has a rate and a scale.
#ifndef SORVO_SKIN_CONTROLS_AVIHEADER_H
#define SORVO_SKIN_CONTROLS_AVIHEADER_H

#include <cstddef>
#include <cstdint>

enum class SkinAviCheck {
    Usable,
    NotAvi,    // no RIFF "AVI " form, or its header list is cut short or missing
    NoVideo,   // no "vids" stream
    ZeroRate,  // a stream whose rate or scale is 0
};

// Reads the first bytes of a file (the header list comes first; 64 KiB hold any real one).
SkinAviCheck SkinCheckAviHeaders(std::uint8_t const* data, std::size_t size);

#endif
