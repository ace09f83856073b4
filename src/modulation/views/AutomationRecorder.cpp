/*
 * Switches the recording of parameter movements on and off, and removes the sequencers that were
 * recorded. The record button follows the processor's state: a click writes it there, and a timer
 * reads it back, so that a change made elsewhere shows too. The same timer keeps the ring moving
 * by repainting.
 */
#include "modulation/views/AutomationRecorder.h"

#include "modulation/SeqMod.h"
#include "modulation/views/ModViewHelpers.h"

namespace spinroll
{
namespace
{
// Null for an empty pointer or another kind. The result does not own the sequencer, so the
// caller's pointer must outlive it.
const SeqMod* asSequencer (const AutoMod::Ptr& mod)
{
    return mod != nullptr && mod->getType() == ModType::sequencer ? dynamic_cast<SeqMod*> (mod.get()) : nullptr;
}

bool hasSequencer (const InternalPlugin& processor)
{
    for (int i = 0; i < processor.getNumMods(); ++i)
        if (asSequencer (processor.getMod (i)) != nullptr)
            return true;

    return false;
}
} // namespace

AutomationRecorder::RecButton::RecButton (InternalPlugin& processorToRecord)
    : DrawableButton ("Rec", ImageFitted), processor (processorToRecord)
{
    setButtonIcons (*this, Icon::recordIcon, Icon::recordOnIcon);
    setClickingTogglesState (true);
    onClick = [this] { processor.setRecordMods (getToggleState()); };

    // Called once by hand, so that the button shows the right state before the first tick.
    timerCallback();
    startTimer (modViews::refreshIntervalMs);
}

void AutomationRecorder::RecButton::timerCallback()
{
    // Sent without a notification, which would run onClick and write the state back to the
    // processor.
    setToggleState (processor.isRecordingMods(), juce::dontSendNotification);
    repaint();
}

void AutomationRecorder::RecButton::paint (juce::Graphics& g)
{
    DrawableButton::paint (g);

    if (! hasSequencer (processor))
        return;

    const auto phase = processor.shared->getTransport().getMeterPercentage();

    juce::Path ring;
    // A phase of 0.25 gives a quarter of the ring and, while recording, a brightness of 0.5.
    ring.addPieSegment (getLocalBounds().toFloat(), 0.0f, phase * juce::MathConstants<float>::twoPi, 0.66f);
    g.setColour (processor.isRecordingMods() ? juce::Colours::orange.withBrightness (0.4f + 0.4f * phase)
                                             : juce::Colours::grey.withBrightness (0.4f));
    g.fillPath (ring);
}

AutomationRecorder::AutomationRecorder (InternalPlugin* processorToRecord)
    : processor (*processorToRecord), lengthKnob (&processor.recordLength), syncKnob (&processor.recordSync)
{
    setAlwaysOnTop (true);
    clearButton.onClick = [this] { removeRecordings(); };
    lengthKnob.setDisplayName ("Len");
    syncKnob.setDisplayName ("sync");

    for (auto* control :
         std::initializer_list<juce::Component*> { &recordButton, &clearButton, &lengthKnob, &syncKnob })
        addAndMakeVisible (control);
}

void AutomationRecorder::removeRecordings()
{
    // Counting down keeps the remaining indices right: removing 2 moves 3 into its place, and 3
    // has been dealt with.
    for (int i = processor.getNumMods(); --i >= 0;)
    {
        const auto mod = processor.getMod (i);

        if (const auto* sequencer = asSequencer (mod))
        {
            if (sequencer->wasRecorded())
                processor.removeMod (i);

            processor.sendChangeMessage();
        }
    }
}

void AutomationRecorder::resized()
{
    if (getWidth() < getHeight())
    {
        const auto side = getHeight() / 2;
        recordButton.setBounds (0, 0, side, side);
        clearButton.setBounds (side, 0, side, side);
        lengthKnob.setBounds (0, side, side, side);
        syncKnob.setBounds (side, side, side, side);
        return;
    }

    // A height below 2 would otherwise give a negative side.
    const auto side = std::max (0, getHeight() - 2);
    recordButton.setBounds (12, 1, side, side);
    clearButton.setBounds (recordButton.getRight(), 1, side, side);
    lengthKnob.setBounds (clearButton.getRight() + 1, 1, side, side);
    syncKnob.setBounds (lengthKnob.getRight() + 1, 1, side, side);
}
} // namespace spinroll
