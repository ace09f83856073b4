/*
 * Passes a press on the panel, or on a component inside it, to the shown processor as a request
 * for focus, and gives derived panels the set-up steps they share.
 */
#include "turntable/views/ProcessorPanel.h"

#include "core/InternalPlugin.h"
#include "ui/widgets/QM_Button.h"

namespace spinroll
{
ProcessorPanel::ProcessorPanel (InternalPlugin* processor, const juce::String& name, const juce::String& tooltip)
    : shownProcessor (processor)
{
    setName (name);
    setTooltip (tooltip);
    setRepaintsOnMouseActivity (true);
    // Listening to itself with nested children included is what brings presses on child components
    // to mouseDown; otherwise they would go to the child alone.
    addMouseListener (this, true);
}

void ProcessorPanel::mouseDown (const juce::MouseEvent&)
{
    // The weak reference turns null once the processor is deleted, so a panel that outlives it
    // does nothing here.
    if (shownProcessor != nullptr)
        shownProcessor->focus();
}

void ProcessorPanel::setProcessor (InternalPlugin* processor)
{
    shownProcessor = processor;
}

void ProcessorPanel::makeDeckPanel (const juce::String& idPrefix, int deckIndex)
{
    setComponentID (idPrefix + juce::String (deckIndex));
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    setWantsKeyboardFocus (true);
}

void ProcessorPanel::addSyncButtons (QM_Button& sync, QM_Button& slip)
{
    sync.setName ("sync");
    sync.setTooltip ("Sync\nResync this turntables pitch, tempo and position");
    sync.setColour (juce::TextButton::textColourOnId, juce::Colours::goldenrod);
    sync.setConnectedEdges (juce::Button::ConnectedOnRight);
    slip.setTooltip ("Slip Mode\nAutomatically resync this turntable whenever not scratching or looping");
    slip.setConnectedEdges (juce::Button::ConnectedOnLeft);
    addAll ({ &sync, &slip });
}

void ProcessorPanel::addAll (std::initializer_list<juce::Component*> children)
{
    // Adding a child does not pass on its ownership, so the caller must keep these components
    // alive.
    for (auto* child : children)
        addAndMakeVisible (child);
}
} // namespace spinroll
