#include "core/PluginTypes.h"
#include "support/Folders.h"

namespace spinroll
{
namespace
{
using Type = INTERNAL_PLUGIN_TYPE;

/** The names are part of the identifiers that saved slots hold. */
constexpr std::pair<const char*, Type> offeredEffects[] {
    { "AutoFilter", Type::autoFilter },
    { "Multi Band EQ", Type::multiBandEq },
    { "Compressor", Type::compressor },
    { "Reverb", Type::reverb },
    { "Flanger", Type::flanger },
    { "Tremolo", Type::tremolo },
    { "Vibrato", Type::vibrato },
    { "Spacefetch", Type::spacefetch },
    { "BitCrusher", Type::bitCrusher },
    { "Chorus", Type::chorus },
    { "Limiter", Type::limiter },
    { "Delay", Type::delay },
    { "Glitch Machine", Type::glitchMachine },
    { "RingMod", Type::ringMod },
    { "Overdrive 5", Type::overdrive },
    { "Gain", Type::gain },
    { "Graphic Equalizer", Type::graphicEq },
    { "Balancia EQ", Type::balanciaEq },
    { "Zestico", Type::zestico },
    { "Stutter", Type::stutter },
    { "Stereoizer", Type::stereoizer },
};
} // namespace

void AddNativePlugs (juce::KnownPluginList& list)
{
    for (const auto& [name, type] : offeredEffects)
    {
        juce::PluginDescription description;
        description.name = description.descriptiveName = description.fileOrIdentifier = name;
        description.pluginFormatName = nativeFormatName;
        description.category = nativeCategory;
        description.manufacturerName = folders::makerName;
        description.uniqueId = (int) type;
        description.numInputChannels = description.numOutputChannels = 2;
        list.addType (description);
    }
}

} // namespace spinroll
