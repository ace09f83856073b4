#pragma once

#include "modulation/AutoMod.h"
#include "modulation/Curve.h"
#include "support/DeferredListener.h"

namespace spinroll
{
/** Shapes a record's input level through a curve, for one source of MIDI expression. A processor saves a modulator of
    this kind, but does not run it. */
class MidiMod : public AutoMod,
                private juce::ChangeListener
{
public:
    /** The numbers are stored. */
    enum class MidiType
    {
        velocity,
        aftertouch,
        mpeX,
        mpeY,
        note,
        release
    };

    MidiMod();

    /** The editor offers the curves of the list's MIDI modulators. The list must outlive it. */
    MidiMod (MidiType sourceType, List* ownersList);

    void processAutomation (const ModState::Ptr& state) override;
    void loadScene (juce::ValueTree scene) override;
    void saveScene (juce::ValueTree scene) override;
    std::unique_ptr<juce::Component> getEditor() override;

    MidiType getSource() const noexcept { return source; }
    Curve& getCurve() noexcept { return curve; }

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { sendChangeMessage(); }

    Curve curve;
    std::atomic<MidiType> source;
    List* const siblings;

    DeferredListener listener { *this };
};
} // namespace spinroll
