/*
 * Stores a combo box's chosen index in a scene child that is found by the names of the box and its
 * parent, so both names must be the same for saving and loading, and the items must be in place
 * before loading.
 */
#include "ui/widgets/QM_ComboBox.h"

#include "support/JuceCompat.h"
#include "ui/style/Palette.h"

namespace spinroll
{
namespace
{
const juce::Identifier selectedIndexKey { "selectedIndex" };
} // namespace

QM_ComboBox::QM_ComboBox (const juce::String& name) : juce::ComboBox ("QM combobox"), nameLabel ("namelabel", name)
{
    nameLabel.setJustificationType (juce::Justification::centred);
    nameLabel.setFont (compat::makeFont (12.0f, juce::Font::italic));
    nameLabel.setColour (juce::Label::textColourId, findColour (Palette::text));
    nameLabel.setSize (getWidth(), 10);
}

void QM_ComboBox::saveToScene (juce::ValueTree& scene) const
{
    scene.getOrCreateChildWithName (getSceneChildType(), nullptr)
        .setProperty (selectedIndexKey, getSelectedItemIndex(), nullptr);
}

void QM_ComboBox::loadFromScene (const juce::ValueTree& scene)
{
    // A missing child yields an invalid tree, whose property falls back to 0, the first item.
    // Listeners hear of the change later, not during this call.
    setSelectedItemIndex (scene.getChildWithName (getSceneChildType()).getProperty (selectedIndexKey, 0),
                          juce::sendNotificationAsync);
}

void QM_ComboBox::colourChanged()
{
    for (auto* child : getChildren())
        copyAllExplicitColoursTo (*child);

    repaint();
}

juce::Identifier QM_ComboBox::getSceneChildType() const
{
    const auto* parent = getParentComponent();
    // The type has to be a valid identifier, so "QM combobox" inside a parent named "Filter 1"
    // gives "QMcomboboxFilter1".
    const auto type = (getName() + (parent != nullptr ? parent->getName() : juce::String()))
                          .retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_");
    return type.isNotEmpty() ? type : "QMcombobox";
}
} // namespace spinroll
