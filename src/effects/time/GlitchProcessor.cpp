/*
 * Records the playing input into a ring of two measures and, when a sixteenth fires, loops a slice
 * of it beside the dry signal. Each block runs in a fixed order: capture moves the write position,
 * checkBoundaryTrigger derives the step from it and may start a repeat, and renderRepeat reads the
 * ring. The sequencer's current step links them: a successful roll sets it, and the last pass
 * clears it. Loop start, loop length and read position are atomic because getters for other
 * threads read them.
 */
#include "effects/time/GlitchProcessor.h"

#include "dsp/Interpolation.h"

namespace spinroll
{
namespace
{
// While one measure is being overwritten, the other still holds what was played a measure before.
constexpr int measuresInRing = 2;
constexpr int stepsPerMeasure = ProbabilitySequencer::numSteps;
constexpr float mostRepeats = 16.0f;
constexpr float largestShift = 12.0f;
constexpr float fastestRate = 4.0f;

/** The share of the way to normal speed that the rate covers in one block at full "Pitch Ramp". */
constexpr float glidePerBlock = 0.02f;

constexpr double longestEdgeSeconds = 0.02;
constexpr double edgesPerLoop = 10.0;
constexpr float edgeDb = -100.0f;

/** A fade that is linear in decibels, and silent on the boundary itself. */
float getEdgeGain (double distance, double edgeLength) noexcept
{
    // Halfway through the edge the gain is -50 dB. At distance 0 it is -100 dB, which
    // decibelsToGain turns into exactly 0 because that is also its floor.
    return distance >= edgeLength
               ? 1.0f
               : juce::Decibels::decibelsToGain (edgeDb * static_cast<float> (1.0 - distance / edgeLength), edgeDb);
}

// Interpolates linearly between two neighbouring frames: position 9.25 gives frame 9 plus a
// quarter of the step to frame 10. The position must already lie inside the ring, since only the
// second index is wrapped.
void readFrame (const juce::AudioBuffer<float>& ring, double position, float gain, float* const* output,
                int at) noexcept
{
    const auto index = static_cast<int> (position);
    const auto fraction = static_cast<float> (position - index);
    const int next = wrapIndex (index + 1, ring.getNumSamples());

    for (int channel = 0; channel < ring.getNumChannels(); ++channel)
    {
        const auto* samples = ring.getReadPointer (channel);
        output[channel][at] = gain * (samples[index] + fraction * (samples[next] - samples[index]));
    }
}
} // namespace

GlitchProcessor::GlitchProcessor() : FilteringEffect (INTERNAL_PLUGIN_TYPE::glitchMachine)
{
    embed ({ &glitchFilter });
    glitchFilter.setFilterType (FilterType::bandPass);

    addAlias ("Enabled", enabled);
    addNamedAlias ("Dry", dryStrip.volume, "Dry");
    addNamedAlias ("Wet", wetStrip.volume, "Wet");
    addRepeatParams();
    addFilterParams (glitchFilter, 1.0f);
    param (lfoFreq).setName ("Filter LFO F");
    addEnvelopeParams();
    initParams();
}

GlitchProcessor::~GlitchProcessor()
{
    // Has to happen in this body: the filter, sequencer and ring are destroyed as soon as it ends.
    stopLoadThreads();
}

void GlitchProcessor::addRepeatParams()
{
    addParam ("Length").setLabelPrefix ("1/");
    addParam ({ .id = "Repeats", .start = 1.0f, .end = mostRepeats, .value = 8.0f, .defaultValue = 8.5f });
    addParam ({ "Decay", 0.0f, 3.0f, 0.2f, 1.5f, "dB" });
    addAlias ("Pan", wetStrip.pan);
    addParam ({ "Reverse Chance", 0.0f, 100.0f, 0.0f, 50.0f, "%" });
    addParam ({ "Pitch Chance", 0.0f, 100.0f, 0.0f, 50.0f, "%" });
    addParam ({ "Pitch Shift", -largestShift, largestShift, 0.0f, 0.0f, "semis" });
    addParam ({ "Pitch Ramp", 0.0f, 100.0f, 50.0f, 0.0f, "%" });

    imposeRanges();
    param (length).setParamValue (0.5f);
    param (pitchShift).setDefaultValue (0.5f, true);
}

// Runs on construction and again after each scene load, so it sets ranges, quantisation and a
// default but leaves the current values to its callers.
void GlitchProcessor::imposeRanges()
{
    param (repeats).setRange (1.0f, mostRepeats);
    param (repeats).getParam()->setInteger (true);

    param (pitchShift).setQProps (QuantizeType::pitch, { -largestShift, largestShift });
    param (pitchShift).setPitchQuant (MusicalScales::chromatic);

    param (length).setBeatQuant (BeatQuantizations::straight);
    param (length).setSkewFactorFromMidPoint (0.2);
    // In measures, since startPass multiplies by the measure's length: 1/64 of 96000 samples is
    // 1500.
    param (length).setRange (1.0f / 64.0f, 1.0f);
    param (length).setDefaultValue (0.5f, true);
}

void GlitchProcessor::addEnvelopeParams()
{
    for (const auto& [source, defaultProportion] : { std::pair { &envelope.getAttackParam(), 0.0f },
                                                     { &envelope.getDecayParam(), 0.5f },
                                                     { &envelope.getSustainParam(), 1.0f },
                                                     { &envelope.getReleaseParam(), 1.0f } })
        addAlias ("ADSR " + source->getName(), *source).setDefaultValue (defaultProportion, true);
}

void GlitchProcessor::loadScene (juce::ValueTree scene)
{
    glitchFilter.loadFromTree (scene);
    sequencer.loadScene (scene);
    imposeRanges();
}

void GlitchProcessor::saveScene (juce::ValueTree scene)
{
    glitchFilter.saveToTree (scene);
    sequencer.saveScene (scene);
}

//==============================================================================
double GlitchProcessor::getTailLengthSeconds() const
{
    const double sampleRate = shared->getSampleRate();
    // Eight repeats of a 12000-sample loop at 48000 Hz give 2 seconds. The loop length is that of
    // the latest pass, and 0 before the first.
    return sampleRate > 0.0 ? static_cast<double> (valueOf (repeats)) * loopLength / sampleRate : 0.0;
}

int GlitchProcessor::getLoopEnd() const noexcept
{
    // The ring's length is 0 until prepared, hence the lower bound on the divisor.
    return (loopStart + loopLength) % std::max (1, captureRing.getLength());
}

float GlitchProcessor::getPlayPosPercent() const noexcept
{
    const int measureLength = shared->getMeasureLengthSamples();
    // Folds both measures of the ring onto one: position 120000 with measures of 96000 gives 0.25.
    return static_cast<float> (readPosition % measureLength) / static_cast<float> (measureLength);
}

//==============================================================================
void GlitchProcessor::prepareToPlay_internal (double sampleRate, int blockSize)
{
    const int measureLength = shared->getMeasureLengthSamples();

    prepareMembers (sampleRate, blockSize);
    // The capacity exceeds the length so that capture can follow a tempo change on the audio
    // thread within the reserved room.
    captureRing.prepare (measuresInRing * measureLength,
                         measuresInRing * RecordingRing::getRoomForMeasure (measureLength, sampleRate));
    repeatBuffer.prepare (blockSize);
    envelope.setSampleRate (static_cast<int> (sampleRate));
    dryStrip.refreshIfNeeded();
    wetStrip.refreshIfNeeded();
}

void GlitchProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const int measureLength = shared->getMeasureLengthSamples();
    // Comes before the dry strip, which works on the same buffer in place, so the "Dry" volume
    // does not colour what is recorded.
    capture (buffer, measureLength);
    checkBoundaryTrigger (measureLength);

