/*
 * Plays nothing itself, but keeps a recording of the bar and cuts from it the grain that a
 * subclass repeats. Parameter changes and startGrain() move the start and raise atomic flags; on
 * the audio thread recordBar() fills the recording and refreshGrain() turns the flags into a
 * rewind, a fresh capture or new edges. Length and pitch ratio together set how many samples are
 * captured, and a mismatch with the grain at hand is how a change of either is noticed.
 */
#include "effects/time/BarRepeater.h"

#include "dsp/CircularBuffer.h"
#include "dsp/Interpolation.h"
#include "effects/BlockTools.h"

namespace spinroll
{
namespace
{
constexpr float shortestInMeasures = 1.0f / 256.0f;
constexpr float longestInMeasures = 0.5f;
constexpr float longestInMs = 500.0f;
constexpr float measuresSkew = 0.32448635f;
constexpr float startingMeasures = 0.125f;

constexpr float largestShift = 24.0f;
constexpr float slowestRatio = 0.25f;
constexpr float fastestRatio = 4.0f;

constexpr double restartFadeSeconds = 0.05;
constexpr double shortestEdgeSeconds = 0.001;

/** A position this far through a window belongs to the next one. */
constexpr float lateInWindow = 0.8f;

void setUpLength (MidiParam& length, const char* name, BeatQuantizations::Beat grid)
{
    length.setName (name);
    length.setQProps (QuantizeType::beat, { shortestInMeasures, longestInMeasures, 0.0f, measuresSkew });
    length.setBeatQuant (grid);
    length.setParamValue (startingMeasures, false);
}

ParamSpec lengthSpec (const char* id)
{
    return { .id = id, .start = 0.01f, .end = longestInMs, .units = "ms", .midPoint = 50.0 };
}
} // namespace

BarRepeater::BarRepeater (INTERNAL_PLUGIN_TYPE type) : InternalPlugin (type) {}

BarRepeater::~BarRepeater()
{
    stopLoadThreads();
}

// The order of these calls fixes the indices, so it has to follow Param: switch, mix, size,
// window, then pitch.
void BarRepeater::addGrainParams (const char* pitchId, const char* pitchName)
{
    addAlias ("Enabled", enabled).makeSwitch();
    addAlias ({}, mix);
    setUpLength (addParam (lengthSpec ("Grain Length")), "Size", BeatQuantizations::common);
    setUpLength (addParam (lengthSpec ("Grain Window")), "Window", BeatQuantizations::straight);

    auto& shift = addParam ({ .id = pitchId, .start = 50.0f, .end = 200.0f, .units = "%" });
    shift.setName (pitchName);
    shift.setQProps (QuantizeType::pitch, { -largestShift, largestShift });
    shift.setPitchQuant (MusicalScales::chromatic);
    shift.setParamValue (0.0f, false);
}

void BarRepeater::addPlacementParams()
{
    addParam ({ .id = "Grain Position", .end = 100.0f, .units = "%" }).setName ("Position");
    addParam ({ .id = "Fade Length", .end = 100.0f, .units = "%" }).setName ("Fade");
}

void BarRepeater::prepareToPlay_internal (double sampleRate, int)
{
    const int barLength = shared->getMeasureLengthSamples();
    const int room = RecordingRing::getRoomForMeasure (barLength, sampleRate);

    recorder.prepare (barLength, room);
    // Half a measure at four times the speed covers two measures, hence a factor of 2 on the room.
    grainBuffer.reserve (static_cast<int> (longestInMeasures * fastestRatio) * (room + 1));
    skipFader.setFadeLength (static_cast<int> (restartFadeSeconds * sampleRate));
    gateGain.reset (sampleRate, rampSeconds);
    setGrainReadPosition (0.0, 0.0f);
}

//==============================================================================
float BarRepeater::toSamples (const MidiParam& length, int barLength) const noexcept
{
    const auto samplesPerMs = static_cast<float> (getRateForMilliseconds() / 1000.0);
    const auto samplesPerMeasure = static_cast<float> (barLength);
    const float scale = length.hasUnits ("meas") ? samplesPerMeasure : length.hasUnits ("ms") ? samplesPerMs : 1.0f;

    // Units and range can be chosen apart, so the value may be hundreds of measures.
    return std::min (length.getParamValue() * scale,
                     std::max (longestInMeasures * samplesPerMeasure, longestInMs * samplesPerMs));
}

float BarRepeater::getRelGrainLength() const noexcept
{
    return toSamples (param (grainSize), shared->getMeasureLengthSamples());
}

float BarRepeater::getWinLength() const noexcept
{
    return toSamples (param (window), shared->getMeasureLengthSamples());
}

float BarRepeater::getPitchRatio() const noexcept
{
    const float value = valueOf (pitch);
    const bool isInSemitones = param (pitch).getParam()->isQuantizingPitch();
    // 12 semitones give a ratio of 2, and so does 200 %. The clamp also bounds how much a capture
    // can ask for.
    return std::clamp (isInSemitones ? std::exp2 (value / 12.0f) : value / 100.0f, slowestRatio, fastestRatio);
}

int BarRepeater::getSamplesToCapture (int barLength) const noexcept
{
    // 12000 samples at a ratio of 0.5 cover 6000 of the recording, and the extra one makes 6001.
    // refreshGrain() and fitsTempo() compare this number with the length of the grain.
    return static_cast<int> (std::ceil (toSamples (param (grainSize), barLength) * getPitchRatio())) + 1;
}

bool BarRepeater::fitsTempo() const noexcept
{
    return getSamplesToCapture (shared->getMeasureLengthSamples()) == grainBuffer.getLength();
}

//==============================================================================
void BarRepeater::parameterValueChanged (int index, float normalised)
{
    const int barLength = shared->getMeasureLengthSamples();

    // The switch is followed in live mode alone. A position of 1 would land on the end of the bar
    // and wraps to 0.
    if (index == engaged && live.isOn())
        followEngagement (normalised == 1.0f);
    else if (index == position)
        startGrain (static_cast<int> (static_cast<double> (normalised) * barLength) % barLength);
    else if (index == fade)
        (fadeChangeRestartsGrain() ? rebuildPending : reshapePending) = true;
}

void BarRepeater::followEngagement (bool isNowEngaged)
{
    rewindPending = true;

    if (isNowEngaged)
        startGrain (atWritePosition);
    else
        gateIsOpen = true;
}

void BarRepeater::startGrain (int barPosition)
{
    const int barLength = shared->getMeasureLengthSamples();

    if (getRelGrainLength() <= static_cast<float> (barLength) * shortestInMeasures)
        return;

    if (barPosition == atWritePosition)
        barPosition = getBarWritePosition();

    // A position that the present grain covers changes nothing, not even the gate. With a start of
    // 24000 and 6000 samples covered, that holds from 24000 to 30000.
    if (const int distance = barPosition - grainStart;
        distance >= 0 && distance <= static_cast<int> (getAbsGrainLength()))
        return;

    const int start = snapToWindow (barPosition, barLength);
    grainStart = start;
    param (position).updateValue (static_cast<float> (start) / static_cast<float> (barLength), false);
    // Raised after the new start is stored, since the audio thread may act on the flag at once.
    rebuildPending = true;

    if (gateEnabled)
        gateIsOpen = false;
}

int BarRepeater::snapToWindow (int barPosition, int barLength) const noexcept
{
    const float length = getWinLength();
    // At least one sample, as the remainder below would otherwise divide by zero.
    const int step = std::max (1, static_cast<int> (length));
    const int intoWindow = barPosition % step;
    // With a window of 12000, position 30000 is 6000 into its window and goes back to 24000, but
    // 34000 is 10000 in, beyond the limit of 9600, and goes on to 36000.
    const bool isLate = static_cast<float> (intoWindow) > lateInWindow * length;

    return wrapIndex (barPosition - intoWindow + (isLate ? step : 0), barLength);
}

void BarRepeater::setGateEnabled (bool shouldGate) noexcept
{
    gateEnabled = shouldGate;
    // Either way the input is let through at first; the gate closes when startGrain() next moves
    // the grain.
    gateIsOpen = true;
}

//==============================================================================
void BarRepeater::recordBar (const juce::AudioBuffer<float>& block)
{
    recorder.record (block, shared->getTransport(), shared->getMeasureLengthSamples());
}

void BarRepeater::refreshGrain()
{
    // The rewind comes first: at position 0 rebuildGrain() finds no playback to interrupt and adds
    // no fade of the old grain.
    if (rewindPending.exchange (false))
        grainReadPosition = 0.0;

    // Measured by the old tempo: a tempo ramp would otherwise restart the grain in every block.
    if (rebuildPending.exchange (false) || getSamplesToCapture (barLengthAtCapture) != grainBuffer.getLength())
        rebuildGrain (true);
    else if (reshapePending.exchange (false))
        rebuildGrain (false);
}

void BarRepeater::rebuildGrain (bool withRestartFade)
{
    if (! isTriggered())
        return;

    if (withRestartFade && grainReadPosition != 0.0)
    {
        // The fade needs the old samples and the old read position, so it has to start before both
        // are replaced.
        fadeOutGrain();
        grainReadPosition = 0.0;
    }

    barLengthAtCapture = shared->getMeasureLengthSamples();
    auto& grain = grainBuffer.getSilence (getSamplesToCapture (barLengthAtCapture));
    const auto& source = getGrainSource (grain.getNumSamples());

    // A change of tempo can leave the start beyond the end of the bar; such a start copies nothing.
    if (juce::isPositiveAndBelow (getGrainStart(), source.getNumSamples()))
        CopyFromCircularBuffer (&grain, &source, getGrainStart());

    fadeEdges (grain);
}

void BarRepeater::fadeEdges (juce::AudioBuffer<float>& grain) const noexcept
{
    const int length = grain.getNumSamples();
    const auto wanted = static_cast<int> (0.5f * static_cast<float> (length) * param (fade).getParamValueProp());
    const auto shortest = static_cast<int> (shortestEdgeSeconds * getRateForMilliseconds());
    // Half the grain at most, so that the two ramps cannot overlap. A grain of 6001 samples with
    // "Fade" at 50 % gets 1500 at each end; at 0 % it still gets a millisecond, which softens the
    // seam between repetitions.
    const int edge = std::min (std::max (wanted, shortest), length / 2);

    if (edge < 1)
        return;

    grain.applyGainRamp (0, edge, 0.0f, 1.0f);
    grain.applyGainRamp (length - edge, edge, 1.0f, 0.0f);
}

void BarRepeater::fadeOutGrain() noexcept
{
    skipFader.addFade (grainReadPosition, getGrain(), 1.0f, readSpeed, 0);
}

void BarRepeater::setGrainReadPosition (double newPosition, float speed) noexcept
{
    grainReadPosition = newPosition;
    readSpeed = speed;
}

void BarRepeater::moveGrainStart (double distance) noexcept
{
    // Rounded first and wrapped second, so a start that rounds up to the end of the bar becomes 0.
    grainStart =
        static_cast<int> (wrapPosition (std::round (grainStart + distance), shared->getMeasureLengthSamples()));
}

void BarRepeater::applyGate (juce::AudioBuffer<float>& block) noexcept
{
    // The target is renewed for each block and approached over rampSeconds, so the gate does not
    // click.
    gateGain.setTargetValue (gateIsOpen ? 1.0f : 0.0f);
    applySmoothedGain (block, gateGain);
}

} // namespace spinroll
