/*
 * Fills each block with one constant, the hand-set percentage divided by 100, so that -50% becomes
 * -0.5, and saves just that parameter.
 */
#include "modulation/MetaMod.h"

namespace spinroll
{
MetaMod::MetaMod() : AutoMod (MOD_TYPE::meta), meta (ParamSpec { "Meta", -100.0f, 100.0f, 0.0f, 0.0f, "%" }) {}

void MetaMod::processAutomation (const ModState::Ptr& state)
{
    std::ranges::fill (state->beginBlock(), meta.getParamValue() / 100.0f);
    updateQueue (*state);
}

void MetaMod::loadScene (juce::ValueTree scene)
{
    meta.loadScene (scene);
}

void MetaMod::saveScene (juce::ValueTree scene)
{
    meta.saveScene (scene);
}
} // namespace spinroll
