/*
 * Draws an envelope as a curve, marks where it currently stands and lets the segments be dragged.
 * Painting first turns the times into shares of the width, then builds a path from them, and
 * finally places the marker by distance along that path. The mouse uses the same shares to find
 * the segment under the pointer, which selects the parameter that a drag changes. The component is
 * registered with its envelope as a change listener, so the envelope must stay alive until it is
 * replaced here or the component is destroyed.
 */
#include "modulation/views/ADSR_GenGraph.h"

#include "modulation/views/GraphPainting.h"
#include "ui/style/Painting.h"
#include "ui/style/Palette.h"

namespace spinroll
{
namespace
{
using Phase = ADSRMod::EnvPhase;

// Sustain has no duration of its own, so it gets a fixed share of the width.
constexpr float sustainShare = 0.2f;
constexpr float pixelsPerFullDrag = 100.0f;
} // namespace

/** The envelope in pixels, and how long it is at the end of each segment. */
struct ADSR_GenGraph::Outline
{
    juce::Path path;
    float afterAttack = 0.0f, afterSustain = 0.0f, length = 0.0f;
    juce::Line<float> sustainLine;
};

juce::Range<float> ADSR_GenGraph::Widths::getSpan (Phase segment) const noexcept
{
    switch (segment)
    {
        // Spans are fractions of the width and follow each other without gaps. Release runs to
        // exactly 1, whatever rounding the sum before it carries.
        case Phase::attack: return { 0.0f, attack };
        case Phase::decay: return { attack, attack + decay };
        case Phase::sustain: return { attack + decay, attack + decay + sustain };
        case Phase::release: return { attack + decay + sustain, 1.0f };
        case Phase::idle: break;
    }

    return {};
}

ADSR_GenGraph::ADSR_GenGraph (ADSRMod* envelopeToShow)
{
    setName ("Envelope");
    setRepaintsOnMouseActivity (true);
    installEdgeFade();
    setADSR (envelopeToShow);
    setSize (150, 200);
}

ADSR_GenGraph::~ADSR_GenGraph()
{
    // Ends the registration, so that the envelope does not keep a pointer to a destroyed listener.
    setADSR (nullptr);
}

void ADSR_GenGraph::setADSR (ADSRMod* envelopeToShow)
{
    // Leaving the old envelope before joining the new one also covers being given the same one
    // again: the registration is renewed.
    if (envelope != nullptr)
        envelope->removeChangeListener (this);

    envelope = envelopeToShow;

    if (envelope != nullptr)
        envelope->addChangeListener (this);
}

ADSR_GenGraph::Widths ADSR_GenGraph::getSegmentWidths() const
{
    if (envelope == nullptr)
        return {};

    const auto hasDecay = envelope->isDecayEnabled();
    const auto attack = envelope->getAttackParam().getParamValue();
    const auto decay = hasDecay ? envelope->getDecayParam().getParamValue() : 0.0f;
    const auto release = envelope->getReleaseParam().getParamValue();
    const auto total = attack + decay + release;

    if (total <= 0.0f)
        return {};

    const auto sustain = hasDecay ? sustainShare : 0.0f;
    // The three times share what sustain leaves over. Attack 100, decay 300 and release 400 give a
    // scale of 0.8 / 800 = 0.001, and so widths of 0.1, 0.3, 0.2 and 0.4. Without decay, attack
    // and release share the full width.
    const auto scale = (1.0f - sustain) / total;
    return { attack * scale, decay * scale, sustain, release * scale };
}

ADSR_GenGraph::Outline ADSR_GenGraph::buildOutline (const Widths& widths) const
{
    const auto width = static_cast<float> (getWidth()), height = static_cast<float> (getHeight());
    // Without decay the sustain level is the top edge. The decay and sustain spans then have no
    // width, so both segments shrink to the point where the attack ends.
    const auto sustainY = envelope->isDecayEnabled() ? (1.0f - envelope->getSustainParam().getValue()) * height : 0.0f;

    Outline outline;
    auto& path = outline.path;

    const auto curveTo = [&] (Phase segment, float controlY, float endY)
    {
        const auto span = widths.getSpan (segment);
        // The control point sits midway across the segment, and its height bends the curve. A
        // slope value of 0.5 puts it on the straight line between the ends, so the segment is
        // straight.
        path.quadraticTo (0.5f * (span.getStart() + span.getEnd()) * width, controlY, span.getEnd() * width, endY);
    };

    path.startNewSubPath (0.0f, height);
    curveTo (Phase::attack, envelope->getAttackSlopeParam().getValue() * height, 0.0f);
    // Lengths are taken while the path grows, because a finished path does not tell where its
    // segments meet.
    outline.afterAttack = path.getLength();

    curveTo (Phase::decay, envelope->getDecaySlopeParam().getValue() * sustainY, sustainY);
    outline.sustainLine = { path.getCurrentPosition(), { widths.getSpan (Phase::sustain).getEnd() * width, sustainY } };
    path.lineTo (outline.sustainLine.getEnd());
    outline.afterSustain = path.getLength();

    curveTo (Phase::release, std::lerp (sustainY, height, envelope->getReleaseSlopeParam().getValue()), height);
    outline.length = path.getLength();
    return outline;
}

void ADSR_GenGraph::paintPosition (juce::Graphics& g, const Outline& outline, const Widths& widths,
                                   const juce::AffineTransform& transform)
{
    const auto state = envelope->getDisplayState();
    const auto phase = static_cast<Phase> (state.phase);
    const auto accent = findColour (Palette::accent);

    if (phase == Phase::idle || outline.length <= 0.0f)
        return;

    // A held note has no known end, so there is no progress to show and the whole sustain line
    // lights up.
    if (phase == Phase::sustain)
    {
        auto line = outline.sustainLine;
        line.applyTransform (transform);
        g.setColour (accent);
        g.drawLine (line);
        return;
    }

    // The part of a segment's time that has passed, at most 1. The lower bound of 0.1 keeps a time
    // of zero from being divided by.
    const auto through = [&] (const MidiParam& time)
    { return std::min (1.0f, state.time / std::max (time.getParamValue(), 0.1f)); };
    // Stands for the attack unless a later phase replaces it. In a release of 200 with 50 passed,
    // the marker is a quarter of the way from the end of sustain to the end of the path.
    auto distance = outline.afterAttack * through (envelope->getAttackParam());

    if (phase == Phase::decay)
        distance = outline.afterAttack + widths.decay * outline.length * through (envelope->getDecayParam());
    else if (phase == Phase::release)
        distance = std::lerp (outline.afterSustain, outline.length, through (envelope->getReleaseParam()));

    const auto centre = outline.path.getPointAlongPath (distance).transformedBy (transform);
    // The glow grows with the envelope's value, from a radius of 4 at 0 to 11 at 1.
    const auto radius = 4.0f + 7.0f * state.value;
    g.setGradientFill (
        juce::ColourGradient (accent, centre, accent.withAlpha (0.0f), centre.translated (0.0f, radius), true));
    g.fillEllipse (juce::Rectangle (2.0f * radius, 2.0f * radius).withCentre (centre));
}

void ADSR_GenGraph::paintHoveredSegment (juce::Graphics& g, const Widths& widths)
{
    const auto span = widths.getSpan (hoveredSegment);
    g.setColour (findColour (Palette::text).withAlpha (0.13f));
    g.fillRect (getLocalBounds().reduced (4).toFloat().getProportion (
        juce::Rectangle (span.getStart(), 0.0f, span.getLength(), 1.0f)));
}

void ADSR_GenGraph::paint (juce::Graphics& g)
{
    refreshColors();
    g.addTransform (getGraphInset (*this));
    g.fillAll (findColour (Palette::backgroundDark));

    const auto widths = getSegmentWidths();

    // With no envelope or no time in any segment there is no curve. The two functions below use
    // the envelope without testing for null and rely on this return.
    if (widths.attack + widths.decay + widths.release <= 0.0f)
        return;

    const auto outline = buildOutline (widths);
    // The inner call runs first, so the curve lies beneath the marker, and its transform puts the
    // marker on the curve as drawn.
    paintPosition (g, outline, widths, paintAsGraph (g, *this, outline.path, static_cast<float> (getHeight())));

    if (isMouseOverOrDragging())
        paintHoveredSegment (g, widths);

    paintShine (g, this);
}

MidiParam* ADSR_GenGraph::getHoveredParam() const
{
    // Dragging bends attack, decay and release, but moves the level of sustain. Without an
    // envelope the segment counts as idle, which gives null.
    switch (envelope != nullptr ? hoveredSegment : Phase::idle)
    {
        case Phase::attack: return &envelope->getAttackSlopeParam();
        case Phase::decay: return &envelope->getDecaySlopeParam();
        case Phase::sustain: return &envelope->getSustainParam();
        case Phase::release: return &envelope->getReleaseSlopeParam();
        case Phase::idle: break;
    }

    return nullptr;
}

void ADSR_GenGraph::mouseMove (const juce::MouseEvent& event)
{
    const auto widths = getSegmentWidths();

    // Goes from right to left and lets later matches overwrite earlier ones, so the leftmost
    // segment that ends at or beyond the pointer wins. With ends at 20, 80, 120 and 200, x = 60
    // matches release, sustain and decay, and decay stays. Segments without width lose to the
    // attack that ends at the same place.
    for (const auto segment : { Phase::release, Phase::sustain, Phase::decay, Phase::attack })
        if (event.position.x <= widths.getSpan (segment).getEnd() * static_cast<float> (getWidth()))
            hoveredSegment = segment;

    repaint();
}

void ADSR_GenGraph::mouseDown (const juce::MouseEvent& event)
{
    // Finds the segment anew, since a press may come without a move before it, as on a touch
    // screen.
    mouseMove (event);
    gesture.begin (getHoveredParam());

    if (const auto* param = gesture.getParam())
        dragStartValue = param->getValue();
}

void ADSR_GenGraph::mouseDrag (const juce::MouseEvent& event)
{
    const auto downwards = static_cast<float> (event.getDistanceFromDragStartY()) / pixelsPerFullDrag;

    // The value is worked out from the start of the drag, not from the last event, so steps do not
    // add up. From 0.5, dragging 30 pixels down gives a slope of 0.8 or a sustain of 0.2; the sign
    // is turned for sustain so that the level follows the pointer.
    if (auto* param = gesture.getParam())
        param->updateValue (
            std::clamp (dragStartValue + (hoveredSegment == Phase::sustain ? -downwards : downwards), 0.0f, 1.0f),
            true);

    repaint();
}
} // namespace spinroll
