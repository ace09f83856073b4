/*
 * Shows one chain's row in a scrolling view and lets it follow the focus. A timer compares the
 * focused processor's chain with the one it last saw and passes a new one to setEffectsHost, which
 * the lock button can block. Plug-ins dropped here are loaded into the chain on show.
 */
#include "effects_host/views/PadDetailsRow.h"

#include "core/InternalPlugin.h"
#include "support/SafeFiles.h"
#include "ui/style/Painting.h"
#include "ui/style/Palette.h"

namespace spinroll
{
namespace
{
constexpr int focusPollMs = 100;
constexpr int shortestDrag = 20;
} // namespace

PadDetailsRow::PadDetailsRow (EffectsReferencer* reference)
    : DynamicControl ("details row"), sharedReference (reference), row (reference)
{
    setUpRow();

    if (reference != nullptr)
        nameAfter (reference->getReferenceName().toString());
}

// Without a shared reference the lock affects this view alone.
PadDetailsRow::PadDetailsRow (EffectsHost* host) : DynamicControl ("details row"), row (host)
{
    setUpRow();
}

void PadDetailsRow::setUpRow()
{
    setName ("details row ");
    setComponentID ("Control8");
    setUpLockButton();

    // False leaves ownership here: the row is a member and the viewport must not delete it.
    viewport.setViewedComponent (&row, false);
    viewport.setScrollBarsShown (false, true);
    viewport.setWantsKeyboardFocus (false);
    addAndMakeVisible (viewport);

    // Starting from the chain on show means that the first poll switches only if the focus is
    // elsewhere.
    lastFocusedHost = row.getEffectsHost();
    setSize (400, 120);
    startTimer (focusPollMs);
}

void PadDetailsRow::setUpLockButton()
{
    // The unlocked picture is a recoloured copy, so the icon used for the locked state keeps its
    // own colours.
    if (const auto open = copyIcon (Icon::lockIcon))
    {
        open->setStrokeFill (juce::Colours::grey);
        open->setFill (juce::Colours::transparentBlack);
        lockButton.setImages (open.get(), nullptr, nullptr, nullptr, findIcon (Icon::lockIcon));
    }

    lockButton.setColour (juce::DrawableButton::backgroundColourId, juce::Colours::black);
    lockButton.setColour (Palette::panelLight, juce::Colours::transparentBlack);
    lockButton.setClickingTogglesState (true);
    lockButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    lockButton.setWantsKeyboardFocus (false);
    lockButton.setTooltip ("Lock\nDon't change focus, continue viewing this item");
    // The toggle state has already changed when this runs, so it is the new one that is passed on.
    lockButton.onClick = [this]
    {
        if (sharedReference != nullptr)
            sharedReference->setLocked (lockButton.getToggleState());
    };

    addAndMakeVisible (lockButton);
}

void PadDetailsRow::nameAfter (const juce::String& chainName)
{
    setComponentID ("PadDetailsRow" + toIdentifierText (chainName));
}

void PadDetailsRow::setEffectsHost (EffectsHost* host)
{
    if (host == nullptr || lockButton.getToggleState())
        return;

    row.setEffectsHost (host);
    nameAfter (host->getName());
    resized();
}

void PadDetailsRow::timerCallback()
{
    const auto* focused = sharedData->getFocused();

    // Compares with the last chain seen, not the one on show, so a chain set by other means stays
    // until the focus moves. A change seen while locked is noted too, so unlocking does not by
    // itself jump to it.
    if (auto* host = focused != nullptr ? focused->getEffectsHost() : nullptr; host != lastFocusedHost.get())
    {
        lastFocusedHost = host;
        setEffectsHost (host);
    }
}

void PadDetailsRow::itemDropped (const SourceDetails& details)
{
    if (auto* host = row.getEffectsHost())
        host->loadEffect (sharedData->getKnownPlugins().getTypeForIdentifierString (details.description));
}

void PadDetailsRow::mouseDrag (const juce::MouseEvent& event)
{
    // The mouse must travel more than 20 pixels, so a shaky click starts no drag, and a running
    // drag is not started twice.
    if (! isDragAndDropActive() && event.getDistanceFromDragStart() > shortestDrag)
        startDragging ("component", this, juce::ScaledImage(), true);
}

void PadDetailsRow::paint (juce::Graphics& g)
{
    refreshColors();
    paintBoxBackground (g, *this);
}

void PadDetailsRow::resized()
{
    DynamicControl::resized();
    getCorner().setVisible (false);

    lockButton.setBounds (2, 4, 18, 18);
    viewport.setBounds (22, 2, std::max (0, getWidth() - 23), std::max (0, getHeight() - 3));
    // At width 400 the viewport gets 377 and the row 365.
    row.setSize (std::max (0, viewport.getWidth() - 12), viewport.getHeight());
}
} // namespace spinroll
