#include "effects/time/StutterProcessor.h"

#include "dsp/Interpolation.h"

namespace spinroll
{
namespace
{
constexpr double levelMatchSeconds = 0.05;
constexpr float largestLevelMatch = 8.0f;
constexpr float largestMove = 4.0f;
constexpr float moveSkew = 0.25f;

/** The mean of both channels' RMS, in which a missing channel counts as silent. */
float measureLevel (const juce::AudioBuffer<float>& block) noexcept
{
    return 0.5f * (rmsOf (block, 0) + (block.getNumChannels() > 1 ? rmsOf (block, 1) : 0.0f));
}
} // namespace

StutterProcessor::StutterProcessor() : BarRepeater (INTERNAL_PLUGIN_TYPE::stutter)
{
    addGrainParams ("Grain Freq", "Freq");
    addMoveParam();
    addPlacementParams();
    addAlias ("Thru", thruNode.volume).setName ("Thru");
    addAlias ("Stutters", stutterNode.volume).setName ("Stutters");

    for (const auto index : { grainSize, window, pitch })
        param (index).setDefaultValue (valueOf (index), false);

    initParams();
}

StutterProcessor::~StutterProcessor()
{
    stopLoadThreads();
}

void StutterProcessor::addMoveParam()
{
    auto& step = addParam ({ .id = "Grain Move", .start = -largestMove, .end = largestMove, .units = "%" });
    step.setName ("Move");
    step.setQProps (QuantizeType::beat, { -largestMove, largestMove, 0.0f, moveSkew, true });
    step.setBeatQuant (BeatQuantizations::common);

    // A reset knows only of plain skews, so it is given the proportion that it turns into the middle of the travel.
    step.setDefaultValue (step.getSkewedValue (0.5f), true);
}

void StutterProcessor::prepareToPlay_internal (double sampleRate, int blockSize)
{
    BarRepeater::prepareToPlay_internal (sampleRate, blockSize);
    resampler.prepareToPlay (static_cast<int> (sampleRate));
    stutterBlock.prepare (blockSize);
    pitchRatio.reset (sampleRate, rampSeconds);
    levelMatchGain.reset (sampleRate, levelMatchSeconds);
    thruNode.refreshIfNeeded();
    stutterNode.refreshIfNeeded();
}

void StutterProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Whoever mixes this effect out needs something to fade, where the grain would otherwise be cut off.
    if (wasPlaying && ! isTriggered())
        fadeOutGrain();

    pitchRatio.setTargetValue (getPitchRatio());
    refreshGrain();

    const float inputLevel = isDynamicsEnabled() ? measureLevel (buffer) : 0.0f;
    recordBar (buffer);
    applyGate (buffer);
    thruNode.processAudio (buffer);

    auto& repeated = stutterBlock.makeSilent (buffer.getNumSamples());
    wasPlaying = isTriggered() && getGrain().getNumSamples() > 0;

    if (wasPlaying)
        playGrain (repeated);

    getSkipFader().processFades (repeated);
    matchLevel (repeated, inputLevel);
    stutterNode.processAudio (repeated);
    addBlock (buffer, repeated);
}

void StutterProcessor::playGrain (juce::AudioBuffer<float>& output)
{
    // In runs that stop at the grain's end, since the next repetition may be of another grain.
    for (int done = 0; done < output.getNumSamples();)
    {
        const auto longestRun = std::min (speeds.size(), static_cast<size_t> (output.getNumSamples() - done));
        const double start = getGrainReadPosition();
        double end = start;
        size_t count = 0;

        do
        {
            speeds[count] = pitchRatio.getNextValue();
            end += speeds[count++];
        } while (count < longestRun && end < getGrain().getNumSamples());

        // The grain repeats, so what follows its last sample is its first: reading round the end blends into the
        // repetition, where stopping at the end would drop the samples between the two.
        auto run = partOf (output, done, static_cast<int> (count));
        resampler.resample_Using_Freq_Array (&getGrain(), run, std::span (speeds).first (count), start,
                                             LiveResampler::Ends::wrap);
        setGrainReadPosition (end, speeds[count - 1]);
        done += run.getNumSamples();

        if (end >= getGrain().getNumSamples())
            beginRepetition (speeds[count - 1]);
    }
}

void StutterProcessor::beginRepetition (float speed)
{
    const double overshoot = getGrainReadPosition() - getGrain().getNumSamples();

    // The old grain has faded out by itself, and from position 0 a capture adds no restart fade.
    setGrainReadPosition (0.0, speed);
    triggerGrainMove();

    if (! fitsTempo())
        rebuildGrain (false);

    setGrainReadPosition (wrapPosition (overshoot, getGrain().getNumSamples()), speed);
}

void StutterProcessor::triggerGrainMove()
{
    if (valueOf (move) == 0.0f)
        return;

    if (param (move).hasUnits ("meas"))
        moveGrainStart (static_cast<double> (valueOf (move)) * getRelGrainLength());

    rebuildGrain (true);
}

const juce::AudioBuffer<float>& StutterProcessor::getGrainSource (int grainLength) const noexcept
{
    const int headInGrain = getBarWritePosition() - getGrainStart();
    return headInGrain >= 0 && headInGrain <= grainLength ? getRecorder().getSnapshot()
                                                          : getBarRecording().getSamples();
}

void StutterProcessor::matchLevel (juce::AudioBuffer<float>& block, float inputLevel) noexcept
{
    if (! isDynamicsEnabled())
        levelMatchGain.setTargetValue (1.0f);
    else if (const float ratio = inputLevel / measureLevel (block); ! std::isnan (ratio))
        levelMatchGain.setTargetValue (std::clamp (ratio, 1.0f / largestLevelMatch, largestLevelMatch));

    applySmoothedGain (block, levelMatchGain);
}

void StutterProcessor::loadScene (juce::ValueTree)
{
    param (move).getParam()->resetToMaxRange();
}

} // namespace spinroll
