#pragma once

#include "ui/style/ColorShiftingComponent.h"

namespace spinroll
{
/** A panel over its parent with one advert of the online service. It shows itself about one time in twenty.
    Create it with `new`: its close button deletes it.
*/
class AdBox : public ColorShiftingComponent,
              public juce::DeletedAtShutdown
{
public:
    /** Fetches the current advert, which may block for a few seconds. */
    AdBox();

    /** Shows an advert that has been fetched already. */
    explicit AdBox (const juce::ValueTree& advert);

    void paint (juce::Graphics&) override;
    void resized() override;
    void parentSizeChanged() override;

private:
    void addLink (const juce::String& text, const juce::String& address);
    void close();

    juce::TextButton closeButton { "Close" };
    juce::OwnedArray<juce::HyperlinkButton> links;
    juce::Image picture;
    juce::String headline;
};
} // namespace spinroll
