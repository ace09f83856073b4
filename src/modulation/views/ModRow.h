#pragma once

#include "ui/style/ColorShiftingComponent.h"

namespace spinroll
{
class InternalPlugin;
class MySharedData;

/** A processor's modulation rack: a tile for each modulator, and a button that adds one. It follows the processor's
    list by itself. The processor must outlive it. */
class ModRow : public ColorShiftingComponent,
               private juce::ChangeListener,
               private juce::Timer
{
public:
    class ModContainer;

    explicit ModRow (InternalPlugin* processorToShow);
    ~ModRow() override;

    InternalPlugin& getProcessor() const noexcept { return processor; }

    void refreshUI();

    /** Makes the tiles match the processor's modulators. */
    void rebuildEditors();

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { rebuildEditors(); }
    void timerCallback() override;

    InternalPlugin& processor;
    juce::SharedResourcePointer<MySharedData> sharedData;

    juce::Component strip;
    juce::TextButton addButton { "+" };
    juce::OwnedArray<ModContainer> tiles;
    juce::Viewport viewport;
};
} // namespace spinroll
