/*
 * Checks effect editors from outside: where their sliders and graphs lie, which parameters a drag
 * or click changes, and what the painted pixels show. Many tests create an effect, open its
 * editor, put it in a WindowRig for mouse input and compare values, bounds or pictures. Sliders
 * are found by their parameter but graphs by their position among the children, so the tables
 * depend on the order in which an editor adds them. Some changes reach an editor late, so tests
 * deliver messages or poll before they look. The scope tests share one sample queue, which
 * painting empties.
 */
#include "effect_ui/AudioVisualUI.h"
#include "effect_ui/BitCrusherUI.h"
#include "effect_ui/ChorusUI.h"
#include "effect_ui/DelayUI.h"
#include "effect_ui/Reverb_Editor.h"
#include "effect_ui/graphs/FilterGraph.h"
#include "effect_ui/graphs/OscScope.h"
#include "effects/EffectRig.h"
#include "effects/modulated/ChorusProcessor.h"
#include "effects/modulated/FlangerProcessor.h"
#include "effects/modulated/TremoloProcessor.h"
#include "effects/modulated/VibratoProcessor.h"
#include "effects/spectral/AudioVisualAP.h"
#include "effects/spectral/StereoizerProcessor.h"
#include "effects/spectral/Vocoder.h"
#include "effects/time/DelayProcessor.h"
#include "effects/time/ReverbProcessor.h"
#include "effects/tone/BitCrusherProcessor.h"
#include "effects/tone/OverdriveProcessor.h"
#include "effects/tone/ZesticoProcessor.h"
#include "modulation/views/WaveGeneratorGraph.h"
#include "ui/UiFixtures.h"
#include "ui/widgets/Goniometer.h"
#include "ui/widgets/QM_Button.h"

namespace spinroll::test
{
namespace
{
using Bounds = juce::Rectangle<int>;
using Type = INTERNAL_PLUGIN_TYPE;

// Takes ownership of the raw pointer that createNativeUI() returns. Callers declare the effect
// before the editor, so the editor is destroyed first.
std::unique_ptr<juce::Component> openEditor (InternalPlugin& effect)
{
    return std::unique_ptr<juce::Component> (effect.createNativeUI());
}

/** The slider that shows a parameter, wherever it lies in the editor. */
QM_Slider& sliderOf (const juce::Component& editor, const MidiParam& parameter)
{
    // Matches by the parameter's address, so the parameter must come from the very effect the
    // editor was opened for. An equal parameter of another instance finds nothing and throws,
    // which fails the test.
    for (auto* slider : findChildren<QM_Slider> (editor))
        if (slider->getMidiParam() == &parameter)
            return *slider;

    throw std::runtime_error ("no slider for " + parameter.getName().toStdString());
}

/** The children that are neither sliders nor buttons: the graphs and the embedded editors. */
std::vector<juce::Component*> viewsOf (const juce::Component& editor)
{
    // Looks at direct children only and keeps their order. The view numbers in the tables below
    // index this result, so adding or reordering children in an editor shifts them.
    std::vector<juce::Component*> views;

    for (auto* child : editor.getChildren())
        if (dynamic_cast<QM_Slider*> (child) == nullptr && dynamic_cast<QM_Button*> (child) == nullptr)
            views.push_back (child);

    return views;
}

/** The rows of a picture in which some pixel of the middle columns differs from the background, away from the faded
    edges. */
std::vector<int> litRows (const juce::Image& picture, juce::Colour background)
{
    // Leaves out eight rows at the top and bottom, so a picture 16 rows high or less gives no rows
    // at all. A 400 x 200 picture is searched over rows 8 to 191 and columns 100 to 299.
    constexpr int edge = 8;
    std::vector<int> rows;

    for (int y = edge; y < picture.getHeight() - edge; ++y)
        for (int x = picture.getWidth() / 4; x < 3 * picture.getWidth() / 4; ++x)
            if (std::abs (picture.getPixelAt (x, y).getBrightness() - background.getBrightness()) > 0.1f)
            {
                // One differing pixel is enough; the break keeps a row from being listed twice.
                // The rows come out in ascending order, so front() is the highest lit line and
                // back() the lowest.
                rows.push_back (y);
                break;
            }

    return rows;
}

const std::vector shareTypes { Type::flanger,     Type::chorus,     Type::tremolo,   Type::vibrato,
                               Type::stereoizer,  Type::vocoder,    Type::overdrive, Type::zestico,
                               Type::audioVisual, Type::bitCrusher, Type::delay,     Type::reverb };

// One expected layout. Only the sliders listed are compared, but the views must match in number as
// well as in bounds.
struct Layout
{
    Type type;
    juce::Point<int> size; ///< 0 x 0 for the natural size
    // Parameter index and bounds; empty bounds mean that the slider exists but has no area.
    std::vector<std::pair<int, Bounds>> sliders;
    std::vector<Bounds> views; ///< of the graphs and embedded editors, in the order of the children
};

/** A drag from the middle to three quarters across and up, on one of the editor's views. */
struct HandleDrag
{
    Type type;
    size_t view; ///< in the order of viewsOf()
    int xIndex, yIndex;
};

// Holds a scope on the test processor's output and the queue that feeds it. Painting has side
// effects: frame() takes the waiting samples out of the queue and leaves a trace that later frames
// still show faintly, so the number and order of calls matter.
class ToneTimeEditors : public UiTest
{
protected:
    // At 200 high the zero line lies at row 100, which the tests use as the border between
    // negative samples above and positive ones below.
    ToneTimeEditors() { scope.setSize (400, 200); }

