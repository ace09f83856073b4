/*
 * Stacks knobs for a processor's first parameters under its name, making each knob when there is
 * first room for it and hiding it when there is not.
 */
#include "effects_host/views/InternalPluginPanel.h"

#include "core/InternalPlugin.h"
#include "modulation/views/GraphPainting.h"
#include "ui/style/Palette.h"

namespace spinroll
{
void InternalPluginPanel::paint (juce::Graphics& g)
{
    paintAsSmallContainer (g, this);
    g.setColour (findColour (Palette::text));
    g.drawText (processor.getName(), 0, 3, getWidth(), 15, juce::Justification::centred);
}

void InternalPluginPanel::resized()
{
    // Keeps the panel at least as high as it is wide. The call to setSize runs this method again,
    // so this pass stops.
    if (getHeight() < getWidth())
    {
        setSize (getWidth(), getWidth());
        return;
    }

    constexpr int titleHeight = 20;
    const auto size = 2 * getWidth() / 3;
    const auto pitch = size + 2;
    // At 60 by 200 a knob is 40 and the pitch 42, so four fit under the title.
    const auto numShown = std::min (processor.getNumParams(), (getHeight() - titleHeight) / pitch);

    while (knobs.size() < numShown)
    {
        auto* knob = knobs.add (new QM_Slider (&processor.param (knobs.size())));
        copyAllExplicitColoursTo (*knob);
        addChildComponent (knob);
    }

    for (int i = 0; i < knobs.size(); ++i)
    {
        knobs[i]->setBounds (getWidth() / 6, titleHeight + i * pitch, size, size);
        knobs[i]->setVisible (i < numShown);
    }
}
} // namespace spinroll
