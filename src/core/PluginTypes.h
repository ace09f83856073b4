#pragma once

#include "support/Folders.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace spinroll
{

/** A processor's type id: the unique id of its description and the key of the factory. Stored in states. */
enum class INTERNAL_PLUGIN_TYPE : int
{
    none = -1,
    envelopeFollower = 1,
    autoFilter = 2,
    multibandCompressor = 3,
    delay = 4,
    multiBandEq = 5,
    balanciaEq = 6,
    flanger = 8,
    lfo = 9,
    reverb = 10,
    glitchMachine = 11,
    fft = 12,
    chorus = 15,
    limiter = 16,
    bitCrusher = 17,
    overdrive = 18,
    spectrafold = 19,
    audioVisual = 21,
    spinroll = 26,
    vocoder = 31,
    chanceGate = 32,
    ringMod = 35,
    convolution = 36,
    tremolo = 37,
    vibrato = 38,
    spacefetch = 39,
    compressor = 40,
    zestico = 41,
    graphicEq = 42,
    gain = 43,
    stutter = 52,
    grain = 53,
    stereoizer = 54
};

inline constexpr const char* nativeFormatName = "custom";
inline constexpr const char* nativeCategory = "Native";

inline constexpr const char* productName = "Spinroll";

/** True for a build of this product itself, in whatever plug-in format. It is never hosted: each instance would load
    its default preset and host another, without end.
*/
inline bool isThisProduct (const juce::PluginDescription& description)
{
    return description.pluginFormatName != nativeFormatName && description.name == productName
           && description.manufacturerName == folders::makerName;
}

/** Adds the internal effects that the slots offer. Defined beside the effect factory. */
void AddNativePlugs (juce::KnownPluginList& list);

} // namespace spinroll
