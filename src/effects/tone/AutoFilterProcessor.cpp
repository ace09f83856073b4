/*
 * Filters the block with one cascade of sections, while a fixed LFO sweeps the cut-off. The
 * parameters act as targets: each block hands them to the ramps of the FilterBand, and while these
 * move, the filter is designed anew for where they stand. A change of type or order goes through
 * rebuildFilter, which refits the range of "Res" before the redesign. For the display,
 * refreshResponseCurve works the values out and empties the path, and getFreqResponse draws it
 * again on demand.
 */
#include "effects/tone/AutoFilterProcessor.h"

#include "effects/tone/FilterTools.h"
#include "modulation/WaveGenMod.h"

namespace spinroll
{
namespace
{
const juce::Identifier typeKey { "filterType" }, orderKey { "order" }, olderLfoChild { "LFO" };

/** The resonances of a cascade's sections multiply. */
bool resonates (FilterType type)
{
    // Depends on the order of FilterType's enumerators: a type inserted before highPass would
    // count as resonating.
    return type <= FilterType::highPass || type == FilterType::lowShelf || type == FilterType::highShelf;
}
} // namespace

AutoFilterProcessor::AutoFilterProcessor() : InternalEffect (INTERNAL_PLUGIN_TYPE::autoFilter)
{
    analyser.activeMaster = this;
    embed ({ &analyser });

    // The parameters are added in the order of the Param enum, because param (freq) and its like
    // find them by that number. addLfo comes after "Freq", which its modulator needs.
    addEnabledAndMix();
    addFrequency ("Freq", 8000.1f, 800.0f);
    addParam ({ .id = "Res", .start = 0.01f, .end = 10.0f, .value = 1.0f, .midPoint = 2.0 })
        .setDefaultValue (0.5f, true);
    addParam ({ .id = "Gain", .start = -24.0f, .end = 24.0f, .defaultValue = 0.0f, .units = "dB", .midPoint = -6.0 });
    addLfo();
    addMod (ModType::none);

    filter.setParams (&param (freq), &param (gain), &param (res));
    filter.setInUse (true);
    filter.setActive (true);
    updateFilterParams();
    setFilterType (FilterType::lowPass);
    initParams();
}

AutoFilterProcessor::~AutoFilterProcessor()
{
    stopLoadThreads();
}

void AutoFilterProcessor::addLfo()
{
    const auto modulator = getOrCreateModForBase (ModType::lfo, &param (freq));
    auto& lfo = static_cast<WaveGenMod&> (*modulator);
    lfo.setFixed (true);

    addNamedAlias ("LFO Freq", lfo.getFreqParam(), "LFO Freq");
    addNamedAlias ("LFO Amp", lfo.getAmpParam(), "LFO %");
    addNamedAlias ("LFO Warp", lfo.getSkewParam(), "LFO Skew");
    addNamedAlias ("LFO Phase", lfo.getPhaseParam(), "LFO Phase");
    setLFOEnabled (true);
}

void AutoFilterProcessor::setLFOEnabled (bool shouldRun)
{
    if (const auto lfo = getLFOAutomator(); lfo != nullptr && lfo->isEnabled() != shouldRun)
    {
        lfo->setEnabled (shouldRun);
        sendChangeMessageSoon();
    }
}

//==============================================================================
void AutoFilterProcessor::setFilterType (FilterType type)
{
    filter.setFilterType (filterTools::toFilterType ((int) type, FilterType::lowPass));
    rebuildFilter();
}

void AutoFilterProcessor::setFilterOrder (int sections)
{
    order = std::clamp (sections, 0, FilterBand::maxOrder);
    filter.setOrder (order);
    rebuildFilter();
}

void AutoFilterProcessor::rebuildFilter()
{
    // With four sections of a resonating type, the top of "Res" drops to highestQ / 4. Other types
    // count as one resonance and keep the full range.
    const auto numResonances = resonates (getFilterType()) ? filter.getOrder() : 1;
    param (res).setMaxRange (filterTools::lowestQ, filterTools::highestQ / (float) numResonances);
    param (res).sendChangeMessageSoon();
    moveFilter();
}

void AutoFilterProcessor::moveFilter()
{
    filter.redesign (getWorkingSampleRate());
    param (gain).setEnabled (filterTools::usesGain (getFilterType()));
}

void AutoFilterProcessor::updateFilterParams() noexcept
{
    filter.setTuningTarget (filterTools::readTuning (filter));
}

//==============================================================================
void AutoFilterProcessor::prepareToPlay_internal (double sampleRate, int blockSize)
{
    updateFilterParams();
    filter.setTuningRampLength ((int) (filterTools::tuningRampSeconds * sampleRate));
    moveFilter();
    prepareMembers (sampleRate, blockSize);
}

void AutoFilterProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // The targets are set before asking whether anything moves, so a changed parameter takes
    // effect in the same block. The design happens at most once here: a block of 512 samples
    // advances the ramps by 512 and then designs a single time.
    updateFilterParams();

    if (filter.paramHasChanged())
    {
        filter.advanceTuning (buffer.getNumSamples());
        moveFilter();
    }

    if (order > 0)
    {
        filter.process (buffer);

        // With the same phase shift, the dry signal does not cancel the filtered one.
        if (appliesOwnMix && getMixTarget() < 1.0f && mix.getValue() < 1.0f)
            filter.process_phaseOnly (getDryBuffer());
    }

    analyser.processBlock (buffer, midi);
}

//==============================================================================
void AutoFilterProcessor::refreshResponseCurve (int points)
{
    auto& response = filter.getResponse();

    if (! filter.isResponseDirty() && response.size() == std::max (0, points))
        return;

    filter.refreshResponse (filterTools::melSteps (points), getWorkingSampleRate());

    // Turns gain into attenuation in place: a gain of 0.5 becomes about 6.02 dB, and 1 becomes 0.
    // This must run once after each refreshResponse, since a second pass would convert decibels as
    // if they were gains.
    for (auto& point : response)
        point = order > 0 ? -juce::Decibels::gainToDecibels (point) : 0.0;

    filter.getResponsePath().clear();
    sendChangeMessage();
}

const juce::Path& AutoFilterProcessor::getFreqResponse()
{
    auto& path = filter.getResponsePath();

    // On an empty path, JUCE's lineTo first starts at (0, 0), so the curve enters from there.
    if (path.isEmpty())
        for (auto x = 0.0f; const auto attenuation : filter.getResponse())
            path.lineTo (x++, (float) attenuation);

    return path;
}

//==============================================================================
void AutoFilterProcessor::loadScene (juce::ValueTree scene)
{
    if (const auto lfoScene = scene.getChildWithName (olderLfoChild); lfoScene.isValid())
        getOrCreateModForBase (ModType::lfo, &param (freq))->loadScene (lfoScene);

    filter.reset (filterTools::loadedGlideRate);
    // A scene without a type reads as number 0, and one without an order gives one section. Both
    // are set before reloadQ, because they decide the range of "Res".
    setFilterType ((FilterType) (int) scene[typeKey]);
    setFilterOrder (scene.getProperty (orderKey, 1));
    filterTools::reloadQ (filter, scene);
    sendChangeMessageSoon();
}

void AutoFilterProcessor::saveScene (juce::ValueTree scene)
{
    scene.setProperty (typeKey, (int) getFilterType(), nullptr).setProperty (orderKey, getFilterOrder(), nullptr);

    // Carried over from a load, it would undo later changes to the LFO.
    scene.removeChild (scene.getChildWithName (olderLfoChild), nullptr);
}

} // namespace spinroll
