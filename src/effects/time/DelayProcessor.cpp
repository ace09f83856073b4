/*
 * Runs the input through two ring buffers, each read at its own delay, fed back, filtered and
 * panned on top of the dry signal. In each block the delays are clamped first, because the
 * positions in the rings depend on them. The input then enters both rings, the dry gain scales it
 * in place, and the lines add their echoes to the same buffer. A line remembers the gains and the
 * delay of its last block, so that changes of these can ramp. Loading a scene also converts levels
 * and filter states in older layouts.
 */
#include "effects/time/DelayProcessor.h"

#include "dsp/CircularBuffer.h"
#include "dsp/Interpolation.h"
#include "modulation/WaveGenMod.h"

namespace spinroll
{
namespace
{
/** Older scenes kept "Wet" in this child, as a percentage. */
const juce::Identifier olderMixChild { "Mix" }, olderMixKey { "value" };

constexpr float quietestDb = -80.0f;
constexpr double levelSkew = 3.0;
constexpr float defaultWetProportion = 0.7f;
constexpr float shortestMeasures = 1.0f / 64.0f;
constexpr float sweepDepth = 0.5f;
constexpr float quietestLineGain = 1.0e-5f;
constexpr juce::uint32 longestPauseMs = 500;

juce::Identifier filterChild (int line)
{
    return "filter" + juce::String (line);
}

// A quarter of a 2 second measure gives 500 ms, and 4 Hz gives 250 ms. 0 Hz gives infinity, which
// recalculateDelayTimes() clamps to the longest that fits.
double toMilliseconds (const MidiParam& time, const CustomPlayHead& transport) noexcept
{
    const double value = time.getParamValue();

    if (time.hasUnits ("meas"))
        return 1000.0 * value * transport.getSecondsPerMeasure();

    if (time.hasUnits ("Hz"))
        return 1000.0 / value;

    return time.hasUnits ("sec") ? 1000.0 * value : value;
}

/** -3 dB in the centre, and -24 dB for the side that is a whole travel away. */
float panGain (float distance) noexcept
{
    return juce::Decibels::decibelsToGain (-24.0f * distance * distance * distance);
}

// A cast alone would round negative positions towards zero: -412.5 has to become -413, not -412.
int floorToInt (double position) noexcept
{
    return static_cast<int> (std::floor (position));
}
} // namespace

DelayProcessor::DelayProcessor() : FilteringEffect (INTERNAL_PLUGIN_TYPE::delay)
{
    addAlias ({}, enabled);
    addParam ("Wet");
    addParam ("Dry");
    setUpLevels();

    for (int line = 0; line < numLines; ++line)
        addLine (line);

    lineParam (0, sweep).setParamValue (3000.0f);
    lineParam (0, time).setParamValue (0.5f);
    lineParam (1, sweep).setParamValue (18000.0f);
    lineParam (1, res).updateValue (0.2f, true);
    initParams();
}

DelayProcessor::~DelayProcessor()
{
    stopLoadThreads();
}

void DelayProcessor::setUpLevels()
{
    for (const auto& [index, defaultProportion] : { std::pair { wet, defaultWetProportion }, { dry, 1.0f } })
    {
        param (index).setMaxRange (quietestDb, 0.0f);
        param (index).setUnits ("dB");
        param (index).setSkewFactor (levelSkew);
        param (index).setDefaultValue (defaultProportion, true);
    }
}

void DelayProcessor::addLine (int line)
{
    const auto number = " " + juce::String (line + 1);
    auto& filter = getFilter (line);

    const auto addOwn = [&] (ParamSpec spec) -> MidiParam&
    {
        // The spec holds a bare pointer into this string, which therefore has to live until
        // addParam() returns.
        const auto id = spec.id + number;
        spec.id = id.toRawUTF8();
        return addParam (spec);
    };

    const auto addShared = [&] (const char* id, MidiParam& source, const char* name = nullptr) -> MidiParam&
    { return addNamedAlias (id + number, source, (name != nullptr ? name : id) + number); };

    addOwn ({ "Gain", quietestDb, 0.0f, -10.0f, -6.0f, "dB", -12.0 }).setName ("Mix" + number);
    addOwn ({ .id = "Feedback", .end = 97.0f, .value = 0.5f, .units = "%" });
    addTimeParams (number);
    addOwn ({ "Pan", -100.0f, 100.0f, 0.0f, 0.0f, "%" });

    embed ({ &filter });
    filter.setFilterType (FilterType::bandPass);
    filterListener.listenTo ({ &filter });

    auto& lfo = addFixedLfo (addShared ("Sweep", filter.param (AutoFilterProcessor::freq), "Freq"), sweepDepth);
    addShared ("Res", filter.param (AutoFilterProcessor::res)).setParamValue (0.5f);
    addShared ("Filter Gain", filter.param (AutoFilterProcessor::gain), "Gain").setParamValue (0.5f);
    restoreFilterSettings (line);

    auto& rate = addShared ("LFO F", lfo.getFreqParam());
    rate.setUnits ("meas");
    rate.setMaxRange (shortestMeasures, 2.0f);
    rate.setBeatQuant (BeatQuantizations::straight);

    addShared ("LFO Amt", lfo.getAmpParam());
    addShared ("LFO Skew", lfo.getSkewParam());
    addShared ("LFO Offset", lfo.getPhaseParam());
}

void DelayProcessor::addTimeParams (const juce::String& number)
{
    constexpr float usualMeasures = 0.25f;

    auto& length = addParam ("Time" + number, { shortestMeasures, 1.0f });
    length.setBeatQuant (BeatQuantizations::common);
    length.setSkewFactorFromMidPoint (usualMeasures);
    length.setDefaultValue (usualMeasures, false);
    length.setParamValue (usualMeasures);

    addParam ("Offset" + number).setBeatQuant (BeatQuantizations::common);
}

void DelayProcessor::restoreFilterSettings (int line)
{
    lineParam (line, res).getParam()->resetToMaxRange();

    for (int lfo = 0; lfo < numLines; ++lfo)
        lineParam (line, sweep).getParam()->setModScalar (lfo, lfo == line ? sweepDepth : 0.0f);
}

//==============================================================================
void DelayProcessor::prepareToPlay_internal (double sampleRate, int blockSize)
{
    prepareMembers (sampleRate, blockSize);

    for (auto& line : lines)
    {
        line.workBuffer.prepare (blockSize);

        // At an unchanged rate the echoes survive. A new length, such as 480000 samples at 48 kHz,
        // can leave the old write position beyond the end, so the line starts over.
        if (const auto length = static_cast<int> (memorySeconds * sampleRate);
            length != line.delayBuffer.getNumSamples())
        {
            line.delayBuffer.setSize (2, length);
            line.delayBuffer.clear();
            line.writePosition = 0;
        }
    }
}

void DelayProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    recalculateDelayTimes (buffer.getNumSamples());
    forgetEchoesAfterPause();