    /** Into the queue of the test processor's "out" strip, as its blocks would. */
    void feed (float value, int count)
    {
        std::vector<float> samples (static_cast<size_t> (count), value);
        queue->writeTo (samples.data(), count);
    }

    juce::Image frame() { return pictureOf (scope); }
    juce::Colour background() { return scope.findColour (Palette::backgroundDark); }

    LockFreeQueue::Ptr queue = processor.outNode.getLevelQueue (0);
    OscScope scope { &processor };
};
} // namespace

TEST_F (ToneTimeEditors, AScopeWithoutAProcessorShowsOnlyItsBackground)
{
    OscScope empty (nullptr);
    empty.setSize (300, 120);
    const auto picture = pictureOf (empty);
    EXPECT_TRUE (litRows (picture, empty.findColour (Palette::backgroundDark)).empty());
}

TEST_F (ToneTimeEditors, ScopeDrawsPositiveSamplesBelowTheMiddleOnAScaleThatWidensOnlyForLoudSignals)
{
    // Rows span 0.05 to 0.95 of the height, over at least -1.4 to +1.4.
    const auto rowFor = [] (float value, float extent) { return 100.0f + value / extent * 90.0f; };

    // On the 1.4 scale, 0.7 lands at 100 + 0.5 * 90 = row 145 and -0.7 at row 55. The 2.0 level
    // widens the scale to its own size and lands at row 190, just inside the last row that
    // litRows() looks at, 191.
    for (const auto& [level, extent] : { std::pair { 0.7f, 1.4f }, { -0.7f, 1.4f }, { 2.0f, 2.0f } })
    {
        SCOPED_TRACE (level);
        // A new scope for each level, because a reused one would still show the trail of the level
        // before, which could shift front() or back().
        OscScope fresh (&processor);
        fresh.setSize (400, 200);
        feed (level, OscScope::historyLength);
        const auto rows = litRows (pictureOf (fresh), background());
        ASSERT_FALSE (rows.empty());
        EXPECT_NEAR (rows.front(), rowFor (level, extent), 3.0);
        EXPECT_NEAR (rows.back(), rowFor (level, extent), 3.0);
    }
}

TEST_F (ToneTimeEditors, ScopeShowsOnlyTheNewestThousandSamplesAndEmptiesTheQueue)
{
    // Had these older samples been drawn, 1.0 would light up rows near 100 + 1 / 1.4 * 90 = 164.
    // The newer -0.7 lies near row 55, so a last lit row above the middle shows that the older
    // ones were dropped.
    feed (1.0f, 600);
    feed (-0.7f, OscScope::historyLength);
    const auto rows = litRows (frame(), background());

    EXPECT_EQ (queue->getNumReady(), 0);
    ASSERT_FALSE (rows.empty());
    EXPECT_LT (rows.back(), 100);
}

TEST_F (ToneTimeEditors, ScopeLeavesAFadingTrailOfEarlierFrames)
{
    feed (0.7f, OscScope::historyLength);
    const auto first = frame();
    feed (-0.7f, OscScope::historyLength);
    const auto second = frame();

    const auto brightnessAt = [] (const juce::Image& picture, int y)
    { return picture.getPixelAt (200, y).getBrightness(); };
    // The old line is near row 145 and the new one near 55. The first lit row of the second
    // picture is therefore the new line, even if the trail below it is still bright enough to
    // count.
    const int oldRow = litRows (first, background()).front(), newRow = litRows (second, background()).front();

    EXPECT_LT (newRow, 100);
    EXPECT_GT (brightnessAt (second, oldRow), background().getBrightness() + 0.05f);
    EXPECT_LT (brightnessAt (second, oldRow), brightnessAt (first, oldRow));
}

TEST_F (ToneTimeEditors, LaysOutEachEditorAsDrawn)
{
    // Places sliders side by side from x0. With no step they touch; with one, the step sets the
    // distance between left edges: the stereoizer's four knobs, 87 wide with step 95, start at 14,
    // 109, 204 and 299.
    const auto row = [] (std::initializer_list<int> indices, int x0, int y, int width, int height, int step = 0)
    {
        std::vector<std::pair<int, Bounds>> placed;

        for (int x = x0; const int index : indices)
        {
            placed.push_back ({ index, { x, y, width, height } });
            x += step > 0 ? step : width;
        }

        return placed;
    };

    const auto join = [] (std::vector<std::pair<int, Bounds>> a, const std::vector<std::pair<int, Bounds>>& b)
    {
        a.insert (a.end(), b.begin(), b.end());
        return a;
    };

    using Flanger = FlangerProcessor::Param;
    using Overdrive = OverdriveProcessor::Param;
    using Crusher = BitCrusherProcessor::Param;
    using Reverb = ReverbProcessor::Param;
    using Line = DelayProcessor::LineParam;
    const auto lineParam = [] (int line, Line which) { return DelayProcessor::indexOf (line, which); };
    // Some rows cover sizes at which a layout changes or holds. The flanger's knobs shrink from 57
    // to 49 at 500 x 150, so the fourth starts at 15 + 3 * 49 = 162. The low stereoizer leaves its
    // knobs no height. The bit crusher's mix bar ends at 600 + 20 = 620, so at 619 the listed
    // sliders collapse and the last view fills the editor. The delay keeps its positions even at
    // 99 wide. The visualiser's selector is centred: (333 - 60) / 2 gives 136.
    const std::vector<Layout> layouts {
        { Type::chorus, {}, join (row ({ 0, 1, 2, 3 }, 0, 104, 112, 92), { { 4, {} } }), { { 0, 0, 450, 100 } } },
        { Type::vibrato, {}, row ({ 0, 3, 1, 2, 4 }, 0, 104, 90, 92), { { 0, 0, 450, 100 } } },
        { Type::tremolo,
          {},
          { { 3, { 20, 0, 200, 20 } },
            { 0, { 250, 0, 200, 20 } },
            { 1, { 0, 25, 20, 155 } },
            { 2, { 20, 180, 425, 20 } } },
          { { 20, 25, 425, 155 } } },
        { Type::flanger,
          {},
          join (row ({ Flanger::dryWet, Flanger::warp, Flanger::tone, Flanger::phase }, 15, 129, 57, 57),
                { { Flanger::freq, { 15, 110, 230, 15 } },
                  { Flanger::depth, { 0, 0, 15, 110 } },
                  { Flanger::spread, { 255, 0, 15, 185 } },
                  { Flanger::feedback, { 270, 185, 230, 15 } } }),
          { { 15, 0, 230, 110 }, { 270, 0, 230, 185 } } },
        { Type::flanger,
          { 500, 150 },
          { { Flanger::dryWet, { 15, 101, 49, 49 } }, { Flanger::phase, { 162, 101, 49, 49 } } },
          { { 15, 0, 230, 82 }, { 270, 0, 230, 135 } } },
        { Type::stereoizer, {}, row ({ 0, 1, 2, 3 }, 14, 164, 87, 122, 95), { { 4, 4, 392, 292 } } },
        { Type::stereoizer,
          { 400, 160 },
          { { 0, { 14, 154, 87, 0 } }, { 3, { 299, 154, 87, 0 } } },
          { { 4, 4, 392, 152 } } },
        { Type::zestico,
          {},
          { { ZesticoProcessor::q, { 616, 52, 50, 110 } }, { ZesticoProcessor::mixAlias, { 616, 166, 50, 110 } } },
          { { 0, 4, 612, 276 } } },
        { Type::overdrive,
          {},
          join (row ({ Overdrive::fatten }, 24, 158, 53, 62), { { Overdrive::distB, { 88, 158, 53, 62 } },
                                                                { Overdrive::distC, { 142, 158, 53, 62 } },
                                                                { Overdrive::distD, { 196, 158, 53, 62 } },
                                                                { Overdrive::distE, { 250, 158, 53, 62 } },
                                                                { Overdrive::preGain, { 0, 0, 20, 220 } },
                                                                { Overdrive::threshold, { 455, 12, 15, 188 } },
                                                                { Overdrive::ratio, { 472, 200, 188, 15 } },
                                                                { Overdrive::postGain, { 665, 12, 15, 188 } },
                                                                { Overdrive::mixAlias, { 682, 12, 15, 188 } },
                                                                { Overdrive::low, {} } }),
          { { 24, 12, 280, 142 }, { 472, 12, 188, 188 }, { 308, 12, 140, 203 } } },
        { Type::vocoder, {}, row ({ 0 }, 10, 10, 80, 80), {} },
        { Type::bitCrusher,
          {},
          { { Crusher::rateReduction, { 0, 0, 15, 285 } },
            { Crusher::bits, { 15, 285, 285, 15 } },
            { Crusher::noise, { 310, 25, 100, 100 } },
            { Crusher::spread, { 310, 175, 100, 100 } },
            { Crusher::filterRes, { 420, 27, 15, 160 } },
            { Crusher::filterFreq, { 435, 187, 161, 15 } },
            { Crusher::filterGain, {} },
            { Crusher::lfoAmp, { 420, 206, 15, 79 } },
            { Crusher::lfoFreq, { 435, 285, 53, 15 } },
            { Crusher::lfoWarp, { 488, 285, 53, 15 } },
            { Crusher::lfoPhase, { 542, 285, 53, 15 } },
            { Crusher::mixAlias, { 600, 0, 20, 285 } },
            { Crusher::filterEnabled, {} } },
          { { 435, 27, 161, 160 }, { 435, 206, 161, 79 }, { 15, 0, 285, 285 }, { 556, 0, 40, 25 } } },
        { Type::bitCrusher,
          { 619, 300 },
          { { Crusher::noise, {} }, { Crusher::mixAlias, {} } },
          { {}, {}, {}, { 0, 0, 619, 300 } } },
        { Type::delay,
          {},
          join (join (row ({ lineParam (0, Line::level), lineParam (0, Line::feedback) }, 0, 0, 175, 20),
                      row ({ lineParam (1, Line::pan), lineParam (1, Line::time) }, 354, 20, 175, 20)),
                { { lineParam (0, Line::sweep), { 0, 320, 175, 20 } },
                  { lineParam (0, Line::lfoFreq), { 0, 348, 43, 50 } },
                  { lineParam (0, Line::lfoAmount), { 43, 348, 43, 50 } },
                  { lineParam (0, Line::lfoSkew), { 262, 348, 43, 50 } },
                  { lineParam (0, Line::lfoPhase), { 305, 348, 43, 50 } },
                  { lineParam (0, Line::offset), {} },
                  { lineParam (1, Line::offset), {} },
                  { DelayProcessor::enabledAlias, {} },
                  { DelayProcessor::dry, { 708, 40, 20, 280 } },
                  { DelayProcessor::wet, { 728, 40, 20, 280 } } }),
          { { 0, 40, 350, 280 }, { 87, 348, 175, 50 }, { 354, 40, 350, 280 }, { 441, 348, 175, 50 } } },
        { Type::delay,
          { 99, 400 },
          { { DelayProcessor::dry, { 708, 40, 20, 280 } } },
          { { 0, 40, 350, 280 }, { 87, 348, 175, 50 }, { 354, 40, 350, 280 }, { 441, 348, 175, 50 } } },
        { Type::reverb,
          {},
          join (row ({ Reverb::filterFreq, Reverb::filterRes, Reverb::lfoFreq, Reverb::lfoAmount }, 0, 150, 50, 50),
                { { Reverb::dryWet, { 33, 0, 66, 66 } },
                  { Reverb::size, { 99, 0, 66, 66 } },
                  { Reverb::width, { 0, 59, 66, 66 } },
                  { Reverb::damping, { 66, 59, 66, 66 } },
                  { Reverb::preDelay, { 132, 59, 66, 66 } },
                  { Reverb::freeze, {} } }),
          { { 202, 150, 198, 50 }, { 202, 0, 198, 150 } } },
        { Type::audioVisual,
          { 333, 171 },
          {},
          { { 0, 0, 333, 171 }, { 0, 0, 333, 171 }, { 0, 0, 333, 171 }, { 136, 4, 60, 17 } } },
        { Type::vocoder,
          { 300, 90 },
          { { 0, { 10, 10, 80, 80 } }, { 1, { 120, 10, 80, 80 } }, { 2, { 240, 10, 80, 80 } } },
          {} },
    };

    for (const auto& layout : layouts)
    {
        const auto effect = InternalPlugin::CreatePluginInstance (layout.type);
        const auto editor = openEditor (*effect);
        SCOPED_TRACE (effect->getName() + " at " + editor->getBounds().toString());

        if (layout.size != juce::Point<int>())
            editor->setSize (layout.size.x, layout.size.y);

        for (const auto& [index, bounds] : layout.sliders)
            EXPECT_EQ (sliderOf (*editor, effect->param (index)).getBounds(), bounds)
                << effect->param (index).getName();

        const auto views = viewsOf (*editor);
        // The loop below indexes both lists together, so a different count ends the test here.
        ASSERT_EQ (views.size(), layout.views.size());

        for (size_t i = 0; i < views.size(); ++i)
            EXPECT_EQ (views[i]->getBounds(), layout.views[i]);
    }
}

TEST_F (ToneTimeEditors, TheLfoEditorsHandlesSetTheEffectsOwnParameters)
{
    const std::vector<HandleDrag> drags {
        { Type::flanger, 0, FlangerProcessor::freq, FlangerProcessor::depth },
        { Type::flanger, 1, FlangerProcessor::feedback, FlangerProcessor::spread },
        { Type::chorus, 0, ChorusProcessor::freq, ChorusProcessor::depth },
        { Type::tremolo, 0, TremoloProcessor::freq, TremoloProcessor::depth },
        { Type::vibrato, 0, VibratoProcessor::freq, VibratoProcessor::depth },
        { Type::bitCrusher, 0, BitCrusherProcessor::filterFreq, BitCrusherProcessor::filterRes },
        { Type::bitCrusher, 1, BitCrusherProcessor::lfoFreq, BitCrusherProcessor::lfoAmp },
        { Type::bitCrusher, 2, BitCrusherProcessor::bits, BitCrusherProcessor::rateReduction },
        { Type::delay, 0, DelayProcessor::indexOf (0, DelayProcessor::sweep),
          DelayProcessor::indexOf (0, DelayProcessor::res) },
        { Type::delay, 1, DelayProcessor::indexOf (0, DelayProcessor::lfoFreq),
          DelayProcessor::indexOf (0, DelayProcessor::lfoAmount) },
        { Type::delay, 2, DelayProcessor::indexOf (1, DelayProcessor::sweep),
          DelayProcessor::indexOf (1, DelayProcessor::res) },
        { Type::delay, 3, DelayProcessor::indexOf (1, DelayProcessor::lfoFreq),
          DelayProcessor::indexOf (1, DelayProcessor::lfoAmount) },
        { Type::reverb, 0, ReverbProcessor::lfoFreq, ReverbProcessor::lfoAmount },
        { Type::reverb, 1, ReverbProcessor::filterFreq, ReverbProcessor::filterRes },
    };

    for (const auto& drag : drags)
    {
        const auto effect = InternalPlugin::CreatePluginInstance (drag.type);
        const auto editor = openEditor (*effect);
        SCOPED_TRACE (effect->getName() + " view " + juce::String ((int) drag.view));
        WindowRig window (*editor);

        // The views are direct children, so their bounds are already in the editor's coordinates,
        // which the window takes for its mouse positions.
        const auto area = viewsOf (*editor).at (drag.view)->getBounds().toFloat();
        const auto valuesOf = [] (InternalPlugin& processor)
        {
            std::vector<float> values;

            for (auto* parameter : processor.getParams())
                values.push_back (parameter->getValue());

            return values;
        };
        auto before = valuesOf (*effect);

        // Both drags start in the middle, one ending a tenth across and the other nine tenths.
        // Horizontally just the order of the two results is checked, so the parameter's scale does
        // not matter. Both end a quarter down from the top, which is 0.75 counted from the bottom.
        window.drag (area.getCentre(), area.getRelativePoint (0.1f, 0.25f));
        const auto leftValue = effect->param (drag.xIndex).getValue();
        window.drag (area.getCentre(), area.getRelativePoint (0.9f, 0.25f));
        auto after = valuesOf (*effect);

        EXPECT_LT (leftValue, after[(size_t) drag.xIndex]);
        EXPECT_NEAR (after[(size_t) drag.yIndex], 0.75f, 0.03f);

        // Nothing else moves: the vibrato's depth is not its LFO's amplitude, for one.
        for (const auto index : { drag.xIndex, drag.yIndex })
            before[(size_t) index] = after[(size_t) index];

        // With the two expected changes copied over, comparing the full lists catches a change in
        // any other parameter, whichever it is.
        EXPECT_EQ (after, before);

        if (auto* lfoEffect = dynamic_cast<LfoEffect*> (effect.get()); drag.type == Type::vibrato)
        {
            EXPECT_EQ (lfoEffect->getLfo().param (WaveGenProcessor::amp).getParamValue(), 1.0f);
        }
    }
}

TEST_F (ToneTimeEditors, TheLfoGraphsShowTheirWaveSelectorUnderTheMouseOrFromTheStart)
{
    const std::pair<Type, bool> editors[] {
        { Type::flanger, false }, { Type::chorus, false }, { Type::tremolo, false },   { Type::vibrato, false },
        { Type::reverb, false },  { Type::delay, true },   { Type::bitCrusher, true }, { Type::glitchMachine, true },
    };

    for (const auto& [type, shownFromTheStart] : editors)
    {
        const auto effect = InternalPlugin::CreatePluginInstance (type);
        const auto editor = openEditor (*effect);
        SCOPED_TRACE (effect->getName());
        const auto graphs = findChildren<WaveGeneratorGraph> (*editor);
        ASSERT_FALSE (graphs.empty());

        for (auto* graph : graphs)
            EXPECT_EQ (graph->getSelector().isVisible(), shownFromTheStart);

        WindowRig window (*editor);
        window.moveTo (window.centreOf (*graphs.front()));
        EXPECT_TRUE (graphs.front()->getSelector().isVisible());

        // Once shown, it goes with the mouse.
        const auto graphArea = editor->getLocalArea (graphs.front(), graphs.front()->getLocalBounds()).toFloat();
        // Pulled in by one pixel, because a rectangle's right and bottom edges lie just outside it
        // and the mouse would otherwise leave the editor.
        const auto corners = editor->getLocalBounds().reduced (1).toFloat();
        // The mouse has to leave the graph but stay in the editor. A graph may cover a corner, so
        // the corners are tried in turn and the first one outside the graph is taken.
        for (const auto corner :
             { corners.getTopLeft(), corners.getBottomRight(), corners.getTopRight(), corners.getBottomLeft() })
            if (! graphArea.contains (corner))
            {
                window.moveTo (corner);
                break;
            }

        EXPECT_TRUE (waitUntil ([&] { return ! graphs.front()->getSelector().isVisible(); }));
    }
}

TEST_F (ToneTimeEditors, TheDelaysAndTheBitCrushersFilterGraphsGoGreyWhileTheEffectIsOff)
{
    // Returns the strongest colour in the picture, from 0 for pure grey to 1. Reading every third
    // pixel in both directions visits about one pixel in nine.
    const auto mostSaturation = [] (juce::Component& view)
    {
        const auto picture = pictureOf (view);
        auto most = 0.0f;

        for (int y = 0; y < picture.getHeight(); y += 3)
            for (int x = 0; x < picture.getWidth(); x += 3)
                most = std::max (most, picture.getPixelAt (x, y).getSaturation());

        return most;
    };
    // First proves that the graphs have colour while the effect is on, since a graph that was grey
    // throughout would pass the second check too. The number of graphs is asserted because an
    // empty list would pass both loops.
    const auto expectGreyWhileOff = [&] (InternalPlugin& effect, juce::Component& editor, size_t numGraphs)
    {
        EffectHost host (effect);
        WindowRig window (editor);
        const auto graphs = findChildren<FilterGraph> (editor);
        ASSERT_EQ (graphs.size(), numGraphs);

        for (auto* graph : graphs)
            EXPECT_GT (mostSaturation (graph->getCanvas()), 0.1f);

        effect.enabled.setParamValue (0.0f);

        for (auto* graph : graphs)
            EXPECT_LT (mostSaturation (graph->getCanvas()), 0.02f);
    };

    {
        DelayProcessor delay;
        DelayUI editor (delay);
        expectGreyWhileOff (delay, editor, 2u);
    }
    {
        BitCrusherProcessor crusher;
        BitCrusherUI editor (crusher);
        expectGreyWhileOff (crusher, editor, 1u);
    }
}

TEST_F (ToneTimeEditors, TheSaturatorShowsItsEqualiserBesideItsSwitches)
{
    ZesticoProcessor saturator;
    const auto editor = openEditor (saturator);
    WindowRig window (*editor);

    const auto buttons = findChildren<QM_Button> (*editor);
    ASSERT_EQ (buttons.size(), 2u);
    EXPECT_EQ (buttons[0]->getBounds(), Bounds (616, 4, 50, 22));
    EXPECT_EQ (buttons[1]->getBounds(), Bounds (616, 26, 50, 22));

    for (const auto& [button, index] :
         { std::pair { 0, ZesticoProcessor::useLimiter }, { 1, ZesticoProcessor::filterMix } })
    {
        // The parameters are plain 0 or 1 switches, so one click must give exactly 1 minus the old
        // value, whichever state the effect starts in.
        const auto before = saturator.valueOf (index);
        window.click (*buttons[static_cast<size_t> (button)]);
        EXPECT_EQ (saturator.valueOf (index), 1.0f - before);
    }
}

TEST_F (ToneTimeEditors, TheVisualiserShowsTheChosenViewAlone)
{
    AudioVisualAP visualiser;
    AudioVisualUI editor (visualiser);
    // The selector is the last child. The cast to a reference throws if another kind of component
    // takes that place, so the test fails at once.
    auto& selector = dynamic_cast<juce::ComboBox&> (*viewsOf (editor).back());
    const auto shown = [&]
    {
        std::vector<bool> showing;

        for (auto* view : viewsOf (editor))
            if (view != &selector)
                showing.push_back (view->isVisible());

        return showing;
    };

    EXPECT_EQ (selector.getSelectedId(), AudioVisualUI::input);
    EXPECT_EQ (shown(), (std::vector { false, true, false }));

    // The repeated fft row checks that choosing the view already shown leaves it showing. Input
    // comes last, to check the way back to the view shown at first.
    for (const auto& [choice, expected] : { std::pair { AudioVisualUI::fft, std::vector { true, false, false } },
                                            { AudioVisualUI::fft, std::vector { true, false, false } },
                                            { AudioVisualUI::histogram, std::vector { false, false, true } },
                                            { AudioVisualUI::input, std::vector { false, true, false } } })
    {
        selector.setSelectedId (choice, juce::sendNotificationSync);
        EXPECT_EQ (shown(), expected) << choice;
    }
}

TEST_F (ToneTimeEditors, AnOpenEditorAtRestCausesNoStreamOfChangeMessages)
{
    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    };

