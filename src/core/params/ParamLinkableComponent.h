#pragma once

#include "core/params/ObjectWithParamArray.h"

namespace spinroll
{

/** Lets a widget offer the parameters of a list to be bound to. The list must outlive the widget. */
class ParamLinkableComponent
{
public:
    /** A menu item's id is this plus the parameter's index. */
    static constexpr int paramMenuIdBase = 30000;

    void setLinkArray (ObjectWithParamArray* parameters) noexcept { linkArray = parameters; }
    ObjectWithParamArray* getLinkArray() const noexcept { return linkArray; }

    void setLinkName (const juce::String& name) { linkName = name; }
    const juce::String& getLinkName() const noexcept { return linkName; }

    /** Empty without a list. Parameters that share the value of `current` are ticked. */
    juce::PopupMenu getParamMenu (MidiParam* current) const;

    /** The parameter that a result of that menu stands for, or null. */
    MidiParam* getParamForMenuResult (int result) const;

private:
    ObjectWithParamArray* linkArray = nullptr;
    juce::String linkName { "noname" };
};

} // namespace spinroll