    // Comes before the dry gain, which changes the buffer in place: "Dry" must not affect the
    // echoes.
    for (auto& line : lines)
        CopyToCircularBuffer (&line.delayBuffer, line.writePosition, &buffer);

    const float dryGain = gainOf (dry);
    buffer.applyGainRamp (0, buffer.getNumSamples(), std::exchange (previousDryGain, dryGain), dryGain);

    for (int line = 0; line < numLines; ++line)
        processLine (line, buffer, midi);
}

void DelayProcessor::recalculateDelayTimes (int blockLength) noexcept
{
    for (int index = 0; index < numLines; ++index)
    {
        const auto samplesOf = [&] (LineParam which) {
            return toMilliseconds (lineParam (index, which), shared->getTransport()) * shared->getSampleRate() / 1000.0;
        };

        // A line reads nothing that is not written yet, and nothing that this block has overwritten.
        auto& line = lines[static_cast<size_t> (index)];
        // With blocks of 512 samples and a ring of 480000, delays run from 512 to 479488, and the
        // offset gets what the delay leaves. The maximum keeps the bounds in the order that
        // std::clamp requires when a block exceeds half the ring.
        const double shortest = blockLength;
        const double longest = std::max (shortest, line.delayBuffer.getNumSamples() - shortest);
        line.delaySamples = std::clamp (samplesOf (time), shortest, longest);
        line.offsetSamples = std::clamp (samplesOf (offset), 0.0, longest - line.delaySamples);
    }
}

void DelayProcessor::forgetEchoesAfterPause() noexcept
{
    const auto now = juce::Time::getMillisecondCounter();

    // The unsigned difference stays right when the millisecond counter wraps. After a longer pause
    // the rings hold old sound, which would otherwise return as echoes.
    if (now - std::exchange (lastProcessTime, now) > longestPauseMs)
        for (auto& line : lines)
            line.delayBuffer.clear();
}

void DelayProcessor::processLine (int index, juce::AudioBuffer<float>& output, juce::MidiBuffer& midi)
{
    auto& line = lines[static_cast<size_t> (index)];
    const float wetGain = gainOf (wet);
    const float lineGain = wetGain * gainOf (indexOf (index, level));

    if (lineGain < quietestLineGain)
        return;

    // The order matters: the feedback takes the echoes before the filter works on them in place,
    // and it still needs the write position of this block.
    line.read (output.getNumSamples());
    line.addFeedback (valueOf (indexOf (index, feedback)) / 100.0f);
    line.writePosition = (line.writePosition + output.getNumSamples()) % line.delayBuffer.getNumSamples();
    line.filter.processBlock (line.workBuffer, midi);

    const auto& panner = lineParam (index, pan);
    const float position = panner.isInverted() ? 1.0f - panner.getParamValueProp() : panner.getParamValueProp();
    // With "Wet" at -6 dB, a line level of -10 dB and a centred pan, each side gets -6 - 6 - 10 -
    // 3 = -25 dB.
    line.addTo (output, { wetGain * lineGain * panGain (position), wetGain * lineGain * panGain (1.0f - position) });
}

