/*
 * Implements the parametric EQ's editor and its band selector around one shared state, the EQ's
 * selected band. The selector and the graph work on the EQ itself, and refreshUI() passes the
 * selection on to the child views and then lays out and repaints. The layout has a compact form
 * with the graph alone and a full form whose side column is wide or narrow, depending on the side
 * button's toggle state. The functions at the end let the processor create this editor and prepare
 * the frame around it.
 */
#include "effect_ui/BalanciaEditor.h"
#include "ui/frame/AP_Editor.h"
#include "ui/style/StyleSheet.h"

#include "effects/tone/BalanciaEQAP.h"
#include "ui/widgets/CustomMenuItem.h"

namespace spinroll
{
namespace
{
constexpr int naturalWidth = 800, naturalHeight = 400;
constexpr int wideSide = 70, narrowSide = 24;
const juce::Colour noBandText { 0xff808080 };

/** The icon of a band's type, in the band's colour; the bell and the peak share one. */
juce::DrawablePath makeBandIcon (const FilterBand& band, juce::Colour colour)
{
    constexpr std::array<std::pair<FilterType, Icon>, 8> icons { { { FilterType::lowPass, Icon::lowPassIcon },
                                                                   { FilterType::highPass, Icon::highPassIcon },
                                                                   { FilterType::bandPass, Icon::bandPassIcon },
                                                                   { FilterType::notch, Icon::notchIcon },
                                                                   { FilterType::lowShelf, Icon::lowShelfIcon },
                                                                   { FilterType::highShelf, Icon::highShelfIcon },
                                                                   { FilterType::bell, Icon::peakIcon },
                                                                   { FilterType::peak, Icon::peakIcon } } };
    // A type that is not in the table leaves the path empty, so the icon draws nothing.
    juce::DrawablePath icon;

    for (const auto& [type, picture] : icons)
        if (type == band.getFilterType())
            icon.setPath (getIconPath (picture));

    icon.setStrokeFill (colour);
    icon.setStrokeType (juce::PathStrokeType (1.5f));
    icon.setFill (colour.withAlpha (0.2f));
    return icon;
}
} // namespace

//==============================================================================
BalanciaEditor::FilterSelectorCombo::FilterSelectorCombo (BalanciaEQAP& eqToShow) : eq (eqToShow)
{
    setName ("Filter Select");
}

void BalanciaEditor::FilterSelectorCombo::paint (juce::Graphics& g)
{
    g.fillAll (findColour (juce::ComboBox::backgroundColourId));
    const auto selected = eq.getSelectedBand();

    // The selection can lie outside the bands, and getBand() must not be asked for such an index;
    // the neutral text stands in for the badge.
    if (! juce::isPositiveAndBelow (selected, BalanciaEQAP::numBands))
    {
        g.setColour (noBandText);
        g.drawText ("filter", getLocalBounds(), juce::Justification::centred, true);
        return;
    }

    const auto colour = eq.getBand (selected).getColour();
    const auto badge = getLocalBounds().toFloat().reduced (2.0f);
    g.setColour (colour);
    g.drawEllipse (badge, 1.5f);
    g.setColour (colour.withAlpha (0.3f));
    g.fillEllipse (badge);
    g.setColour (colour);
    g.drawText (juce::String (selected + 1), badge, juce::Justification::centred, false);
}

void BalanciaEditor::FilterSelectorCombo::showPopup()
{
    juce::PopupMenu menu;

    for (int index = 0; index < BalanciaEQAP::numBands; ++index)
    {
        const auto& band = eq.getBand (index);
        auto colour = band.getColour();

        // Inactive bands stay in the menu and can be chosen; they are only drawn almost grey, and
        // the icon below takes the same faded colour.
        if (! band.isActive())
            colour = colour.withMultipliedSaturation (0.05f);

        juce::PopupMenu::Item item (juce::String (index + 1));
        // Ids start at 1 because a JUCE menu reports 0 when it is dismissed without a choice,
        // which would otherwise look like the first band.
        item.itemID = index + 1;
        item.colour = colour;
        item.isTicked = index == eq.getSelectedBand();
        item.image = std::make_unique<juce::DrawablePath> (makeBandIcon (band, colour));
        menu.addItem (std::move (item));
    }

    // The menu is asynchronous, so the editor can be deleted while it is open. The callback
    // therefore holds a SafePointer, which turns null with the box, instead of a bare this.
    menu.showMenuAsync (dropDownOptionsFor (*this),
                        [box = SafePointer (this)] (int result)
                        {
                            if (box != nullptr)
                                box->choose (result);
                        });
}

void BalanciaEditor::FilterSelectorCombo::choose (int result)
{
    // A dismissed menu gives 0 and so index -1, which the range test below rejects; id 3 gives
    // index 2, shown as "3" on the badge.
    const auto index = result - 1;

    if (juce::isPositiveAndBelow (index, BalanciaEQAP::numBands) && index != eq.getSelectedBand())
    {
        // Placing comes before selecting, so that the band is already in use when the selection
        // moves to it. Choosing the band that is selected already does neither.
        if (! eq.getBand (index).isInUse())
            placeBand (eq, index, 0.5f);

        eq.setSelectedBand (index);
    }

    // Runs for a dismissed menu too, since the box has to leave its popup state whatever the
    // result was.
    hidePopup();
    repaint();
}

//==============================================================================
BalanciaEditor::BalanciaEditor (BalanciaEQAP& eqToShow)
    : EffectEditor (eqToShow, BalanciaEQAP::mixAlias + 1),
      eq (eqToShow),
      bandControls (eqToShow),
      graph (eqToShow),
      bandSelector (eqToShow),
      levelMeter (&eqToShow.outNode, "Gain"),
      limiterPanel (eqToShow.getLimiter())
{
    setName ("Para EQ UI");
    listenTo (eq);
    setRepaintsOnMouseActivity (true);
    setFocusContainerType (FocusContainerType::focusContainer);
    setWantsKeyboardFocus (true);

    sideButton.setClickingTogglesState (true);
    // JUCE flips the toggle state before it calls onClick, so resized() already reads the new
    // state. The editor's size does not change with a click, so the layout has to be asked for
    // here.
    sideButton.onClick = [this] { resized(); };

    addChildren ({ &bandControls, &graph, &sideButton, &bandSelector, &levelMeter, &limiterPanel });
    levelMeter.addSliderParam (&eq.param (BalanciaEQAP::postGain), false);
    graph.addChangeListener (this);

    setNaturalSize (naturalWidth, naturalHeight, Layouts::fullAndCompact);
    refreshUI();
}

BalanciaEditor::~BalanciaEditor()
{
    // The graph is a member and still exists here, so the editor can take itself off the listener
    // list before it is torn down.
    graph.removeChangeListener (this);
}

// The selection is handed to the graph before the band controls refresh. The layout runs
// afterwards even if the size is the same, and the repaint brings the selector's badge up to date.
void BalanciaEditor::refreshUI()
{
    graph.setFocusedFilter (eq.getSelectedBand());
    bandControls.refreshUI();
    limiterPanel.refreshUI();
    resized();
    repaint();
}

void BalanciaEditor::resized()
{
    if (isCompact())
    {
        fillWith (graph);
        graph.toFront (false);
        return;
    }

    const auto w = getWidth(), h = getHeight();
    const auto wide = sideButton.getToggleState();
    sideButton.setButtonText (wide ? ">>" : "<<");

    const auto side = wide ? wideSide : narrowSide;
    // The strip under the graph is a twentieth of the height: at 400 it is 20 high and starts at
    // 376, while the graph ends at 372, which leaves a gap of 4.
    const auto s = (float) h * 0.05f;
    const auto n = (int) s;
    const auto stripTop = (int) ((float) h - s - 4.0f);

    bandSelector.setBounds (0, stripTop, n, n);
    const auto stripLeft = bandSelector.getRight() + 4;
    bandControls.setBounds (stripLeft, stripTop, std::max (0, w - stripLeft - 28), n);
    graph.setBounds (0, 0, std::max (0, w - side - 4), std::max (0, (int) ((float) h - s - 8.0f)));

    // The side column starts 4 to the right of the graph and its heights are fifths of the
    // graph's, so the graph must have its bounds by now. At 800 wide the column starts at 730 when
    // wide and at 776 when narrow.
    const auto f = graph.getRight() + 4, g = graph.getHeight();
    auto& mix = slider (BalanciaEQAP::mixAlias);

    if (wide)
    {
        mix.setBounds (w - 60, graph.getY() + 10, 50, 50);
        levelMeter.setBounds (w - 50, g / 5 + 4, 30, 2 * g / 5);
        limiterPanel.setBounds (f, levelMeter.getBottom() + 4, std::max (0, w - f - 4), std::max (0, 2 * g / 5 - 30));
    }
    else
    {
        // Mix, meter and limiter are stacked, each placed from the bottom of the one before. With
        // a graph 372 high they cover 0 to 74, 78 to 226 and 230 to 350, so the limiter ends just
        // above the side button, which starts at 352.
        mix.setBounds (f, graph.getY(), std::max (0, w - f), g / 5);
        levelMeter.setBounds (f, mix.getBottom() + 4, std::max (0, w - f), 2 * g / 5);
        limiterPanel.setBounds (f, levelMeter.getBottom() + 4, std::max (0, w - f), std::max (0, 2 * g / 5 - 28));
    }

    sideButton.setBounds (graph.getRight() + 4, graph.getBottom() - 20, 20, 20);
}

juce::Component* BalanciaEQAP::createNativeUI()
{
    return new BalanciaEditor (*this);
}

juce::AudioProcessorEditor* BalanciaEQAP::createEditor()
{
    StyleSheet::setDefaultSeed (juce::Colours::aquamarine.withBrightness (0.1f));
    auto* editor = InternalPlugin::createEditor();

    // The recorded modulations are shown only if the base class built an AP_Editor; another
    // editor, or null, is returned as it came.
    if (auto* frame = dynamic_cast<AP_Editor*> (editor))
        frame->getLayout().showRecMods (true);

    return editor;
}

} // namespace spinroll
