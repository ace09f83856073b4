#pragma once

#include "core/params/ObjectWithParamArray.h"
#include "ui/style/Icons.h"

/** The kinds of parameter that a deck and a sample player have in common. */
namespace spinroll::ParamSetup
{
inline constexpr int numCues = 8;

/** A switch from 0 to 1. */
MidiParam& addSwitch (ObjectWithParamArray&, const juce::String& id, MidiParam::PressMode);

/** A pitch in whole semitones, which rests at 0. */
MidiParam& addSemitones (ObjectWithParamArray&, const juce::String& id, float extent);

/** "Slice Length", in powers of two from 1/64 to 16 measures. */
MidiParam& addSliceLength (ObjectWithParamArray&, float measures);

/** "Cue1" to "Cue8", then "Clear Cue1" to "Clear Cue8". */
void addCues (ObjectWithParamArray&, bool dimClearButtons);

void setColour (MidiParam&, juce::Colour);
void setLook (MidiParam&, juce::Colour, Icon offIcon, Icon onIcon);
} // namespace spinroll::ParamSetup
