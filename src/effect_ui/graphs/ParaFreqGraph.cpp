/*
 * Shows an equaliser's response curves and band markers over three spectrum views, and turns mouse
 * gestures into band changes. setFocusedFilter is the hub: it selects a band in the equaliser,
 * links the graph's x and y parameters to it and sends a change message. The mouse handlers find a
 * band by its markers, focus it and then write through the linked parameters, while refreshGraph
 * redraws from the equaliser's state. The option choices follow their own path, through
 * optionsChanged to the apply methods, and are stored as settings of the equaliser.
 */
#include "effect_ui/graphs/ParaFreqGraph.h"

#include "effect_ui/graphs/FFTGraphView.h"
#include "effects/tone/BalanciaEQAP.h"
#include "support/MelRange.h"
#include "ui/style/Painting.h"
#include "ui/widgets/ParameterMenu.h"

namespace spinroll
{
namespace
{
// The constructor reads the choices under these keys and optionsChanged writes them back, so both
// must use the same ones.
const juce::Identifier displayKey { "fft_display" }, colouringKey { "fft_color" }, lengthKey { "fft_length" };

/** The fixed scale of the graph, from the top edge down to the same gain below 0 dB. */
constexpr float topDb = 36.0f;

constexpr float setMarkerSize = 12.0f, liveMarkerSize = 8.0f;
constexpr float markerReach = 16.0f;
// The two reaches differ in unit: x is a share of the width, y is in pixels. In a graph 800 wide,
// 0.05 is 40 pixels.
constexpr float placeReachX = 0.05f, placeReachY = 10.0f;
// Cut from the ends of the line between a band's two markers. The 6 at the set marker is its
// radius, so the line starts at its rim.
constexpr float linkShortenedAtSet = 6.0f, linkShortenedAtLive = 14.0f;
// Just inside the stops at 0.05 and 0.95 that makeBand sets, so a highlight stop never falls
// beyond them.
constexpr float outerStopLimit = 0.06f;
constexpr int optionsWidth = 166, optionsHeight = 200;
constexpr int tallestWithoutButton = 100;

float analysisMsFor (int length) noexcept
{
    switch (length)
    {
        case FFT_Graph_Options::shortWindow: return 50.0f;
        case FFT_Graph_Options::mediumWindow: return 100.0f;
        case FFT_Graph_Options::longWindow: return 250.0f;
        // A length outside the three windows gives 0, which applyAnalysisLength passes on as it
        // is.
        default: return 0.0f;
    }
}

/** A copy of a menu whose item ids, in its sub-menus too, are raised by an offset. */
juce::PopupMenu withIdsRaisedBy (const juce::PopupMenu& menu, int offset)
{
    juce::PopupMenu raised;

    for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
    {
        auto item = items.getItem();

        // A sub-menu is replaced by its own raised copy, to whatever depth the menus nest.
        if (item.subMenu != nullptr)
            item.subMenu = std::make_unique<juce::PopupMenu> (withIdsRaisedBy (*item.subMenu, offset));

        // JUCE keeps id 0 for items that return no choice and for a dismissed menu, so it must not
        // be raised into a real id.
        if (item.itemID != 0)
            item.itemID += offset;

        raised.addItem (std::move (item));
    }

    return raised;
}

juce::Colour getBackgroundHue (const juce::Component& view)
{
    return view.findColour (Palette::panelLight).withMultipliedSaturation (0.66f).withBrightness (0.6f);
}

/** Transparent at the ends, with the colour between. */
juce::ColourGradient makeBand (juce::Colour ends, juce::Colour inner, float width)
{
    juce::ColourGradient band (ends.withAlpha (0.0f), 0.0f, 0.0f, ends.withAlpha (0.0f), width, 0.0f, false);
    band.addColour (0.05, inner);
    band.addColour (0.95, inner);
    return band;
}

juce::ColourGradient makeRainbow (float width)
{
    // The hue turns along the width and stops at 0.95, as a full turn would come back to the
    // starting colour. The left end is transparent, the right end is not.
    const auto base = juce::Colour (0xff800080).withSaturation (0.7f).withBrightness (0.45f);
    juce::ColourGradient rainbow (base.withAlpha (0.0f), 0.0f, 0.0f, base.withRotatedHue (0.95f), width, 0.0f, false);

    for (const auto stop : { 0.2f, 0.4f, 0.6f, 0.8f })
        rainbow.addColour (stop, base.withRotatedHue (stop));

    return rainbow;
}

void setGradient (FFTGraphView& view, juce::ColourGradient gradient)
{
    // Gradients are built one unit wide, with stops as shares of the width, and are stretched to
    // the view here. The end points are fixed from then on, so a new width needs a new call.
    gradient.point1 = { 0.0f, 0.0f };
    gradient.point2 = { (float) view.getWidth(), 0.0f };
    view.gradient = gradient;
}

bool usesGain (const FilterBand& band)
{
    // Decides what a band's height means: gain where the band has an enabled gain parameter,
    // otherwise Q. The markers, the link in setFocusedFilter and the highlight all ask here, so
    // they agree.
    return band.getGainParam() != nullptr && band.getGainParam()->isEnabled();
}
} // namespace

ParaFreqGraph::ParaFreqGraph (BalanciaEQAP& eqToShow)
    : XY_Graph (&eqToShow, BalanciaEQAP::postGain, BalanciaEQAP::firstBandParam),
      eq (eqToShow),
      inputView (std::make_unique<FFTGraphView> (&eqToShow.getInputAnalyser())),
      outputView (std::make_unique<FFTGraphView> (&eqToShow.getOutputAnalyser())),
      differenceView (std::make_unique<FFTGraphView> (&eqToShow.getDifferenceAnalyser()))
{
    setShowIndicators (false);
    getInfoButton().setVisible (true);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);

