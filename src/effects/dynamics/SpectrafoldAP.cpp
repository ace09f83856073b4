/*
 * Applies a drawn transfer curve to the band between two crossovers, one gain per sample and
 * channel. A block passes through the input gain, is split into the band and what lies outside it,
 * and the driven band is turned into gains that multiply it. The outer bands are then added back
 * unless muted, and output gain and limiter follow. The pre-gained input is kept untouched
 * throughout, as the reference for the level history and the automatic makeup. Detector levels,
 * gains and ramps carry over from block to block.
 */
#include "effects/dynamics/SpectrafoldAP.h"

#include "effects/dynamics/Envelope.h"
#include "effects/tone/FilterTools.h"

namespace spinroll
{
namespace
{
constexpr double gainRampSeconds = 0.2;
constexpr int sectionsPerCrossover = 4;
constexpr int detectionWindowsPerSecond = 10000;

// In the order of Param from morph to postGain, which is how the enum finds them.
constexpr ParamSpec shapingParams[] {
    { .id = "Morph", .end = 100.0f, .units = "%" },      { "Drive", -48.0f, 48.0f, 0.0f, 0.0f, "dB" },
    { "Attack", 0.0f, 400.0f, 1.0f, {}, "ms", {}, 0.1 }, { "Release", 0.0f, 5000.0f, 10.0f, 50.0f, "ms", 50.0 },
    { "Smooth", 0.0f, 10.0f, 1.0f, {}, "ms", 1.0 },      { "PostGain", -80.0f, 24.0f, 0.0f, 0.0f, "dB", 0.0 },
};
} // namespace

SpectrafoldAP::SpectrafoldAP() : InternalEffect (INTERNAL_PLUGIN_TYPE::spectrafold)
{
    embed ({ &analyser });
    addParameters();
    createDefaultCurves();
    // Needs the "Morph" parameter, so it comes after addParameters.
    setMorphEnabled (false);

    for (auto* filter : { &belowBand, &aboveBand, &bandLowPass, &bandHighPass })
    {
        filter->setFilterType (filter == &belowBand || filter == &bandLowPass ? FilterType::lowPass
                                                                              : FilterType::highPass);
        filter->setOrder (sectionsPerCrossover);
    }

    initParams();
}

SpectrafoldAP::~SpectrafoldAP()
{
    stopLoadThreads();
}

void SpectrafoldAP::addParameters()
{
    addEnabledAndMix();
    addParam ({ .id = "PreGain", .start = -60.0f, .end = 12.0f, .units = "dB" }).setDefaultValue (0.5f, true);
    addFrequency ("Lo Crossover", melRangeMinHz, melRangeMinHz);
    addFrequency ("Hi Crossover", melRangeMaxHz, melRangeMaxHz);
    addParams (shapingParams);
    param (postGain).setName ("Post");
    addSwitch ("AutoMakeup", "Auto", juce::Colours::purple);
    addSwitch ("AutoRelease", "Auto", juce::Colours::purple);
    addSwitch ("Use Peak", "Peak", juce::Colours::whitesmoke).setDefaultValue (1.0f, true);
}

void SpectrafoldAP::parameterValueChanged (int index, float value)
{
    // The crossover that was moved gives way and the other stays. With the high one at 0.5, moving
    // the low one to 0.6 puts it at 0.49.
    auto &low = param (loCrossover), &high = param (hiCrossover);

    // Kept within the range: a value beyond it is held and told again, which would call this again without end.
    if (index == loCrossover && value >= high.getValue() - narrowestBand)
        low.setValue (juce::jmax (0.0f, high.getValue() - narrowestBand));
    else if (index == hiCrossover && value <= low.getValue() + narrowestBand)
        high.setValue (juce::jmin (1.0f, low.getValue() + narrowestBand));

    sendChangeMessageSoon();
}

//==============================================================================
void SpectrafoldAP::prepareToPlay_internal (double sampleRate, int blockSize)
{
    prepareMembers (sampleRate, blockSize);
    history.prepare (sampleRate, blockSize);

    for (auto* buffer : { &input, &work, &outerBands, &gains })
        buffer->prepare (blockSize);

    for (auto* ramp : { &inputGain, &driveGain, &outputGain })
        ramp->reset (sampleRate, gainRampSeconds);

    // A very short window, by whole-number division: 44100 / 10000 gives 4 samples.
    for (auto& detector : detectors)
        detector.window.setWinSize ((int) sampleRate / detectionWindowsPerSecond);

    rebuildFilters();
}

void SpectrafoldAP::rebuildFilters() noexcept
{
    const auto high = valueOf (hiCrossover), low = std::min (valueOf (loCrossover), high);
    // Keeps the low value as it was read, not the limited one. With 900 and 500 Hz all four
    // filters sit at 500, but storing 500 for both would make followCrossovers see a change in
    // every block.
    tunedCrossovers = { valueOf (loCrossover), high };

    for (const auto& [filter, hertz] :
         { std::pair { &belowBand, low }, { &bandHighPass, low }, { &bandLowPass, high }, { &aboveBand, high } })
        filter->rebuildFilterCascades (getWorkingSampleRate(), hertz, filterTools::butterworthQ, 1.0f);
}

void SpectrafoldAP::followCrossovers()
{
    if (tunedCrossovers == std::pair (valueOf (loCrossover), valueOf (hiCrossover)))
        return;

    // Where modulation alone has crossed them, the filters meet, but the knob stays where the user left it.
    const auto setHertz = [this] (Param crossover) { return param (crossover).getParam()->getUnmodulatedValue(); };

    // Here the set values themselves have crossed, without help from modulation, so the low knob
    // is moved down to the high one.
    if (setHertz (loCrossover) > setHertz (hiCrossover))
        param (loCrossover).setParamValue (setHertz (hiCrossover));

    rebuildFilters();
}

void SpectrafoldAP::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    if (! enabled.isOn())
        return;

