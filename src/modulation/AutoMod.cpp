/*
 * Holds what the modulators have in common: their type, colour and shared parameters, the records
 * that feed from them, and the route from the audio thread to the editors. A derived modulator
 * calls beginBlock() on its record, fills the returned span and ends with updateQueue(). That
 * publishes the latest state through atomics and queues one value per block, which getLatestData()
 * later gathers into a ring of history. Tempo and sample rate come from the shared data.
 */
#include "modulation/AutoMod.h"

#include "core/MySharedData.h"
#include "ui/style/StyleSheet.h"

namespace spinroll
{
namespace
{
/** Successive modulators step round the colour wheel. */
juce::Colour takeNextColour()
{
    constexpr unsigned int numHues = 10;
    static std::atomic<unsigned int> numCreated { 0 };

    // The first modulator gets a turn of 0.1, the tenth 0 and the eleventh 0.1 again. The counter
    // is atomic because modulators may be built on several threads.
    const auto turn = static_cast<float> (++numCreated % numHues) / numHues;
    return StyleSheet::getDefaultPanelLight()
        .withSaturation (0.9f)
        .withAlpha (1.0f)
        .withBrightness (0.9f)
        .withRotatedHue (turn);
}

juce::Path joinLines (std::initializer_list<juce::Line<float>> lines)
{
    juce::Path path;

    for (const auto& line : lines)
    {
        path.startNewSubPath (line.getStart());
        path.lineTo (line.getEnd());
    }

    return path;
}

juce::Path makeUnipolarIcon()
{
    auto icon = joinLines ({ { 6, 8, 14, 8 }, { 10, 4, 10, 12 }, { 0, 0, 0, 20 } });
    // Continues the last line joined above, which ends at 0, 20, so the axis has to stay last in
    // that list.
    icon.lineTo (16, 20);
    return icon;
}

juce::Path makeBipolarIcon()
{
    return joinLines ({ { 0, 0, 0, 20 }, { 0, 10, 16, 10 }, { 7, 3, 13, 3 }, { 10, 0, 10, 6 }, { 6, 16, 14, 16 } });
}
} // namespace

AutoMod::ModState::ModState() : values (reservedLength) {}

// Grows but never shrinks, so a shorter block later reuses the memory.
void AutoMod::ModState::reserve (int maxBlockLength)
{
    if (std::ssize (values) < maxBlockLength)
        values.resize (static_cast<size_t> (maxBlockLength));
}

// The span still holds older values, so the caller must write all of it. After a block of 4096,
// one of 512 gets the first 512 entries. A negative length gives an empty span.
std::span<float> AutoMod::ModState::beginBlock()
{
    reserve (blockLength);
    numValues = static_cast<size_t> (std::max (0, blockLength));
    return { values.data(), numValues };
}

AutoMod::AutoMod() : AutoMod (MOD_TYPE::none) {}

AutoMod::AutoMod (MOD_TYPE kind)
    : type (kind),
      colour (takeNextColour()),
      sync (ParamSpec { .id = "Sync", .integer = true }),
      range (ParamSpec { .id = "Range", .value = 1.0f, .defaultValue = 1.0f, .integer = true }),
      loopMode (ParamSpec { .id = "Loop Mode", .value = 1.0f, .defaultValue = 1.0f, .integer = true })
{
    sync.getParam()->setIconPaths (getIconPath (Icon::metronomeIcon));
    sync.getParam()->setColor (juce::Colours::gold, false);

    range.getParam()->setIconPath (makeUnipolarIcon());
    range.getParam()->setOnIconPath (makeBipolarIcon());
    range.getParam()->setColor (juce::Colours::white, true);

    // The history has to be full from the start, because it is written by index and rotated as a
    // ring of fixed length.
    history.insertMultiple (0, 0.0f, historyLength);
}

AutoMod::~AutoMod() = default;

void AutoMod::setType (MOD_TYPE newType)
{
    // The exchange tells whether this call made the change, so setting the same type again sends
    // nothing.
    if (type.exchange (newType) != newType)
        sendChangeMessage();
}

void AutoMod::setEnabled (bool shouldBeEnabled)
{
    if (enabled.exchange (shouldBeEnabled) != shouldBeEnabled)
        sendChangeMessage();
}

juce::Path AutoMod::getIconFor (MOD_TYPE kind)
{
    constexpr std::array icons { Icon::plusIcon,  Icon::sineIcon,    Icon::envelopeIcon, Icon::adsrIcon,
                                 Icon::stepsIcon, Icon::powerOnIcon, Icon::envelopeIcon, Icon::powerIcon };

    // The kind's number is the position in the table, so the order must match that of ModType. A
    // number past the end, or a negative one, which becomes huge as size_t, gives an empty path.
    const auto index = static_cast<size_t> (kind);
    return index < icons.size() ? getIconPath (icons[index]) : juce::Path();
}

void AutoMod::addState (const ModState::Ptr& state)
{
    // Held across both steps so that the count agrees with the list. updateQueue() reads the count
    // alone and needs no lock. A null or an already registered record adds nothing.
    const juce::ScopedLock scope (states.getLock());

    if (state != nullptr)
        states.addIfNotAlreadyThere (state);

    numStates = states.size();
}

void AutoMod::removeState (const ModState::Ptr& state)
{
    const juce::ScopedLock scope (states.getLock());
    states.removeObject (state);
    numStates = states.size();
}

AutoMod::ModState::Ptr AutoMod::getActiveState (int index) const
{
    // An index out of range gives null, which matters when a record is removed between asking for
    // the count and this call.
    return states[index];
}

void AutoMod::updateQueue (ModState& state) noexcept
{
    // An empty block keeps the previous value, so a release can still start from it.
    if (const auto values = state.getValues(); ! values.empty())
        state.lastValue = values.back();

    if (numStates > 0 && state.isDisplayed)
    {
        publishDisplayState (state);
        displayQueue.push (state.lastValue);
    }
}

void AutoMod::publishDisplayState (const ModState& state) noexcept
{
    // Each number is whole in itself, but nothing ties them together: a reader may get the value
    // of one block with the phase of another.
    constexpr auto relaxed = std::memory_order_relaxed;
    shownValue.store (state.lastValue, relaxed);
    shownTime.store (static_cast<float> (state.time), relaxed);
    shownPhase.store (state.phase, relaxed);
    shownPeak.store (state.peak, relaxed);
    shownHeldLevel.store (state.heldLevel, relaxed);
}

AutoMod::DisplayState AutoMod::getDisplayState() const noexcept
{
    return { shownValue, shownTime, shownPhase, shownPeak, shownHeldLevel };
}

juce::Array<float> AutoMod::getLatestData()
{
    constexpr int fewestWorthReading = 3;

    // Fewer than three values stay queued for a later call. The write index wraps: from 68,
    // reading 5 leads to 73 % 70 = 3, which is then the oldest entry.
    if (displayQueue.getNumReady() >= fewestWorthReading)
        historyWriteIndex =
            (historyWriteIndex + displayQueue.readToArray (&history, historyWriteIndex)) % historyLength;

    // The copy is rotated, not the ring itself, whose write index would otherwise point to the
    // wrong place.
    auto latest = history;
    std::rotate (latest.begin(), latest.begin() + historyWriteIndex, latest.end());
    return latest;
}

void AutoMod::loadParams (std::span<MidiParam* const> params, const juce::ValueTree& scene)
{
    for (auto* param : params)
        param->loadScene (scene);
}

void AutoMod::saveParams (std::span<MidiParam* const> params, const juce::ValueTree& scene)
{
    for (const auto* param : params)
        param->saveScene (scene);
}

double AutoMod::getSharedSampleRate() const noexcept
{
    return sharedData->getSampleRate();
}

double AutoMod::getSecondsPerMeasure() const noexcept
{
    return sharedData->getTransport().getSecondsPerMeasure();
}

double AutoMod::getBeatsPerSecond() const noexcept
{
    // 120 beats per minute give 2 per second.
    return sharedData->getTransport().getBpm() / 60.0;
}

double AutoMod::getHostQuarterNotes() const noexcept
{
    return sharedData->getTransport().getPpqPosition();
}
} // namespace spinroll
