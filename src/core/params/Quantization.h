#pragma once

#include <juce_core/juce_core.h>

namespace spinroll
{

/** Which of a value object's three range records is in use. */
enum class QuantizeType
{
    unquantized,
    beat,
    pitch
};

namespace BeatQuantizations
{
/** The numbers are stored in states. */
enum Beat : int
{
    none = 0,
    magnitude = 1,
    dotted = 2,
    straight = 3,
    triplets = 4,
    common = 5,
    allInts = 6,
    evens = 7,
    nextEvens = 8,
    nearestInt = 9,
    intOrReciprocal = 10,
    fives = 11
};
} // namespace BeatQuantizations

namespace MusicalScales
{
/** A set of degrees above the base key: bit n allows degree n. Any 12-bit mask is a scale. */
enum Scale : int
{
    none = 1,
    major = 2741,
    chromatic = 4095
};
} // namespace MusicalScales

namespace Q_Functions
{
/** Moves a length in measures onto the grid of a beat kind. */
double Quantize (double x, BeatQuantizations::Beat kind) noexcept;

/** Cuts a pitch in semitones to a whole number and moves it up to the next degree of the scale. */
float quantizeToScale (float semitones, MusicalScales::Scale scale, int key) noexcept;

/** Truncates towards zero, but takes a value that rounding left just short of a whole number as that number. */
double truncate (double x) noexcept;
} // namespace Q_Functions

/** 1 from 0.5 upwards, else 0. */
float buttonSnap (float start, float end, float value);

/** 0 to 1, snapping to its two ends. */
juce::NormalisableRange<float> twoStateRange();

} // namespace spinroll