    for (const auto type : shareTypes)
    {
        const auto effect = InternalPlugin::CreatePluginInstance (type);
        SCOPED_TRACE (effect->getName());
        EffectHost host (*effect);
        AudioThread audio (host);
        const auto editor = openEditor (*effect);
        WindowRig window (*editor);
        // Lets the messages caused by opening the editor go out before counting starts.
        audio.waitForBlocks (20);
        deliverMessages();

        Counter counter;
        effect->addChangeListener (&counter);
        audio.waitForBlocks (40);
        deliverMessages();
        // The counter is destroyed before the effect, which would otherwise keep a pointer to it.
        effect->removeChangeListener (&counter);
        EXPECT_LE (counter.count, 1);
    }
}

TEST_F (ToneTimeEditors, TheFilteringEditorsLinkTheirGraphsHandleToTheGainOnlyForTypesThatHaveOne)
{
    // Both editors stay open across the cases, so the second case checks that an open editor
    // changes its layout. The windows are needed because the graphs ask for a new response while
    // painting.
    BitCrusherProcessor crusher;
    EffectHost crusherHost (crusher);
    BitCrusherUI crusherEditor (crusher);
    WindowRig crusherWindow (crusherEditor);
    DelayProcessor delay;
    EffectHost delayHost (delay);
    DelayUI delayEditor (delay);
    WindowRig delayWindow (delayEditor);
    using Crusher = BitCrusherProcessor::Param;
    const auto delayParam = [&] (DelayProcessor::LineParam which) -> MidiParam&
    { return delay.param (DelayProcessor::indexOf (0, which)); };

    struct Case
    {
        int filterType;
        std::vector<std::pair<int, Bounds>> crusherBars, delayKnobs;
    };

    // Type 3 has no gain, so that slider is empty; type 6 has one. In the crusher the gain then
    // takes the upright bar from filterRes, and the bar below is split: 161 / 2 gives 80, so the
    // second half starts at 435 + 80 = 515. In the delay, the width of 350 is divided by three
    // instead of two, giving 116 wide sliders at 0, 116 and 233.
    const std::vector<Case> cases {
        { 3,
          { { Crusher::filterRes, { 420, 27, 15, 160 } },
            { Crusher::filterFreq, { 435, 187, 161, 15 } },
            { Crusher::filterGain, {} } },
          { { DelayProcessor::indexOf (0, DelayProcessor::sweep), { 0, 320, 175, 20 } },
            { DelayProcessor::indexOf (0, DelayProcessor::res), { 175, 320, 175, 20 } },
            { DelayProcessor::indexOf (0, DelayProcessor::filterGain), {} } } },
        { 6,
          { { Crusher::filterGain, { 420, 27, 15, 160 } },
            { Crusher::filterFreq, { 435, 187, 80, 15 } },
            { Crusher::filterRes, { 515, 187, 80, 15 } } },
          { { DelayProcessor::indexOf (0, DelayProcessor::sweep), { 0, 320, 116, 20 } },
            { DelayProcessor::indexOf (0, DelayProcessor::res), { 116, 320, 116, 20 } },
            { DelayProcessor::indexOf (0, DelayProcessor::filterGain), { 233, 320, 116, 20 } } } },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.filterType);
        crusher.getNoiseFilter().setFilterType (static_cast<FilterType> (testCase.filterType));
        delay.getFilter (0).setFilterType (static_cast<FilterType> (testCase.filterType));

        // The filters tell of the change with their new response, which the graphs ask for as they paint.
        const auto& [crusherKey, crusherBounds] = testCase.crusherBars.front();
        // In the second case both keys name the gain slider, whose bounds go from empty to a real
        // area. Waiting for them thus waits for the new layout in both editors.
        const auto& [delayKey, delayBounds] = testCase.delayKnobs.back();
        EXPECT_TRUE (waitUntil (
            [&]
            {
                return sliderOf (crusherEditor, crusher.param (crusherKey)).getBounds() == crusherBounds
                       && sliderOf (delayEditor, delay.param (delayKey)).getBounds() == delayBounds;
            },
            5.0));

        for (const auto& [index, bounds] : testCase.crusherBars)
            EXPECT_EQ (sliderOf (crusherEditor, crusher.param (index)).getBounds(), bounds)
                << crusher.param (index).getName();

        for (const auto& [index, bounds] : testCase.delayKnobs)
            EXPECT_EQ (sliderOf (delayEditor, delay.param (index)).getBounds(), bounds)
                << delay.param (index).getName();

        const bool hasGain = testCase.filterType == 6;
        auto& crusherGraph = *findChild<FilterGraph> (crusherEditor);
        auto& delayGraph = *findChild<FilterGraph> (delayEditor);
        // The graph's handle has to follow the layout: up and down it sets the gain where there is
        // one and the resonance elsewhere. The underlying parameter objects are compared, so equal
        // values are not enough.
        EXPECT_EQ (crusherGraph.getYParam()->getParam(),
                   crusher.param (hasGain ? Crusher::filterGain : Crusher::filterRes).getParam());
        EXPECT_EQ (delayGraph.getYParam()->getParam(),
                   delayParam (hasGain ? DelayProcessor::filterGain : DelayProcessor::res).getParam());
    }
}

