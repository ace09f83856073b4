#pragma once

#include "turntable/views/TT_MidiAdaptorUI.h"
#include "ui/widgets/MidiLevelIndicator.h"
#include "ui/widgets/MidiMonitor.h"

namespace spinroll
{
/** The "Midi Control" window's content: a deck's platter set-up, the MIDI device to listen to, and what arrives. */
class MidiControlUI : public ColorShiftingComponent
{
public:
    explicit MidiControlUI (Turntable&);

    /** Appends another deck's panel. */
    void addTurntable (Turntable&);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void fillDeviceList (const juce::String& preferredDevice);

    juce::OwnedArray<TT_MidiAdaptorUI> deckPanels;
    juce::TextButton advancedButton { "Advanced" };
    juce::ComboBox deviceList { "Device" };
    MidiLevelIndicator activity;
    MidiMonitor monitor;
};
} // namespace spinroll
