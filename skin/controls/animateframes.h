// The portable arithmetic of the skinned animation control: the pause between frames of a clip
// and the advance from one frame to the next with repeats. Plain functions over plain data; the
// player's worker thread calls them under the control's lock.
#ifndef SORVO_SKIN_CONTROLS_ANIMATEFRAMES_H
#define SORVO_SKIN_CONTROLS_ANIMATEFRAMES_H

#include <cstdint>

// Milliseconds between frames of a clip of `rate` / `scale` frames a second: 1000 * scale / rate
// in 64 bits, at least 1 (a clip of more than 1000 frames a second must not spin its worker) and
// at most 0x7FFFFFFF. 0 when rate or scale is 0: such a clip is refused.
std::uint32_t SkinAnimateInterval(std::uint32_t rate, std::uint32_t scale);

// What ACM_PLAY asks for and how far the playback has come.
struct SkinAnimateRun {
    int first = 0;    // never negative
    int last = -1;    // -1: the clip's last frame
    int repeat = -1;  // -1: endless
    int loops = 0;    // passes completed
    int current = 0;
};

// A run from ACM_PLAY's arguments for a clip of frameCount frames: a negative first frame
// becomes 0, a last frame not below the frame count the clip's last frame, any negative last
// frame -1; any negative repeat count is endless.
SkinAnimateRun SkinAnimatePlayRange(int repeat, int first, int last, int frameCount);

// Moves the run one frame on. Past the last frame an endless run starts again at its first frame;
// a counted run counts a pass and, when the passes reach its repeat count, stays on its last frame
// and answers true (the end), else starts again.
bool SkinAnimateAdvance(SkinAnimateRun& run, int frameCount);

// The frame to show for `current`: clamped into the clip; -1 for a clip without frames.
int SkinAnimateFrameToShow(int current, int frameCount);

#endif
