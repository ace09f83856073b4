/*
 * Runs the block through up to ten filter bands in series, then through a post gain and a limiter.
 * Each band's parameters are targets for its ramps; a block moves the ramps of the bands that
 * filter and designs those bands again where they changed. Analysers tap the signal before the
 * bands and after them, and a third takes the difference of the two. For the views,
 * refreshResponseCurves compares each band with what was last shown, recalculates what differs and
 * empties the cached paths, which getFreqResponse then redraws.
 */
#include "effects/tone/BalanciaEQAP.h"

#include "effects/tone/FilterTools.h"

namespace spinroll
{
namespace
{
constexpr int numBandsInUseAtFirst = 4;

/** A ramp that is started afresh in every block only nears its target, so it has to be told when it is there. */
float unlessClose (float wanted, float present) noexcept
{
    // The larger threshold wins: at 8000 Hz a difference up to 0.08 Hz counts as arrived, while
    // below 100 the fixed 0.001 applies. A negative gain makes the share negative, so it too falls
    // back to 0.001. Returning the present value leaves the ramp nothing to cover.
    constexpr float smallestStep = 0.001f, smallestShare = 1.0e-5f;
    return std::abs (wanted - present) > std::max (smallestStep, smallestShare * present) ? wanted : present;
}

int rampLengthAt (double sampleRate) noexcept
{
    return (int) (filterTools::tuningRampSeconds * sampleRate);
}

juce::Identifier bandKey (const char* name, int index)
{
    // The index counts from zero here, unlike in the parameter names: "set3" belongs to the band
    // whose frequency is "Freq 4". Saved scenes depend on these keys.
    return name + juce::String (index);
}

void traceDecibels (juce::Path& path, const juce::Array<double>& magnitudes)
{
    for (auto x = 0.0f; const auto magnitude : magnitudes)
        path.lineTo (x++, (float) juce::Decibels::gainToDecibels (magnitude));
}
} // namespace

BalanciaEQAP::BalanciaEQAP() : InternalEffect (INTERNAL_PLUGIN_TYPE::balanciaEq)
{
    embed ({ &inputAnalyser, &outputAnalyser, &differenceAnalyser });
    addAlias ({}, mix);
    addParam ({ .id = "Post Gain", .start = -12.0f, .end = 12.0f, .defaultValue = 0.0f });

    // Three parameters per band follow firstBandParam, so the frequency of band index 3 is
    // parameter 2 + 3 * 3 = 11. Adding another parameter before or between them would shift the
    // rest.
    for (int index = 0; index < numBands; ++index)
        addBand (index);

    initParams();
}

BalanciaEQAP::~BalanciaEQAP()
{
    stopLoadThreads();
}

void BalanciaEQAP::addBand (int index)
{
    const auto number = juce::String (index + 1);
    const auto inUse = index < numBandsInUseAtFirst;
    // Spreads the four bands in use evenly over the mel range, at 0.2, 0.4, 0.6 and 0.8. The
    // resting ones wait in the middle.
    const auto position = inUse ? (float) (index + 1) / (numBandsInUseAtFirst + 1) : 0.5f;
    const auto gainId = "Gain " + number, qId = "Q " + number;

    auto& freq = addFrequency ("Freq " + number, convertSpectrumFullRange_Mel (position), melRangeMinHz);
    auto& gain = addParam ({ gainId.toRawUTF8(), -30.0f, 30.0f, 0.0f, 0.0f, "dB" });
    auto& q = addParam ({ qId.toRawUTF8(), filterTools::lowestQ, 10.0f, 2.0f, filterTools::butterworthQ });

    auto& band = getBand (index);
    band.setParams (&freq, &gain, &q);
    band.setInUse (inUse);
    band.setActive (inUse);
    band.setColour (juce::Colours::red.withRotatedHue ((float) index / numBands));
    jumpToParams (band);
}

void BalanciaEQAP::setSelectedBand (int index)
{
    index = juce::isPositiveAndBelow (index, numBands) ? index : noBand;

    // The exchange stores the new index and yields the former one, so choosing the same band again
    // sends nothing.
    if (std::exchange (selectedBand, index) != index)
        sendChangeMessage();
}

//==============================================================================
void BalanciaEQAP::jumpToParams (FilterBand& band)
{
    band.setTuningTarget (filterTools::readTuning (band));
    band.setTuningRampLength (rampLengthAt (getWorkingSampleRate()));
    band.redesign (getWorkingSampleRate());
}

void BalanciaEQAP::updateFilterParams (int index) noexcept
{
    // Each value is judged by itself: a frequency that has arrived stays put while the gain still
    // travels.
    auto& band = getBand (index);
    const auto wanted = filterTools::readTuning (band), present = band.getTuning();
    band.setTuningTarget ({ unlessClose (wanted.freq, present.freq), unlessClose (wanted.gain, present.gain),
                            unlessClose (wanted.q, present.q) });
}

void BalanciaEQAP::moveFilter (int index)
{
    // A resting band is designed too, so that it is right the moment it is switched on.
    auto& band = getBand (index);
    // Aiming the ramps at where they already stand makes the new ramp length start from the
    // present tuning. The next updateFilterParams then sends them on to the parameters, which is
    // why processBlock_internal calls it before each check for a change.
    band.setTuningTarget (band.getTuning());
    band.setTuningRampLength (rampLengthAt (getWorkingSampleRate()));
    band.redesign (getWorkingSampleRate());

    if (band.isFiltering())
    {
        band.refreshRanges();
        band.getGainParam()->setEnabled (filterTools::usesGain (band.getFilterType()));
    }
}

void BalanciaEQAP::rebuildFilter (int index)
{
    auto& band = getBand (index);
    band.setFilterType (filterTools::toFilterType ((int) band.getFilterType(), FilterType::lowPass));
    band.refreshRanges();
    band.getQParam()->sendChangeMessageSoon();
    band.getGainParam()->setEnabled (band.getFilterType() > FilterType::highPass);
    moveFilter (index);
}

void BalanciaEQAP::moveAllBands()
{
    for (int index = 0; index < numBands; ++index)
    {
        updateFilterParams (index);
        moveFilter (index);
    }
}

//==============================================================================
void BalanciaEQAP::prepareToPlay_internal (double sampleRate, int blockSize)
{
    prepareMembers (sampleRate, blockSize);
    dryCopy.prepare (blockSize);

    for (auto& band : bands)
    {
        // After the reset, the ramps are put at the parameters, so that playback does not begin
        // with a glide from an older tuning.
        band.reset ((float) sampleRate);
        jumpToParams (band);
    }

    moveAllBands();
}

void BalanciaEQAP::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    inputAnalyser.processBlock (buffer, midi);
    // Taken before the bands change the buffer, because the difference analyser needs the input
    // again at the end.
    dryCopy.takeFrom (buffer);

