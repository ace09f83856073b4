/*
 * Fits a filter's response curve to the view and paints it into the base class's image, with a
 * live spectrum and two selectors as child components. Control runs both ways: the selectors write
 * the user's choice to the filter, and the filter's change messages lead back to refreshUI(),
 * which updates the selectors and, while the filter is on, asks for a repaint. refreshGraph() has
 * the filter recompute its curve, maps decibels to pixels and leaves the painting to
 * drawResponse(). The grid's getYforGain() keeps a scale of its own and does not follow that
 * mapping.
 */
#include "effect_ui/graphs/FilterGraph.h"

#include "effect_ui/graphs/FFTGraphView.h"
#include "effects/tone/AutoFilterProcessor.h"
#include "effects/tone/FilterTools.h"
#include "support/MelRange.h"
#include "ui/style/Painting.h"

namespace spinroll
{
namespace
{
constexpr int fadeInMs = 250, fadeOutMs = 1000;
constexpr int narrowestDrawn = 20;
constexpr float inset = 4.0f;
constexpr float curveThickness = 1.3f;

/** The fixed scale of the grid's gain lines. */
constexpr float gridRangeDb = 30.0f;

/** The curve always shows at least this far above and below 0 dB, and a dip at most this far down. */
constexpr float leastShownDb = 6.0f, deepestShownDb = 24.0f;

/** The slope choices: each id is a number of sections, and its text the slope in dB per octave. */
constexpr std::array<std::pair<const char*, int>, 4> slopes { { { "12", 1 }, { "24", 2 }, { "48", 4 }, { "96", 8 } } };

// The order is binding: an icon's place plus one becomes its item id, which is cast straight to
// FilterType. notchIcon, at place 3, therefore selects type 4.
constexpr std::array<Icon, 7> typeIcons { Icon::lowPassIcon,  Icon::highPassIcon,  Icon::bandPassIcon, Icon::notchIcon,
                                          Icon::lowShelfIcon, Icon::highShelfIcon, Icon::peakIcon };

/** The response's area: its first line, closed along the 0 dB line. */
juce::Path closeOnto (const juce::Path& curve, float zeroY)
{
    const auto bounds = curve.getBounds();
    juce::Path area;
    area.startNewSubPath (bounds.getX(), zeroY);

    bool inFirstLine = false;

    for (juce::Path::Iterator step (curve); step.next();)
    {
        const auto isNewLine = step.elementType == juce::Path::Iterator::startNewSubPath;

        // The exchange yields false at the first line's start and true at the second's, so the
        // loop ends there and later lines get no fill.
        if (isNewLine && std::exchange (inFirstLine, true))
            break;

        switch (step.elementType)
        {
            // The line's start is taken as a lineTo, so the area rises from the 0 dB line to the
            // curve's first point instead of opening a second shape.
            case juce::Path::Iterator::startNewSubPath:
            case juce::Path::Iterator::lineTo: area.lineTo (step.x1, step.y1); break;
            case juce::Path::Iterator::quadraticTo: area.quadraticTo (step.x1, step.y1, step.x2, step.y2); break;
            case juce::Path::Iterator::cubicTo:
                area.cubicTo (step.x1, step.y1, step.x2, step.y2, step.x3, step.y3);
                break;
            case juce::Path::Iterator::closePath: break;
        }
    }

    area.lineTo (bounds.getRight(), zeroY);
    return area;
}
} // namespace

FilterGraph::FilterGraph (AutoFilterProcessor& filterToShow)
    : XY_Graph (&filterToShow, AutoFilterProcessor::freq, AutoFilterProcessor::res),
      filter (filterToShow),
      spectrum (std::make_unique<FFTGraphView> (&filterToShow.getAnalyser()))
{
    addAndMakeVisible (*spectrum);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);

    for (int index = 0; index < (int) typeIcons.size(); ++index)
        typeSelector.addIconItem (typeIcons[(size_t) index], index + 1);

