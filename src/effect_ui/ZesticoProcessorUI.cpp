/*
 * Puts the equaliser's own editor on the left and stacks two switches and two knobs in a narrow
 * column on the right. The equaliser creates its editor itself, and this class owns it from then
 * on.
 */
#include "effect_ui/ZesticoProcessorUI.h"

#include "effects/tone/ZesticoProcessor.h"

namespace spinroll
{
namespace
{
using Param = ZesticoProcessor::Param;
constexpr int columnWidth = 50;
constexpr int buttonHeight = 22;
constexpr int gap = 4;
} // namespace

ZesticoProcessorUI::ZesticoProcessorUI (ZesticoProcessor& processor)
    : EffectEditor (processor),
      limiterButton (&processor.param (Param::useLimiter)),
      filterButton (&processor.param (Param::filterMix)),
      eqEditor (processor.getEq().createNativeUI())
{
    for (int index = 0; index < getNumSliders(); ++index)
        slider (index).setForceRotary (true);

    addChildren ({ eqEditor.get(), &limiterButton, &filterButton });
    setNaturalSize (670, 280);
}

ZesticoProcessorUI::~ZesticoProcessorUI() = default;

void ZesticoProcessorUI::resized()
{
    const int w = getWidth(), h = getHeight();
    // The 58 pixels are the column of 50 with a gap of 4 on either side.
    eqEditor->setBounds (0, gap, juce::jmax (0, w - 58), juce::jmax (0, h - gap));

    const int x = eqEditor->getRight() + gap;
    limiterButton.setBounds (x, gap, columnWidth, buttonHeight);
    filterButton.setBounds (x, limiterButton.getBottom(), columnWidth, buttonHeight);

    const int top = filterButton.getBottom() + gap;
    // The 8 covers the gap between the knobs and the one below them. At 280 high the knobs start
    // at 52 and are 110 each, at 52 and 166, which leaves 4 at the bottom.
    const auto knobHeight = juce::jmax (0.0, (h - top - 8) * 0.5);
    const auto knobWidth = juce::jmax (0, w - x - gap);
    place (slider (Param::q), x, top, knobWidth, knobHeight);
    place (slider (Param::mixAlias), x, top + knobHeight + gap, knobWidth, knobHeight);
}

juce::Component* ZesticoProcessor::createNativeUI()
{
    return new ZesticoProcessorUI (*this);
}

} // namespace spinroll