    for (int index = 0; index < numBands; ++index)
    {
        auto& band = getBand (index);

        if (! band.isFiltering())
            continue;

        updateFilterParams (index);

        if (band.paramHasChanged())
        {
            band.advanceTuning (buffer.getNumSamples());
            moveFilter (index);
        }

        band.process (buffer);

        // The dry path only needs the same phase shift where the pipeline mixes it in.
        if (appliesOwnMix || isMasterProcessor())
            band.process_phaseOnly (getDryBuffer());
    }

    // Both analysers come before the post gain and the limiter, so they show the work of the bands
    // alone.
    outputAnalyser.processBlock (buffer, midi);
    differenceAnalyser.process_difference (dryCopy, buffer);

    // The gain moves across the block from the last value to the new one, which avoids a step at
    // the block's edge. lastPostGain starts at 0, so the first block fades in from silence. The
    // limiter follows, so that it also acts on what the post gain raises.
    const auto target = gainOf (postGain);
    buffer.applyGainRamp (0, buffer.getNumSamples(), std::exchange (lastPostGain, target), target);
    limiter.process (buffer);
}

//==============================================================================
void BalanciaEQAP::refreshResponseCurves (int points)
{
    auto hasChanged = std::max (0, points) != (int) frequencies.size();

    if (hasChanged)
        frequencies = filterTools::melSteps (points);

    // The |= does not short-circuit, so every band is brought up to date even when an earlier one
    // has already changed.
    for (int index = 0; index < numBands; ++index)
        hasChanged |= refreshBandResponse (index);

    if (! hasChanged)
        return;

    refreshWholeResponse();
    wholePath.clear();

    for (auto& band : bands)
        band.getResponsePath().clear();

    sendChangeMessage();
}