    // Has to come before calculateGainArray, whose calls to pushGain advance the counter that this
    // copies for pushLevels.
    history.beginBlock (shared->getTransport().isPlaying());
    analyser.processBlock (buffer, midi);
    followCrossovers();

    input.takeFrom (buffer);
    inputGain.setTargetValue (gainOf (preGain));
    applySmoothedGain (input, inputGain);
    splitBands();

    driveGain.setTargetValue (gainOf (drive));
    applySmoothedGain (work, driveGain);
    // Measured after the drive, so more drive moves the band further up the curve.
    calculateGainArray (work);

    for (int channel = 0; channel < work.getNumChannels(); ++channel)
        juce::FloatVectorOperations::multiply (work.getWritePointer (channel), gains.getReadPointer (channel),
                                               work.getNumSamples());

    if (! bandOnly)
        work.add (outerBands);

    // Placed before the output gain and the limiter, so the output history shows the effect of
    // drive and curve without either of them.
    history.pushLevels (input, work);
    applyOutputGain();
    limiter.process (work);
    work.giveTo (buffer);
}

void SpectrafoldAP::splitBands() noexcept
{
    outerBands.takeFrom (input);
    belowBand.process (outerBands);

    // The work buffer is scratch space for the upper band first. It must be added to outerBands
    // before it is refilled, and it has to hold the middle band when this returns.
    work.takeFrom (input);
    aboveBand.process (work);
    outerBands.add (work);

    work.takeFrom (input);
    bandLowPass.process (work);
    bandHighPass.process (work);
}

float SpectrafoldAP::getMorphAmount() const noexcept
{
    if (param (morph).isEnabled())
        return param (morph).getParamValueProp();

    // Without morphing the selected bank is heard alone, as one end of the morph.
    return getSelectedBank() == bankB ? 1.0f : 0.0f;
}

void SpectrafoldAP::calculateGainArray (const juce::AudioBuffer<float>& band)
{
    const auto coefficientFor = [rate = getWorkingSampleRate()] (double milliseconds)
    { return envelope::coefficientFor (milliseconds, rate); };

    const auto morphAmount = getMorphAmount();
    const auto followsPeaks = param (usePeak).isOn(), releasesAutomatically = param (autoRelease).isOn();
    const auto attackCoefficient = coefficientFor (valueOf (attack)), smoothing = coefficientFor (valueOf (smooth));
    auto releaseCoefficient = coefficientFor (valueOf (release));

    // Starts as a copy of the band. Each sample is read as detector input and then overwritten
    // with its gain, so the band itself is unchanged until the caller multiplies.
    gains.takeFrom (band);

    for (int channel = 0; auto& [window, level, gain] : detectors)
    {
        for (auto& sample : samplesOf (gains, channel))
        {
            window.addSample (sample);
            const double rms = window.getCurrentRMS(), peak = window.getCurrentPeak();

            // While the window is silent, the last coefficient stays in force.
            if (releasesAutomatically && rms > 0.0)
                releaseCoefficient = coefficientFor (envelope::automaticRelease (peak, rms));

            const auto detected = followsPeaks ? peak : rms;
            // The coefficient is the share of the old distance that remains. From a level of 0.5
            // towards 1.0, a coefficient of 0.9 gives 1.0 - 0.5 * 0.9 = 0.55, and 0 would jump
            // straight there.
            level = detected + (level - detected) * (detected > level ? attackCoefficient : releaseCoefficient);

            const auto target = envelope::toGain (getGainTargetFor ((float) level, morphAmount));
            gain = target + smoothing * (gain - target);
            sample = (float) gain;

            // One channel alone, because the history counts samples by these calls: a second
            // channel would advance it twice as fast as pushLevels.
            if (channel == 0)
                history.pushGain (sample, (float) level, (float) (gain * level));
        }

        ++channel;
    }
}

void SpectrafoldAP::applyOutputGain() noexcept
{
    auto target = gainOf (postGain);

    if (param (autoMakeup).isOn())
    {
        // Replaces the "PostGain" value. Starting from the previous target holds the gain through
        // a silent block, where dividing by zero gives no finite ratio. The square root makes up
        // half the loss in decibels: a ratio of 4, about 12 dB, gives a gain of 2, about 6 dB.
        target = outputGain.getTargetValue();

        for (int channel = 0; channel < work.getNumChannels(); ++channel)
            if (const auto loss = rmsOf (input, channel) / rmsOf (work, channel); std::isfinite (loss))
                target = std::sqrt (loss);
    }

    outputGain.setTargetValue (target);
    applySmoothedGain (work, outputGain);
}

} // namespace spinroll
