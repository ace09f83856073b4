/*
 * Builds a menu of the linked list's parameters and turns the chosen item's id back into a
 * parameter.
 */
#include "core/params/ParamLinkableComponent.h"

#include "ui/style/Palette.h"

namespace spinroll
{

juce::PopupMenu ParamLinkableComponent::getParamMenu (MidiParam* current) const
{
    juce::PopupMenu menu;

    if (linkArray == nullptr)
        return menu;

    // A processor offers what its host knows, in groups.
    const auto* processor = dynamic_cast<const juce::AudioProcessor*> (linkArray);
    const auto params = linkArray->getParams();
    // Takes the first entries of the list, so a processor's list must begin with the parameters
    // its host knows.
    const auto count =
        juce::jmin ((int) params.size(), processor != nullptr ? processor->getParameters().size() : INT_MAX);
    // A grey has no hue to rotate, so it is given some saturation first.
    const auto textColour = juce::LookAndFeel::getDefaultLookAndFeel().findColour (Palette::text).withSaturation (0.5f);

    juce::String lastGroup;
    int numGroups = 0;

    for (int index = 0; index < count; ++index)
    {
        const auto& parameter = *params[(size_t) index];
        const auto group = processor != nullptr ? linkArray->getParameterGroup (index) : juce::String();

        if (parameter.getName().isEmpty())
            continue;

        // A header appears only where the group changes; ungrouped entries in between do not reset
        // it.
        if (group.isNotEmpty() && std::exchange (lastGroup, group) != group)
        {
            menu.addSectionHeader (group);
            ++numGroups;
        }

        // The id keeps the list index even though unnamed entries are skipped. Every parameter
        // sharing the current value is ticked, aliases included.
        menu.addItem (
            juce::PopupMenu::Item (parameter.getName())
                .setID (paramMenuIdBase + index)
                .setTicked (current != nullptr && current->getParam() == parameter.getParam())
                .setColour (group.isEmpty() ? juce::Colour() : textColour.withRotatedHue ((float) numGroups / 10.0f)));
    }

    return menu;
}

MidiParam* ParamLinkableComponent::getParamForMenuResult (int result) const
{
    // An id below the base gives a negative index, and so null.
    const auto index = result - paramMenuIdBase;
    return linkArray != nullptr && juce::isPositiveAndBelow (index, linkArray->getParams().size())
               ? &linkArray->param (index)
               : nullptr;
}

} // namespace spinroll
