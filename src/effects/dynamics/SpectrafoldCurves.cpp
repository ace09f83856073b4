/*
 * Keeps the two transfer curves as lists of nodes and renders each into a table of levels that can
 * be read without a lock. Changed nodes have no effect on the sound until their values reach the
 * table, through rebuildTables or setGainResponse. getGainTargetFor then looks up a level in both
 * tables, blends the results and returns the difference from the input. Loading a scene builds new
 * nodes aside, swaps them in under the bank's lock, renders the tables again and hands the old
 * nodes over for later disposal.
 */
#include "effects/dynamics/Envelope.h"
#include "effects/dynamics/SpectrafoldAP.h"

namespace spinroll
{
namespace
{
const juce::Identifier activeKey { "active" }, handleXKey { "curve_x" }, handleYKey { "curve_y" },
    curveTypeKey { "curveType" };
const juce::Identifier midKey { "midCompBy" }, sideKey { "sideCompBy" }, midSideKey { "useMidSideMode" },
    bandOnlyKey { "bandOnly" }, bankKey { "bankB" }, morphKey { "morphEnabled" };

constexpr std::pair<float, float> defaultNodes[] { { -60.0f, -60.0f }, { -40.0f, -20.0f }, { 0.0f, -3.0f } };
constexpr const char* bankSuffixes[] { "", "B" };

juce::Identifier countKey (int bank)
{
    return juce::String ("numCntlPoints") + bankSuffixes[bank];
}

juce::Identifier nodeKey (int bank, int index)
{
    return juce::String ("cntl") + bankSuffixes[bank] + juce::String (index);
}

ParamSpec levelSpec (const char* id, float decibels)
{
    return { id, SpectrafoldAP::levelFloor, 0.0f, decibels, {}, "dB" };
}

float readProportion (const juce::ValueTree& node, const juce::Identifier& key, float fallback)
{
    // NaN would pass through std::clamp unchanged, so it is caught first. A stored 1.7 becomes 1,
    // and an infinity becomes the fallback.
    const float value = node.getProperty (key, fallback);
    return std::isfinite (value) ? std::clamp (value, 0.0f, 1.0f) : fallback;
}
} // namespace

SpectrafoldAP::ControlNode::ControlNode (float inputDb, float outputDb)
    : in_dB (levelSpec ("in_dB", inputDb)), out_dB (levelSpec ("out_dB", outputDb))
{
}

float SpectrafoldAP::ControlNode::getRiseAt (float proportion) const noexcept
{
    const auto t = std::clamp (proportion, 0.0f, 1.0f);
    // A quadratic Bezier from 0 to 1 with curve_y as the height of its middle point. Half way
    // along, a curve_y of 0 gives 0.25, 0.5 gives 0.5 and 1 gives 0.75. With curve_y between 0 and
    // 1, as readProportion ensures on loading, the rise never turns back.
    return curveType == curved ? t * t + 2.0f * curve_y * (t - t * t) : t;
}

void SpectrafoldAP::ControlNode::loadScene (const juce::ValueTree& node)
{
    // A level without a child in the scene keeps the value it was constructed with.
    for (auto* level : { &in_dB, &out_dB })
        if (node.getChildWithName (level->getId()).isValid())
            level->loadScene (node);

    active = node.getProperty (activeKey, active);
    curve_x = readProportion (node, handleXKey, curve_x);
    curve_y = readProportion (node, handleYKey, curve_y);
    curveType = node.getProperty (curveTypeKey, curveType);
}

void SpectrafoldAP::ControlNode::saveScene (juce::ValueTree node) const
{
    in_dB.saveScene (node);
    out_dB.saveScene (node);
    node.setProperty (activeKey, active, nullptr)
        .setProperty (handleXKey, (double) curve_x, nullptr)
        .setProperty (handleYKey, (double) curve_y, nullptr)
        .setProperty (curveTypeKey, curveType, nullptr);
}

struct SpectrafoldAP::ControlPtSorter
{
    static int compareElements (const ControlNode* a, const ControlNode* b)
    {
        return juce::DefaultElementComparator<float>::compareElements (a->in_dB.getParamValue(),
                                                                       b->in_dB.getParamValue());
    }
};

//==============================================================================
void SpectrafoldAP::createDefaultCurves()
{
    for (auto& bank : banks)
        for (const auto& [inputDb, outputDb] : defaultNodes)
            bank.add (std::make_unique<ControlNode> (inputDb, outputDb));

    rebuildTables();
}

void SpectrafoldAP::sortControlNodes()
{
    ControlPtSorter sorter;

    // Stable, so nodes with equal input levels keep their order and a vertical step is not turned
    // round.
    for (auto& bank : banks)
        bank.sort (sorter, true);
}

float SpectrafoldAP::getValueAt (float x, int bank) const
{
    const auto& nodes = banks[(size_t) bank];
    const juce::ScopedLock guard (nodes.getLock());

    if (nodes.isEmpty())
        return x;

    // Outside the nodes the curve is flat at the nearest end's output level.
    if (x <= nodes.getFirst()->in_dB.getValue())
        return nodes.getFirst()->out_dB.getValue();

    if (x >= nodes.getLast()->in_dB.getValue())
        return nodes.getLast()->out_dB.getValue();

    // The two tests above guarantee a node on either side. The strict comparison leaves the lower
    // input at or below x and the upper one above it, so the divisor is not zero even where two
    // nodes share an input level.
    const auto next = std::ranges::find_if (nodes, [x] (const auto* node) { return node->in_dB.getValue() > x; });
    const auto &lower = **std::prev (next), &upper = **next;
    const auto proportion = (x - lower.in_dB.getValue()) / (upper.in_dB.getValue() - lower.in_dB.getValue());
    return juce::jmap (lower.getRiseAt (proportion), lower.out_dB.getValue(), upper.out_dB.getValue());
}

void SpectrafoldAP::rebuildTables()
{
    // Turns normalised levels into decibels: an output of 0.95 becomes -60 * 0.05 = -3 dB. The
    // nodes must be in order of input level by now, since getValueAt takes the first and last as
    // the ends.
    for (int bank = 0; bank < numBanks; ++bank)
        for (int index = 0; index < tableSize; ++index)
            setGainResponse (bank, index, levelFloor * (1.0f - getValueAt ((float) index / (tableSize - 1), bank)));
}

void SpectrafoldAP::setGainResponse (int bank, int index, float outDb) noexcept
{
    // Relaxed order is enough because each entry stands alone. A reader may meet old and new
    // entries side by side during a rebuild.
    if (juce::isPositiveAndBelow (index, tableSize))
        tables[(size_t) bank][(size_t) index].store (-outDb, std::memory_order_relaxed);
}

float SpectrafoldAP::getGainTargetFor (float level, float morphAmount) const noexcept
{
    // Levels outside the table use its ends: anything above 0 dB gets the gain for 0 dB, and
    // silence the gain for -60 dB.
    const auto inputDb = std::clamp (envelope::toDecibels (level), levelFloor, 0.0f);
    const auto position = (1.0f - inputDb / levelFloor) * (tableSize - 1);
    // Leaves room for index + 1. At -30 dB the position is 499.5, half way between entries 499 and
    // 500; at 0 dB it is 999, read as entry 998 with a full step to 999.
    const auto index = (size_t) std::min ((int) position, tableSize - 2);

    const auto outputDb = [&] (const auto& table)
    {
        return -juce::jmap (position - (float) index, table[index].load (std::memory_order_relaxed),
                            table[index + 1].load (std::memory_order_relaxed));
    };

    // Output minus input is the gain. On the default curve -20 dB comes out at about -11.5 dB, so
    // the gain is about 8.5 dB.
    return juce::jmap (morphAmount, outputDb (tables[bankA]), outputDb (tables[bankB])) - inputDb;
}

void SpectrafoldAP::selectBank (BankIndex bank)
{
    selectedBank = bank;
    setPresetProperty (bankKey, bank == bankB);
}

void SpectrafoldAP::setMorphEnabled (bool shouldMorph)
{
    morphEnabled = shouldMorph;
    // The audio thread goes by this state, in getMorphAmount, while morphEnabled is what
    // isMorphEnabled reports and saveScene stores. Both have to change together.
    param (morph).setEnabled (shouldMorph);
    setPresetProperty (morphKey, shouldMorph);
}

//==============================================================================
void SpectrafoldAP::loadScene (juce::ValueTree scene)
{
    // A property that the scene lacks reads as false or 0, which also selects bank A and turns
    // morphing off.
    midSide = { scene[midSideKey], scene[midKey], scene[sideKey] };
    setBandOnly (scene[bandOnlyKey]);
    selectBank (scene[bankKey] ? bankB : bankA);
    setMorphEnabled (scene[morphKey]);

    loadBank (bankA, scene);
    loadBank (bankB, scene);
    // Follows both banks, as the tables would otherwise still hold the curves of the replaced
    // nodes.
    rebuildTables();
    limiter.loadScene (scene);
}

void SpectrafoldAP::loadBank (int bank, juce::ValueTree& scene)
{
    constexpr int noCount = -1;
    const int count = scene.getProperty (countKey (bank), noCount);

    // A scene without a count leaves the bank as it is. A count of 0 goes on and empties it, so
    // that levels pass unchanged.
    if (count == noCount)
        return;

    Bank nodes;

    // The limit keeps a huge stored count from creating nodes without end.
    for (int index = 0; index < std::min (count, tableSize); ++index)
        nodes.add (std::make_unique<ControlNode>())
            ->loadScene (scene.getOrCreateChildWithName (nodeKey (bank, index), nullptr));

    // The new nodes are complete by now, so the bank's lock is held just for the swap. Afterwards
    // the local list holds the old ones.
    getBank (bank).swapWith (nodes);

    // Moved out one by one, since whatever stayed in the local list would be deleted on this
    // thread when it goes out of scope. Taking from the end avoids shifting the rest.
    while (! nodes.isEmpty())
        retiredNodes.add (nodes.removeAndReturn (nodes.size() - 1));

    nodeDisposal.trigger();
}

void SpectrafoldAP::saveScene (juce::ValueTree scene)
{
    scene.setProperty (midKey, midSide.midCompBy, nullptr)
        .setProperty (sideKey, midSide.sideCompBy, nullptr)
        .setProperty (midSideKey, midSide.useMidSideMode, nullptr)
        .setProperty (bandOnlyKey, isBandOnly(), nullptr)
        .setProperty (bankKey, getSelectedBank() == bankB, nullptr)
        .setProperty (morphKey, isMorphEnabled(), nullptr);

    saveBank (bankA, scene);
    saveBank (bankB, scene);
    limiter.saveScene (scene);
}

void SpectrafoldAP::saveBank (int bank, juce::ValueTree& scene) const
{
    const auto& nodes = banks[(size_t) bank];
    // Held from the count to the last node, so that the stored count and children describe the
    // same bank.
    const juce::ScopedLock guard (nodes.getLock());
    scene.setProperty (countKey (bank), nodes.size(), nullptr);

    for (int index = 0; index < nodes.size(); ++index)
        nodes[index]->saveScene (scene.getOrCreateChildWithName (nodeKey (bank, index), nullptr));
}

} // namespace spinroll
