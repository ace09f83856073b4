#pragma once

namespace spinroll
{

/** The kinds of modulator, also known as AutoMod::MOD_TYPE. The numbers are stored in states. */
enum class ModType : int
{
    none = 0,
    lfo = 1,
    envelopeFollower = 2,
    adsr = 3,
    sequencer = 4,
    meta = 5,
    curve = 6,
    midi = 7
};

} // namespace spinroll
