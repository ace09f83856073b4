#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace spinroll
{
/** A combo box that passes its colours on to its children and can keep its choice in a scene. */
class QM_ComboBox : public juce::ComboBox
{
public:
    explicit QM_ComboBox (const juce::String& name = {});

    /** Holds the name given to the constructor. It is hidden and has no parent until an owner shows it. */
    juce::Label& getNameLabel() noexcept { return nameLabel; }

    /** The choice is kept in a child named after this box and its parent. */
    void saveToScene (juce::ValueTree& scene) const;
    void loadFromScene (const juce::ValueTree& scene);

    void colourChanged() override;

private:
    juce::Identifier getSceneChildType() const;

    juce::Label nameLabel;
};
} // namespace spinroll
