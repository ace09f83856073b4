/*
 * Produces a control wave by stepping a phase through the generator's waveform, one step per
 * sample. Each block works out the rate from "Freq" and the transport, sets the targets of three
 * smoothers and then renders. Parameter changes take a second path: changeListenerCallback()
 * passes the shape settings on to the generator and refreshes the rate. The two paths meet in
 * targetAngleStep, which is atomic because both write it. Scenes hold the generator's settings and
 * bypass the parameters.
 */
#include "dsp/WaveGenProcessor.h"

#include "core/MySharedData.h"
#include "dsp/Interpolation.h"

namespace spinroll
{

namespace
{
// Names the child in saved scenes, so a different string would no longer find existing settings.
const juce::Identifier generatorType { "WaveGenProcessor" };

constexpr double twoPi = juce::MathConstants<double>::twoPi;
constexpr double rampSeconds = 0.05;
constexpr float slowestHz = 0.001f;
constexpr float fastestHz = 20000.0f;
constexpr float shortestCycleInMeasures = 1.0f / 256.0f;
constexpr float hertzForTooShortCycle = 1.0f / 256.0f;
constexpr int beatsWhenUnknown = 4;
constexpr float middleC = 60.0f;
constexpr float largestNoteOffset = 24.0f;

// In the order of Param, whose values serve as indices for param() and valueOf().
constexpr std::array paramSpecs {
    ParamSpec {
        .id = "Freq", .start = 0.1f, .end = 10.0f, .value = 1.0f, .defaultValue = 5.05f, .units = "Hz", .skew = 0.5 },
    ParamSpec { .id = "Amp", .end = 100.0f, .value = 100.0f, .defaultValue = 90.0f, .units = "%" },
    ParamSpec { .id = "Warp", .start = -100.0f, .end = 100.0f, .defaultValue = 0.0f, .units = "%" },
    ParamSpec { .id = "Phase", .start = -180.0f, .end = 180.0f, .defaultValue = 0.0f, .integer = true },
    ParamSpec { .id = "Tone", .end = 24.0f, .integer = true },
    ParamSpec { .id = "Tone Depth",
                .start = 4.0f,
                .end = 128.0f,
                .value = 4.0f,
                .defaultValue = 66.0f,
                .skew = 0.5,
                .integer = true },
    ParamSpec {
        .id = "Pitch Offset", .start = -24.0f, .end = 24.0f, .defaultValue = 0.0f, .units = "semis", .integer = true },
};

MidiParam::Range makeBeatRange()
{
    MidiParam::Range measures (1.0f / 64.0f, 2.0f);
    // Puts a quarter of a measure at the middle of the control's travel.
    measures.setSkewForCentre (0.25f);
    return measures;
}

float measuresPerSecond (const CustomPlayHead& transport) noexcept
{
    const int beats = transport.getBeatsPerMeasure();
    // 120 BPM with 4 beats gives 120 / 240 = 0.5 measures per second. A beat count of 0 would
    // otherwise divide by zero.
    return static_cast<float> (transport.getBpm() / (60.0 * (beats != 0 ? beats : beatsWhenUnknown)));
}

/** A range around 0 counts from middle C; any other holds MIDI notes. */
float noteToHertz (const MidiParam& note)
{
    const auto range = note.getCurrentRange();
    // In a range of -24...24, the value 9 becomes note 69, which is 440 Hz. A range of 0...127
    // ends above 24, so its values are taken as they are. The cast below drops fractions of a
    // semitone.
    const float origin = range.start <= 0.0f && range.end <= largestNoteOffset ? middleC : 0.0f;
    return static_cast<float> (
        juce::MidiMessage::getMidiNoteInHertz (static_cast<int> (note.getParamValue() + origin)));
}
} // namespace

WaveGenProcessor::WaveGenProcessor() : InternalPlugin (INTERNAL_PLUGIN_TYPE::lfo)
{
    generator->setBuildLevels (false);
    enabled.setParamValue (1.0f, false);

    addParams (paramSpecs);
    param (freq).setQProps (QuantizeType::beat, makeBeatRange());
    param (warp).setName ("Skew");
    param (phase).setUnits (juce::String::fromUTF8 ("\xc2\xb0"));

    for (int i = 0; i < numParams; ++i)
    {
        // Recorded before listening starts, so that a first message without a change is not taken
        // for a new value.
        appliedValues[static_cast<size_t> (i)] = valueOf (i);
        listening.listenTo ({ &param (i) });
    }

    initParams();
}

WaveGenProcessor::~WaveGenProcessor()
{
    // Must happen in this body: by the time the base destructor runs, this class's own members are
    // gone.
    stopLoadThreads();
}

void WaveGenProcessor::setBWLimited (bool isLimited)
{
    generator->setBandLimited (isLimited);
    generator->triggerRefresh();
}

void WaveGenProcessor::prepareToPlay_internal (double sampleRate, int)
{
    generator->prepareToPlay (static_cast<float> (sampleRate));
    // reset() also ends a ramp under way by jumping to its target. At 48 kHz the new ramps last
    // 2400 samples.
    angleStep.reset (sampleRate, rampSeconds);
    phaseOffset.reset (sampleRate, rampSeconds);
    amplitude.reset (sampleRate, rampSeconds);
}

void WaveGenProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // The rate comes first, because followTransportStart() derives the phase from targetAngleStep.
    calculateAngleDelta();
    followTransportStart();