TEST_F (ToneTimeEditors, TheNoiseButtonSetsTheNoiseModeAndFollowsIt)
{
    BitCrusherProcessor crusher;
    BitCrusherUI editor (crusher);
    WindowRig window (editor);
    auto& button = *findChild<juce::DrawableButton> (editor, "noise");
    auto& noiseMode = crusher.param (BitCrusherProcessor::noiseMode);
    EXPECT_EQ (button.getToggleState(), noiseMode.isOn());

    // Two clicks go there and back, so both directions are checked from whichever mode the crusher
    // starts in.
    for (int click = 0; click < 2; ++click)
    {
        const auto wasOn = noiseMode.isOn();
        window.click (button);
        EXPECT_NE (noiseMode.isOn(), wasOn);
        EXPECT_EQ (button.getToggleState(), noiseMode.isOn());
    }

    BitCrusherProcessor preset;
    // Set to the opposite of the present mode, so that loading the state must change something; an
    // equal value would pass without any copying.
    preset.param (BitCrusherProcessor::noiseMode).setParamValue (noiseMode.isOn() ? 0.0f : 1.0f);
    copyState (preset, crusher);
    EXPECT_EQ (noiseMode.isOn(), preset.param (BitCrusherProcessor::noiseMode).isOn());

    // A restored value reaches the button with the parameters' deferred notifications.
    EXPECT_TRUE (waitUntil ([&] { return button.getToggleState() == noiseMode.isOn(); }));
}

