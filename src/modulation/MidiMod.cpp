/*
 * Reads the curve once per block, at the record's input level, and fills the block with the
 * result. The curve's marker moves only for a displayed record.
 */
#include "modulation/MidiMod.h"

namespace spinroll
{
namespace
{
const juce::Identifier sourceKey { "midiType" };
} // namespace

MidiMod::MidiMod() : MidiMod (MidiType::velocity, nullptr) {}

MidiMod::MidiMod (MidiType sourceType, List* ownersList)
    : AutoMod (MOD_TYPE::midi), source (sourceType), siblings (ownersList)
{
    listener.listenTo ({ &curve });
}

void MidiMod::processAutomation (const ModState::Ptr& state)
{
    if (! isActive())
        return;

    std::ranges::fill (state->beginBlock(), curve.getValueAt (state->inputLevel, state->isDisplayed));
    updateQueue (*state);
}

void MidiMod::loadScene (juce::ValueTree scene)
{
    // A scene without this number reads as 0, which is velocity.
    source = static_cast<MidiType> (static_cast<int> (scene[sourceKey]));
    curve.loadFromChildOf (scene);
}

void MidiMod::saveScene (juce::ValueTree scene)
{
    scene.setProperty (sourceKey, static_cast<int> (getSource()), nullptr);
    curve.saveToChildOf (scene);
}
} // namespace spinroll