    for (auto* view : { inputView.get(), outputView.get(), differenceView.get() })
        addAndMakeVisible (view);

    differenceView->showDifference = true;
    getInfoButton().toFront (false);

    fftButton.setClickingTogglesState (true);
    fftButton.setColour (juce::TextButton::buttonOnColourId, juce::Colours::lightgrey);
    fftButton.setToggleState (false, juce::dontSendNotification);
    fftButton.onClick = [this]
    {
        // The panel is placed at each click, because resized can have moved the button since the
        // last one.
        options.setBounds (fftButton.getRight() + 4, fftButton.getY(), optionsWidth, optionsHeight);
        options.setVisible (fftButton.getToggleState());
        options.toFront (false);
    };
    addAndMakeVisible (fftButton);

    addChildComponent (options);
    options.onChange = [this] { optionsChanged(); };
    options.setChoices ({ .display = eq.getSetting (displayKey, FFT_Graph_Options::inputAndOutput),
                          .colouring = eq.getSetting (colouringKey, FFT_Graph_Options::highlight),
                          .length = eq.getSetting (lengthKey, FFT_Graph_Options::mediumWindow) });
    // The choices are recorded first and then applied in full below. optionsChanged acts on
    // differences alone, so it would not set up a fresh graph.
    appliedChoices = options.getChoices();

    applyAnalysisLength();
    applyDisplay();
    applyColouring();
    // Moves the x and y links from the parameters given to the base class to those of the first
    // band.
    setFocusedFilter (0);
}

ParaFreqGraph::~ParaFreqGraph() = default;

//==============================================================================
void ParaFreqGraph::optionsChanged()
{
    // The new choices are stored before the apply methods run, as those read appliedChoices; the
    // old ones come back for the comparison.
    const auto previous = std::exchange (appliedChoices, options.getChoices());
    const auto& choices = appliedChoices;

    if (choices.length != previous.length)
        applyAnalysisLength();

    if (choices.display != previous.display)
        applyDisplay();

    if (choices.colouring != previous.colouring)
        applyColouring();

    eq.setSetting (displayKey, choices.display);
    eq.setSetting (colouringKey, choices.colouring);
    eq.setSetting (lengthKey, choices.length);
}

void ParaFreqGraph::applyAnalysisLength()
{
    const auto milliseconds = analysisMsFor (appliedChoices.length);

    for (auto* analyser : { &eq.getInputAnalyser(), &eq.getOutputAnalyser(), &eq.getDifferenceAnalyser() })
        analyser->setResMs (milliseconds);
}

