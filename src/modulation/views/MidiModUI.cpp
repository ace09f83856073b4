/*
 * Shows the curve of one MIDI modulator at a time, with a column of buttons to pick it. A click
 * passes the button's index to show(), which hands that modulator to the curve editor and the base
 * class; the buttons are then lit from the shown modulator's source. The order of the list must
 * therefore match the order of the sources.
 */
#include "modulation/views/MidiModUI.h"

#include "modulation/views/ModViewHelpers.h"

namespace spinroll
{
namespace
{
/** In the order of MidiMod::MidiType. */
constexpr std::array sources {
    std::pair ("Velocity", Icon::velocityIcon), std::pair ("Aftertouch", Icon::aftertouchIcon),
    std::pair ("MPE X", Icon::mpeXIcon),        std::pair ("MPE Y", Icon::mpeYIcon),
    std::pair ("Note", Icon::noteIcon),         std::pair ("Release", Icon::releaseIcon)
};
} // namespace

MidiModUI::MidiModUI (AutoMod::List* modulators) : AutoModUI (nullptr), list (modulators)
{
    addAndMakeVisible (curveEditor);

    for (const auto& [name, icon] : sources)
    {
        const auto filledWith = [path = getIconPath (icon)] (juce::Colour colour) {
            return modViews::makeOutlinedIcon (path, { {}, 0.0f }, colour);
        };

        auto* button = sourceButtons.add (new juce::DrawableButton (name, juce::DrawableButton::ImageFitted));
        button->setImages (filledWith (juce::Colours::white.withAlpha (0.6f)).get(), nullptr, nullptr, nullptr,
                           filledWith (juce::Colours::purple).get());
        button->setTooltip (juce::String (name) + " Modulation Source");
        button->setClickingTogglesState (true);
        button->onClick = [this, button] { show (sourceButtons.indexOf (button)); };
        addAndMakeVisible (button);
    }

    show (0);
}

void MidiModUI::show (int index)
{
    const auto mod = list != nullptr ? list->getObjectPointer (index) : nullptr;

    if (auto* midiMod = dynamic_cast<MidiMod*> (mod))
    {
        curveEditor.setCurve (&midiMod->getCurve());
        setModulator (midiMod);
    }

    // Runs even when no modulator was found: the click has already toggled the button, and this
    // sets the lights back to the curve that is still shown.
    updateButtonStates();
}

void MidiModUI::updateButtonStates()
{
    const auto* shown = dynamic_cast<MidiMod*> (getModulator());

    for (int i = 0; i < sourceButtons.size(); ++i)
        sourceButtons[i]->setToggleState (shown != nullptr && i == static_cast<int> (shown->getSource()),
                                          juce::dontSendNotification);
}

void MidiModUI::resized()
{
    auto area = getLocalBounds().reduced (2);
    // The buttons sit in square cells: 304 pixels of height leave 300, so six cells of 50.
    const auto cell = area.getHeight() / static_cast<int> (sources.size());
    auto column = area.removeFromLeft (cell);

    for (auto* button : sourceButtons)
        button->setBounds (column.removeFromTop (cell).reduced (2));

    curveEditor.setBounds (area.reduced (4));
}

std::unique_ptr<juce::Component> MidiMod::getEditor()
{
    // The editor gets the whole list, not this modulator, and opens on the first entry.
    return std::make_unique<MidiModUI> (siblings);
}
} // namespace spinroll
