/*
 * Shows a picture that a subclass draws, with a handle on it that sets two parameters. For each
 * live frame the canvas calls refreshGraph(), then draws the current image and the handle; when
 * the graph or its processor is off, it greys the last image instead. A press begins a gesture on
 * each linked parameter, drags write through those gestures and the release ends them. Processor
 * and parameters are held by weak references, so they are tested for null wherever they are used.
 */
#include "ui/widgets/XY_Graph.h"

#include "core/InternalPlugin.h"
#include "core/MySharedData.h"
#include "ui/style/Painting.h"

namespace spinroll
{
namespace
{
constexpr int initialImageSize = 600;
constexpr float handleSize = 10.0f;

/** How far the line between the two handles stays from their centres. */
constexpr float handleClearance = 7.0f;

void paintHandle (juce::Graphics& g, juce::Point<float> centre, juce::Colour colour)
{
    const auto area = juce::Rectangle (handleSize, handleSize).withCentre (centre);
    // Filled at 0.6 of the outline's alpha, for the faint modulated handle as for the opaque one.
    g.setColour (colour.withMultipliedAlpha (0.6f));
    g.fillEllipse (area);
    g.setColour (colour);
    g.drawEllipse (area, 1.3f);
}

// An index outside the processor's list gives null, as no processor does, so the caller need not
// know how many parameters there are.
MidiParam* findParam (InternalPlugin* processor, int index)
{
    return processor != nullptr && juce::isPositiveAndBelow (index, processor->getParams().size())
               ? &processor->param (index)
               : nullptr;
}
} // namespace

XY_Graph::GraphCanvas::GraphCanvas (XY_Graph& owner) : graph (owner)
{
    // Clicks fall through to the graph, whose mouse methods move the handle.
    setInterceptsMouseClicks (false, false);
    installEdgeFade();
}

void XY_Graph::GraphCanvas::paint (juce::Graphics& g)
{
    const auto isLive = graph.drawsLive();

    if (isLive)
        graph.refreshGraph();
    else
        graph.getImage().desaturate(); // the shown one: a graph that shows its second image would stay in colour

    g.setOpacity (1.0f);
    g.drawImage (graph.getImage(), getLocalBounds().toFloat());

    if (isLive && graph.showIndicators)
        graph.paint_XY_Indicators (g);
}

XY_Graph::XY_Graph (InternalPlugin* processor, int xIndex, int yIndex)
{
    // The canvas needs an image even if resized() has not run yet or finds the graph too small to
    // make new ones.
    createImages (initialImageSize, initialImageSize);
    addAndMakeVisible (canvas);

    infoButton.setClickingTogglesState (true);
    infoButton.setToggleState (true, juce::dontSendNotification);
    infoButton.setColour (juce::TextButton::buttonOnColourId, juce::Colours::lightgrey);
    infoButton.setColour (juce::TextButton::buttonColourId, juce::Colours::darkgrey);
    infoButton.onClick = [this] { repaint(); };
    addChildComponent (infoButton);

    linkXY (processor, xIndex, yIndex);
}

XY_Graph::~XY_Graph() = default;

void XY_Graph::linkXY (MidiParam* x, MidiParam* y)
{
    xParam = x;
    yParam = y;
}

void XY_Graph::linkXY (InternalPlugin* processor, int xIndex, int yIndex)
{
    linkedProcessor = processor;

    // One -1 unlinks both axes, whereas an index out of range unlinks only its own: with five
    // parameters, 2 and 7 leave x linked and y null.
    if (xIndex == -1 || yIndex == -1)
        linkXY (nullptr, nullptr);
    else
        linkXY (findParam (processor, xIndex), findParam (processor, yIndex));
}

void XY_Graph::setTouchParam (MidiParam* touch)
{
    touchParam = touch;
}

InternalPlugin* XY_Graph::getProcessor() const noexcept
{
    return linkedProcessor.get();
}

MidiParam* XY_Graph::getXParam() const noexcept
{
    return xParam.get();
}

MidiParam* XY_Graph::getYParam() const noexcept
{
    return yParam.get();
}

void XY_Graph::drawFrequencyGrid (juce::Graphics& g)
{
    const auto [w, h] = getSizeOf (*this);
    const auto drawMark =
        [&g, text = findColour (Palette::text)] (juce::Rectangle<float> line, const juce::String& caption,
                                                 juce::Rectangle<float> area, juce::Justification justification)
    {
        g.setColour (text.withAlpha (0.15f));
        g.fillRect (line);
        g.setColour (text.withAlpha (0.45f));
        g.drawText (caption, area, justification, false);
    };

    g.setFont (12.0f);

    // The default getXforF() returns 0, which fails the test, so a graph without a frequency axis
    // gets no upright lines. Captions shorten from 1000 on: 500 stays "500" and 15000 becomes
    // "15k".
    for (const auto hertz : { 50, 200, 500, 1000, 2000, 5000, 10000, 15000 })
        if (const auto x = getXforF (static_cast<float> (hertz)); x > 0.0f && x < w)
            drawMark ({ std::floor (x), 0.0f, 1.0f, h },
                      hertz < 1000 ? juce::String (hertz) : juce::String (hertz / 1000) + "k",
                      { x + 2.0f, h - 14.0f, 40.0f, 12.0f }, juce::Justification::centredLeft);

    for (int decibels = -24; decibels <= 24; decibels += 6)
        if (const auto y = getYforGain (static_cast<float> (decibels)); y > 0.0f && y < h)
            drawMark ({ 0.0f, std::floor (y), w, 1.0f }, juce::String (decibels), { 0.0f, y - 14.0f, 18.0f, 12.0f },
                      juce::Justification::centredRight);
}

void XY_Graph::paint_XY_Indicators (juce::Graphics& g)
{
    if (xParam == nullptr || yParam == nullptr || getWidth() < 10 || getHeight() < 10)
        return;

    // Turns values into a point with y upwards. A value with its modulation can pass the range,
    // such as 0.9 + 0.3 = 1.2, and is then held at the edge.
    const auto place = [area = getLocalBounds().toFloat()] (float x, float y)
    { return area.getConstrainedPoint (area.getRelativePoint (x, 1.0f - y)); };
    const auto centre = place (xParam->getValue(), yParam->getValue());

    if (! xParam->isAutomating() && ! yParam->isAutomating())
    {
        paintHandle (g, centre, findColour (Palette::accent));
        return;
    }

    const auto modulated =
        place (xParam->getValue() + xParam->getVisualModValue(), yParam->getValue() + yParam->getVisualModValue());
    paintHandle (g, centre, findColour (Palette::accent).withSaturation (0.0f));
    paintHandle (g, modulated,
                 xParam->getModColour().interpolatedWith (yParam->getModColour(), 0.5f).withMultipliedAlpha (0.33f));

    // Each end is cut by 7 pixels, so handles 14 pixels apart or closer leave no line to draw. The
    // line takes the colour that the last paintHandle() set, that of the modulated handle.
    if (const juce::Line link (centre, modulated); link.getLength() > 2.0f * handleClearance)
        g.drawLine (link.withShortenedStart (handleClearance).withShortenedEnd (handleClearance));
}

void XY_Graph::mouseDown (const juce::MouseEvent& e)
{
    // The handle's parameters are written first, so they already hold the pressed position when
    // the touch parameter goes to 1.
    beginHandleDrag (e.position);
    touchGesture.begin (touchParam);

    if (touchParam != nullptr)
        touchParam->updateValue (1.0f, true);
}

void XY_Graph::mouseDrag (const juce::MouseEvent& e)
{
    if (xParam != nullptr)
        setMouseCursor (juce::MouseCursor::NoCursor);

    dragHandleTo (e.position);
}

void XY_Graph::mouseUp (const juce::MouseEvent&)
{
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    endHandleDrag();
    touchGesture.end();
}

void XY_Graph::beginHandleDrag (juce::Point<float> position)
{
    // Without an x parameter neither gesture begins, not even for a linked y, so a press leaves
    // both values alone.
    if (xParam == nullptr)
        return;

    xGesture.begin (xParam);
    yGesture.begin (yParam);
    dragHandleTo (position);
}

void XY_Graph::dragHandleTo (juce::Point<float> position)
{
    if (getLocalBounds().isEmpty())
        return;

    const auto [w, h] = getSizeOf (*this);

    // The parameter comes from the gesture and not from the link, so a drag stays with what it
    // began on even if linkXY() is called meanwhile.
    if (auto* x = xGesture.getParam())
        x->updateValue (juce::jlimit (0.0f, 1.0f, position.x / w), true);

    if (auto* y = yGesture.getParam())
        y->updateValue (juce::jlimit (0.0f, 1.0f, 1.0f - position.y / h), true);
}

void XY_Graph::endHandleDrag()
{
    xGesture.end();
    yGesture.end();
}

void XY_Graph::paintOverChildren (juce::Graphics& g)
{
    if (! isShowing() || getWidth() < 50 || getHeight() < 50)
        return;

    if (isInfoShown())
    {
        // What paintInfo() changes in the graphics context, such as its clip or font, is undone
        // before the shine is painted.
        const juce::Graphics::ScopedSaveState state (g);
        paintInfo (g);
    }

    paintShine (g, this);

    if (graphSharedData->showDebug)
        paintFrameRate (g);
}

void XY_Graph::resized()
{
    // A smaller graph keeps its former images, which the canvas scales to its bounds. New ones
    // start out transparent until refreshGraph() draws into them.
    if (getWidth() > 40 && getHeight() > 10)
        createImages (getWidth(), getHeight());

    canvas.setBounds (getLocalBounds());
    infoButton.setBounds (0, 0, 20, 20);
}

bool XY_Graph::drawsLive() const
{
    // A graph without a processor counts as live, also when the linked processor has been deleted
    // and the weak reference reads null.
    return isEnabled() && (linkedProcessor == nullptr || linkedProcessor->enabled.isOn());
}

void XY_Graph::createImages (int width, int height)
{
    for (auto& image : images)
        image = juce::Image (juce::Image::ARGB, width, height, true);
}

void XY_Graph::paintFrameRate (juce::Graphics& g)
{
    if (! isMouseButtonDownAnywhere())
    {
        const auto now = SyncRepaintProxy::now();
        // An interval of 0.02 gives 50. The lower bound of 0.001 avoids a division by zero for two
        // calls at the same time and caps the figure at 1000.
        fps = 1.0 / std::max (now - std::exchange (lastFrameTime, now), 0.001);
    }

    if (fps <= 1.0)
        return;

    g.setColour (juce::Colours::white);
    g.setFont (30.0f);
    g.drawText ("FPS " + juce::String (static_cast<int> (fps)), 10, 35, 100, 30, juce::Justification::centredLeft);
}
} // namespace spinroll