void ParaFreqGraph::applyDisplay()
{
    switch (appliedChoices.display)
    {
        case FFT_Graph_Options::output:
            inputView->setVisible (false);
            outputView->setVisible (true);
            differenceView->setVisible (false);
            outputView->setFadeMultiple (0.9f);
            break;
        case FFT_Graph_Options::inputAndOutput:
            inputView->setVisible (true);
            outputView->setVisible (true);
            differenceView->setVisible (false);
            inputView->setFadeMultiple (0.0f);
            outputView->setFadeMultiple (0.5f);
            break;
        case FFT_Graph_Options::difference:
            inputView->setVisible (false);
            outputView->setVisible (false);
            differenceView->setVisible (true);
            differenceView->setFadeMultiple (0.85f);
            break;
        // A stored value that matches no choice leaves the views as they are.
        default: break;
    }
}

void ParaFreqGraph::applyColouring()
{
    const auto hue = getBackgroundHue (*this);
    // Built at a width of 1, since setGradient stretches them to each view.
    const auto dim = makeBand (hue, hue.withMultipliedBrightness (0.5f), 1.0f);
    const auto full = makeBand (hue, hue, 1.0f);

    switch (appliedChoices.colouring)
    {
        case FFT_Graph_Options::spectrum:
            setGradient (*outputView, makeRainbow (1.0f));
            setGradient (*differenceView, makeRainbow (1.0f));
            highlight = false;
            break;
        case FFT_Graph_Options::mono:
            setGradient (*inputView, dim);
            setGradient (*outputView, full);
            setGradient (*differenceView, dim);
            highlight = false;
            break;
        case FFT_Graph_Options::highlight:
            // A dim base for the highlight: while a band is focused, drawBand replaces the
            // gradient of the visible output or difference view, and the input view stays dim.
            for (auto* view : { inputView.get(), outputView.get(), differenceView.get() })
                setGradient (*view, dim);

            highlight = true;
            break;
        default: break;
    }
}

void ParaFreqGraph::colourChanged()
{
    // The gradients hold colours already looked up, so they must be rebuilt when the colours
    // change.
    applyColouring();
}

//==============================================================================
void ParaFreqGraph::setFocusedFilter (int band)
{
    // Focusing the same band again does nothing. The mouse handlers set focusedFilter to -1 first
    // when they need the links made anew.
    if (band == focusedFilter)
        return;

    // Stored before the calls below, so a nested call for the same band, from onFocusChange for
    // example, returns at once.
    focusedFilter = band;

    if (band != eq.getSelectedBand())
    {
        // Selecting an unused band brings it into use in the middle of the frequency range. A band
        // placed beforehand keeps its place.
        if (juce::isPositiveAndBelow (band, BalanciaEQAP::numBands) && ! eq.getBand (band).isInUse())
            placeBand (eq, band, 0.5f);

        eq.setSelectedBand (band);
    }

    if (onFocusChange != nullptr)
        onFocusChange();

    if (juce::isPositiveAndBelow (band, BalanciaEQAP::numBands))
    {
        const auto& filter = eq.getBand (band);
        // The choice between gain and Q is made at this moment. An index such as -1 never gets
        // here, so the former links remain.
        linkXY (filter.getFreqParam(), usesGain (filter) ? filter.getGainParam() : filter.getQParam());
    }

    sendChangeMessage();
}

juce::PopupMenu ParaFreqGraph::createMarkerMenu() const
{
    juce::PopupMenu menu;

    // Both sub-menus number their items independently, so each gets its own base to keep the ids
    // apart. FreqGraphMenuCallback takes the base off again.
    for (const auto& [param, base] : { std::pair { getXParam(), xMenuBase }, { getYParam(), yMenuBase } })
        if (param != nullptr)
            menu.addSubMenu (param->getName (64), withIdsRaisedBy (getMidiParamMenu (param), base));

    return menu;
}

void placeBand (BalanciaEQAP& eq, int band, float normalisedFrequency)
{
    // The index must be valid; both callers see to that. moveFilter comes last, when the frequency
    // and both flags are set.
    auto& filter = eq.getBand (band);
    filter.getFreqParam()->updateValue (normalisedFrequency, true);
    filter.setActive (true);
    filter.setInUse (true);
    eq.moveFilter (band);
}

