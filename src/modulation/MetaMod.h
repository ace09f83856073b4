#pragma once

#include "modulation/AutoMod.h"

namespace spinroll
{
/** One value set by hand, from -1 to 1: a macro control that several parameters can follow. */
class MetaMod : public AutoMod
{
public:
    MetaMod();

    /** Writes its value even while disabled. */
    void processAutomation (const ModState::Ptr& state) override;
    void loadScene (juce::ValueTree scene) override;
    void saveScene (juce::ValueTree scene) override;
    std::unique_ptr<juce::Component> getEditor() override;

    MidiParam& getMetaParam() noexcept { return meta; }

private:
    MidiParam meta;
};
} // namespace spinroll