    typeSelector.onChange = [this]
    {
        const auto index = typeSelector.getSelectedIndex();
        // An index outside the list gives type 0, an id that no icon has, since theirs begin at 1.
        const auto type =
            juce::isPositiveAndBelow (index, typeSelector.getNumItems()) ? typeSelector.getItemId (index) : 0;
        filter.setFilterType ((FilterType) type);
        refreshUI();
    };
    addChildComponent (typeSelector);

    for (const auto& [text, sections] : slopes)
        orderSelector.addItem (text, sections);

    // Built silently, so that opening a view leaves the filter as it is.
    orderSelector.setSelectedId (slopes.front().second, juce::dontSendNotification);
    orderSelector.onChange = [this]
    {
        filter.setFilterOrder (orderSelector.getSelectedId());
        refreshUI();
    };
    addChildComponent (orderSelector);

    // With true, the watcher also hears the selectors' own child components.
    for (juce::Component* selector : { (juce::Component*) &typeSelector, (juce::Component*) &orderSelector })
        selector->addMouseListener (&selectorWatcher, true);

    linkXY (&filter.param (AutoFilterProcessor::freq), &filter.param (AutoFilterProcessor::res));
    setWantsKeyboardFocus (false);
    filter.addChangeListener (this);
    getInfoButton().setVisible (true);
}

FilterGraph::~FilterGraph()
{
    // The filter outlives the graph, so without this it would go on calling a destroyed listener.
    filter.removeChangeListener (this);
}

void FilterGraph::showTypeSelector()
{
    typeSelector.setVisible (true);
    typeSelector.toFront (false);
}

void FilterGraph::linkHandle (MidiParam& frequency, MidiParam& resonance, MidiParam& gain)
{
    // The type is read once, at this call. refreshUI() does not relink the handle, so a change
    // between a type with gain and one without needs another call.
    linkXY (&frequency, filterTools::usesGain (filter.getFilterType()) ? &gain : &resonance);
}

void FilterGraph::refreshUI()
{
    // Only a user's choice writes to the filter: a type or an order that the selectors do not offer shows as no choice.
    typeSelector.setSelectedIndex (typeSelector.indexOfItemId ((int) filter.getFilterType()));
    orderSelector.setSelectedId (filter.getFilterOrder(), juce::dontSendNotification);

    const auto isOn = filter.enabled.getParamValue() != 0.0f;
    spectrum->setEnabled (isOn);

    if (isOn)
        repaint();
}

float FilterGraph::getXforF (float hertz)
{
    return convertSpectrumNormalized_Mel (hertz) * (float) getWidth();
}

float FilterGraph::getYforGain (float decibels)
{
    // At a height of 200, +30 dB lies at 0, +15 dB at 50, 0 dB at 100 and -30 dB at 200.
    return (gridRangeDb - decibels) / (2.0f * gridRangeDb) * (float) getHeight();
}

