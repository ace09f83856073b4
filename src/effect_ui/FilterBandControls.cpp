/*
 * Edits the equaliser's selected band through one strip of widgets that all bands share. A button
 * or selector goes through editingBand(), which finds the band at that moment, applies the edit
 * and calls refreshUI(). That in turn copies the band's state into the widgets, points the three
 * sliders at the band's own parameters and lays the strip out again, since the gain slider may
 * have come or gone. With no band selected, edits do nothing and the widgets keep their last state
 * under a grey background.
 */
#include "effect_ui/FilterBandControls.h"

#include "effects/tone/BalanciaEQAP.h"

namespace spinroll
{
namespace
{
/** The types on offer, by id; the bell (7) is left out, since it is designed as the peak. */
constexpr std::array<std::pair<Icon, FilterType>, 7> bandTypes { { { Icon::lowPassIcon, FilterType::lowPass },
                                                                   { Icon::highPassIcon, FilterType::highPass },
                                                                   { Icon::bandPassIcon, FilterType::bandPass },
                                                                   { Icon::notchIcon, FilterType::notch },
                                                                   { Icon::lowShelfIcon, FilterType::lowShelf },
                                                                   { Icon::highShelfIcon, FilterType::highShelf },
                                                                   { Icon::peakIcon, FilterType::peak } } };

// The second number serves as the item's id and is what setOrder() receives. Each step of it adds
// 12 dB, so 4 stands for 48 dB per octave.
constexpr std::array<std::pair<const char*, int>, 4> bandSlopes {
    { { "12 dB/Oct", 1 }, { "24 dB/Oct", 2 }, { "48 dB/Oct", 4 }, { "96 dB/Oct", 8 } }
};

const juce::Colour noBandColour { 0xff555555 };
constexpr int orderWidth = 75, leastControlHeight = 17;

void nameSlider (QM_Slider& slider, const juce::String& name)
{
    if (slider.getName() != name)
        slider.setName (name);

    slider.refreshLabel();
}

// The two kinds of button read different colour ids, so setting those of the wrong kind would have
// no visible effect. Brightness stops at its maximum, so the factor of 2.5 takes many colours to
// full brightness.
void colourButton (juce::Button& button, juce::Colour colour, float onBrightness, bool isDrawable)
{
    if (isDrawable)
    {
        button.setColour (juce::DrawableButton::backgroundColourId, colour.withMultipliedBrightness (0.5f));
        button.setColour (juce::DrawableButton::backgroundOnColourId, colour.withMultipliedBrightness (onBrightness));
        button.setColour (juce::DrawableButton::textColourOnId, colour.withMultipliedBrightness (2.5f));
        button.setColour (juce::DrawableButton::textColourId, colour);
        return;
    }

    button.setColour (juce::TextButton::buttonColourId, colour.withMultipliedBrightness (0.5f));
    button.setColour (juce::TextButton::buttonOnColourId, colour.withMultipliedBrightness (onBrightness));
    button.setColour (juce::TextButton::textColourOnId, colour.withMultipliedBrightness (2.5f));
    button.setColour (juce::TextButton::textColourOffId, colour);
}
} // namespace

// The sliders start on the first band's three parameters, in the order frequency, gain, Q.
// refreshUI() moves them to the selected band.
FilterBandControls::FilterBandControls (BalanciaEQAP& eqToShow)
    : eq (eqToShow),
      freqSlider (&eq.param (BalanciaEQAP::firstBandParam)),
      gainSlider (&eq.param (BalanciaEQAP::firstBandParam + 1)),
      qSlider (&eq.param (BalanciaEQAP::firstBandParam + 2))
{
    nameSlider (freqSlider, "Freq");
    nameSlider (gainSlider, "Gain");
    nameSlider (qSlider, "Q");

    setRepaintsOnMouseActivity (true);
    setFocusContainerType (FocusContainerType::focusContainer);
    setWantsKeyboardFocus (true);

    setButtonIcons (enableButton, Icon::powerIcon, Icon::powerOnIcon);

    // The state flips before onClick runs, so the handlers below read the new value from
    // getToggleState().
    for (auto* button : std::initializer_list<juce::Button*> { &enableButton, &leftButton, &rightButton })
        button->setClickingTogglesState (true);

    for (auto* child :
         std::initializer_list<juce::Component*> { &freqSlider, &gainSlider, &qSlider, &enableButton, &typeSelector,
                                                   &orderSelector, &leftButton, &rightButton, &removeButton })
        addAndMakeVisible (child);

    enableButton.onClick = editingBand (
        [this] (FilterBand& band)
        {
            band.setActive (enableButton.getToggleState());
            eq.refreshResponseCurves (getWidth());
        });
    // Removing a band marks it as out of use and deletes nothing here.
    removeButton.onClick = editingBand (
        [this] (FilterBand& band)
        {
            band.setInUse (false);
            eq.refreshResponseCurves (getWidth());
        });
    typeSelector.onChange = editingBand (
        [this] (FilterBand& band)
        {
            // With nothing chosen the index is -1, and the id becomes 0 instead of being read from
            // outside the list.
            const auto index = typeSelector.getSelectedIndex();
            const auto id =
                juce::isPositiveAndBelow (index, typeSelector.getNumItems()) ? typeSelector.getItemId (index) : 0;
            band.setFilterType ((FilterType) id);
            eq.moveFilter (eq.getSelectedBand());
        });
    orderSelector.onChange = editingBand (
        [this] (FilterBand& band)
        {
            band.setOrder (orderSelector.getSelectedId());
            eq.rebuildFilter (eq.getSelectedBand());
        });
    leftButton.onClick = editingBand ([this] (FilterBand& band) { band.setProcessLeft (leftButton.getToggleState()); });
    rightButton.onClick =
        editingBand ([this] (FilterBand& band) { band.setProcessRight (rightButton.getToggleState()); });

    for (const auto& [icon, type] : bandTypes)
        typeSelector.addIconItem (icon, (int) type);

    for (const auto& [text, sections] : bandSlopes)
        orderSelector.addItem (text, sections);

    // Shows the present band at once, since listening brings only later changes. Both selectors
    // must be filled by now, or the band's type and order would not be found in them.
    refreshUI();
    eq.addChangeListener (this);
}

// The equaliser must outlive these controls, as it is still used here.
FilterBandControls::~FilterBandControls()
{
    eq.removeChangeListener (this);
}

// Gives null for an index outside the bands, so callers have to test the result.
FilterBand* FilterBandControls::getSelectedBand() const
{
    const auto index = eq.getSelectedBand();
    return juce::isPositiveAndBelow (index, BalanciaEQAP::numBands) ? &eq.getBand (index) : nullptr;
}

// The returned function holds the edit but no band, so one handler serves whichever band is
// selected when it runs. The refresh afterwards matters because an edit can change other widgets:
// a new type may enable or disable the gain, which shows or hides its slider.
std::function<void()> FilterBandControls::editingBand (std::function<void (FilterBand&)> edit)
{
    return [this, edit = std::move (edit)]
    {
        if (auto* band = getSelectedBand())
        {
            edit (*band);
            refreshUI();
        }
    };
}

void FilterBandControls::refreshUI()
{
    if (auto* band = getSelectedBand())
    {
        takeColour (band->getColour());
        // Sending notifications here would run the onClick handlers, which write to the band and
        // call refreshUI() again.
        enableButton.setToggleState (band->isActive(), juce::dontSendNotification);
        leftButton.setToggleState (band->processesLeft(), juce::dontSendNotification);
        rightButton.setToggleState (band->processesRight(), juce::dontSendNotification);

        // From here on the sliders act on this band's parameters directly, without going through
        // editingBand().
        freqSlider.setMidiParam (band->getFreqParam(), true);
        gainSlider.setMidiParam (band->getGainParam(), true);
        qSlider.setMidiParam (band->getQParam(), true);

        // Showing a band never writes to it: a type or an order that is not offered shows as no choice.
        typeSelector.setSelectedIndex (typeSelector.indexOfItemId ((int) band->getFilterType()));
        orderSelector.setSelectedId (band->getOrder(), juce::dontSendNotification);

        // A band without a gain parameter, or with a disabled one, loses the slider, and resized()
        // shares its room between the other two.
        const auto gainIsUsed = band->getGainParam() != nullptr && band->getGainParam()->isEnabled();
        gainSlider.setVisible (gainIsUsed);
    }

    // Called directly, since the strip's own size has not changed. Both calls also run with no
    // band selected, which brings up the grey background.
    resized();
    repaint();
}

void FilterBandControls::takeColour (juce::Colour bandColour)
{
    colourButton (enableButton, bandColour, 1.0f, true);
    colourButton (leftButton, bandColour, 0.9f, false);
    colourButton (rightButton, bandColour, 0.9f, false);

    setColour (Palette::background, bandColour.withMultipliedBrightness (0.25f));
    setColour (Palette::panelLight, bandColour.withMultipliedBrightness (0.7f));
    setColour (Palette::panel, bandColour.withMultipliedBrightness (0.5f));

    // Must follow the setColour() calls above, because it hands the sliders the colours that are
    // set on this component at that moment.
    for (auto* slider : { &freqSlider, &gainSlider, &qSlider })
        copyAllExplicitColoursTo (*slider);
}

void FilterBandControls::paint (juce::Graphics& g)
{
    refreshColors();
    const auto* band = getSelectedBand();
    // Every band colour is brought to the same brightness and laid on at a third of full opacity,
    // so what lies behind the strip shows through.
    g.fillAll ((band != nullptr ? band->getColour() : noBandColour).withBrightness (0.5f).withAlpha (0.33f));
}

void FilterBandControls::resized()
{
    const auto w = getWidth(), h = getHeight();
    // b is the side of the square buttons and c the gap around them. A height of 30 gives 22 and
    // 4; a height of 20 gives 17 and 1, since b goes no lower than 17.
    const auto b = std::max (h - 8, leastControlHeight), c = (h - b) / 2;

    enableButton.setBounds (c, c, b, b);
    typeSelector.setBounds (enableButton.getRight(), c, 2 * b, b);
    orderSelector.setBounds (typeSelector.getRight(), c, orderWidth, b);

    const auto m = orderSelector.getRight();

    if (gainSlider.isVisible())
    {
        // What is left after six gaps and three buttons is split in three. At 500 by 30, m is 145
        // and each slider gets 265 / 3, or 88 pixels, so the Q slider ends at 421.
        const auto f = std::max (0, (w - m - 6 * c - 3 * b) / 3);
        freqSlider.setBounds (m + c, c, f, b);
        gainSlider.setBounds (freqSlider.getRight() + c, c, f, b);
        qSlider.setBounds (gainSlider.getRight() + c, c, f, b);
    }
    else
    {
        // One slider fewer also means one gap fewer. In the same 500 by 30 each gets 134 pixels,
        // and the Q slider again ends at 421, so the buttons after it stay in place.
        const auto f = std::max (0, (w - m - 5 * c - 3 * b) / 2);
        freqSlider.setBounds (m + c, c, f, b);
        qSlider.setBounds (freqSlider.getRight() + c, c, f, b);
    }

    // Taken from the Q slider, the last one in both layouts. The left and right buttons touch each
    // other, and the remove button stands one gap further on.
    const auto end = qSlider.getRight();
    leftButton.setBounds (end + c, c, b, b);
    rightButton.setBounds (end + c + b, c, b, b);
    removeButton.setBounds (end + 2 * c + 2 * b, c, b, b);
}

} // namespace spinroll
