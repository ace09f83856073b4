#pragma once

#include "ui/style/ColorShiftingComponent.h"

namespace spinroll
{
/** A small window with the version, the maker and the credits. Create it with `new`: it shows itself, and its close
    button deletes it.
*/
class AboutBox : public ColorShiftingComponent,
                 public juce::DeletedAtShutdown
{
public:
    AboutBox();

    /** Ends with the current year. */
    static juce::String getLegalNotice();

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::TextButton closeButton { "Close" };
    juce::HyperlinkButton makerLink;
    std::unique_ptr<juce::Drawable> logo;
};
} // namespace spinroll
