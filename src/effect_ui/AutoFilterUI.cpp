/*
 * Builds the auto-filter's editor and keeps its layout in step with the filter. refreshUI() binds
 * the graph's handle to the parameters and then lays out again, while resized() shows either the
 * graph alone or the graph with its bars and the modulator row. The layout asks the gain parameter
 * each time whether it is enabled, so no copy of that state is kept here.
 */
#include "effect_ui/AutoFilterUI.h"
#include "ui/style/StyleSheet.h"

#include "effects/tone/AutoFilterProcessor.h"

namespace spinroll
{
namespace
{
constexpr int naturalWidth = 600, naturalHeight = 500;
constexpr int mixColumn = 30, mixWidth = 20, barHeight = 17;
constexpr float graphShare = 0.66f;
} // namespace

AutoFilterUI::AutoFilterUI (AutoFilterProcessor& filterToShow)
    : EffectEditor (filterToShow),
      filter (filterToShow),
      modRow (&filterToShow),
      graph (filterToShow.createFilterGraph())
{
    setName ("filter control");
    setFocusContainerType (FocusContainerType::focusContainer);
    setWantsKeyboardFocus (true);

    addChildren ({ &modRow, graph.get() });
    graph->showTypeSelector();
    graph->setFadeSelectors (true);
    graph->refreshUI();

    listenTo (filter);
    setNaturalSize (naturalWidth, naturalHeight, Layouts::fullAndCompact);
    refreshUI();
}

void AutoFilterUI::refreshUI()
{
    using P = AutoFilterProcessor;
    graph->linkHandle (filter.param (P::freq), filter.param (P::res), filter.param (P::gain));
    // The gain bar can come or go while the editor's bounds stay the same, and JUCE calls
    // resized() by itself only when the size changes.
    resized();
}

void AutoFilterUI::resized()
{
    using P = AutoFilterProcessor;

    if (isCompact())
    {
        fillWith (*graph);
        graph->toFront (false);
        return;
    }

    const auto w = getWidth(), h = getHeight();
    graph->setBounds (0, 0, std::max (0, w - mixColumn), (int) (graphShare * (float) h));
    slider (P::mixAlias).setBounds (w - 25, 0, mixWidth, graph->getHeight());

    const auto half = graph->getWidth() / 2, x = graph->getX(), y = graph->getBottom();
    const auto hasGain = filter.param (P::gain).isEnabled();
    auto& gainBar = slider (P::gain);

    if (hasGain)
    {
        // At a width of 600 the graph is 570 wide and half is 285, so the bars are 190 wide and
        // start at 0, 190 and 380.
        const auto third = 2 * half / 3;
        slider (P::freq).setBounds (x, y, third, barHeight);
        slider (P::res).setBounds (x + 2 * half / 3, y, third, barHeight);
        gainBar.setBounds (x + 4 * half / 3, y, third, barHeight);
    }
    else
    {
        slider (P::freq).setBounds (x, y, half, barHeight);
        slider (P::res).setBounds (x + half, y, half, barHeight);
        gainBar.setBounds ({});
    }

    gainBar.setVisible (hasGain);
    // Read only after the bars are placed, since the row hangs from the cut-off bar; at 600 by 500
    // that bar ends at 347 and the row starts at 351.
    const auto rowTop = slider (P::freq).getBottom() + 4;
    modRow.setBounds (0, rowTop, w, std::max (0, h - rowTop));
    modRow.toFront (false);
}

juce::Component* AutoFilterProcessor::createNativeUI()
{
    return new AutoFilterUI (*this);
}

juce::AudioProcessorEditor* AutoFilterProcessor::createEditor()
{
    // The seed has to be set before the base class builds the editor.
    StyleSheet::setDefaultSeed (juce::Colours::teal.withSaturation (0.05f).withBrightness (0.05f));
    return InternalPlugin::createEditor();
}

} // namespace spinroll
