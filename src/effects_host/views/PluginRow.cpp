/*
 * Ties a cell to a slot: it listens for the slot's changes, which reach subclasses through
 * refreshUI, and picks the background by the kind of effect.
 */
#include "effects_host/views/PluginRow.h"

#include "ui/style/Painting.h"

namespace spinroll
{
PluginRow::PluginRow (const juce::String& name, PluginReferencer* slotToShow) : DynamicControl (name), slot (slotToShow)
{
    setInterceptsMouseClicks (true, true);
    setBaseColorShift (-0.02f, 1.0f);
    setSize (collapsedWidth, 150);
    slot->addChangeListener (this);
}

PluginRow::~PluginRow()
{
    // The slot is still held here, as its pointer is released only after this body.
    slot->removeChangeListener (this);
}

EffectsHost* PluginRow::getEffectsHost()
{
    const auto* effect = slot->getEffect();
    return effect != nullptr ? effect->getHost() : nullptr;
}

void PluginRow::paint (juce::Graphics& g)
{
    // Nothing is painted by this method during an animation.
    if (isAnimating())
        return;

    if (const auto* effect = slot->getEffect(); effect != nullptr && effect->isInstrument())
    {
        refreshColors();
        paintBoxBackground (g, *this);
    }
    else
    {
        DynamicControl::paint (g);
    }
}
} // namespace spinroll