void FilterGraph::refreshGraph()
{
    filter.refreshResponseCurve (getWidth());
    // A copy, so the transform below leaves the filter's own path in decibels.
    auto curve = filter.getFreqResponse();

    // This and the later early returns come before the image is touched, so the last picture
    // stays.
    if (! isEnabled() || getWidth() < narrowestDrawn)
        return;

    const auto bounds = curve.getBounds();

    if (bounds.getWidth() <= 0.0f)
        return;

    // y is the attenuation: the top shows at least +6 dB, and the bottom between -6 and -24 dB.
    const auto bottom = std::clamp (bounds.getBottom(), leastShownDb, deepestShownDb);
    // A peak is kept whole while a deep dip is cut. For y from -12 to 40, top is -12 and bottom
    // 24, so the view spans 36 dB; a flat curve at 0 gets -6 to 6.
    const auto top = std::min (std::min (bounds.getY(), -leastShownDb), bottom);
    const auto source = juce::Rectangle<float>::leftTopRightBottom (bounds.getX(), top, bounds.getRight(), bottom);
    const auto destination = getLocalBounds().toFloat().reduced (inset);

    // The width was checked above, but a height of 8 or less leaves nothing once the inset is
    // taken from both sides.
    if (source.isEmpty() || destination.isEmpty())
        return;

    const auto toPixels =
        juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit).getTransformToFit (source, destination);
    curve.applyTransform (toPixels);

    juce::Graphics g (getImage());
    g.fillAll (findColour (Palette::backgroundDark));

    auto zeroY = 0.0f, zeroX = 0.0f;
    // Finds the pixel row of 0 dB; the x is of no interest. With top -12, bottom 24 and a height
    // of 200, it is a third of the way down the 192 inner pixels: 4 + 64 = 68.
    toPixels.transformPoint (zeroX, zeroY);
    drawResponse (g, curve, std::clamp (zeroY, 0.0f, (float) getHeight()));
}

void FilterGraph::drawResponse (juce::Graphics& g, const juce::Path& curve, float zeroY) const
{
    const auto [w, h] = getSizeOf (*this);
    const auto background = findColour (Palette::backgroundDark);
    // Moves the brightness half the range away, wrapping at 1, so the ink stands out on dark and
    // light themes alike: 0.1 becomes 0.6, and 0.7 becomes 0.2.
    const auto ink = background.withBrightness (std::fmod (background.getBrightness() + 0.5f, 1.0f));

    juce::ColourGradient fill (ink.withAlpha (0.66f).withRotatedHue (0.1f), 0.0f, 0.0f,
                               ink.withAlpha (0.66f).withRotatedHue (0.1f), 0.0f, h, false);
    // Clear at the 0 dB line and denser towards the top and bottom edges, so larger boosts and
    // cuts look stronger. refreshGraph() has already ruled out a height of zero.
    fill.addColour (std::clamp (zeroY / h, 0.0f, 1.0f), ink.withAlpha (0.0f));
    g.setGradientFill (fill);
    g.fillPath (closeOnto (curve, zeroY));

    const juce::Point centre (w / 2.0f, h / 2.0f);
    // Radial, from the centre to the top left corner, so the line grows fainter towards the view's
    // corners.
    juce::ColourGradient line (ink, centre, ink.withRotatedHue (0.2f).withAlpha (0.2f), {}, true);
    line.addColour (0.7, ink.withAlpha (0.8f));
    g.setGradientFill (line);
    g.strokePath (curve, juce::PathStrokeType (curveThickness));
}

void FilterGraph::mouseEnter (const juce::MouseEvent&)
{
    typeSelector.toFront (false);

    if (fadeSelectors)
        for (juce::Component* selector : { (juce::Component*) &typeSelector, (juce::Component*) &orderSelector })
            animator.fadeIn (selector, fadeInMs);
}

void FilterGraph::mouseExit (const juce::MouseEvent&)
{
    // Moving onto a selector also counts as leaving the graph itself. Asking about the children
    // too keeps the selectors up until the pointer has left them all.
    if (fadeSelectors && ! isMouseOver (true))
        for (juce::Component* selector : { (juce::Component*) &typeSelector, (juce::Component*) &orderSelector })
            animator.fadeOut (selector, fadeOutMs);
}

void FilterGraph::resized()
{
    const auto w = getWidth(), h = getHeight();
    spectrum->setBounds (1, 1, std::max (w - 2, 0), std::max (h - 2, 0));
    typeSelector.setBounds (w - 52, 2, 50, 20);
    orderSelector.setBounds (w - 52, 24, 50, 20);
    XY_Graph::resized();
}

FilterGraph* AutoFilterProcessor::createFilterGraph()
{
    // The caller receives a new object and must own it, and must delete it before this processor
    // goes.
    return new FilterGraph (*this);
}

} // namespace spinroll
