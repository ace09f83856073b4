#pragma once

/** The places in a sample player's parameter list. */
namespace spinroll::PlayerParam
{
inline constexpr int numCues = 8;

enum Index : int
{
    launch,
    record,
    play,
    stop,
    stack,
    clear,
    firstCue,
    firstClearCue = firstCue + numCues,
    volume = firstClearCue + numCues,
    pan,
    mute,
    solo,
    stackDecay,
    attack,
    decay,
    sustain,
    release,
    tempo, ///< the ratio that would fit the clip to the host; it does not change the rendered speed
    pitchSemis,
    speed,
    freq,
    measureLengthBase,
    sliceTrigger,
    sliceLength,
    sliceOffset,
    resync,
    syncPosition,
    syncLock,
    numParams
};
} // namespace spinroll::PlayerParam
