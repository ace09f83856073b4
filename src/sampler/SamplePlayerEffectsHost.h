#pragma once

#include "effects_host/EffectsHost.h"

namespace spinroll
{
class SamplePlayer;

/** A sample player's effects chain and its catalogue of panels. Its parameter list mirrors the player's. */
class SamplePlayerEffectsHost : public EffectsHost
{
public:
    explicit SamplePlayerEffectsHost (SamplePlayer& owner);

    MidiParam* getControlParameter (int controlId) override;
    juce::String getControlParameterName (int controlId) override;
    juce::StringArray getListOfControls() override;
    std::unique_ptr<juce::Component> createCustomControl (int panel) override;
    void focus() override;
    Cells buildUIArray() override;

private:
    SamplePlayer& player;
};
} // namespace spinroll