TEST_F (ToneTimeEditors, TheReverbsGraphsAreEnabledWhileItsFilterIs)
{
    ReverbProcessor reverb;
    const auto editor = openEditor (reverb);
    EXPECT_EQ (findChildren<QM_Slider> (*editor).size(), static_cast<size_t> (reverb.getNumParams() - 1));

    auto& filterSwitch = *findChild<QM_Button> (*editor);
    WindowRig window (*editor);

    // Off, on and off again covers both transitions. It ends with the filter off, which the click
    // after the loop relies on to switch it on.
    for (const bool on : { false, true, false })
    {
        // The filter's own switch is set directly, past the editor. The change message then makes
        // the editor look again, and as it is sent asynchronously it must be delivered before
        // anything is checked.
        reverb.getFilter().enabled.setParamValue (on ? 1.0f : 0.0f);
        reverb.sendChangeMessage();
        deliverMessages();
        EXPECT_EQ (filterSwitch.getMidiParam()->getValue() != 0.0f, on);

        for (auto* graph : viewsOf (*editor))
            EXPECT_EQ (graph->isEnabled(), on);
    }

    window.click (filterSwitch);
    reverb.sendChangeMessage();
    deliverMessages();
    EXPECT_NE (reverb.getFilter().enabled.getValue(), 0.0f);
}

