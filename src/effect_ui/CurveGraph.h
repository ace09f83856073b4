#pragma once

#include "effect_ui/graphs/CurveTrail.h"
#include "effects/dynamics/SpectrafoldAP.h"
#include "ui/style/SyncRepaintComponent.h"

namespace spinroll
{
/** Draws one of the shaper's transfer curves, with the input level across and the output level down, and edits it.

    A double-click adds or removes a node, a drag moves one, and a drag between two bends their segment. Every change
    rewrites the bank's table from the curve as it is drawn.
*/
class CurveGraph : public SyncRepaintComponent,
                   private juce::ChangeListener
{
public:
    explicit CurveGraph (SpectrafoldAP& shaper);
    ~CurveGraph() override;

    /** Does nothing before the first layout, or while the processor loads or saves. */
    void refreshCurve();

    /** The curve that was shown stays as a ghost. */
    void setSelectedBank (int bank);
    int getSelectedBank() const noexcept { return selectedBank; }

    /** A node's place in pixels. An index beyond the bank gives its last node. */
    float get_control_x (int index) const { return getPlaceOf (index).x; }
    float get_control_y (int index) const { return getPlaceOf (index).y; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    using Node = SpectrafoldAP::ControlNode;
    using Point = juce::Point<float>;

    static constexpr int noBank = -1;

    void changeListenerCallback (juce::ChangeBroadcaster*) override { refreshCurve(); }

    SpectrafoldAP::Bank& getNodes() const { return processor.getBank (std::max (0, selectedBank)); }
    Point getPlaceOf (int index) const;
    std::vector<Point> getPlaces() const;
    Node* findNodeAt (Point) const;
    void moveNode (Node&, Point) const;
    void bendSegment (float pressX, Point handle) const;
    void removeSelectedNode();

    void paintMorphedCurve (juce::Graphics&) const;
    void paintNodes (juce::Graphics&) const;
    void paintHandle (juce::Graphics&, const Node&, Point start, Point end) const;

    SpectrafoldAP& processor;
    int selectedBank = noBank;

    /** A load may have deleted it: use it only while the bank, under its lock, still holds it. */
    Node* selectedNode = nullptr;
    float mouseX = 0.0f; ///< of the press, while a button is down

    juce::Path curve, ghost;
    CurveTrail trail;
};
} // namespace spinroll