void FreqGraphMenuCallback (int result, ParaFreqGraph* graph)
{
    // The menu is asynchronous, and the safe pointer gives null if the graph was deleted while it
    // was open.
    if (graph == nullptr)
        return;

    // The y ids lie above the x ids, so they are tested first; the other way round, the x branch
    // would take them too. A result below both bases does nothing.
    if (result >= ParaFreqGraph::yMenuBase)
        midiParamMenuCallback (result - ParaFreqGraph::yMenuBase, graph->getYParam(), graph);
    else if (result >= ParaFreqGraph::xMenuBase)
        midiParamMenuCallback (result - ParaFreqGraph::xMenuBase, graph->getXParam(), graph);
}

//==============================================================================
float ParaFreqGraph::getXforF (float hertz)
{
    return convertSpectrumNormalized_Mel (hertz) * (float) getWidth();
}

float ParaFreqGraph::getYforGain (float decibels)
{
    // Maps +36 dB to the top, 0 dB to the middle and -36 dB to the bottom: at a height of 144, 12
    // dB gives 24 / 72 * 144 = 48.
    return (topDb - decibels) / (2.0f * topDb) * (float) getHeight();
}

juce::Point<float> ParaFreqGraph::getSetMarker (const FilterBand& band)
{
    const auto& q = *band.getQParam();
    // Without gain, the height follows Q from the bottom edge at 0 to the top edge at 1.
    const auto y = usesGain (band) ? getYforGain (band.getGainParam()->getParamValue())
                                   : std::clamp (1.0f - q.getParamValueProp(), 0.0f, 1.0f) * (float) getHeight();
    return { getXforF (band.getFreqParam()->getParamValue()), y };
}

juce::Point<float> ParaFreqGraph::getLiveMarker (const FilterBand& band)
{
    const auto& frequency = *band.getFreqParam();
    const auto& gain = *band.getGainParam();
    // getValue is normalised, so gain and frequency are converted to their own units before they
    // are placed, while Q is used directly.
    const auto y = usesGain (band) ? getYforGain (gain.convertFrom0to1 (gain.getValue()))
                                   : (1.0f - band.getQParam()->getValue()) * (float) getHeight();
    return { getXforF (frequency.convertFrom0to1 (frequency.getValue())), y };
}

int ParaFreqGraph::findBand (const std::function<bool (const FilterBand&)>& test) const
{
    // The lowest index wins where several bands pass, such as bands with overlapping markers, and
    // -1 means none.
    for (int index = 0; index < BalanciaEQAP::numBands; ++index)
        if (test (eq.getBand (index)))
            return index;

    return -1;
}

//==============================================================================
void ParaFreqGraph::refreshGraph()
{
    const auto [w, h] = getSizeOf (*this);
    juce::Graphics g (getImage());
    g.fillAll (findColour (Palette::backgroundDark));

    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    // The curves are recalculated for the current width before they are read below.
    eq.refreshResponseCurves (getWidth());
    auto whole = eq.getFreqResponse (BalanciaEQAP::wholeEq);
    // The whole curve's span sets the x scale for the band curves too, so they line up. An empty
    // span gives a scale of 0 instead of a division by zero.
    const auto span = whole.getBounds().getHorizontalRange();

    // y is the gain in decibels, upwards: +36 dB meets the top edge and -36 dB the bottom.
    const auto xScale = span.getLength() > 0.0f ? w / span.getLength() : 0.0f;
    // Agrees with getYforGain, so markers and curves share one scale: at a height of 144, 12 dB
    // lands at 72 - 24 = 48.
    const juce::AffineTransform toPixels (xScale, 0.0f, -span.getStart() * xScale, 0.0f, -h / (2.0f * topDb), h / 2.0f);

    for (int index = 0; index < BalanciaEQAP::numBands; ++index)
        if (eq.getBand (index).isInUse())
            drawBand (g, index, toPixels);

    // Drawn after the bands, so the overall curve lies on top of their fills.
    whole.applyTransform (toPixels);
    g.setColour (findColour (Palette::text).withAlpha (0.66f));
    g.strokePath (whole, juce::PathStrokeType (1.3f));
}

