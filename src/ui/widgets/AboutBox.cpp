/*
 * Builds, shows and disposes of a small window of fixed size. The constructor sets up the
 * children, places them through the resized() call that setSize() causes, and puts the window on
 * the desktop if there is a display. From then on nobody else has to own it: the close button
 * deletes it, and JUCE's DeletedAtShutdown does so for one still open at exit.
 */
#include "ui/widgets/AboutBox.h"

#include "core/ProductVersion.h"
#include "support/BuildConfig.h"
#include "support/JuceCompat.h"
#include "ui/style/Painting.h"
#include "ui/widgets/FloatingWindows.h"

#include <BinaryData.h>

namespace spinroll
{
namespace
{
constexpr auto makerName = "Quillmont Software";
constexpr auto credits = "Made by the Quillmont team. Set in Poppins.";
constexpr int firstYear = 2008;
} // namespace

AboutBox::AboutBox()
    : makerLink (makerName, juce::URL (config::makerAddress)),
      logo (juce::Drawable::createFromImageData (CommonBinaryData::Quillmont_Logo_png,
                                                 CommonBinaryData::Quillmont_Logo_pngSize))
{
    closeButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    // The button is a member and dies with the window, so nothing in this handler may follow the
    // delete.
    closeButton.onClick = [this] { delete this; };
    addAndMakeVisible (closeButton);

    makerLink.setFont (compat::makeFont (15.0f, juce::Font::bold), true, juce::Justification::horizontallyCentred);
    addAndMakeVisible (makerLink);

    setSize (400, 250);
    setAlwaysOnTop (true);
    setRepaintsOnMouseActivity (true);
    setVisible (true);

    if (hasDisplay())
    {
        centreWithSize (getWidth(), getHeight());
        addToDesktop (juce::ComponentPeer::windowHasDropShadow);
        toFront (false);
    }
}

juce::String AboutBox::getLegalNotice()
{
    // The clock is read at each call, so a window left open over New Year shows the new year from
    // its next paint.
    return "Copyright " + juce::String (makerName) + ", " + juce::String (firstYear) + "-"
           + juce::String (juce::Time::getCurrentTime().getYear());
}

void AboutBox::paint (juce::Graphics& g)
{
    refreshColors();
    paintBoxBackground (g, *this);

    const auto h = static_cast<float> (getHeight());
    // At a height of 250 this is a 300 by 300 square at (-50, -25), which the window crops on the
    // left, top and bottom.
    logo->drawWithin (g, { -h / 5.0f, -h / 10.0f, 1.2f * h, 1.2f * h }, juce::RectanglePlacement::stretchToFit, 0.3f);

    const auto line = [this] (int y, int height) { return juce::Rectangle (20, y, getWidth() - 40, height); };
    // 166 at a height of 250, which puts the legal notice at y 131 and the credits at y 171.
    const auto lowerThird = 2 * getHeight() / 3;

    g.setColour (findColour (Palette::text));
    g.setFont (compat::makeFont (11.0f));
    g.drawText (juce::String ("v") + processorVersion, line (40, 12), juce::Justification::centredRight);
    g.setFont (compat::makeFont (11.0f, juce::Font::bold));
    g.drawText (getLegalNotice(), line (lowerThird - 35, 15), juce::Justification::centredRight);
    g.setColour (juce::Colours::goldenrod);
    g.drawFittedText (credits, line (lowerThird + 5, 15), juce::Justification::centredRight, 3);
}

void AboutBox::resized()
{
    makerLink.setBounds (getWidth() - 122, 110, 145, 20);
    closeButton.setBounds (getWidth() - 70, getHeight() - 30, 60, 25);
}
} // namespace spinroll