TEST_F (ToneTimeEditors, AnLfoThatALoadedStateTookAwayIsShownWithoutAWaveAndNotMadeAgain)
{
    struct Case
    {
        Type type;
        // How many modulators, counted from the first, survive the simulated state.
        int numModsLeft;
        size_t lfoView;
        int amountIndex;
    };

    const auto lineTwoAmount = DelayProcessor::indexOf (1, DelayProcessor::lfoAmount);
    const std::vector<Case> cases {
        { Type::delay, 0, 3, lineTwoAmount },
        { Type::delay, 1, 3, lineTwoAmount },
        { Type::bitCrusher, 0, 1, BitCrusherProcessor::lfoAmp },
        { Type::reverb, 0, 0, ReverbProcessor::lfoAmount },
    };

    for (const auto& testCase : cases)
    {
        const auto effect = InternalPlugin::CreatePluginInstance (testCase.type);
        SCOPED_TRACE (effect->getName() + " keeping " + juce::String (testCase.numModsLeft));
        EffectHost host (*effect);
        AudioThread audio (host);

        // As a state that keeps fewer modulators does.
        const int numMods = effect->getNumMods();
        // Shrinking drops the modulators from the end and growing back adds empty slots, so the
        // count is as before but the LFO is missing. This comes before the editor is opened, which
        // therefore finds the empty slot from the start.
        effect->setNumMods (testCase.numModsLeft);
        effect->setNumMods (numMods);

        const auto editor = openEditor (*effect);
        WindowRig window (*editor);
        audio.waitForBlocks (10);
        deliverMessages();
        // The picture is thrown away; taking it makes the graph paint without its LFO.
        window.takePicture();

        const auto lfoGraph = viewsOf (*editor).at (testCase.lfoView)->getBounds().toFloat();
        // The amount lives in the effect's own parameter, so the handle must still work without an
        // LFO; a quarter down from the top is 0.75.
        window.drag (lfoGraph.getCentre(), lfoGraph.getRelativePoint (0.75f, 0.25f));
        EXPECT_NEAR (effect->param (testCase.amountIndex).getValue(), 0.75f, 0.03f);

        ASSERT_EQ (effect->getNumMods(), numMods);

        // Neither running audio, painting nor dragging may have filled the empty slots. With one
        // modulator kept, the check starts at index 1.
        for (int index = testCase.numModsLeft; index < numMods; ++index)
            EXPECT_EQ (effect->getMod (index)->getType(), ModType::none) << index;
    }
}

TEST_F (ToneTimeEditors, TheChorusMarkLeavesTheCentreLineAsTheDelayGrows)
{
    ChorusProcessor chorus;
    ChorusUI editor (chorus);
    // Half of 450, the width of the chorus graph: with no audio processed yet, the mark is on the
    // centre line.
    EXPECT_EQ (editor.getDelayMarkX(), 225);

    EffectHost host (chorus);
    host.render (stereo (sine (440.0, 0.5)));
    EXPECT_LT (editor.getDelayMarkX(), 225);
}
} // namespace spinroll::test