void ParaFreqGraph::drawBand (juce::Graphics& g, int index, const juce::AffineTransform& toPixels)
{
    const auto& band = eq.getBand (index);
    const auto isFocused = index == focusedFilter;
    auto colour = band.getColour();

    // A band that is in use but inactive turns grey; it keeps its markers and gets no curve.
    if (! band.isActive())
        colour = colour.withSaturation (0.0f).withAlpha (0.66f);

    if (! isFocused)
        colour = colour.withMultipliedAlpha (0.3f).withMultipliedSaturation (0.5f);

    const auto setMarker = getSetMarker (band), liveMarker = getLiveMarker (band);

    if (isFocused && highlight)
        highlightSpectra (band, colour, setMarker.x);

    const auto setArea = juce::Rectangle (setMarkerSize, setMarkerSize).withCentre (setMarker);
    g.setColour (colour);
    g.drawEllipse (setArea, 1.6f);
    g.setColour (colour.withMultipliedAlpha (0.5f));
    g.fillEllipse (setArea);

    auto liveColour = colour.withRotatedHue (0.07f).withMultipliedAlpha (0.5f);
    const auto liveArea = juce::Rectangle (liveMarkerSize, liveMarkerSize).withCentre (liveMarker);
    g.setColour (liveColour);
    g.drawEllipse (liveArea, 1.2f);
    g.setColour (liveColour.withMultipliedAlpha (0.66f));
    g.fillEllipse (liveArea);

    // Markers no more than 20 pixels apart get no line, since shortening it at both ends would
    // leave nothing.
    if (const juce::Line link (setMarker, liveMarker); link.getLength() > linkShortenedAtSet + linkShortenedAtLive)
        g.drawLine (link.withShortenedStart (linkShortenedAtSet).withShortenedEnd (linkShortenedAtLive), 1.0f);

    if (! band.isActive())
        return;

    if (! isFocused)
        liveColour = liveColour.withMultipliedAlpha (0.33f).withMultipliedBrightness (0.66f);

    auto response = eq.getFreqResponse (index);
    response.applyTransform (toPixels);

    if (isFocused)
    {
        g.setColour (liveColour.withAlpha (0.5f));
        g.strokePath (response, juce::PathStrokeType (1.0f));
    }

    g.setColour (liveColour.withAlpha (0.1f));
    g.fillPath (response);
}

void ParaFreqGraph::highlightSpectra (const FilterBand& band, juce::Colour colour, float markerX)
{
    const auto hue = getBackgroundHue (*this);
    const auto q = band.getQParam()->getParamValueProp();
    // Saturation is 0.5 at the middle of the gain range and rises to 0.95 at either end. Without
    // gain, Q takes it over the same range.
    const auto saturation =
        usesGain (band) ? 0.5f + 0.9f * std::abs (band.getGainParam()->getParamValueProp() - 0.5f) : 0.5f + 0.45f * q;
    // A higher Q narrows the highlight, from 0.3 of the width on each side down to 0.03. At a Q of
    // 0.5 and a centre of 0.5, the stops lie at 0.335, 0.5 and 0.665.
    const auto halfWidth = 0.3f - 0.27f * q;
    const auto centre = getWidth() > 0 ? markerX / (float) getWidth() : 0.0f;

    auto gradient = makeBand (hue, hue, 1.0f);

    for (const auto& [position, stop] : { std::pair { centre - halfWidth, hue },
                                          { centre, colour.withSaturation (saturation) },
                                          { centre + halfWidth, hue } })
        if (position > outerStopLimit && position < 1.0f - outerStopLimit)
            gradient.addColour (position, stop);

    for (auto* view : { outputView.get(), differenceView.get() })
        if (view->isVisible())
            setGradient (*view, gradient);
}

