/*
 * Paints the name of a slot's effect, or a placeholder, beside a drop-down arrow, and opens the
 * effect menu on a press. It listens to the slot from construction to destruction and repaints on
 * each change, reading the name afresh.
 */
#include "effects_host/views/EffectSelector.h"

#include "effects_host/views/EffectMenu.h"
#include "support/JuceCompat.h"
#include "ui/style/Painting.h"
#include "ui/style/Palette.h"

namespace spinroll
{
EffectSelector::EffectSelector (PluginReferencer* slotToShow) : slot (slotToShow)
{
    slot->addChangeListener (this);
}

EffectSelector::~EffectSelector()
{
    slot->removeChangeListener (this);
}

juce::String EffectSelector::getText() const
{
    const auto* effect = slot->getEffect();
    return effect != nullptr ? effect->getName() : "<load>";
}

void EffectSelector::paint (juce::Graphics& g)
{
    refreshColors();
    g.setColour (findColour (Palette::background));
    g.fillRect (getLocalBounds().reduced (1));

    // Leaves a square at the right for the arrow: 120 by 20 gives the text 100 by 16.
    const juce::Rectangle area (3, 2, std::max (0, getWidth() - getHeight()), std::max (0, getHeight() - 4));
    g.setColour (findColour (Palette::text));
    g.setFont (slot->getEffect() != nullptr ? compat::makeFont (12.0f, juce::Font::italic)
                                            : compat::makeFont (static_cast<float> (std::max (1, getHeight() - 3))));

    // A long effect name may be squeezed to half its width before it is cut short.
    if (slot->isLoaded())
        g.drawFittedText (getText(), area, juce::Justification::centredLeft, 1, 0.5f);
    else
        g.drawText (getText(), area, juce::Justification::centredLeft);

    paintDropDownArrow (g, *this);
}

void EffectSelector::mouseDown (const juce::MouseEvent&)
{
    showEffectMenu (*slot, *this);
}
} // namespace spinroll