    angleStep.setTargetValue (targetAngleStep);
    phaseOffset.setTargetValue (juce::degreesToRadians (valueOf (phase)));
    amplitude.setTargetValue (findAmplitude());
    buildWaveform (buffer);
}

void WaveGenProcessor::buildWaveform (juce::AudioBuffer<float>& buffer) noexcept
{
    const int numChannels = std::min (buffer.getNumChannels(), 2);
    const bool isStereo = generator->isStereo();
    auto* const* output = buffer.getArrayOfWritePointers();

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        // The offset is added to the angle and not to cyclePhase, so moving "Phase" does not
        // disturb the running cycle. The sum is not wrapped, so getValueAt() has to take angles
        // beyond one cycle.
        const float angle = static_cast<float> (cyclePhase) + phaseOffset.getNextValue();
        const float gain = amplitude.getNextValue();
        const float left = generator->getValueAt (angle);
        const float right = isStereo ? generator->getValueAt (angle + juce::MathConstants<float>::halfPi) : left;

        for (int channel = 0; channel < numChannels; ++channel)
            output[channel][i] = gain * (channel == 0 ? left : right);

        // Double precision and wrapping keep rounding errors small at slow rates: 2 Hz at 48 kHz
        // advances by only about 0.00026 radians a sample.
        cyclePhase = wrapAngle (cyclePhase + angleStep.getNextValue());
    }

    generator->setDisplayPhase (static_cast<float> (cyclePhase));
}

float WaveGenProcessor::findAmplitude() const
{
    const auto& level = param (amp);
    const float gain =
        level.getUnits() == "dB" ? juce::Decibels::decibelsToGain (level.getParamValue()) : level.getParamValueProp();
    // In decibels, -20 gives 0.1, and a level above 0 dB is held at 1.
    return std::clamp (gain, 0.0f, 1.0f);
}

float WaveGenProcessor::findRateInHertz()
{
    auto& rate = param (freq);
    const auto units = rate.getUnits();
    const float value = rate.getParamValue();

    if (units == "Hz")
        return value;

    // At 120 BPM in 4/4, a length of 0.25 gives 0.5 / 0.25 = 2 Hz. The threshold also keeps a
    // length of 0 out of the division.
    if (units == "meas")
        return value < shortestCycleInMeasures ? hertzForTooShortCycle
                                               : measuresPerSecond (shared->getTransport()) / value;

    if (units == "semis")
        return noteToHertz (rate);

    // 250 ms gives 4 Hz. A length of 0 gives infinity, which calculateAngleDelta() clamps to
    // fastestHz.
    if (units == "sec" || units == "ms")
        return (units == "ms" ? 1000.0f : 1.0f) / value;

    // Unknown units turn the parameter itself into half a measure, so later calls take the "meas"
    // branch. The value returned matches: one cycle per half measure.
    rate.setUnits ("meas");
    rate.updateValue (0.5f, false);
    return 2.0f * measuresPerSecond (shared->getTransport());
}

