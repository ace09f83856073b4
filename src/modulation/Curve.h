#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

namespace spinroll
{
/** A shape over x from 0 to 1, made of nodes that are joined by straight or bent segments. A new one is a straight
    rising line. Any thread may read it; edits come from any thread but the audio thread, and each one rebuilds the
    drawn path and sends a change message. */
class Curve : public juce::ChangeBroadcaster
{
public:
    /** Names a node for as long as it exists, however the nodes are re-sorted. */
    using NodeId = int;

    struct ControlNode
    {
        /** The numbers are stored. */
        enum CurveType
        {
            straight = 0,
            bent = 1
        };

        NodeId id = 0;
        bool active = false;
        float x = 0.5f;
        float y = 0.5f;

        // The segment that starts at this node.
        float curve_x = 0.5f; ///< where its handle is drawn
        float curve_y = 0.5f; ///< its bend; 0.5 is straight
        int curveType = bent;
    };

    /** Holds the curve still, so that a whole block can be read under one lock. */
    class Reader
    {
    public:
        explicit Reader (const Curve& curveToRead) : curve (curveToRead), lock (curve.nodesLock) {}

        /** A curve without nodes is 0 everywhere. */
        float getValueAt (float x) const noexcept;

    private:
        const Curve& curve;
        const juce::ScopedLock lock;
    };

    static constexpr int maxNodes = 1024;

    Curve();

    float getValueAt (float x, bool rememberPosition) noexcept;

    /** The slope of the segment's own shape over its own length: 1 or -1 for a straight one, 0 outside the nodes. */
    float getDerivativeAt (float x) const noexcept;

    /** Where the curve was last read, for the editor's marker. */
    float getLastPosition() const noexcept { return lastPosition; }
    void setLastPosition (float x) noexcept { lastPosition = x; }

    /** A copy, in the order of x. */
    std::vector<ControlNode> getNodes() const;

    /** The shape in a unit square whose y points down. */
    juce::Path getPath() const;

    /** Nothing when the curve is full. */
    std::optional<NodeId> addNode (float x, float y);

    /** Replaces the node with the same id, if there still is one. */
    void updateNode (const ControlNode& changed);
    void removeNode (NodeId id);

    /** Leaves one node, which makes a flat line. */
    void resetTo (float y);

    /** Stretches the nodes from the last scale to this one, without rebuilding the path. */
    void rescale (float scale);

    /** Rebuilds the path over a span of x. */
    void refreshCurve (float start = 0.0f, float end = 1.0f);

    void loadScene (juce::ValueTree scene);

    /** Replaces all of the tree's children. */
    void saveScene (juce::ValueTree scene) const;

    /** The same for the child "curve" of an owner's scene. Without that child, loading changes nothing. */
    void loadFromChildOf (const juce::ValueTree& parent);
    void saveToChildOf (juce::ValueTree parent) const;

private:
    void edit (const std::function<void (std::vector<ControlNode>&)>& change);
    void setNodes (std::vector<ControlNode> newNodes);

    juce::CriticalSection nodesLock; ///< shared with the audio thread, so only held to read or to exchange the nodes
    juce::CriticalSection editLock;
    std::vector<ControlNode> nodes;
    juce::Path path;
    NodeId lastId = 0;
    float xScale = 1.0f;
    std::atomic<float> lastPosition { 0.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Curve)
};
} // namespace spinroll
