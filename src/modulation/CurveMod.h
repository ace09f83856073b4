#pragma once

#include "modulation/AutoMod.h"
#include "modulation/Curve.h"
#include "support/DeferredListener.h"

#include <array>

namespace spinroll
{
/** Plays a drawn curve over a set time: in a loop, or once each time the input level rises past one half. */
class CurveMod : public AutoMod,
                 private juce::ChangeListener
{
public:
    CurveMod();

    void processAutomation (const ModState::Ptr& state) override;
    void loadScene (juce::ValueTree scene) override;
    void saveScene (juce::ValueTree scene) override;
    std::unique_ptr<juce::Component> getEditor() override;

    /** The length of one run: in milliseconds, or in measures while its units or "Sync" say so. */
    MidiParam& getRateParam() noexcept { return rate; }
    MidiParam& getDepthParam() noexcept { return depth; }
    Curve& getCurve() noexcept { return curve; }

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { sendChangeMessage(); }
    std::array<MidiParam*, 4> getSavedParams() noexcept;
    double getLengthInMilliseconds() const noexcept;

    MidiParam rate;
    MidiParam depth;
    Curve curve;

    DeferredListener listener { *this };
};
} // namespace spinroll
