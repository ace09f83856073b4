/*
 * Maps each kind to a newly made modulator, so a new kind needs a case here before it can be
 * created.
 */
#include "modulation/ADSRMod.h"
#include "modulation/CurveMod.h"
#include "modulation/EnvFollMod.h"
#include "modulation/MetaMod.h"
#include "modulation/MidiMod.h"
#include "modulation/SeqMod.h"
#include "modulation/WaveGenMod.h"

namespace spinroll
{
AutoMod::Ptr AutoMod::create (MOD_TYPE kind)
{
    switch (kind)
    {
        case MOD_TYPE::none: return new AutoMod();
        case MOD_TYPE::lfo: return new WaveGenMod();
        case MOD_TYPE::envelopeFollower: return new EnvFollMod();
        case MOD_TYPE::adsr: return new ADSRMod();
        case MOD_TYPE::sequencer: return new SeqMod();
        case MOD_TYPE::meta: return new MetaMod();
        case MOD_TYPE::curve: return new CurveMod();
        case MOD_TYPE::midi: return new MidiMod();
    }

    // Reached by a number that matches no kind, for instance one cast from an integer, so callers
    // must expect null.
    return nullptr;
}
} // namespace spinroll
