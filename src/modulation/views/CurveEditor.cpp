/*
 * Draws a curve and lets the mouse add, move and remove its nodes or bend the segments between
 * them. toCurve turns pixels into curve coordinates for the edits, and toScreen goes the other way
 * for hit tests and painting. The focused node is remembered by its id, and the nodes are fetched
 * from the curve afresh for each use. An edit ends in finishEdit, which brings the path back to
 * the range in view and repaints.
 */
#include "modulation/views/CurveEditor.h"

#include "modulation/views/GraphPainting.h"
#include "ui/style/Painting.h"
#include "ui/style/Palette.h"

namespace spinroll
{
namespace
{
constexpr float grabDistance = 10.0f;
constexpr float nodeSize = 6.0f;
constexpr float handleSize = 4.0f;

/** How far from one end to the other a value lies, 0 to 1. */
float getProportion (float value, float from, float to, float whenEndsCoincide)
{
    // The ends may run downwards, as screen heights do: 25 on the way from 100 to 0 gives 0.75.
    return from == to ? whenEndsCoincide : std::clamp ((value - from) / (to - from), 0.0f, 1.0f);
}
} // namespace

CurveEditor::CurveEditor (Curve* curveToEdit) : curve (curveToEdit)
{
    setWantsKeyboardFocus (true);
    installEdgeFade();
}

void CurveEditor::setCurve (Curve* curveToEdit)
{
    // Null leaves the present curve in place.
    if (curveToEdit == nullptr || curveToEdit == curve)
        return;

    curve = curveToEdit;
    // The id belongs to the curve that was shown before.
    focusedNode.reset();
    refreshCurve();
}

void CurveEditor::setViewRange (float start, float end)
{
    // A start beyond the end is pulled back to it: 0.8 and 0.5 give an empty range at 0.5, which
    // toScreen handles apart to avoid dividing by zero.
    viewRange = { std::min (start, end), end };
    refreshCurve();
}

void CurveEditor::refreshCurve()
{
    if (curve != nullptr)
        curve->refreshCurve (viewRange.getStart(), viewRange.getEnd());

    pressedX.reset();
    repaint();
}

void CurveEditor::finishEdit()
{
    // An edit has already rebuilt the path over the whole curve.
    if (viewRange != juce::Range (0.0f, 1.0f))
        refreshCurve();

    pressedX.reset();
    repaint();
}

// Places outside the view are not clamped and land outside the bounds. With 0.25 to 0.75 in view,
// an x of 0.5 lies halfway across.
juce::Point<float> CurveEditor::toScreen (float x, float y) const
{
    const auto across = viewRange.isEmpty() ? 0.0f : (x - viewRange.getStart()) / viewRange.getLength();
    return getLocalBounds().toFloat().getRelativePoint (across, 1.0f - y);
}

// Clamped, so a node dragged past an edge stops there. With 0.25 to 0.75 in view and a width of
// 200, pixel 50 gives 0.375.
juce::Point<float> CurveEditor::toCurve (juce::Point<float> point) const
{
    const auto across = getProportion (point.x, 0.0f, static_cast<float> (getWidth()), 0.0f);
    return { viewRange.getStart() + across * viewRange.getLength(),
             getProportion (point.y, static_cast<float> (getHeight()), 0.0f, 0.0f) };
}

std::vector<Curve::ControlNode> CurveEditor::getNodes() const
{
    // Without a curve there are no nodes, so the drag code below never reaches the null pointer.
    return curve != nullptr ? curve->getNodes() : std::vector<Node>();
}

// Tests a square reaching 10 pixels each way. Where nodes lie close together, the first in the
// curve's order wins.
std::optional<Curve::NodeId> CurveEditor::findNodeNear (juce::Point<float> point) const
{
    for (const auto& node : getNodes())
        if (const auto offset = toScreen (node) - point;
            std::max (std::abs (offset.x), std::abs (offset.y)) <= grabDistance)
            return node.id;

    return {};
}

void CurveEditor::mouseMove (const juce::MouseEvent& event)
{
    setMouseCursor (findNodeNear (event.position).has_value() ? juce::MouseCursor::DraggingHandCursor
                                                              : juce::MouseCursor::NormalCursor);
}

void CurveEditor::mouseDown (const juce::MouseEvent& event)
{
    pressedX = event.position.x;
    tryFocus (event.position);
}

void CurveEditor::mouseDrag (const juce::MouseEvent& event)
{
    const auto nodes = getNodes();

    // An empty focus equals no id, so a drag without a focused node bends a segment instead.
    if (const auto held = std::ranges::find (nodes, focusedNode, &Node::id); held != nodes.end())
    {
        // Changing a copy of the whole node keeps its bend.
        auto moved = *held;
        moved.x = toCurve (event.position).x;
        moved.y = toCurve (event.position).y;
        curve->updateNode (moved);
    }
    else
    {
        // The press picks the segment and the present position bends it, so the drag keeps its
        // segment when the mouse crosses into the next.
        bendSegmentsAt (event.mouseDownPosition.x, event.position);
    }

    finishEdit();
}

void CurveEditor::bendSegmentsAt (float pressX, juce::Point<float> handle)
{
    auto nodes = getNodes();

    for (size_t i = 0; i + 1 < nodes.size(); ++i)
    {
        auto& node = nodes[i];
        const auto from = toScreen (node), to = toScreen (nodes[i + 1]);

        // Both ends count, so a press exactly at an inner node's x bends the segments on either
        // side.
        if (pressX < from.x || pressX > to.x)
            continue;

        // A node holds the bend of the segment to its right. Between 100 and 200, a handle at 125
        // gives 0.25. If the ends coincide, as the heights of a level segment do, the old value
        // stays.
        node.curve_x = getProportion (handle.x, from.x, to.x, node.curve_x);
        node.curve_y = getProportion (handle.y, from.y, to.y, node.curve_y);
        curve->updateNode (node);
    }
}

void CurveEditor::mouseDoubleClick (const juce::MouseEvent& event)
{
    // mouseDown has already run for this click, so this is the focus as the press left it.
    const auto pressedNode = focusedNode;
    tryFocus (event.position);

    // A node that came into focus just now is left alone. One that already had the focus is
    // removed below, and otherwise a new node is added.
    if (curve == nullptr || (focusedNode.has_value() && ! pressedNode.has_value()))
        return;

    if (focusedNode.has_value() && focusedNode == pressedNode)
    {
        removeFocusedNode();
        return;
    }

    const auto place = toCurve (event.position);
    focusedNode = curve->addNode (place.x, place.y);
    finishEdit();
}

bool CurveEditor::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::deleteKey || key == juce::KeyPress::backspaceKey)
        removeFocusedNode();

    // Other keys count as handled too, so they do not go on to the parent components.
    return true;
}

