/*
 * Draws one button per favourite slot, and each asks the processor for its preset's name on every
 * click and repaint, so there is no copy to keep in step. When the processor reports a change, the
 * row repaints through an async update, because JUCE may deliver that report on a thread other
 * than the message thread.
 */
#include "ui/frame/PresetQuickLaunch.h"

#include "core/InternalPlugin.h"
#include "ui/style/Painting.h"

namespace spinroll
{
PresetQuickLaunch::PresetButton::PresetButton (InternalPlugin& owner, int favouriteSlot)
    : processor (owner), slot (favouriteSlot)
{
    setRepaintsOnMouseActivity (true);
}

void PresetQuickLaunch::PresetButton::mouseDown (const juce::MouseEvent& e)
{
    const auto presetName = processor.getFavorite (slot);

    // An empty name stands for a free slot, which is also why clearing stores one. The mark at the
    // right edge counts only in a set slot; in a free one a click anywhere stores the current
    // preset.
    if (presetName.isEmpty())
        processor.setFavorite (slot, processor.getCurrentPresetName());
    else if (isOnClearMark (e.x))
        processor.setFavorite (slot, {});
    else
        processor.loadPreset (presetName, false);
}

void PresetQuickLaunch::PresetButton::paint (juce::Graphics& g)
{
    const auto [w, h] = getSizeOf (*this);
    const auto presetName = processor.getFavorite (slot);
    const auto isSet = presetName.isNotEmpty();

    g.setColour (findColour (Palette::panelLight)
                     .withMultipliedBrightness ((isMouseOver (true) ? 1.5f : 1.0f) * (isSet ? 1.2f : 1.0f)));
    g.fillRoundedRectangle (getLocalBounds().reduced (2).toFloat(), h / 4.0f);

    g.setColour (
        findColour (isSet && presetName == processor.getCurrentPresetName() ? Palette::accent : Palette::text));
    g.drawText (isSet ? presetName : " - set - ",
                getLocalBounds().reduced (0, 4).withTrimmedLeft (10).withTrimmedRight (29),
                juce::Justification::centredLeft);

    g.setFont (15.0f);
    // The red depends on where the mouse is within the button, so mouseMove() has to repaint; the
    // repaint on mouse activity does not cover plain moves.
    g.setColour (isSet && isMouseOver() && isOnClearMark (getMouseXYRelative().x) ? juce::Colours::darkred
                                                                                  : juce::Colours::lightgrey);
    // The mark spans from 23 to 8 pixels before the right edge, inside the 25 pixels that
    // isOnClearMark() accepts.
    g.drawText (isSet ? "x" : "+", juce::Rectangle (w - 23.0f, h / 2.0f - 7.5f, 15.0f, 15.0f),
                juce::Justification::centred);

    paintShine (g, this);
}

PresetQuickLaunch::PresetQuickLaunch (InternalPlugin& owner) : processor (owner)
{
    for (int slot = 0; slot < InternalPlugin::numFavourites; ++slot)
        addAndMakeVisible (buttons.add (std::make_unique<PresetButton> (processor, slot)));

    processor.addListener (this);
}

PresetQuickLaunch::~PresetQuickLaunch()
{
    // The processor outlives this row and would otherwise go on calling a deleted listener.
    processor.removeListener (this);
}

void PresetQuickLaunch::paint (juce::Graphics& g)
{
    constexpr float corner = 4.0f;

    g.setColour (findColour (Palette::panel));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), corner);
    g.setColour (findColour (Palette::panelLight));
    g.drawRoundedRectangle (getLocalBounds().toFloat(), corner, 1.0f);
}

void PresetQuickLaunch::resized()
{
    constexpr int widthPerButton = 100, fewestButtons = 4;
    // The limits need at least four slots to exist. A width of 650 shows six buttons if there are
    // that many; below 400 there are still four, only narrower.
    const auto numShown = juce::jlimit (fewestButtons, buttons.size(), getWidth() / widthPerButton);
    const auto area = getLocalBounds().reduced (4);

    for (int index = 0; index < buttons.size(); ++index)
    {
        buttons[index]->setVisible (index < numShown);
        // Multiplying before dividing spreads the rounding: 402 pixels for four buttons put them
        // at 0, 100, 201 and 301. Buttons past the last shown one get bounds beyond the right edge
        // but are hidden.
        buttons[index]->setBounds (
            area.withWidth (area.getWidth() / numShown).translated (index * area.getWidth() / numShown, 0));
    }
}
} // namespace spinroll
