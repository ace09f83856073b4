/*
 * Writes a parameter's state into value trees and reads it back, for scenes and for the settings.
 * A scene load restores the ranges and units first, then the value, then the modulation depths,
 * and tells the host last. The settings calls hold the settings lock, and nest a whole scene
 * inside the parameter's own settings child unless its save mode is `scene`.
 */
#include "core/SettingsLock.h"
#include "core/params/MidiParam.h"
#include "support/SafeFiles.h"

namespace spinroll
{
namespace
{
const juce::Identifier unitsKey { "units" }, beatKey { "QIndex" }, scaleKey { "pitch_QIndex" }, valueKey { "value" },
    depthsKey { "mod_scalars" }, automatorType { "Automator" }, invertedKey { "inverted" };

// A save writes at least this many depths. A load that finds fewer leaves the missing slots below
// this number alone and zeroes those from it upwards.
constexpr int fewestSavedDepths = 8;

struct RangeKeys
{
    QuantizeType type;
    juce::Identifier start, end;
};

// restoreRangesAndUnits() indexes this table by QuantizeType, so the pitch entry must stay at the
// position its enum value casts to.
const RangeKeys rangeKeys[] {
    { QuantizeType::unquantized, "UnQ_Prop_CurrentRange_min", "UnQ_Prop_CurrentRange_max" },
    { QuantizeType::beat, "Beat_Prop_CurrentRange_min", "Beat_Prop_CurrentRange_max" },
    { QuantizeType::pitch, "Pitch_Prop_CurrentRange_min", "Pitch_Prop_CurrentRange_max" },
};

/** A save may start from an earlier one, so a limit that no longer applies has to be taken out. */
void saveLimit (juce::ValueTree& scene, const juce::Identifier& key, float limit, float widest)
{
    // A limit at its widest is stored by its absence, so a later load gives it whatever the widest
    // is by then.
    if (limit != widest)
        scene.setProperty (key, (double) limit, nullptr);
    else
        scene.removeProperty (key, nullptr);
}

// A missing property gives the fallback, and so does a NaN or an infinity, which would otherwise
// spread into the ranges and the value.
float readFinite (const juce::ValueTree& scene, const juce::Identifier& key, float fallback)
{
    const auto number = (float) scene.getProperty (key, fallback);
    return std::isfinite (number) ? number : fallback;
}

void loadRange (ParameterValueObject& value, const juce::ValueTree& scene, const RangeKeys& keys)
{
    const auto widest = value.getQProps (keys.type).maxRange;
    value.setRange (keys.type, readFinite (scene, keys.start, widest.start), readFinite (scene, keys.end, widest.end));
}
} // namespace

void MidiParam::saveScene (juce::ValueTree parent) const
{
    const auto& value = *getParam();
    auto scene = parent.getOrCreateChildWithName (getId(), nullptr);

    for (const auto& keys : rangeKeys)
    {
        const auto ranges = value.getQProps (keys.type);
        saveLimit (scene, keys.start, ranges.currentRange.start, ranges.maxRange.start);
        saveLimit (scene, keys.end, ranges.currentRange.end, ranges.maxRange.end);
    }

    juce::Array<juce::var> depths;

    for (int slot = 0; slot < juce::jmax (fewestSavedDepths, value.getNumModScalars()); ++slot)
        depths.add ((double) value.getModScalar (slot));

    // An inverted parameter stores its mirrored value, which loading mirrors back.
    scene.setProperty (unitsKey, getUnits(), nullptr)
        .setProperty (beatKey, (int) value.getBeatQuant(), nullptr)
        .setProperty (scaleKey, (int) value.getPitchQuant(), nullptr)
        .setProperty (valueKey, (double) (isInverted() ? convertFrom0to1 (getValue()) : value.getUnmodulatedValue()),
                      nullptr)
        .setProperty (depthsKey, depths, nullptr)
        .getOrCreateChildWithName (automatorType, nullptr);
}

void MidiParam::setFormerId (const juce::String& id)
{
    if (const auto cleaned = toIdentifierText (id); cleaned.isNotEmpty())
        formerId = cleaned;
}

void MidiParam::loadScene (juce::ValueTree parent)
{
    // The thread's exit is checked only here, before anything changes, so a cancelled load never
    // leaves a parameter half restored.
    if (! parent.isValid() || isMetaParameter() || juce::Thread::currentThreadShouldExit())
        return;

    auto scene = parent.getChildWithName (getId());

    // The present id wins when the tree holds both.
    if (! scene.isValid() && formerId.isValid())
        scene = parent.getChildWithName (formerId);

    if (! scene.isValid())
        scene = parent.getOrCreateChildWithName (getId(), nullptr);

    // Without a value nothing else is read: ranges, units and depths stay as they are. The default
    // is a linear proportion, while updateValue() takes a position, hence the conversion.
    if (! scene.hasProperty (valueKey))
        return updateValue (getUnskewedValue (getDefaultValue()), true);

    setEnabled (true);

    if (getSaveMode() != SaveMode::settingsOnly)
        restoreRangesAndUnits (scene);

    setParamValue (readFinite (scene, valueKey, getParamValue()));

    // With 3 depths saved and 10 slots in use, slots 0 to 2 are set, 3 to 7 keep their depths, and
    // 8 and 9 become 0, because reading past the end of a JUCE array gives an empty var.
    if (const auto* depths = scene[depthsKey].getArray())
        for (int slot = 0; slot < juce::jmax (depths->size(), getParam()->getNumModScalars()); ++slot)
            if (slot < depths->size() || slot >= fewestSavedDepths)
                getParam()->setModScalar (slot, (*depths)[slot]);

    // Ranges, units and depths may have changed even where the value did not, so both are told
    // regardless.
    notifyHost();
    sendChangeMessageSoon();
}

void MidiParam::restoreRangesAndUnits (const juce::ValueTree& scene)
{
    auto& value = *getParam();
    auto beat = (BeatQuantizations::Beat) (int) scene.getProperty (beatKey, (int) BeatQuantizations::none);
    const auto scale = (MusicalScales::Scale) (int) scene.getProperty (scaleKey, (int) MusicalScales::none);

    for (const auto& keys : rangeKeys)
        loadRange (value, scene, keys);

    // Tests the units in force before the load, as the saved ones are only applied further down.
    // These parameters get a fixed range and no beat quantizing, whatever the scene says.
    const auto isMix = getUnits() == "%" && getName().containsIgnoreCase ("Mix");

    if (isMix || getName().equalsIgnoreCase ("Pan"))
    {
        setMaxRange (isMix ? 0.0f : -100.0f, 100.0f);
        beat = BeatQuantizations::none;
    }

    if (value.getQProps (QuantizeType::beat).active && beat != value.getBeatQuant())
        setBeatQuant (beat);

    if (value.getQProps (QuantizeType::pitch).active && scale != value.getPitchQuant())
    {
        setPitchQuant (scale);
        loadRange (value, scene, rangeKeys[(size_t) QuantizeType::pitch]); // Choosing a scale opens the range up.
    }

    setUnits (scene.getProperty (unitsKey, getUnits()));

    // Limits saved equal or reversed, such as 80 to 20, would leave no travel.
    if (const auto range = value.getQProps (QuantizeType::unquantized).currentRange; range.start >= range.end)
        value.resetToMaxRange();
}

void MidiParam::saveSettings (juce::ValueTree settingsTree) const
{
    const ScopedSettingsLock settingsLock;
    auto child = settingsTree.getOrCreateChildWithName (getId(), nullptr);
    child.setProperty (invertedKey, isInverted(), nullptr);

    if (getSaveMode() != SaveMode::scene)
        saveScene (child);
}

void MidiParam::loadSettings (juce::ValueTree settingsTree)
{
    const ScopedSettingsLock settingsLock;
    // A child created here holds no scene, so a parameter that keeps its scene in the settings
    // then takes its default.
    const auto child = settingsTree.getOrCreateChildWithName (getId(), nullptr);

    loadMap (child);
    // Must come before loadScene(), which needs the inversion to mirror the stored value back. A
    // missing property reads as false.
    setInverted (child[invertedKey]);

    if (getSaveMode() != SaveMode::scene)
        loadScene (child);
}

} // namespace spinroll
