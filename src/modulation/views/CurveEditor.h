#pragma once

#include "modulation/Curve.h"
#include "ui/style/SyncRepaintComponent.h"

namespace spinroll
{
/** Shows a curve and edits it: a double-click adds or removes a node, a drag moves a node or bends a segment, and
    Delete removes the selected node. The curve, which may be null, must outlive the editor. */
class CurveEditor : public SyncRepaintComponent
{
public:
    explicit CurveEditor (Curve* curveToEdit);

    /** Null is ignored. */
    void setCurve (Curve* curveToEdit);

    /** The span of x that fills the width. */
    void setViewRange (float start, float end);

    /** Rebuilds the curve's path over that span. */
    void refreshCurve();

    /** Selects the first node near the point, or none. */
    void tryFocus (juce::Point<float> point) { focusedNode = findNodeNear (point); }

    /** For subclasses: what lies under the curve, and what lies over it. */
    virtual void paintBackground (juce::Graphics&) {}
    virtual void paintInfo (juce::Graphics&) {}

    void paint (juce::Graphics&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

    /** Uses up every key. */
    bool keyPressed (const juce::KeyPress&) override;

private:
    using Node = Curve::ControlNode;

    juce::Point<float> toScreen (float x, float y) const;
    juce::Point<float> toScreen (const Node& node) const { return toScreen (node.x, node.y); }
    juce::Point<float> toCurve (juce::Point<float> point) const;
    std::vector<Node> getNodes() const;
    std::optional<Curve::NodeId> findNodeNear (juce::Point<float> point) const;

    void bendSegmentsAt (float pressX, juce::Point<float> handle);
    void removeFocusedNode();
    void finishEdit();

    void paintCurve (juce::Graphics&);
    void paintNode (juce::Graphics&, const Node& node);
    void paintBendHandle (juce::Graphics&, const Node& from, const Node& to);

    Curve* curve;
    std::optional<Curve::NodeId> focusedNode;

    /** Where the mouse went down, until it changes something. */
    std::optional<float> pressedX;
    juce::Range<float> viewRange { 0.0f, 1.0f };
};
} // namespace spinroll