    repeatBuffer.makeSilent (buffer.getNumSamples());

    if (sequencer.getCurrentStep() != ProbabilitySequencer::noStep)
        renderRepeat();

    glitchFilter.processBlock (repeatBuffer, midi);
    envelope.applyToBlock (repeatBuffer);
    wetStrip.processAudio (repeatBuffer);

    dryStrip.processAudio (buffer);
    addBlock (buffer, repeatBuffer);
}

void GlitchProcessor::capture (const juce::AudioBuffer<float>& block, int measureLength)
{
    // With a new measure length the old samples would lie under the wrong steps, so they are
    // dropped.
    if (captureRing.getLength() != measuresInRing * measureLength)
    {
        captureRing.setLength (measuresInRing * measureLength);
        captureRing.clear();
    }

    // A stopped transport holds the position at 0, so the next start records from the ring's
    // beginning.
    captureWritePosition = shared->getTransport().isPlaying() ? captureRing.write (captureWritePosition, block) : 0;
}

void GlitchProcessor::checkBoundaryTrigger (int measureLength) noexcept
{
    // The sixteenth is cut to whole samples, so the quotient can run past the last step: a measure
    // of 88200 gives sixteenths of 5512, and position 176399 gives 32, which the remainder folds
    // to 0.
    const int stepInRing =
        captureWritePosition / std::max (1, measureLength / stepsPerMeasure) % (measuresInRing * stepsPerMeasure);
    const int step = stepInRing % stepsPerMeasure;

    // Rolls once per step, in the first block whose end lies in it, however many blocks the step
    // spans.
    if (std::exchange (lastSixteenth, step) == step)
        return;

    // A miss only releases the envelope. The current step stays set, so a running repeat goes on
    // sounding under the release.
    if (! sequencer.roll (step))
        return envelope.stopPlaying (true);

    // The same step, in the measure that is not being recorded.
    const auto inMeasure = static_cast<int> (static_cast<juce::int64> (measureLength) * step / stepsPerMeasure);
    // Steps 0 to 15 of the ring record the first measure, so the source is in the second: with a
    // measure of 96000, step 4 starts at 24000 + 96000 = 120000, and step 20 at 24000.
    startRepeat (inMeasure + (stepInRing < stepsPerMeasure ? measureLength : 0));
}

