/*
 * Lays one advert over the parent: a picture, a headline on a dark strip, and a row of links
 * beside the close button. The constructor reads all of it from a ValueTree and then decides by
 * chance whether the panel shows. It follows its parent's size, and close() ends its life.
 */
#include "ui/widgets/AdBox.h"

#include "online/API_Adaptor.h"
#include "online/DownloadLinks.h"
#include "support/JuceCompat.h"
#include "ui/style/Painting.h"
#include "ui/widgets/WebLink.h"

namespace spinroll
{
namespace
{
constexpr float chanceOfShowing = 0.05f;
constexpr int fadeOutMs = 2500;
constexpr int linkWidth = 100;
} // namespace

AdBox::AdBox() : AdBox (API_Adaptor().get_PluginAPI_Ad()) {}

AdBox::AdBox (const juce::ValueTree& advert)
{
    closeButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    closeButton.onClick = [this] { close(); };
    addAndMakeVisible (closeButton);

    // Leaves before setVisible(), and a JUCE component starts out hidden, so a panel without an
    // advert never shows itself.
    if (! advert.isValid())
        return;

    if (const auto file = getLocalFileForDownload (juce::URL (advert["image_url"].toString())); file.existsAsFile())
        picture = juce::ImageFileFormat::loadFrom (file);

    // The order matters: resized() places each link to the left of the one before, so the first
    // ends up next to the close button.
    addLink ("Download", advert["download_link"]);
    addLink ("Read More", advert["view_link"]);
    headline = advert["headline"].toString();

    // nextFloat() lies from 0 up to but not including 1, so only a draw above 0.95 shows the
    // panel.
    setVisible (juce::Random::getSystemRandom().nextFloat() > 1.0f - chanceOfShowing);
    setAlwaysOnTop (true);
    setRepaintsOnMouseActivity (true);
}

void AdBox::paint (juce::Graphics& g)
{
    refreshColors();
    paintBoxBackground (g, *this);

    if (! picture.isValid())
        return;

    g.setOpacity (1.0f);
    g.drawImage (picture, getLocalBounds().toFloat(), juce::RectanglePlacement::centred);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillRect (getLocalBounds().reduced (2).removeFromBottom (30));
    g.setColour (findColour (Palette::accent));
    g.drawFittedText (headline, 8, getHeight() - 29, getWidth() / 2, 25, juce::Justification::centredLeft, 1, 1.0f);
    paintFocusOutline (g, *this);
}

void AdBox::resized()
{
    // In a panel 400 wide the close button starts at x 300, the first link at 200 and the second
    // at 100.
    closeButton.setBounds (getWidth() - 100, getHeight() - 30, 60, 25);
    auto area = closeButton.getBounds().withWidth (linkWidth);

    for (auto* link : links)
    {
        area.translate (-linkWidth, 0);
        link->setBounds (area);
    }
}

void AdBox::parentSizeChanged()
{
    setSize (getParentWidth(), getParentHeight());
}

void AdBox::addLink (const juce::String& text, const juce::String& address)
{
    // An address that yields no link adds no button, and the row closes up without a gap.
    if (const auto url = makeSafeWebLink (address))
    {
        auto* link = links.add (std::make_unique<juce::HyperlinkButton> (text, *url));
        link->setFont (compat::makeFont (15.0f, juce::Font::bold), true, juce::Justification::horizontallyCentred);
        addAndMakeVisible (link);
    }
}

void AdBox::close()
{
    // The desktop's animator fades a picture of the panel, which can outlive it.
    juce::Desktop::getInstance().getAnimator().fadeOut (this, fadeOutMs);
    delete this;
}
} // namespace spinroll
