#pragma once

/** The places in a deck's parameter list. */
namespace spinroll::DeckParam
{
inline constexpr int numCues = 8;
inline constexpr int numSlices = 8;

enum Index : int
{
    play,
    stop,
    sync,
    slipMode,
    fastForward,
    rewind,
    playSpeed,
    touch,
    freqTarget, ///< shows the present speed; the engine never reads it
    useTicks,
    tickForward,
    tickBack,
    tempoShift,
    pitchShift,
    firstCue,
    firstClearCue = firstCue + numCues,
    sliceTrigger = firstClearCue + numCues,
    sliceLength,
    sliceOffset,
    firstSlice,
    sensitivity = firstSlice + numSlices,
    friction,
    numParams
};
} // namespace spinroll::DeckParam