void GlitchProcessor::startRepeat (int start) noexcept
{
    // nextFloat stays below 1, so a chance of 0 never comes up and a full one always does.
    const auto isDrawn = [this] (Param chance)
    { return glitchRandom.nextFloat() < param (chance).getParamValueProp(); };
    const bool isReversed = isDrawn (reverseChance);

    // A pitched repeat always plays forward.
    rate = isDrawn (pitchChance) ? std::exp2 (valueOf (pitchShift) / 12.0f) : isReversed ? -1.0f : 1.0f;
    // Kept apart from the rate, which glides: this is the normal speed, 1 or -1, that the ramp
    // pulls towards. startPass also reads it, so it must be set first.
    direction = std::copysign (1.0f, rate);
    loopStart = start;
    repeatCount = 0;

    startPass (rate);
    envelope.startPlaying (true);
}

// Scales the slice by the rate so that a pass takes equally long at any pitch: a quarter of a
// 96000-sample measure is 24000, and at rate 2 the loop covers 48000 ring samples in those 24000
// output samples.
void GlitchProcessor::startPass (float passRate) noexcept
{
    const int ringLength = captureRing.getLength();
    const double slice = std::floor (static_cast<double> (valueOf (length)) * (ringLength / measuresInRing));

    // Staying one short of the ring keeps the loop's end from falling on its start.
    loopLength = std::clamp (static_cast<int> (std::abs (passRate) * slice), 1, ringLength - 1);
    // A reversed pass counts down from the loop's end.
    positionInLoop = direction > 0.0f ? 0 : loopLength.load();
}

void GlitchProcessor::renderRepeat() noexcept
{
    const auto& ring = captureRing.getSamples();
    const int numSamples = repeatBuffer.getNumSamples();
    auto* const* output = repeatBuffer.getArrayOfWritePointers();

    const float startRate = rate;
    const float pull = param (pitchRamp).getParamValueProp() * (direction - startRate);
    // Each block covers 2% of the pull, whatever its size: from rate 2 at full ramp the pull is
    // -1, and the block ends near 1.98.
    const float glidePerSample = pull * glidePerBlock / static_cast<float> (numSamples);
    // A tenth of the loop, up to 20 ms: at 48000 Hz a loop of 6000 gets 600 samples and one of
    // 24000 gets 960. The value holds for the whole block, even if a new pass begins in it.
    const double edgeLength = std::min (loopLength / edgesPerLoop, longestEdgeSeconds * shared->getSampleRate());

    // At a decay of 1.5 dB the fifth pass, with a count of 4, is 6 dB down, about half the
    // amplitude.
    const auto getRepeatGain = [this]
    { return juce::Decibels::decibelsToGain (-valueOf (decay) * static_cast<float> (repeatCount)); };
    float repeatGain = getRepeatGain();

    for (int i = 0; i < numSamples; ++i)
    {
        rate = std::clamp (startRate + glidePerSample * static_cast<float> (i), -fastestRate, fastestRate);
        positionInLoop += rate;

        if (rate >= 0.0f ? positionInLoop >= loopLength : positionInLoop < 0.0)
        {
            // The next pass is as long as the ramp's goal asks for, while the rate itself only glides there, also when
            // this is the block's last sample: taking the goal as the next block's rate would make the pitch jump.
            startPass (startRate + pull);

            // With 8 repeats the count reaches 8 when the eighth pass ends. The rest of the block
            // stays silent because the buffer was cleared before rendering.
            if (++repeatCount >= static_cast<int> (valueOf (repeats)))
            {
                sequencer.clearCurrentStep();
                break;
            }

            repeatGain = getRepeatGain();
        }

        // Measured to the nearer boundary, so the jump from one pass to the next falls where the
        // gain is 0.
        const float edgeGain = getEdgeGain (std::min (positionInLoop, loopLength - positionInLoop), edgeLength);
        readFrame (ring, wrapPosition (loopStart + positionInLoop, ring.getNumSamples()), edgeGain * repeatGain, output,
                   i);
    }

    readPosition = static_cast<int> (wrapPosition (loopStart + positionInLoop, ring.getNumSamples()));
}

} // namespace spinroll
