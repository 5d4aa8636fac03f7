#include "controls/animateframes.h"

std::uint32_t SkinAnimateInterval(std::uint32_t rate, std::uint32_t scale)
{
    if (rate == 0 || scale == 0) return 0;
    std::uint64_t const ms = std::uint64_t{1000} * scale / rate;
    if (ms < 1) return 1;
    if (ms > 0x7FFFFFFFu) return 0x7FFFFFFFu;
    return static_cast<std::uint32_t>(ms);
}

SkinAnimateRun SkinAnimatePlayRange(int repeat, int first, int last, int frameCount)
{
    SkinAnimateRun run;
    run.repeat = repeat < 0 ? -1 : repeat;
    run.first = first < 0 ? 0 : first;
    if (last < 0) run.last = -1;
    else run.last = last >= frameCount ? frameCount - 1 : last;
    run.current = run.first;
    return run;
}

bool SkinAnimateAdvance(SkinAnimateRun& run, int frameCount)
{
    int const last = run.last == -1 ? frameCount - 1 : run.last;
    ++run.current;
    if (run.current <= last) return false;
    if (run.repeat == -1) {
        run.current = run.first;
        return false;
    }
    ++run.loops;
    if (run.loops >= run.repeat) {
        run.current = last;
        return true;
    }
    run.current = run.first;
    return false;
}

int SkinAnimateFrameToShow(int current, int frameCount)
{
    if (frameCount <= 0) return -1;
    if (current < 0) return 0;
    return current >= frameCount ? frameCount - 1 : current;
}