void WaveGenProcessor::calculateAngleDelta()
{
    if (shared->getSampleRate() <= 0.0)
        return;

    // std::clamp() would let NaN through, and once added to cyclePhase it would stay there. The
    // previous step is kept instead.
    if (const float hertz = findRateInHertz(); ! std::isnan (hertz))
    {
        const double step = twoPi * std::clamp (hertz, slowestHz, fastestHz) / getWorkingSampleRate();
        targetAngleStep = step;
        generator->setCurrentFreq (static_cast<float> (step));
    }
}

void WaveGenProcessor::followTransportStart()
{
    const auto& transport = shared->getTransport();
    const bool isPlaying = transport.isPlaying();

    // The exchange stands first so that wasPlaying is updated in every block, whatever the units.
    // Only the change from stopped to playing sets the phase.
    if (! std::exchange (wasPlaying, isPlaying) && isPlaying && param (freq).getUnits() == "meas")
        if (const auto position = transport.getPosition())
            syncToPlayCurrentPosition (*position);
}

void WaveGenProcessor::syncToPlayCurrentPosition (const juce::AudioPlayHead::PositionInfo& position) noexcept
{
    // From beats rather than from the host's clock, so that earlier changes of tempo do not shift the cycle.
    const double bpm = position.getBpm().orFallback (0.0);
    // Beat 4 at 120 BPM is 2 seconds in; at 0.5 Hz that is one full cycle, so the phase wraps to
    // the cycle's start. Without a tempo or a position the cycle begins at phase 0.
    const double seconds = bpm > 0.0 ? position.getPpqPosition().orFallback (0.0) * 60.0 / bpm : 0.0;

    cyclePhase = wrapAngle (targetAngleStep * getWorkingSampleRate() * seconds);
    // Skips the ramp, which would otherwise run the first 50 ms at a changing rate and shift the
    // wave against the beat.
    angleStep.setCurrentAndTargetValue (targetAngleStep);
}

void WaveGenProcessor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    InternalPlugin::changeListenerCallback (source);

    // A message without a new value must not overwrite what a scene has given the generator.
    for (int i = 0; i < numParams; ++i)
        if (const float value = valueOf (i);
            source == &param (i) && std::exchange (appliedValues[static_cast<size_t> (i)], value) != value)
            applyToGenerator (static_cast<Param> (i));

    // Runs for every message, so a change of units alone also reaches the rate.
    calculateAngleDelta();
    sendChangeMessage();
}

void WaveGenProcessor::applyToGenerator (Param which)
{
    switch (which)
    {
        case warp: generator->setSkew (valueOf (warp) / 100.0f); break;
        case phase: generator->setPhase (juce::degreesToRadians (valueOf (phase))); break;
        case toneDepth: generator->setBlepOvertoneDepth (valueOf (toneDepth)); break;
        // Falls through because the generator takes a single offset: a tone of 12 and a pitch
        // offset of -5 give 7.
        case tone: generator->setHardSync (true); [[fallthrough]];
        case pitchOffset: generator->setToneOffset (valueOf (tone) + valueOf (pitchOffset)); break;
        // Nothing to pass on: processBlock_internal() reads both in every block.
        case freq:
        case amp: break;
    }
}

void WaveGenProcessor::loadScene (juce::ValueTree scene)
{
    // Leaves the parameters and appliedValues alone, so the scene's settings hold until a
    // parameter really changes.
    generator->loadScene (scene.getOrCreateChildWithName (generatorType, nullptr));
    sendChangeMessageSoon();
}

void WaveGenProcessor::saveScene (juce::ValueTree scene)
{
    // A ValueTree refers to shared data, so writing to this copy reaches the caller's tree.
    generator->saveScene (scene.getOrCreateChildWithName (generatorType, nullptr));
}

} // namespace spinroll
