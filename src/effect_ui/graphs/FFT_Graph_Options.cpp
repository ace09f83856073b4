/*
 * A panel of three rows of three buttons, where each row sets one member of choices. A click
 * stores the button's position in that member, updates the toggles of all rows and then calls
 * onChange. Choices set from outside take the same path to the toggles but do not call onChange.
 * The layout leaves a gap above each row, into which paint() writes the row's label.
 */
#include "effect_ui/graphs/FFT_Graph_Options.h"

#include "modulation/views/GraphPainting.h"
#include "support/JuceCompat.h"
#include "ui/style/Painting.h"

namespace spinroll
{
namespace
{
constexpr int titleHeight = 20, labelHeight = 15, margin = 4;

juce::Path makeSpectrumIcon()
{
    constexpr std::array<juce::Point<float>, 9> corners {
        { { 0, 10 }, { 1, 8 }, { 3, 0 }, { 5, 8 }, { 6, 8 }, { 7, 3 }, { 8, 8 }, { 12, 8 }, { 13, 10 } }
    };
    juce::Path icon;
    icon.startNewSubPath (corners.front());

    for (const auto corner : corners)
        icon.lineTo (corner);

    // The outline is left open, but both ends lie on the base line at 10, so a fill closes it
    // along the bottom.
    return icon;
}

/** The spectrum icon filled as the colouring would fill the spectra. */
std::unique_ptr<juce::Drawable> makeColouringIcon (FFT_Graph_Options::Colouring colouring, juce::Colour text)
{
    auto icon = std::make_unique<juce::DrawablePath>();
    icon->setPath (makeSpectrumIcon());

    if (colouring == FFT_Graph_Options::mono)
    {
        icon->setFill (text);
        return icon;
    }

    // Spectrum starts and ends in red, with the hue turned by each stop's own position in between.
    // Highlight goes from the text colour to orange at x = 5 and back.
    auto fill = colouring == FFT_Graph_Options::spectrum
                    ? juce::ColourGradient (juce::Colours::red, 0.0f, 0.0f, juce::Colours::red, 10.0f, 0.0f, false)
                    : juce::ColourGradient (text, 0.0f, 0.0f, text, 10.0f, 0.0f, false);

    if (colouring == FFT_Graph_Options::spectrum)
        for (const auto stop : { 0.2f, 0.4f, 0.6f, 0.8f })
            fill.addColour (stop, juce::Colours::red.withRotatedHue (stop));
    else
        fill.addColour (0.5, juce::Colours::orange);

    icon->setFill (juce::FillType (fill));
    return icon;
}
} // namespace

FFT_Graph_Options::FFT_Graph_Options()
{
    // The order in which buttons are added fixes the number each one stands for: Out is 0, In/Out
    // 1 and Diff 2. Reordering them changes the meaning of choices that are already held.
    for (const auto* text : { "Out", "In/Out", "Diff" })
        addButton (rows[0], std::make_unique<juce::TextButton> (text));

    const auto text = findColour (Palette::text);

    for (const auto& [name, colouring] :
         { std::pair { "Spectrum", spectrum }, { "Mono", mono }, { "Highlight", highlight } })
    {
        auto button = std::make_unique<juce::DrawableButton> (name, juce::DrawableButton::ImageFitted);
        // The button copies the drawable, so the temporary icon may go at the end of the line.
        button->setImages (makeColouringIcon (colouring, text).get());
        addButton (rows[1], std::move (button));
    }

    for (const auto* label : { "S", "M", "L" })
        addButton (rows[2], std::make_unique<juce::TextButton> (label));

    refreshUI();
}

void FFT_Graph_Options::addButton (Row& row, std::unique_ptr<juce::Button> button)
{
    // Taken before the button is added, so it is the position the button will have. The callback
    // also keeps a reference to the row, which must therefore stay where it is in memory.
    const auto index = row.buttons.size();
    button->onClick = [this, &row, index]
    {
        // The choice is stored before onChange runs, so a listener already reads the new one.
        choices.*row.choice = index;
        refreshUI();

        if (onChange != nullptr)
            onChange();
    };
    addAndMakeVisible (row.buttons.add (std::move (button)));
}

void FFT_Graph_Options::setChoices (Choices newChoices)
{
    choices = newChoices;
    refreshUI();
}

void FFT_Graph_Options::refreshUI()
{
    for (auto& row : rows)
        for (int index = 0; index < row.buttons.size(); ++index)
            row.buttons[index]->setToggleState (index == choices.*row.choice, juce::dontSendNotification);
}

void FFT_Graph_Options::paint (juce::Graphics& g)
{
    refreshColors();
    paintAsSmallContainer (g, this);

    const auto text = findColour (Palette::text);
    g.setColour (text);
    g.setFont (compat::makeFont (15.0f, juce::Font::italic));
    g.drawText ("Spectrum", 0, 0, getWidth(), titleHeight, juce::Justification::centred);

    g.setColour (text.withAlpha (0.7f));
    g.setFont (compat::makeFont (13.0f, juce::Font::italic));

    for (const auto& row : rows)
        if (const auto* first = row.buttons.getFirst())
            g.drawText (row.label, 0, first->getY() - labelHeight, getWidth(), labelHeight,
                        juce::Justification::centred);
}

void FFT_Graph_Options::resized()
{
    // Six equal parts, for three rows and the gap above each. A height of 216 gives 30, with rows
    // at 50, 114 and 178, the last ending at 208. A panel that is too small gives 0, not a
    // negative size.
    const auto rowHeight = std::max (0, (getHeight() - 16 - titleHeight) / 6);
    const auto columnWidth = std::max (0, (getWidth() - 2 * margin) / 3);
    auto top = rowHeight + titleHeight;

    for (auto& row : rows)
    {
        for (int index = 0; index < row.buttons.size(); ++index)
            row.buttons[index]->setBounds (margin + index * columnWidth, top, columnWidth, rowHeight);

        top += rowHeight + rowHeight + margin;
    }
}

} // namespace spinroll
