#pragma once

#include <juce_core/juce_core.h>

namespace spinroll
{
class MidiParam;

/** How a number is written for display. */
struct ValueFormat
{
    juce::String units;
    juce::String prefix;        ///< "1/" and "1:" ask for a fraction, ":1" for a ratio; any other stands in front
    bool beatQuantised = false; ///< measures are written as note lengths only while this is set
    bool asNoteName = false;
};

/** The prefix of a parameter that holds 1 - 1/r and shows r:1. */
inline constexpr auto ratioPrefix = ":1";

/** A value in its own units as the product writes it: "1.5 kHz", "1/8 dot", "4.0:1 ", "Eb4". */
juce::String formatValue (float value, const ValueFormat& format);

/** The parameter's current value, or the word label that stands for it. */
juce::String formatParameterValue (const MidiParam& param);
} // namespace spinroll
