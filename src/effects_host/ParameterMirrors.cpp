#include "effects_host/ParameterMirrors.h"

namespace spinroll
{
namespace
{
constexpr int textLength = 10;

/** A value that has been through a mirror's range comes back this far off. */
constexpr float roundingError = 1.0e-6f;

bool differ (float a, float b) noexcept
{
    return std::abs (a - b) > roundingError;
}

/** The numbers that the parameter shows at its two ends, if it shows plain, rising numbers. */
std::optional<juce::Range<float>> findShownRange (const juce::AudioProcessorParameter& source)
{
    const auto isNumber = [] (const juce::String& text)
    { return text.isNotEmpty() && text.containsOnly ("0123456789.-"); };
    const auto low = source.getText (0.0f, textLength);
    const auto high = source.getText (1.0f, textLength);

    if (! isNumber (low) || ! isNumber (high) || low.getFloatValue() >= high.getFloatValue())
        return {};

    return juce::Range<float> (low.getFloatValue(), high.getFloatValue());
}

void describe (MidiParam& mirror, const juce::AudioProcessorParameter& source)
{
    const auto shown = findShownRange (source);
    const auto range = shown.value_or (juce::Range<float> (0.0f, 1.0f));

    mirror.setName (source.getName (textLength));
    mirror.setMaxRange (range.getStart(), range.getEnd());
    mirror.setSkewFactor (1.0);
    mirror.setDefaultValue (source.getDefaultValue(), true);
    mirror.setUnits (shown.has_value() ? source.getLabel() : juce::String());
}
} // namespace

ParameterMirrors::ParameterMirrors (ObjectWithParamArray& list, juce::AudioPluginInstance& pluginToMirror)
    : plugin (pluginToMirror)
{
    for (const auto* source : plugin.getParameters())
    {
        const auto index = static_cast<int> (links.size());

        // Saved MIDI maps know the mirrors by these ids, among which there is none with the number 10.
        auto& mirror = index < list.getNumParams() ? list.param (index)
                                                   : list.addParam ("plugEffectParam" + juce::String (index + 1));

        describe (mirror, *source);
        mirror.addChangeListener (this);
        links.push_back ({ mirror, 0.0f });
    }

    readFromPlugin();
    plugin.addListener (this);
}

ParameterMirrors::~ParameterMirrors()
{
    plugin.removeListener (this);

    for (auto& link : links)
        link.mirror.removeChangeListener (this);
}

void ParameterMirrors::readFromPlugin()
{
    for (size_t i = 0; i < links.size(); ++i)
    {
        if (const auto* source = plugin.getParameters()[static_cast<int> (i)])
            audioProcessorParameterChanged (&plugin, static_cast<int> (i), source->getValue());

        links[i].agreedValue = links[i].mirror.getValue();
    }
}

void ParameterMirrors::writeToPlugin()
{
    for (size_t i = 0; i < links.size(); ++i)
    {
        const auto value = links[i].mirror.getValue();

        // A mirror also sends messages that are not about its value, and those must not undo a change in the plug-in.
        if (std::exchange (links[i].agreedValue, value) == value)
            continue;

        if (auto* target = plugin.getParameters()[static_cast<int> (i)];
            target != nullptr && differ (target->getValue(), value))
            target->setValue (value);
    }
}

void ParameterMirrors::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value)
{
    if (! juce::isPositiveAndBelow (index, links.size()) || ! std::isfinite (value))
        return;

    if (auto& mirror = links[static_cast<size_t> (index)].mirror; differ (mirror.getValue(), value))
        mirror.updateValue (value, true);
}
} // namespace spinroll
