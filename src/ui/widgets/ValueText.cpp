/*
 * Turns a number into display text. formatParameterValue() returns a word label or builds a
 * ValueFormat from the parameter; formatValue() then rewrites the value step by step in a Reading,
 * as a fraction, a ratio or in thousands, before writeNumber() picks the decimals. The order
 * matters, since each step works on what the one before left.
 */
#include "ui/widgets/ValueText.h"

#include "core/params/MidiParam.h"

namespace spinroll
{
namespace
{
struct Reading
{
    juce::String prefix;
    float value;
    juce::String units;
};

int toInteger (float value)
{
    constexpr float limit = 1.0e9f;
    return static_cast<int> (juce::jlimit (-limit, limit, value));
}

bool isNearPowerOfTwo (float value)
{
    const auto nearest = toInteger (std::round (value));
    // The lower bound of 2 keeps a plain quarter from passing as a triplet: for 0.25, asFraction()
    // tests 4 / 3, which rounds to 1, itself a power of two.
    return nearest >= 2 && juce::isPowerOfTwo (nearest);
}

Reading asFraction (const Reading& plain)
{
    constexpr float tolerance = 0.0001f;
    const auto size = std::abs (plain.value);

    if (size < tolerance || size + tolerance > 1.0f)
        return { {}, plain.value, plain.units };

    const auto prefix = (plain.value < 0.0f ? "-" : "") + plain.prefix;
    const auto denominator = 1.0f / size;

    // A dotted length is 3 / 2 of a plain one: 0.1875 has the denominator 5.33, times 3 is 16, and
    // 5.33 * 1.5 gives "1/8 dot". A triplet is 2 / 3 of one: 1 / 12 gives 12 / 3 = 4 and "1/8
    // trip".
    if (isNearPowerOfTwo (denominator * 3.0f))
        return { prefix, std::round (denominator * 1.5f), "dot" };

    if (isNearPowerOfTwo (denominator / 3.0f))
        return { prefix, std::round (denominator / 1.5f), "trip" };

    return { prefix, denominator, {} };
}

Reading asRatio (const Reading& plain)
{
    // A value of 0.75 gives 1 / 0.25, shown as "4.0:1". At 1 the infinity sign is written instead
    // of dividing by zero.
    const auto ratio =
        plain.value == 1.0f ? juce::String::charToString (0x221e) : juce::String (1.0f / (1.0f - plain.value), 1);
    return { ratio + ":", 1.0f, plain.units };
}

/** The larger the number, the fewer decimals it gets. Above ten they are cut off. */
juce::String writeNumber (float value)
{
    const auto size = std::abs (value);
    const auto fraction = size - std::floor (size);

    if (size > 10.0f || fraction < (size > 1.0f ? 0.1f : 0.01f))
        return juce::String (toInteger (value));

    return juce::String (value, size > 1.0f ? 1 : 2);
}
} // namespace

juce::String formatValue (float value, const ValueFormat& format)
{
    if (! std::isfinite (value))
        return {};

    Reading reading { format.prefix, value, format.units };

    if (format.units == "meas")
        reading.prefix = format.beatQuantised ? "1/" : "";

    if (reading.prefix == "1/" || reading.prefix == "1:")
        reading = asFraction (reading);
    else if (reading.prefix == ratioPrefix)
        reading = asRatio (reading);

    if (reading.value >= 1000.0f)
    {
        reading.value /= 1000.0f;
        reading.units = reading.units == "ms" ? "s" : "k" + reading.units;
    }

    // writeNumber() cuts off decimals above ten, so 11.9995 would show as 11 without this.
    if (std::abs (1.0f - std::fmod (reading.value, 1.0f)) < 0.001f)
        reading.value = std::round (reading.value);

    if (format.asNoteName)
        return juce::MidiMessage::getMidiNoteName (toInteger (reading.value), false, true, 4);

    return reading.prefix + writeNumber (reading.value) + " " + reading.units;
}

juce::String formatParameterValue (const MidiParam& param)
{
    const auto range = param.getMaxRange();
    const auto value = param.getParamValue();

    if (const auto& labels = param.getValueLabels(); ! labels.isEmpty() && ! param.getShowLabels())
    {
        constexpr float roundingError = 1.0e-4f;
        // With three labels a position of 0.5 gives 0.5 * 2 = 1. The small addition keeps a
        // product such as 0.99999 from being cut to 0.
        return labels[toInteger (range.convertTo0to1 (value) * static_cast<float> (labels.size() - 1) + roundingError)];
    }

    constexpr float widestTransposition = 24.0f;
    const auto beatKind = param.getParam()->getBeatQuant();
    const auto units = param.getUnits();

    return formatValue (beatKind == BeatQuantizations::allInts ? std::round (value) : value,
                        { .units = units,
                          .prefix = param.getLabelPrefix(),
                          .beatQuantised = beatKind != BeatQuantizations::none,
                          .asNoteName = units == "semis" && range.start >= 0.0f && range.end > widestTransposition });
}
} // namespace spinroll