bool BalanciaEQAP::refreshBandResponse (int index)
{
    auto& band = getBand (index);
    const BandSetup setup { band.isActive(),       band.isInUse(),       band.processesLeft(),
                            band.processesRight(), band.getFilterType(), band.getOrder() };
    // A change of setup forces a refresh even for a resting band, whereas a stale curve alone
    // matters only while the band filters. A BandSetup starts with order 0, so a band with at
    // least one section counts as changed on the first call.
    const auto setupHasChanged = std::exchange (shownSetups[(size_t) index], setup) != setup;
    const auto isStale = band.isResponseDirty() || band.getResponse().size() != (int) frequencies.size();

    if (! setupHasChanged && ! (isStale && band.isFiltering()))
        return false;

    band.refreshResponse (frequencies, getWorkingSampleRate());
    return true;
}

void BalanciaEQAP::refreshWholeResponse()
{
    // Gains in series multiply, so 1.0 is the neutral start: 2.0 from one band and 0.5 from
    // another give 1.0, or 0 dB. A band that works on one channel only is left out, as its curve
    // would not hold for both.
    wholeResponse.resize ((int) frequencies.size());
    wholeResponse.fill (1.0);

    for (size_t index = 0; index < bands.size(); ++index)
        if (const auto& setup = shownSetups[index]; setup.active && setup.inUse && setup.left && setup.right)
            for (int point = 0; point < wholeResponse.size(); ++point)
                wholeResponse.getReference (point) *= bands[index].getResponse()[point];
}

juce::Path BalanciaEQAP::getFreqResponse (int index)
{
    if (! juce::isPositiveAndBelow (index, numBands))
    {
        if (wholePath.isEmpty())
            traceDecibels (wholePath, wholeResponse);

        return wholePath;
    }

    auto& band = getBand (index);
    auto& path = band.getResponsePath();

    if (path.isEmpty())
    {
        if (band.isFiltering())
            traceDecibels (path, band.getResponse());

        // This last line is added for a resting band too, so the path is no longer empty and the
        // next call returns it as it is.
        path.lineTo ((float) frequencies.size() - 1.0f, 1.0f);
    }

    return path;
}

//==============================================================================
void BalanciaEQAP::loadScene (juce::ValueTree scene)
{
    for (int index = 0; index < numBands; ++index)
        loadBand (index, scene);

    limiter.loadScene (scene);
}

void BalanciaEQAP::loadBand (int index, const juce::ValueTree& scene)
{
    const auto read = [&] (const char* name, const juce::var& fallback)
    { return scene.getProperty (bandKey (name, index), fallback); };

    auto& band = getBand (index);
    // A scene without these keys switches the band off, even one of the four that the constructor
    // puts in use. Flags, order and type come before refreshRanges and reloadQ, because the range
    // of Q depends on the type and order.
    band.setActive (read ("enabled", false));
    band.setInUse (read ("set", false));
    band.setOrder (read ("order", 1));
    band.setProcessLeft (read ("use_L", true));
    band.setProcessRight (read ("use_R", true));
    band.setFilterType (filterTools::toFilterType (read ("filterType", {}), FilterType::peak));

    band.reset (filterTools::loadedGlideRate);
    band.refreshRanges();
    filterTools::reloadQ (band, scene);
    moveFilter (index);
    band.getGainParam()->setSkewFactor (1.0);
}

void BalanciaEQAP::saveScene (juce::ValueTree scene)
{
    for (int index = 0; index < numBands; ++index)
    {
        const auto& band = getBand (index);
        scene.setProperty (bandKey ("enabled", index), band.isActive(), nullptr)
            .setProperty (bandKey ("set", index), band.isInUse(), nullptr)
            .setProperty (bandKey ("filterType", index), (int) band.getFilterType(), nullptr)
            .setProperty (bandKey ("order", index), band.getOrder(), nullptr)
            .setProperty (bandKey ("use_L", index), band.processesLeft(), nullptr)
            .setProperty (bandKey ("use_R", index), band.processesRight(), nullptr);
    }

    limiter.saveScene (scene);
}

} // namespace spinroll
