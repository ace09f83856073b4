#pragma once

#include "core/InternalPlugin.h"
#include "ui/style/ColorShiftingComponent.h"

namespace spinroll
{

/** Shows who is signed in, with their balance, and signs them out. */
class AccountUI : public ColorShiftingComponent,
                  private juce::ChangeListener
{
public:
    explicit AccountUI (InternalPlugin& shownProcessor);
    ~AccountUI() override;

    /** What the panel says, line by line. */
    const juce::StringArray& getLines() const noexcept { return lines; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { refresh(); }
    void refresh();

    InternalPlugin& processor;
    juce::StringArray lines;
    juce::Rectangle<int> card;
    juce::TextButton signOutButton { "Sign Out" };
};

} // namespace spinroll
