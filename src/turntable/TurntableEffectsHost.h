#pragma once

#include "effects_host/EffectsHost.h"

namespace spinroll
{
class Turntable;

/** A deck's own effects chain, and its entry in the rack: the deck's panels and the parameters behind its control ids.
 */
class TurntableEffectsHost : public EffectsHost
{
public:
    explicit TurntableEffectsHost (Turntable& owner) : EffectsHost (nullptr), deck (owner) {}

    MidiParam* getControlParameter (int controlId) override;
    juce::String getControlParameterName (int controlId) override;
    juce::StringArray getListOfControls() override;
    std::unique_ptr<juce::Component> createCustomControl (int panel) override;
    void focus() override;
    Cells buildUIArray() override;

private:
    Turntable& deck;
};
} // namespace spinroll
