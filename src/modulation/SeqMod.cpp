/*
 * Plays a table of steps as a repeating cycle and can record a parameter's movement into it. Each
 * block takes its position from the host when synchronised, or else from a sample counter in the
 * caller's state, and reads a private copy of the table. Recording comes last, so what it writes
 * is heard from the next block on. The table and the last written key are shared between threads
 * under tableLock.
 */
#include "modulation/SeqMod.h"

#include "modulation/ModMath.h"

namespace spinroll
{
namespace
{
const juce::Identifier tableKey { "autoData" };

constexpr int fewestSteps = 4;
constexpr int mostSteps = 64;
constexpr float shortestCycle = 0.125f;
constexpr float longestCycle = 8.0f;
constexpr double shortestUsableCycle = 1.0 / 64.0;

/** A synchronised sequence counts like this in every time signature. */
constexpr double quarterNotesPerMeasure = 4.0;
} // namespace

SeqMod::SeqMod()
    : AutoMod (MOD_TYPE::sequencer),
      steps (ParamSpec { .id = "Steps",
                         .start = fewestSteps,
                         .end = mostSteps,
                         .value = 16.0f,
                         .defaultValue = 16.0f,
                         .midPoint = 16.0,
                         .integer = true }),
      shape (ParamSpec { .id = "Shape", .start = 1.0f, .end = 4.0f, .value = 1.0f, .integer = true }),
      skew (ParamSpec { "Skew", -100.0f, 100.0f, 0.0f, 0.0f, "%" }),
      destination (ParamSpec { .id = "Dest", .start = 1.0f, .end = 5.0f, .value = 1.0f, .integer = true }),
      amount (ParamSpec { "Amt", 0.0f, 100.0f, 100.0f, 100.0f, "%" }),
      length (ParamSpec { .id = "Len",
                          .start = shortestCycle,
                          .end = longestCycle,
                          .value = 1.0f,
                          .defaultValue = 1.0f,
                          .midPoint = 1.0 })
{
    shape.setValueLabels ({ "linear", "bezier", "quad", "exp" }, false);
    destination.setValueLabels ({ "next", "prev", "max", "min", "zero" }, false);

    length.setQProps (QuantizeType::beat, length.getMaxRange());
    length.setBeatQuant (BeatQuantizations::straight);
    length.setDefaultValue (1.0f, false);
    length.setUnits ({});
    length.setValueLabels ({ "1/8", "1/4", "1/2", "1", "2", "4", "8" }, true);
    length.setLabelPrefix ("1/");

    paramListener.listenTo ({ &steps, &shape, &skew, &destination, &amount });
}

StepTable::Settings SeqMod::getTableSettings() const noexcept
{
    // The step count is clamped before it is used to find keys, and the percentages become
    // fractions, so a skew of -50 is passed as -0.5.
    return { std::clamp (static_cast<int> (steps.getParamValue()), fewestSteps, mostSteps),
             static_cast<StepTable::Shape> (shape.getParamValue()),
             static_cast<StepTable::Destination> (destination.getParamValue()), skew.getParamValue() / 100.0f,
             amount.getParamValue() / 100.0f };
}

void SeqMod::setAutomationData (float position, float value) noexcept
{
    const auto settings = getTableSettings();
    const auto key = StepTable::getKeyIndex (position, settings.numSteps);

    const juce::ScopedLock scope (tableLock);

    // Within a stroke, the stretch since the previous key is filled first, so that a quick
    // movement which skips keys is still joined up. The first write of a stroke has no previous
    // key and sets its own entry alone.
    if (gesturing && lastWrittenKey.has_value())
        table.fillGap (*lastWrittenKey, key, value, settings.numSteps);

    table.setEntry (key, value);
    lastWrittenKey = key;
    // The transitions depend on the entries, so they are rebuilt after the write and under the
    // same lock.
    table.rebuildTransitions (settings);
}

void SeqMod::rebuildAutomation() noexcept
{
    const auto settings = getTableSettings();

    const juce::ScopedLock scope (tableLock);
    table.rebuildTransitions (settings);
}

void SeqMod::clearAutomation (float value) noexcept
{
    const juce::ScopedLock scope (tableLock);
    table.fill (value);
}

float SeqMod::getAutoVal (float position) const noexcept
{
    const juce::ScopedLock scope (tableLock);
    return table.getValueAt (position);
}

int SeqMod::getKeyIndexForPerc (float position) const noexcept
{
    return StepTable::getKeyIndex (position, getTableSettings().numSteps);
}

StepTable SeqMod::getTable() const noexcept
{
    const juce::ScopedLock scope (tableLock);
    return table;
}

void SeqMod::setGesturing (bool isInStroke) noexcept
{
    const juce::ScopedLock scope (tableLock);

    // Only a change forgets the last key. recordAt calls this for every block, and a stroke that
    // goes on must keep its key, while a new one must not be joined to the old.
    if (gesturing.exchange (isInStroke) != isInStroke)
        lastWrittenKey.reset();
}

void SeqMod::setRecording (MidiParam* param)
{
    recorded = true;

    if (param != nullptr)
    {
        // Stored before the pointer is exchanged, so that the start value is in place once
        // recordAt sees the new parameter.
        startValue = param->getValue();
        getRangeParam().setParamValue (1.0f);
    }

    // The exchange hands back the parameter recorded until now, whose recording mark is then
    // cleared. Passing null just ends the recording.
    if (auto* previous = recordedParam.exchange (param))
        previous->getParam()->setRecording (false);

    setGesturing (false);
}

double SeqMod::getCycleMeasures() const noexcept
{
    // The lower bound keeps the cycle from being zero, by which getHostPosition divides.
    return std::max (static_cast<double> (length.getParamValue()), shortestUsableCycle);
}

double SeqMod::getCycleSamples() const noexcept
{
    // At 48000 Hz, with two seconds to a measure, a cycle of one measure is 96000 samples.
    return getSharedSampleRate() * getSecondsPerMeasure() * getCycleMeasures();
}

float SeqMod::getHostPosition() const noexcept
{
    // At quarter note 6, a cycle of one measure is at 1.5 and gives 0.5; a cycle of two measures
    // is at 0.75.
    return static_cast<float> (fractionalPart (getHostQuarterNotes() / quarterNotesPerMeasure / getCycleMeasures()));
}

// With 96000 samples to a cycle, a count of 144000 gives 0.5. Without a sample rate the cycle is 0
// and the position stays at the start.
float SeqMod::getFreePosition (const ModState& state, double cycleSamples) noexcept
{
    return cycleSamples > 0.0
               ? static_cast<float> (fractionalPart (static_cast<double> (state.sampleCounter) / cycleSamples))
               : 0.0f;
}

float SeqMod::getCurrentPercentage (const ModState::Ptr& state) const noexcept
{
    return isSynced() ? getHostPosition() : getFreePosition (*state, getCycleSamples());
}

float SeqMod::getCurrentPercentage() const noexcept
{
    // No record is passed here, so a free-running position comes from the time that
    // processAutomation left in the displayed state.
    return isSynced() ? getHostPosition() : getDisplayState().time;
}

void SeqMod::processAutomation (const ModState::Ptr& state)
{
    if (! isActive())
        return;

    const auto values = state->beginBlock();
    // One copy per block means that the lock is not taken for every sample, and that an edit
    // cannot change the table halfway.
    const auto cycle = getTable();
    // A unipolar output moves the table's -1 to 1 onto 0 to 1: -1 becomes 0, and 0.5 becomes 0.75.
    const auto read = [&cycle, bipolar = isBipolar()] (float position)
    { return bipolar ? cycle.getValueAt (position) : 0.5f * (cycle.getValueAt (position) + 1.0f); };

    if (isSynced())
    {
        // When synchronised, the whole block has a single value and the sample counter stands
        // still.
        std::ranges::fill (values, read (getHostPosition()));
    }
    else
    {
        const auto cycleSamples = getCycleSamples();

        for (auto& value : values)
        {
            value = read (getFreePosition (*state, cycleSamples));
            ++state->sampleCounter;
        }
    }

    const auto position = getCurrentPercentage (state);
    // Here the time is a fraction of the cycle, not milliseconds.
    state->time = position;
    updateQueue (*state);
    recordAt (position);
}

void SeqMod::recordAt (float position)
{
    auto* param = recordedParam.load();

    if (param == nullptr)
        return;

    // Read once, so that the stroke, the recording mark and the branch below agree within this
    // block.
    const auto isHeld = param->isGesturing();
    setGesturing (isHeld);
    param->getParam()->setRecording (isHeld);

    // Once it is let go the parameter returns to where it began, and the steps replay the movement from there.
    if (isHeld)
        setAutomationData (position, param->getValue() - startValue);
    else if (param->getValue() != startValue)
        param->updateValue (startValue, true);
}

std::array<MidiParam*, 8> SeqMod::getSavedParams() noexcept
{
    return { &steps, &shape, &skew, &destination, &amount, &length, &getRangeParam(), &getSyncParam() };
}

void SeqMod::loadScene (juce::ValueTree scene)
{
    // A load on a thread that has been told to stop leaves the parameters and the table untouched.
    if (juce::Thread::currentThreadShouldExit())
        return;

    loadParams (getSavedParams(), scene);

    // Filled apart from the live table, so that playback never meets a half-loaded one. Entries
    // that the scene lacks keep a new table's values, and surplus ones are ignored.
    StepTable loaded;

    if (const auto* entries = scene[tableKey].getArray())
        for (int i = 0; i < std::min (entries->size(), StepTable::size); ++i)
            loaded.setEntry (i, toFiniteFloat ((*entries)[i], 0.0f));

    // This needs the parameters loaded above, since the settings are read from them.
    loaded.rebuildTransitions (getTableSettings());

    const juce::ScopedLock scope (tableLock);
    table = loaded;
}

void SeqMod::saveScene (juce::ValueTree scene)
{
    saveParams (getSavedParams(), scene);

    // The entries are taken from a copy, so the lock is not held while the array grows.
    // Transitions are not stored, as loading rebuilds them.
    const auto saved = getTable();
    juce::Array<juce::var> entries;

    for (int i = 0; i < StepTable::size; ++i)
        entries.add (saved.getEntry (i));

    scene.setProperty (tableKey, entries, nullptr);
}
} // namespace spinroll
