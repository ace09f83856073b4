#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace spinroll
{
class MySharedData;

/** A row of cells that fills up with the beats of the shared transport. */
class MetronomeDisplay : public juce::Component,
                         private juce::Timer
{
public:
    MetronomeDisplay();
    ~MetronomeDisplay() override;

    void paint (juce::Graphics&) override;

private:
    void timerCallback() override { repaint(); }

    juce::SharedResourcePointer<MySharedData> sharedData;
};

/** Sets the shared transport's tempo by two taps or by typing, and shows its beat. */
class MetronomeWidget : public juce::Component,
                        private juce::Timer
{
public:
    MetronomeWidget();
    ~MetronomeWidget() override;

    /** A tap at a time in milliseconds. The second of two within two seconds sets the tempo. */
    void tap (double nowMs);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void timerCallback() override;

    void setTempo (double bpm);
    void setPendingTap (std::optional<double> timeMs);

    juce::SharedResourcePointer<MySharedData> sharedData;
    juce::Label bpmLabel { {}, "120" };
    juce::TextButton tapButton { "Tap" };
    MetronomeDisplay display;
    std::optional<double> tapStartMs;
};
} // namespace spinroll
