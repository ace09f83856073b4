#pragma once

#include "ui/widgets/MidiMonitor.h"

namespace spinroll
{
class MidiParam;

/** A panel for one parameter: its current range within the full one, and its MIDI mappings, to which a message picked
    in the monitor can be added. It does nothing once the parameter has gone.
*/
class ParameterEditor : public juce::Component
{
public:
    /** The list of mappings. A click switches one between coarse and fine. */
    class MidiMapUI : public juce::Component
    {
    public:
        explicit MidiMapUI (ParameterEditor& owner) : editor (owner) {}

        void paint (juce::Graphics&) override;
        void mouseDown (const juce::MouseEvent&) override;

    private:
        ParameterEditor& editor;
    };

    explicit ParameterEditor (MidiParam& parameter);
    ~ParameterEditor() override;

    void resized() override;

private:
    void applyRange();
    void learnSelectedMessage();

    juce::WeakReference<MidiParam> param;
    juce::Slider rangeSlider { juce::Slider::TwoValueHorizontal, juce::Slider::NoTextBox };
    juce::TextButton learnButton { "learn" };
    MidiMonitor monitor;
    MidiMapUI mapView { *this };
};
} // namespace spinroll
