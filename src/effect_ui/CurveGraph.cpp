/*
 * Draws and edits a level curve made of nodes, and fills the processor's gain table from it. A
 * mouse or key action changes the nodes and then calls refreshCurve(), which sorts them, computes
 * the curve, stores it entry by entry in the processor and keeps a path for painting. When another
 * bank is selected, the old path stays as a ghost behind the new one. The node list is guarded by
 * its own lock, which methods holding it may take again, as a JUCE critical section is re-entrant.
 */
#include "effect_ui/CurveGraph.h"

#include "ui/style/Painting.h"

namespace spinroll
{
namespace
{
using dynamicsScale::getDecibelsAt;
using dynamicsScale::getPointOf;

constexpr int smallestSide = 30;
constexpr float nodeReach = 10.0f, nodeSize = 6.0f, handleSize = 4.0f;

// The turn grows towards the lower right: at (100, 200) it is 300 / 300 * 0.05 = 0.05.
float getTrailHueTurn (juce::Point<float> place)
{
    return (place.x + place.y) / 300.0f * 0.05f;
}

/** The height of a curve at an x. The places are the nodes', from left to right. */
float getCurveY (const SpectrafoldAP::Bank& nodes, const std::vector<juce::Point<float>>& places, float x)
{
    // The places must be sorted and not empty. This finds the first node strictly right of x, so
    // the two nodes around x differ in x and the division below cannot be by zero. Outside the
    // nodes the curve is flat.
    const auto upper = std::ranges::upper_bound (places, x, {}, &juce::Point<float>::x);

    if (upper == places.begin())
        return places.front().y;

    if (upper == places.end())
        return places.back().y;

    const auto lower = std::prev (upper);
    // A node holds the shape of the segment to its right. With nodes at 100 and 200 and x at 150,
    // the left node is asked for its rise at 0.5, which is then mapped between the two heights.
    const auto rise = nodes[(int) (lower - places.begin())]->getRiseAt ((x - lower->x) / (upper->x - lower->x));
    return juce::jmap (rise, lower->y, upper->y);
}

/** Where a coordinate lies between two others. Without room between them, the share stays as it is. */
void updateShare (float& share, float coordinate, float start, float end)
{
    // Works in both directions: from 200 down to 100, a coordinate of 150 gives -50 / -100 = 0.5.
    // Beyond the ends the share stops at 0 or 1.
    if (start != end)
        share = std::clamp ((coordinate - start) / (end - start), 0.0f, 1.0f);
}
} // namespace

CurveGraph::CurveGraph (SpectrafoldAP& shaper)
    : processor (shaper),
      trail (*this, shaper.getHistory(),
             { .dotAlpha = 0.3f, .heatLeftPerPoint = 0.995f, .heatHueTurn = -0.1f, .getHueTurn = getTrailHueTurn })
{
    // Needed for keyPressed() to receive the delete keys.
    setWantsKeyboardFocus (true);
    processor.addChangeListener (this);
}

CurveGraph::~CurveGraph()
{
    processor.removeChangeListener (this);
}

CurveGraph::Point CurveGraph::getPlaceOf (int index) const
{
    const juce::ScopedLock guard (getNodes().getLock());
    // An index past the end gives the last node, which paintNodes() relies on. With no nodes the
    // index becomes -1, for which the array returns null, and the result is the origin.
    const auto* node = getNodes()[std::min (index, getNodes().size() - 1)];
    return node != nullptr ? getPointOf (node->in_dB.getParamValue(), node->out_dB.getParamValue(), *this) : Point();
}

std::vector<CurveGraph::Point> CurveGraph::getPlaces() const
{
    std::vector<Point> places;

    for (int index = 0; index < getNodes().size(); ++index)
        places.push_back (getPlaceOf (index));

    return places;
}

void CurveGraph::setSelectedBank (int bank)
{
    // Selecting the same bank again must not replace the ghost with the current curve.
    if (std::exchange (selectedBank, bank) == bank)
        return;

    if (! curve.isEmpty())
        ghost = curve;

    refreshCurve();
}

void CurveGraph::resized()
{
    trail.resized();

    if (std::min (getWidth(), getHeight()) < smallestSide)
        return;

    // Both tables are to hold what is drawn, and the other bank becomes the ghost.
    if (selectedBank == noBank)
    {
        const auto shown = processor.getSelectedBank();
        // If A is shown, B is selected first, so that its curve is computed and its table filled.
        // Selecting A then turns B's curve into the ghost.
        setSelectedBank (shown == SpectrafoldAP::bankA ? SpectrafoldAP::bankB : SpectrafoldAP::bankA);
        setSelectedBank (shown);
    }

    refreshCurve();
}

// More than drawing: it also writes the processor's table for the selected bank. It therefore has
// to run after every change to a node, and it keeps out while the processor is loading or saving.
void CurveGraph::refreshCurve()
{
    if (selectedBank == noBank || getLocalBounds().isEmpty() || processor.isLoadingOrSaving())
        return;

    // The two lone points give the path the view's bounds, by which it is scaled as a ghost.
    const auto [w, h] = getSizeOf (*this);
    curve.clear();
    curve.startNewSubPath (0.0f, 0.0f);
    curve.startNewSubPath (w, h);

    if (! ghost.isEmpty())
        ghost.scaleToFit (0.0f, 0.0f, w, h, false);

    // Must come before the places are read, as getCurveY() needs them from left to right.
    processor.sortControlNodes();
    const juce::ScopedLock guard (getNodes().getLock());
    const auto places = getPlaces();

    for (int index = 0; index < SpectrafoldAP::tableSize && ! places.empty(); ++index)
    {
        // Index 0 stands for levelFloor and the middle for half of it. The last entry stays one
        // step short of 0 dB.
        const auto inputDb = SpectrafoldAP::levelFloor * (1.0f - (float) index / SpectrafoldAP::tableSize);
        const auto x = getPointOf (inputDb, 0.0f, *this).x;
        const auto y = getCurveY (getNodes(), places, x);
        processor.setGainResponse (selectedBank, index, getDecibelsAt (y / h));

        // The table gets every entry, but the path takes only points more than a pixel apart, plus
        // the last one so that the line reaches its end.
        if (index == 0)
            curve.startNewSubPath (x, y);
        else if (x > curve.getCurrentPosition().x + 1.0f || index == SpectrafoldAP::tableSize - 1)
            curve.lineTo (x, y);
    }
}

//==============================================================================
void CurveGraph::paint (juce::Graphics& g)
{
    refreshColors();
    const auto [w, h] = getSizeOf (*this);
    const auto dark = findColour (Palette::backgroundDark), light = findColour (Palette::panelLight);

    g.setGradientFill (juce::ColourGradient::horizontal (dark.withAlpha (0.85f), 0.2f * w, dark.withAlpha (0.55f), w));
    g.fillAll();

    // Covers the case where an earlier refresh was skipped, for instance during loading.
    if (curve.isEmpty())
        refreshCurve();

    dynamicsScale::paintUnityGlow (g, *this, 0.25f);

    if (! isEnabled() || selectedBank == noBank)
        return;

    trail.paint (g);

    if (processor.isMorphEnabled())
    {
        g.setColour (light.withAlpha (0.33f));
        g.strokePath (ghost, juce::PathStrokeType (1.5f));
    }

    g.setColour (light);
    g.strokePath (curve, juce::PathStrokeType (1.85f));

    paintMorphedCurve (g);
    paintNodes (g);
    dynamicsScale::paintLevelGrid (g, *this, [this] (float decibels) { return getPointOf (0.0f, decibels, *this).y; });
    paintShine (g, this);
}

void CurveGraph::paintMorphedCurve (juce::Graphics& g) const
{
    const auto& morph = processor.param (SpectrafoldAP::morph);
    const auto amount = morph.getParamValueProp();

    // The morphed curve is drawn only strictly between the banks, not at either end.
    if (! morph.isEnabled() || amount <= 0.0f || amount >= 1.0f)
        return;

    juce::Path morphed;

    for (int x = 0; x < getWidth(); x += 2)
    {
        // The scale runs from the top down, so the x share is reversed: the left edge asks for 1.
        const auto inputDb = getDecibelsAt (1.0f - (float) x / (float) getWidth());
        const auto gainDb = processor.getGainTargetFor (juce::Decibels::decibelsToGain (inputDb), amount);
        // The processor returns a gain, so the output level is the sum: -20 in with a gain of 6 is
        // drawn at -14.
        const auto place = getPointOf (inputDb, inputDb + gainDb, *this);

        if (x == 0)
            morphed.startNewSubPath (place);
        else
            morphed.lineTo (place);
    }

    g.setColour (findColour (Palette::panelLight).withAlpha (0.5f).withMultipliedSaturation (0.5f));
    g.strokePath (morphed, juce::PathStrokeType (1.25f));
}

void CurveGraph::paintNodes (juce::Graphics& g) const
{
    const juce::ScopedLock guard (getNodes().getLock());

    for (int index = 0; const auto* node : getNodes())
    {
        // The second call sees the raised index and so gets the next node. For the last node it
        // gets the same place again, which makes the range tested below empty, so no handle is
        // drawn.
        const auto start = getPlaceOf (index), end = getPlaceOf (++index);
        const auto colour = findColour (node == selectedNode ? Palette::accent : Palette::text);
        const auto dot = juce::Rectangle (nodeSize, nodeSize).withCentre (start);

        g.setColour (colour);
        g.fillEllipse (dot);
        g.setColour (colour.withAlpha (0.66f));
        g.drawEllipse (dot, 2.0f);

        if (isMouseOverOrDragging() && start.x <= mouseX && mouseX < end.x)
            paintHandle (g, *node, start, end);
    }
}

void CurveGraph::paintHandle (juce::Graphics& g, const Node& node, Point start, Point end) const
{
    constexpr float thickness = 1.5f;
    // The product is taken per axis. From (100, 200) to (200, 100) with shares 0.5 and 0.25, the
    // handle lies at (150, 175).
    const auto handle = start + (end - start) * Point (node.curve_x, node.curve_y);
    const auto colour = findColour (Palette::accent).withBrightness (0.75f).withMultipliedSaturation (0.5f);

    g.setColour (colour);
    g.drawEllipse (juce::Rectangle (handleSize, handleSize).withCentre (handle), thickness);
    g.setColour (colour.withAlpha (0.25f));
    g.drawLine ({ handle, start }, thickness);
    g.drawLine ({ handle, end }, thickness);
}

//==============================================================================
CurveGraph::Node* CurveGraph::findNodeAt (Point position) const
{
    const juce::ScopedLock guard (getNodes().getLock());

    // The reach is a square: an offset of (8, 10) hits and (11, 0) misses. Where nodes overlap,
    // the first in the list wins.
    for (int index = 0; index < getNodes().size(); ++index)
        if (const auto offset = getPlaceOf (index) - position;
            std::max (std::abs (offset.x), std::abs (offset.y)) <= nodeReach)
            return getNodes()[index];

    return nullptr;
}

// Leaves the order of the nodes alone. The caller's refreshCurve() sorts them.
void CurveGraph::moveNode (Node& node, Point position) const
{
    node.in_dB.setParamValue (getDecibelsAt (1.0f - position.x / (float) getWidth()), false);
    node.out_dB.setParamValue (getDecibelsAt (position.y / (float) getHeight()), false);
}

// The segment is chosen by where the press was, not by the present position, so a drag keeps
// bending the same one. The caller holds the lock.
void CurveGraph::bendSegment (float pressX, Point handle) const
{
    for (int index = 0; index + 1 < getNodes().size(); ++index)
    {
        if (const auto start = getPlaceOf (index), end = getPlaceOf (index + 1); start.x <= pressX && pressX <= end.x)
        {
            updateShare (getNodes()[index]->curve_x, handle.x, start.x, end.x);
            updateShare (getNodes()[index]->curve_y, handle.y, start.y, end.y);
        }
    }
}

void CurveGraph::removeSelectedNode()
{
    // The selection is cleared before the node is deleted, so no pointer to it remains. A null
    // selection removes nothing.
    getNodes().removeObject (std::exchange (selectedNode, nullptr));
    refreshCurve();
}

void CurveGraph::mouseMove (const juce::MouseEvent& event)
{
    // Tells paintNodes() which segment shows its handle.
    mouseX = event.position.x;
    setMouseCursor (findNodeAt (event.position) != nullptr ? juce::MouseCursor::DraggingHandCursor
                                                           : juce::MouseCursor::NormalCursor);
}

void CurveGraph::mouseDown (const juce::MouseEvent& event)
{
    // Stays fixed during the drag, which does not update it, and so marks the segment to bend.
    mouseX = event.position.x;
    selectedNode = findNodeAt (event.position);
}

void CurveGraph::mouseDrag (const juce::MouseEvent& event)
{
    // The lock covers both branches and is released before the refresh. The selected node may have
    // been removed meanwhile, so its pointer is looked up in the list before it is used.
    if (const juce::ScopedLock guard (getNodes().getLock()); selectedNode == nullptr)
        bendSegment (mouseX, event.position);
    else if (getNodes().contains (selectedNode))
        moveNode (*selectedNode, event.position);

    refreshCurve();
}

void CurveGraph::mouseDoubleClick (const juce::MouseEvent& event)
{
    if (const auto* hit = findNodeAt (event.position))
    {
        // The press has already selected the node under the mouse, so a double click on a node
        // removes it.
        if (hit == selectedNode)
            removeSelectedNode();

        return;
    }

    auto node = std::make_unique<Node>();
    // The node gets its levels before it joins the list, so nobody who reads the list sees it at
    // its default place.
    moveNode (*node, event.position);
    selectedNode = getNodes().add (std::move (node));
    refreshCurve();
}

bool CurveGraph::keyPressed (const juce::KeyPress& key)
{
    if (selectedNode != nullptr && (key == juce::KeyPress::deleteKey || key == juce::KeyPress::backspaceKey))
        removeSelectedNode();

    // Every key counts as handled, so none is passed on to the parent component.
    return true;
}

CurveGraph* SpectrafoldAP::createGraph()
{
    return new CurveGraph (*this);
}
} // namespace spinroll
