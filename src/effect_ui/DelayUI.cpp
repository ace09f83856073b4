/*
 * Builds the delay's editor and keeps its layout in step with the filter types. The constructor
 * shortens the labels, makes a filter graph and an LFO graph for each line, starts listening to
 * the processor and then takes its size. A change message runs refreshUI(), which chooses the
 * parameter behind each filter graph's height and then calls resized(), because the same test
 * decides whether the gain knob gets any room. resized() places both lines through placeLine() and
 * then fits the two faders beside the first filter graph.
 */
#include "effect_ui/DelayUI.h"

#include "effect_ui/graphs/FilterGraph.h"
#include "effect_ui/graphs/LfoGraphs.h"
#include "effects/time/DelayProcessor.h"
#include "modulation/views/WaveGeneratorGraph.h"

namespace spinroll
{
namespace
{
using Line = DelayProcessor::LineParam;
constexpr int leastWidth = 100, leastHeight = 200;
constexpr int lfoGraphHeight = 50;
constexpr int faderWidth = 20;

/** The line's number and the "LFO " in front are left out, since the layout says both. */
juce::String shortLabelFor (const juce::String& name)
{
    // A name such as "LFO Rate 2" loses its last two characters and then its first four, which
    // leaves "Rate".
    auto label = name.endsWith (" 1") || name.endsWith (" 2") ? name.dropLastCharacters (2) : name;
    return label.startsWith ("LFO ") ? label.substring (4) : label;
}
} // namespace

DelayUI::DelayUI (DelayProcessor& processor) : EffectEditor (processor), delay (processor)
{
    // This relies on a slider's index being the index of its parameter, which holds because the
    // base class adds one slider for each parameter in list order.
    for (int index = 0; index < getNumSliders(); ++index)
        relabel (index, shortLabelFor (processor.param (index).getName()));

    for (int line = 0; line < DelayProcessor::numLines; ++line)
    {
        auto& filterGraph = *filterGraphs.add (processor.getFilter (line).createFilterGraph());
        addAndMakeVisible (filterGraph);
        filterGraph.showTypeSelector();
        filterGraph.setFadeSelectors (true);
        filterGraph.refreshUI();

        // A loaded state may have taken the line's LFO away; the graph then shows no wave.
        auto& lfoGraph = *lfoGraphs.add (makeLfoGraph (findLfoWave (processor, line), processor,
                                                       DelayProcessor::indexOf (line, Line::lfoFreq),
                                                       DelayProcessor::indexOf (line, Line::lfoAmount))
                                             .release());
        addAndMakeVisible (lfoGraph);
        lfoGraph.showSelector();
    }

    listenTo (processor);
    // Setting the size runs resized() at once, and that reads both graphs of each line, so the
    // loop above must come first.
    setNaturalSize (750, 400);
    refreshUI();
}

// Defined here, where the graph classes are complete; the header only declares them, and the owned
// arrays need the full types to delete their graphs.
DelayUI::~DelayUI() = default;

bool DelayUI::lineHasGain (int line) const
{
    return delay.param (DelayProcessor::indexOf (line, Line::filterGain)).isEnabled();
}

void DelayUI::refreshUI()
{
    // Linked through the delay, whose switch is the one a user sees: with the delay off, the graphs go grey.
    for (int line = 0; line < DelayProcessor::numLines; ++line)
        filterGraphs[line]->linkXY (&delay, DelayProcessor::indexOf (line, Line::sweep),
                                    DelayProcessor::indexOf (line, lineHasGain (line) ? Line::filterGain : Line::res));

    // Called directly because a new filter type changes the layout without changing the editor's
    // size.
    resized();
}

void DelayUI::resized()
{
    const int w = getWidth(), h = getHeight();

    // Below this size the children keep the bounds they had.
    if (w < leastWidth || h < leastHeight)
        return;

    placeLine (0, 0);
    // At the natural width of 750 the second line starts at 354: the first ends at 350, and the
    // second ends at 704, just short of the dry fader at 708.
    placeLine (1, static_cast<int> ((w - 58) * 0.5 + 8));

    // Read after placeLine() has set it, so that the faders line up with the graph.
    const auto graph = filterGraphs[0]->getBounds();
    slider (DelayProcessor::dry).setBounds (w - 42, graph.getY(), faderWidth, graph.getHeight());
    slider (DelayProcessor::wet).setBounds (w - 22, graph.getY(), faderWidth, graph.getHeight());
}

void DelayUI::placeLine (int line, int x)
{
    const int w = getWidth(), h = getHeight();
    // e is half a line's width. At 750 by 400 it is 175, and a row is 20 high.
    const int e = (w - 50) / 4, row = juce::jmin (h / 12, 20);
    const auto knob = [&] (Line which) -> QM_Slider& { return slider (DelayProcessor::indexOf (line, which)); };

    knob (Line::level).setBounds (x, 0, e, row);
    knob (Line::feedback).setBounds (x + e, 0, e, row);
    knob (Line::pan).setBounds (x, row, e, row);
    knob (Line::time).setBounds (x + e, row, e, row);

    auto& filterGraph = *filterGraphs[line];
    filterGraph.setBounds (x, 2 * row, 2 * e, h - 6 * row);
    const auto graph = filterGraph.getBounds();

    if (lineHasGain (line))
    {
        // With e at 175 a third is 116, and the last knob starts at 233 rather than 232, since its
        // place is rounded separately.
        const int third = (2 * e) / 3;
        knob (Line::sweep).setBounds (graph.getX(), graph.getBottom(), third, row);
        knob (Line::res).setBounds (graph.getX() + third, graph.getBottom(), third, row);
        knob (Line::filterGain).setBounds (graph.getX() + (4 * e) / 3, graph.getBottom(), third, row);
    }
    else
    {
        knob (Line::sweep).setBounds (graph.getX(), graph.getBottom(), e, row);
        knob (Line::res).setBounds (graph.getX() + e, graph.getBottom(), e, row);
        // Empty bounds hide the gain knob, which would otherwise stay where an earlier filter type
        // had put it.
        knob (Line::filterGain).setBounds ({});
    }

    const int eighth = (w - 50) / 8, sixteenth = (w - 50) / 16;
    auto& lfoGraph = *lfoGraphs[line];
    // Needs the sweep knob's bounds, which both branches above have set. At 400 high the graph
    // runs from 348 to 398.
    lfoGraph.setBounds (x + eighth, knob (Line::sweep).getBottom() + 8, e, lfoGraphHeight);
    const auto lfo = lfoGraph.getBounds();
    knob (Line::lfoFreq).setBounds (lfo.getX() - eighth, lfo.getY(), sixteenth, lfo.getHeight());
    knob (Line::lfoAmount).setBounds (lfo.getX() - eighth + sixteenth, lfo.getY(), sixteenth, lfo.getHeight());
    knob (Line::lfoSkew).setBounds (lfo.getRight(), lfo.getY(), sixteenth, lfo.getHeight());
    knob (Line::lfoPhase).setBounds (lfo.getRight() + sixteenth, lfo.getY(), sixteenth, lfo.getHeight());
}

juce::Component* DelayProcessor::createNativeUI()
{
    return new DelayUI (*this);
}

} // namespace spinroll