//==============================================================================
void ParaFreqGraph::mouseDown (const juce::MouseEvent& event)
{
    options.setVisible (false);
    fftButton.setToggleState (false, juce::dontSendNotification);
    // Closes gestures that an earlier press may have left open before new ones begin.
    frequencyGesture.end();
    heightGesture.end();
    // Makes setFocusedFilter run in full even for the band already in focus. After a press that
    // hits nothing it stays -1, so no band is drawn as focused.
    focusedFilter = -1;

    const auto position = event.position;
    const auto hit = findBand (
        [this, position] (const FilterBand& band)
        {
            // Either marker can be grabbed, so a band is still within reach when modulation has
            // carried its live marker away from the set one.
            return band.isInUse()
                   && (getLiveMarker (band).getDistanceFrom (position) <= markerReach
                       || getSetMarker (band).getDistanceFrom (position) <= markerReach);
        });

    if (hit < 0)
        return;

    // Must come before the gestures, which take the parameters that this call links.
    setFocusedFilter (hit);

    // Only a press on a marker starts a drag, so a press elsewhere never moves the band that the editor selects.
    frequencyGesture.begin (getXParam());
    heightGesture.begin (getYParam());

    if (event.mods.isPopupMenu())
        createMarkerMenu().showMenuAsync (juce::PopupMenu::Options(), [graph = SafePointer (this)] (int result)
                                          { FreqGraphMenuCallback (result, graph.getComponent()); });

    sendChangeMessage();
}

void ParaFreqGraph::mouseDrag (const juce::MouseEvent& event)
{
    auto* frequency = frequencyGesture.getParam();

    // There is no parameter here when the press missed the markers, and an empty view would make
    // the divisions below fail.
    if (frequency == nullptr || event.mods.isPopupMenu() || getLocalBounds().isEmpty())
        return;

    const auto [w, h] = getSizeOf (*this);
    // The pointer can leave the view during a drag, so both shares are held within 0 to 1.
    frequency->updateValue (std::clamp (event.position.x / w, 0.0f, 1.0f), true);

    if (auto* height = heightGesture.getParam())
        height->updateValue (std::clamp (1.0f - event.position.y / h, 0.0f, 1.0f), true);

    sendChangeMessage();
}

void ParaFreqGraph::mouseUp (const juce::MouseEvent& event)
{
    frequencyGesture.end();
    heightGesture.end();
    XY_Graph::mouseUp (event);
}

void ParaFreqGraph::mouseDoubleClick (const juce::MouseEvent& event)
{
    if (getLocalBounds().isEmpty())
        return;

    const auto [w, h] = getSizeOf (*this);
    const auto x = std::clamp (event.position.x / w, 0.0f, 1.0f);
    // As in mouseDown, this lets the band found below be focused again even if it already was.
    focusedFilter = -1;

    const auto near = findBand (
        [this, x, &event] (const FilterBand& band)
        {
            // Only the set marker counts here. Its frequency is compared as a share of the width
            // and its height in pixels.
            return band.isInUse() && std::abs (band.getFreqParam()->getParamValueProp() - x) <= placeReachX
                   && std::abs (getSetMarker (band).y - event.position.y) <= placeReachY;
        });

    // A double click close to a band focuses it, so a second band is not stacked on the same spot.
    if (near >= 0)
    {
        setFocusedFilter (near);
        sendChangeMessage();
        return;
    }

    // Takes the first unused band; when all are in use, the double click adds nothing.
    const auto free = findBand ([] (const FilterBand& band) { return ! band.isInUse(); });

    if (free < 0)
        return;

    // The inverse of getYforGain: y = 48 at a height of 144 gives 36 - 72 * 48 / 144 = 12 dB.
    eq.getBand (free).getGainParam()->setParamValue (topDb - 2.0f * topDb * event.position.y / h);
    placeBand (eq, free, x);

    // placeBand has already marked the band as in use, so this call does not move it to the middle
    // of the range.
    setFocusedFilter (free);
    eq.setSelectedBand (free);
    sendChangeMessage();
}

//==============================================================================
void ParaFreqGraph::resized()
{
    XY_Graph::resized();

    for (auto* view : { inputView.get(), outputView.get(), differenceView.get() })
        view->setBounds (getLocalBounds());

    // Hangs the button below the info button, so it is placed after the base class has handled the
    // new size.
    fftButton.setBounds (0, getInfoButton().getBottom(), 20, 20);
    fftButton.setVisible (getHeight() > tallestWithoutButton);
    // Must follow the new bounds, since setGradient takes its end point from each view's width.
    applyColouring();
}

} // namespace spinroll
