/*
 * Lays out a row of equal panels, one for each of a chain's first slots. A new chain, another
 * panel count or a change reported by the referencer leads to refreshUI, which reuses panels where
 * it can and adds the rest.
 */
#include "effects_host/views/EffectsRack.h"

#include "effects_host/views/EffectPanel.h"
#include "modulation/views/GraphPainting.h"

namespace spinroll
{
EffectsRack::EffectsRack (EffectsHost* host)
{
    setName ("Effects Rack");
    setComponentID ("Control5");
    setFocusContainerType (FocusContainerType::focusContainer);
    setInterceptsMouseClicks (false, true);
    setSize (400, 200);

    referencer->setEffectsHost (host);
    referencer->addChangeListener (this);
    refreshUI();
}

EffectsRack::~EffectsRack()
{
    referencer->removeChangeListener (this);
}

void EffectsRack::setEffectHost (EffectsHost* host)
{
    referencer->setEffectsHost (host);
    refreshUI();
}

void EffectsRack::setNumEffectsToView (int count)
{
    numPanelsWanted = std::max (0, count);
    // Only surplus panels go here, from the end; refreshUI adds any that are lacking.
    panels.removeLast (std::max (0, panels.size() - numPanelsWanted));
    refreshUI();
}

void EffectsRack::refreshUI()
{
    auto* chain = referencer->getEffectsHost();

    // Without a chain the panels stay as they are.
    for (int i = 0; chain != nullptr && i < numPanelsWanted; ++i)
    {
        if (i < panels.size())
            panels[i]->setPluginReferencer (chain->getPluginRef (i).get());
        else if (const auto slot = chain->getPluginRef (i))
            addAndMakeVisible (panels.add (new EffectPanel (slot)));
    }

    resized();
}

void EffectsRack::resized()
{
    const auto area = getLocalBounds().toFloat();

    for (int i = 0; i < panels.size(); ++i)
    {
        // Kept as a fraction so that rounding does not add up: at width 402 a cell is 100.5 and
        // the third panel starts at 201.
        const auto cell = area.getWidth() / static_cast<float> (panels.size());
        panels[i]->setBounds (truncated (cell * static_cast<float> (i), 0.0f, cell, area.getHeight()));
    }
}
} // namespace spinroll
