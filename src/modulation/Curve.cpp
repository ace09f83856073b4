/*
 * Evaluates a shape from nodes kept sorted by x, and keeps a drawable path of it. An edit copies
 * the nodes under editLock, changes the copy, has setNodes number, sort and exchange it, then
 * rebuilds the path. Only the exchange takes nodesLock, which Reader and getDerivativeAt hold
 * while they read, so sorting and drawing never keep them waiting. Code that already holds
 * editLock may read the nodes directly, because after construction they are replaced only under
 * that lock.
 */
#include "modulation/Curve.h"

#include "modulation/ModMath.h"

#include <algorithm>

namespace spinroll
{
namespace
{
using Node = Curve::ControlNode;

namespace key
{
// These names are the stored format: a scene written under another name loads as if the value were
// missing.
const juce::Identifier child { "curve" };
const juce::Identifier count { "numPts" };
const juce::Identifier x { "x" };
const juce::Identifier y { "y" };
const juce::Identifier active { "active" };
const juce::Identifier handleX { "curve_x" };
const juce::Identifier handleY { "curve_y" };
const juce::Identifier type { "curveType" };

juce::Identifier node (size_t index)
{
    return "pt" + juce::String (index);
}
} // namespace key

constexpr int numPathPoints = 500;

/** The node that ends the segment in which x lies; x must lie strictly between the first node and the last. */
auto findSegmentEnd (const std::vector<Node>& nodes, float x) noexcept
{
    return std::ranges::upper_bound (nodes, x, {}, &Node::x);
}

bool isBetweenNodes (const std::vector<Node>& nodes, float x) noexcept
{
    return ! nodes.empty() && x > nodes.front().x && x < nodes.back().x;
}

// At or beyond an end the curve keeps that end node's y, so a single node gives a flat line.
// Between (0, 0) and (1, 1), x = 0.25 yields 0.25 with a bend of 0.5, and 0.0625 + 2 * 0.1875 =
// 0.4375 with a bend of 1.
float evaluate (const std::vector<Node>& nodes, float x) noexcept
{
    if (nodes.empty())
        return 0.0f;

    if (! isBetweenNodes (nodes, x))
        return x <= nodes.front().x ? nodes.front().y : nodes.back().y;

    // The search finds the first node strictly right of x, so left->x <= x < right->x. The width
    // is therefore never zero, even where several nodes share one x.
    const auto right = findSegmentEnd (nodes, x);
    const auto left = std::prev (right);
    const auto through = (x - left->x) / (right->x - left->x);

    if (left->curveType != Node::straight && left->curveType != Node::bent)
        return 1.0f;

    return left->y + (right->y - left->y) * (left->curveType == Node::bent ? bend (left->curve_y, through) : through);
}

// The node's present values are the fallbacks, so a missing property, or a missing child, leaves
// them as they were.
void readNode (const juce::ValueTree& stored, Node& node)
{
    node.x = toFiniteFloat (stored[key::x], node.x);
    node.y = toFiniteFloat (stored[key::y], node.y);
    node.curve_x = toFiniteFloat (stored[key::handleX], node.curve_x);
    node.curve_y = toFiniteFloat (stored[key::handleY], node.curve_y);
    node.active = stored.getProperty (key::active, node.active);
    node.curveType = stored.getProperty (key::type, node.curveType);
}
} // namespace

float Curve::Reader::getValueAt (float x) const noexcept
{
    return evaluate (curve.nodes, x);
}

Curve::Curve()
{
    setNodes ({ { .x = 0.0f, .y = 0.0f }, { .x = 1.0f, .y = 1.0f } });
    refreshCurve();
}

float Curve::getValueAt (float x, bool rememberPosition) noexcept
{
    if (rememberPosition)
        setLastPosition (x);

    return Reader (*this).getValueAt (x);
}

float Curve::getDerivativeAt (float x) const noexcept
{
    const juce::ScopedLock scope (nodesLock);

    if (! isBetweenNodes (nodes, x))
        return 0.0f;

    const auto right = findSegmentEnd (nodes, x);
    const auto left = std::prev (right);
    const auto through = (x - left->x) / (right->x - left->x);
    // This is the derivative of bend: at a bend of 0.5 it is 1 everywhere, and at a bend of 1, a
    // quarter of the way along, it is 2 * (0.25 + 0.5) = 1.5.
    const auto slope =
        left->curveType == Node::bent ? 2.0f * (through + left->curve_y * (1.0f - 2.0f * through)) : 1.0f;

    return right->y < left->y ? -slope : slope;
}

std::vector<Curve::ControlNode> Curve::getNodes() const
{
    // Copying under editLock rather than nodesLock keeps the allocation from holding up the audio
    // thread.
    const juce::ScopedLock scope (editLock);
    return nodes;
}

juce::Path Curve::getPath() const
{
    const juce::ScopedLock scope (editLock);
    return path;
}

void Curve::setNodes (std::vector<ControlNode> newNodes)
{
    // An id of 0 marks a new node. Numbers count up and are not reused, so an id held after its
    // node was removed matches nothing.
    for (auto& node : newNodes)
        if (node.id == 0)
            node.id = ++lastId;

    // The sort is what findSegmentEnd relies on. Being stable, it keeps nodes with equal x in
    // their given order.
    std::ranges::stable_sort (newNodes, {}, &Node::x);

    const juce::ScopedLock scope (nodesLock);
    // After the swap the old nodes belong to the parameter, so their memory is released after the
    // lock.
    nodes.swap (newNodes);
}

void Curve::edit (const std::function<void (std::vector<ControlNode>&)>& change)
{
    const juce::ScopedLock scope (editLock);
    auto changed = nodes;
    change (changed);
    setNodes (std::move (changed));
    refreshCurve();
}

std::optional<Curve::NodeId> Curve::addNode (float x, float y)
{
    // The lock is re-entrant, so edit can take it again. Holding it throughout keeps the size
    // check valid and makes lastId the id of the node just added.
    const juce::ScopedLock scope (editLock);

    if (std::ssize (nodes) >= maxNodes)
        return {};

    edit ([&] (auto& changed) { changed.push_back ({ .x = x, .y = y }); });
    return lastId;
}

void Curve::updateNode (const ControlNode& node)
{
    edit ([&] (auto& changed) { std::ranges::replace (changed, node.id, node, &Node::id); });
}

void Curve::removeNode (NodeId id)
{
    edit ([id] (auto& changed) { std::erase_if (changed, [id] (const Node& node) { return node.id == id; }); });
}

void Curve::resetTo (float y)
{
    edit ([y] (auto& changed) { changed = { Node { .x = 0.0f, .y = y } }; });
}

void Curve::rescale (float scale)
{
    const juce::ScopedLock scope (editLock);

    // A scale of zero is refused because the next call divides by xScale.
    if (scale == xScale || scale <= 0.0f)
        return;

    auto scaled = nodes;

    // Going from scale 1 to 2 moves a node from 0.5 to 1, and going back to 1 returns it to 0.5.
    for (auto& node : scaled)
        node.x *= scale / xScale;

    xScale = scale;
    setNodes (std::move (scaled));
}

void Curve::refreshCurve (float start, float end)
{
    const juce::ScopedLock scope (editLock);

    // These two make the path's bounds cover the unit height.
    path.clear();
    path.startNewSubPath (start, 0.0f);
    path.startNewSubPath (start, 1.0f);

    if (nodes.empty())
        return;

    path.startNewSubPath (start, 1.0f - evaluate (nodes, start));

    for (int i = 1; i < numPathPoints; ++i)
    {
        const auto x = std::lerp (start, end, static_cast<float> (i) / numPathPoints);
        path.lineTo (x, 1.0f - evaluate (nodes, x));
    }

    sendChangeMessage();
}

void Curve::loadScene (juce::ValueTree scene)
{
    edit (
        [&] (auto& loaded)
        {
            // Without a stored count the present number of nodes stays. Nodes that survive the
            // resize keep their ids, while added ones have id 0 until setNodes numbers them.
            const int count = scene.getProperty (key::count, static_cast<int> (loaded.size()));
            loaded.resize (static_cast<size_t> (std::clamp (count, 0, maxNodes)));

            for (size_t i = 0; i < loaded.size(); ++i)
                readNode (scene.getChildWithName (key::node (i)), loaded[i]);
        });
}

void Curve::saveScene (juce::ValueTree scene) const
{
    // Working from a copy means that no lock is held while the tree is written. Ids are not
    // stored: the children are named by their place in the order of x.
    const auto saved = getNodes();
    scene.removeAllChildren (nullptr);
    scene.setProperty (key::count, static_cast<int> (saved.size()), nullptr);

    for (size_t i = 0; i < saved.size(); ++i)
    {
        const auto& node = saved[i];
        scene.appendChild ({ key::node (i),
                             { { key::x, node.x },
                               { key::y, node.y },
                               { key::active, node.active },
                               { key::handleX, node.curve_x },
                               { key::handleY, node.curve_y },
                               { key::type, node.curveType } } },
                           nullptr);
    }
}

void Curve::loadFromChildOf (const juce::ValueTree& parent)
{
    if (const auto scene = parent.getChildWithName (key::child); scene.isValid())
        loadScene (scene);
}

void Curve::saveToChildOf (juce::ValueTree parent) const
{
    saveScene (parent.getOrCreateChildWithName (key::child, nullptr));
}
} // namespace spinroll
