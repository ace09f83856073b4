/*
 * Draws the follower's level and envelope as two curves that scroll with time. A timer asks for a
 * repaint every 40 ms, and paint() itself moves what the processor's two queues hold into the
 * rings, turns each ring into a path and stretches the paths into their bands. The queues are
 * therefore read here only when the graph is painted.
 */
#include "effect_ui/EnvGraph.h"

#include "effects/dynamics/EnvFollowerProcessor.h"
#include "ui/style/Painting.h"

namespace spinroll
{
namespace
{
constexpr int frameMs = 40;
constexpr float lowestFloorDb = -100.0f, floorBelowParam = 15.0f, margin = 4.0f, overlap = 8.0f;
constexpr float flatHeight = 0.01f;

void stroke (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float thickness)
{
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
}
} // namespace

EnvGraph::EnvGraph (EnvFollowerProcessor& processorToShow, MidiParam* linked)
    : processor (processorToShow), linkedParam (linked)
{
    startTimer (frameMs);
}

// Afterwards the write position marks the oldest entry, the next to be overwritten. It wraps at
// 300: from 290, a return of 20 gives 10.
void EnvGraph::Ring::drain (LockFreeQueue* queue)
{
    if (queue != nullptr && queue->getNumReady() > 0)
        writePosition = (writePosition + queue->readToArray (&values, writePosition)) % ringLength;
}

// A parameter at -60 gives a floor of -75 dB; one at -95 would give -110 and is held at -100.
float EnvGraph::getFloorDb() const
{
    if (linkedParam == nullptr)
        return lowestFloorDb;

    return std::clamp (linkedParam->getParamValue() - floorBelowParam, lowestFloorDb, 0.0f);
}

// Decibels are negated because y grows downwards: -20 dB lies at 20, above a floor of -100 dB at
// 100.
juce::Path EnvGraph::makeLevelPath (float floorDb) const
{
    // The lone point keeps 0 dB in the bounds; the outline closes along the floor.
    juce::Path path;
    path.startNewSubPath (0.0f, 0.0f);
    path.startNewSubPath (0.0f, -floorDb);

    for (int i = 0; i < ringLength; ++i)
        path.lineTo ((float) i, -std::max (levels.oldestPlus (i, levels.writePosition), floorDb));

    path.lineTo ((float) ringLength - 1.0f, -floorDb);
    path.closeSubPath();
    return path;
}

// The two opening points put 0 and 1 in the bounds, so the scale holds still while the values stay
// between them.
juce::Path EnvGraph::makeEnvelopePath() const
{
    // Both rings are walked from the level ring's oldest entry, which keeps the two in step.
    juce::Path path;
    path.startNewSubPath (0.0f, 0.0f);
    path.startNewSubPath (0.0f, 1.0f);

    for (int i = 0; i < ringLength; ++i)
        path.lineTo ((float) i, envelope.oldestPlus (i, levels.writePosition));

    path.lineTo ((float) ringLength - 1.0f, 1.0f);
    return path;
}

void EnvGraph::paint (juce::Graphics& g)
{
    refreshColors();
    g.fillAll (findColour (Palette::backgroundDark));

    {
        // A queue that is null or empty leaves its ring as it was, and the last curve is drawn
        // again.
        const LockFreeQueue::Ptr levelQueue (processor.levelQueue), envelopeQueue (processor.envelopeQueue);
        levels.drain (levelQueue.get());
        envelope.drain (envelopeQueue.get());
    }

    auto levelPath = makeLevelPath (getFloorDb());
    auto envelopePath = makeEnvelopePath();

    // Scaling divides by the path's height, which is zero when the floor is 0 dB and no level
    // rises above it.
    if (levelPath.getBounds().getHeight() < flatHeight || envelopePath.getBounds().getHeight() < flatHeight)
        return;

    const auto w = (float) getWidth();
    const auto third = (float) (getHeight() / 3), twoThirds = (float) (2 * getHeight() / 3);
    // In a height of 130 the level fills 43 to 121 and the envelope 8 to 51, so the bands share 8
    // pixels.
    levelPath.scaleToFit (margin, third, w - 2.0f * margin, twoThirds - overlap, false);
    envelopePath.scaleToFit (margin, overlap, w - 2.0f * margin, third, false);

    stroke (g, levelPath, findColour (Palette::text).withBrightness (0.4f), 0.7f);
    stroke (g, envelopePath, findColour (Palette::accent).withBrightness (0.4f), 1.1f);

    g.setColour (juce::Colours::lightgrey.withAlpha (0.77f));
    g.drawHorizontalLine ((int) (third + twoThirds), 0.0f, w);

    paintShine (g, this);
}

// The top edge gives 1 and a quarter of the way down gives 0.75. mouseDown() comes here too, so a
// plain click also sets the value.
void EnvGraph::mouseDrag (const juce::MouseEvent& event)
{
    if (linkedParam != nullptr && getHeight() > 0)
        linkedParam->updateValue (1.0f - event.position.y / (float) getHeight(), true, 0.0);
}

// No parameter is linked, so the floor stays at -100 dB and the mouse changes nothing.
EnvGraph* EnvFollowerProcessor::getGraph()
{
    return new EnvGraph (*this);
}
} // namespace spinroll