void DelayProcessor::DelayLine::read (int numSamples) noexcept
{
    const auto startAt = [this] (double delay) { return floorToInt (writePosition - delay - offsetSamples); };
    const double oldDelay = std::exchange (previousDelaySamples, delaySamples);
    // A changed delay is read twice, the new place fading in and the old one fading out, so that
    // "Time" can move without a click.
    const bool hasMoved = oldDelay != delaySamples;

    addFromRing (workBuffer.makeSilent (numSamples), delayBuffer, startAt (delaySamples), hasMoved ? 0.0f : 1.0f, 1.0f);

    if (hasMoved)
        addFromRing (workBuffer, delayBuffer, startAt (oldDelay), 1.0f, 0.0f);
}

// With a delay of 500 ms and an offset of 250 ms, an input at 0 ms is heard at 750 ms, is written
// back as if it had arrived at 500 ms, and so is heard again at 1250 ms.
void DelayProcessor::DelayLine::addFeedback (float gain) noexcept
{
    // Written back by the offset, so that only the first echo waits for it.
    addToRing (delayBuffer, floorToInt (writePosition - offsetSamples), workBuffer,
               std::exchange (previousFeedbackGain, gain), gain);
}

void DelayProcessor::DelayLine::addTo (juce::AudioBuffer<float>& output, std::array<float, 2> gains) noexcept
{
    const int numSamples = output.getNumSamples();
    // Added without halving, so two equal channels come out 6 dB louder than either. A mono output
    // gets the first gain alone.
    workBuffer.addFrom (0, 0, workBuffer.getReadPointer (1), numSamples);

    for (size_t side = 0; side < gains.size() && std::cmp_less (side, output.getNumChannels()); ++side)
        output.addFromWithRamp (static_cast<int> (side), 0, workBuffer.getReadPointer (0), numSamples,
                                std::exchange (outputGains[side], gains[side]), gains[side]);
}

//==============================================================================
void DelayProcessor::saveScene (juce::ValueTree scene)
{
    // A save starts from the loaded scene, and this child would overrule "Wet" at every load to come.
    scene.removeChild (scene.getChildWithName (olderMixChild), nullptr);

    for (int line = 0; line < numLines; ++line)
    {
        auto child = scene.getOrCreateChildWithName (filterChild (line), nullptr);
        getFilter (line).saveToTree (child);
    }
}

void DelayProcessor::loadScene (juce::ValueTree scene)
{
    for (int line = 0; line < numLines; ++line)
    {
        // The next block then fades the line in from silence instead of from the gains of the
        // previous scene.
        lines[static_cast<size_t> (line)].outputGains = {};
        loadFilter (line, scene);
    }

    // Levels were once percentages. The load has cut their range to nothing and opened it up again, or left it at 0.
    if (param (wet).getCurrentRange().start == 0.0f || ! param (wet).hasUnits ("dB"))
        setUpLevels();

    // Comes after setUpLevels(), since the proportion is meant for the range in decibels: a stored
    // 70 becomes 0.7 of its travel.
    if (const auto olderMix = scene.getChildWithName (olderMixChild); olderMix.isValid())
        param (wet).updateValue (static_cast<float> (olderMix[olderMixKey]) / 100.0f, true);

    mix.updateValue (1.0f, true);
}

void DelayProcessor::loadFilter (int line, const juce::ValueTree& scene)
{
    auto& filter = getFilter (line);
    const auto child = scene.getChildWithName (filterChild (line));
    // A scene without a child for this line is searched at its top level, so both lines can load
    // one filter state. The copy keeps the corrections out of the scene itself.
    auto parent = (child.isValid() ? child : scene).createCopy();
    const auto state = parent.getChildWithName (filter.getPlugID());
    const std::array corrected { &filter.param (AutoFilterProcessor::freq), &filter.param (AutoFilterProcessor::res) };

    // The filter loads after this function has returned, so the corrections have to be in the state that it gets.
    for (auto* parameter : corrected)
        parameter->loadScene (state);

    // Follows the load, which may bring in other settings, and precedes the save, which writes the
    // corrected ones through state into the copy that the filter gets.
    restoreFilterSettings (line);

    if (state.isValid())
        for (const auto* parameter : corrected)
            parameter->saveScene (state);

    filter.loadFromTree (parent);
    filter.getAnalyser().enabled.setParamValue (1.0f);
}

} // namespace spinroll
