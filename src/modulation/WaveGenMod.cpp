/*
 * Produces a block of low-frequency modulation from a wave generator, the parameters and an angle
 * in radians. The angle comes from the host's position when synced, and otherwise from the value
 * that the state carried over from its previous block. Rate, phase and amplitude are read from the
 * parameters for each block, while the change callback passes settings on to the shared generator.
 * The generator therefore serves both the output and the graphs, and only a displayed state
 * reports its angle and rate to it.
 */
#include "modulation/WaveGenMod.h"

#include "dsp/WaveGenerator.h"
#include "modulation/ModMath.h"

namespace spinroll
{
namespace
{
/** An older layout kept the generator's settings in this child. */
const juce::Identifier olderGeneratorChild { "WaveGenProcessor" };

constexpr auto twoPi = juce::MathConstants<double>::twoPi;
constexpr double shortestCycleMeasures = 1.0 / 256.0;
constexpr double fallbackHertz = 1.0 / 256.0;

double wrapAngle (double angle) noexcept
{
    return fractionalPart (angle / twoPi) * twoPi;
}
} // namespace

WaveGenMod::WaveGenMod()
    : AutoMod (MOD_TYPE::lfo),
      generator (std::make_shared<WaveGenerator>()),
      freq (ParamSpec { .id = "Freq",
                        .start = 0.1f,
                        .end = 10.0f,
                        .value = 1.0f,
                        .defaultValue = 5.05f,
                        .units = "Hz",
                        .skew = 0.5 }),
      amp (ParamSpec { "Amp", 0.0f, 100.0f, 50.0f, 50.0f, "%" }),
      offset ("Offset"),
      phase (ParamSpec { "Phase", -180.0f, 180.0f, 0.0f, 0.0f }),
      skew (ParamSpec { "Skew", -100.0f, 100.0f, 0.0f, 0.0f, "%" })
{
    MidiParam::Range measures (1.0f / 64.0f, 2.0f);
    measures.setSkewForCentre (0.5f);
    freq.setQProps (QuantizeType::beat, measures);
    phase.setUnits (juce::String::fromUTF8 ("\xc2\xb0"));

    // The generator is set up before the parameters are listened to. Offset is left out of the
    // listeners because no callback branch handles it.
    generator->setBandLimited (false);
    generator->setBuildLevels (false);
    generator->triggerRefresh();
    calculateAngleDelta();

    paramListener.listenTo ({ &freq, &amp, &skew, &phase });
}

double WaveGenMod::getRateInHertz() const noexcept
{
    const double value = freq.getParamValue();

    if (! freq.hasUnits ("meas"))
        return value;

    // In measures the value is the length of a cycle, so the rate is its inverse: at two seconds
    // per measure, half a measure gives 1 Hz. Lengths under the shortest cycle, zero included,
    // take the fallback instead of a division by almost nothing.
    return value >= shortestCycleMeasures ? 1.0 / (getSecondsPerMeasure() * value) : fallbackHertz;
}

double WaveGenMod::getHostAngle (double hertz) const noexcept
{
    // At 2 beats per second and 0.5 Hz a cycle lasts 4 beats, so quarter note 5 lies 1.25 cycles
    // in and gives a quarter turn. A rate of zero counts as one beat per cycle to avoid dividing
    // by it.
    const auto beatsPerCycle = hertz != 0.0 ? getBeatsPerSecond() / hertz : 1.0;
    return fractionalPart (getHostQuarterNotes() / beatsPerCycle) * twoPi;
}

void WaveGenMod::calculateAngleDelta()
{
    const auto sampleRate = getSharedSampleRate();

    if (sampleRate <= 0.0)
        return;

    if (! freq.hasUnits ("meas"))
        freq.setUnits ("Hz");

    // The generator takes its rate in radians per sample: 1 Hz at 48000 samples per second is
    // about 0.00013. This is why nothing is set while the sample rate is unknown.
    generator->setCurrentFreq (static_cast<float> (getRateInHertz() / sampleRate * twoPi));
}

void WaveGenMod::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &freq)
    {
        calculateAngleDelta();
    }
    else if (source == &amp)
    {
        generator->setVolume (std::clamp (amp.getParamValue() / 100.0f, 0.0f, 1.0f));
    }
    else if (source == &skew)
    {
        generator->setSkew (skew.getParamValue() / 100.0f);
    }
    else if (source == &phase)
    {
        generator->prepareToPlay (static_cast<float> (getSharedSampleRate()));
        generator->setPhase (juce::degreesToRadians (phase.getParamValue()));
    }
}

void WaveGenMod::processAutomation (const ModState::Ptr& state)
{
    const auto sampleRate = getSharedSampleRate();

    if (! isActive() || sampleRate <= 0.0)
        return;

    const auto hertz = getRateInHertz();
    const auto increment = hertz / sampleRate * twoPi;
    const double shift = juce::degreesToRadians (phase.getParamValue());
    const auto halfAmplitude = 0.5f * amp.getParamValue() / 100.0f;
    // For a wave from -1 to 1 and an amplitude of 50, the unipolar output is 0.25 * (wave + 1), or
    // 0 to 0.5, and the bipolar output is -0.25 to 0.25.
    const auto bias = isBipolar() ? 0.0f : 1.0f;

    // A synced angle is taken afresh from the host in each block, so it follows jumps of the
    // playhead and rounding cannot build up.
    auto angle = isSynced() ? getHostAngle (hertz) : state->carriedValue;

    for (auto& value : state->beginBlock())
    {
        const auto wave = generator->getValueAt (generator->skewAngle (static_cast<float> (wrapAngle (angle + shift))));
        value = halfAmplitude * (wave + bias);
        angle += increment;
    }

    // The phase shift is left out, or it would be added again in each free-running block. Wrapping
    // keeps the angle small, so precision does not fade over a long run.
    state->carriedValue = wrapAngle (angle);
    state->sampleCounter += state->getValues().size();
    updateQueue (*state);

    if (state->isDisplayed)
    {
        generator->setDisplayPhase (static_cast<float> (wrapAngle (angle + shift)));
        generator->setCurrentFreq (static_cast<float> (increment));
    }
}

std::array<MidiParam*, 7> WaveGenMod::getSavedParams() noexcept
{
    return { &freq, &amp, &skew, &phase, &offset, &getRangeParam(), &getSyncParam() };
}

void WaveGenMod::loadScene (juce::ValueTree scene)
{
    loadParams (getSavedParams(), scene);

    const auto olderScene = scene.getChildWithName (olderGeneratorChild);
    generator->loadScene (olderScene.isValid() ? olderScene : scene);
    // Comes after both loads, so that the generator ends up with the rate of the frequency
    // parameter just loaded.
    calculateAngleDelta();
}

void WaveGenMod::saveScene (juce::ValueTree scene)
{
    saveParams (getSavedParams(), scene);

    // A save may start from the loaded scene, where this child would hide what is written now.
    scene.removeChild (scene.getChildWithName (olderGeneratorChild), nullptr);
    generator->saveScene (scene);
}
} // namespace spinroll
