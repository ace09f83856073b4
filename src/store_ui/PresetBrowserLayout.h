#pragma once

#include "store_ui/SearchLayout.h"

namespace spinroll
{

/** A processor's browser: the search, what is known of the selected item, and a button that loads it. */
class PresetBrowserLayout : public ColorShiftingComponent
{
public:
    explicit PresetBrowserLayout (InternalPlugin& processor);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void showSelection();

    SearchLayout search;
    juce::TextButton loadButton { "Load" };
    juce::StringPairArray properties;
    juce::Rectangle<int> propertiesArea;
};

} // namespace spinroll