void CurveEditor::removeFocusedNode()
{
    // The focus is cleared along with the removal, so no id of a removed node stays behind.
    if (const auto node = std::exchange (focusedNode, {}))
    {
        curve->removeNode (*node);
        finishEdit();
    }
}

void CurveEditor::paintNode (juce::Graphics& g, const Node& node)
{
    const auto colour = findColour (node.id == focusedNode ? Palette::accent : Palette::panelLight);
    const auto circle = juce::Rectangle (nodeSize, nodeSize).withCentre (toScreen (node));

    g.setColour (colour.withMultipliedBrightness (0.75f));
    g.fillEllipse (circle);
    g.setColour (colour);
    g.drawEllipse (circle, 2.0f);
}

void CurveEditor::paintBendHandle (juce::Graphics& g, const Node& from, const Node& to)
{
    const auto start = toScreen (from), end = toScreen (to);
    auto pointedX = pressedX;

    // While a button is down the pressed place counts. Otherwise the mouse does, as long as it is
    // over the editor.
    if (! isMouseButtonDown())
        pointedX = isMouseOver() ? std::optional (static_cast<float> (getMouseXYRelative().x)) : std::nullopt;

    if (! pointedX.has_value() || *pointedX < start.x || *pointedX > end.x)
        return;

    // The reverse of the proportions in bendSegmentsAt: 0.25 between 100 and 200 puts the handle
    // at 125.
    const juce::Point handle (std::lerp (start.x, end.x, from.curve_x), std::lerp (start.y, end.y, from.curve_y));
    const auto accent = findColour (Palette::accent);

    g.setColour (accent.withBrightness (0.75f).withMultipliedSaturation (0.5f));
    g.drawEllipse (juce::Rectangle (handleSize, handleSize).withCentre (handle), 1.5f);
    g.setColour (accent.withAlpha (0.25f));
    g.drawLine ({ handle, start }, 1.5f);
    g.drawLine ({ handle, end }, 1.5f);
}

void CurveEditor::paintCurve (juce::Graphics& g)
{
    // The path is a copy, so scaling it leaves the curve's own as it was. An empty one has no size
    // to scale from.
    if (auto path = curve->getPath(); ! path.getBounds().isEmpty())
    {
        path.applyTransform (path.getTransformToScaleToFit (getLocalBounds().toFloat(), false));
        g.setColour (findColour (Palette::panelLight).withAlpha (0.75f));
        g.strokePath (path, juce::PathStrokeType (1.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    const auto nodes = getNodes();

    for (size_t i = 0; i < nodes.size(); ++i)
    {
        paintNode (g, nodes[i]);

        if (i + 1 < nodes.size())
            paintBendHandle (g, nodes[i], nodes[i + 1]);
    }

    // No line is drawn at exactly 0 or 1.
    if (const auto position = curve->getLastPosition(); position > 0.0f && position < 1.0f)
    {
        g.setColour (findColour (Palette::accent));
        g.drawVerticalLine (static_cast<int> (toScreen (position, 0.0f).x), 0.0f, static_cast<float> (getHeight()));
    }
}

void CurveEditor::paint (juce::Graphics& g)
{
    g.fillAll (findColour (Palette::backgroundDark));

    if (curve != nullptr)
    {
        // The inset holds for the background and the curve. The info and the shine are painted
        // after it is undone, over the full bounds.
        const juce::Graphics::ScopedSaveState inset (g);
        g.addTransform (getGraphInset (*this));
        paintBackground (g);
        paintCurve (g);
    }

    paintInfo (g);
    paintShine (g, this);
}
} // namespace spinroll
