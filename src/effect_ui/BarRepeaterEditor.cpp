/*
 * Provides the controls and layout that the repeater editors share. A derived editor owns the
 * measure view and passes the same one to addControls() and layOut(), while the switches write
 * straight to the repeater when clicked.
 */
#include "effect_ui/BarRepeaterEditor.h"

#include "effects/time/BarRepeater.h"

namespace spinroll
{
namespace
{
constexpr int margin = 4;
constexpr int knobSize = 80;
constexpr int firstKnobX = 150;
constexpr juce::Point<int> buttonSize { 100, 25 };
constexpr int buttonSpacing = 30;

/** Size, window, pitch, move or tempo, position and fade, left to right. */
constexpr std::array knobs { BarRepeater::grainSize, BarRepeater::window,   BarRepeater::pitch,
                             BarRepeater::move,      BarRepeater::position, BarRepeater::fade };
} // namespace

BarRepeaterEditor::BarRepeaterEditor (BarRepeater& processor, int numSliders)
    : EffectEditor (processor, numSliders), repeater (processor)
{
    for (auto* button : { &gateButton, &dynamicsButton })
        button->setClickingTogglesState (true);

    // JUCE has already toggled the button when onClick runs, so its state is the new value to
    // store.
    gateButton.onClick = [this] { repeater.setGateEnabled (gateButton.getToggleState()); };
    dynamicsButton.onClick = [this] { repeater.setDynamicsEnabled (dynamicsButton.getToggleState()); };
}

void BarRepeaterEditor::addControls (juce::Component& measureView)
{
    addChildren ({ &measureView, &gateButton, &dynamicsButton });
}

void BarRepeaterEditor::layOut (juce::Component& measureView, int rightStrip)
{
    const int w = getWidth(), h = getHeight();
    // The lower half starts here: at a height of 250 the knobs and the first switch sit at 129,
    // the second switch at 159.
    const int row = h / 2 + margin;

    measureView.setBounds (margin, margin, std::max (0, w - 2 * margin - rightStrip), std::max (0, h / 2 - 2 * margin));
    gateButton.setBounds (margin, row, buttonSize.x, buttonSize.y);
    dynamicsButton.setBounds (margin, row + buttonSpacing, buttonSize.x, buttonSize.y);

    // The order of the array is the order on screen. Knobs start at 150, 230 and so on up to 550,
    // so the last one ends at 630 whatever the editor's width is.
    for (size_t i = 0; i < knobs.size(); ++i)
        slider (knobs[i]).setBounds (firstKnobX + static_cast<int> (i) * knobSize, row, knobSize, knobSize);
}
} // namespace spinroll
