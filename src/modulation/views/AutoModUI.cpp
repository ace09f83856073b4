/*
 * Sets a knob's tooltip and shows it in the editor, without owning it.
 */
#include "modulation/views/AutoModUI.h"

#include "ui/widgets/QM_Slider.h"

namespace spinroll
{
void AutoModUI::addKnob (QM_Slider& knob, const juce::String& tooltip)
{
    knob.setTooltip (tooltip);
    addAndMakeVisible (knob);
}
} // namespace spinroll
