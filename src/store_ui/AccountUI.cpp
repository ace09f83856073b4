/*
 * Shows the signed-in user as a few lines of text on a card, with a button to sign out. Change
 * messages from the processor and the button's click both go through refresh, which rebuilds the
 * lines, then the layout, then the picture.
 */
#include "store_ui/AccountUI.h"

#include "store_ui/PanelStyle.h"
#include "ui/frame/FramePanels.h"

namespace spinroll
{
using namespace panelStyle;

AccountUI::AccountUI (InternalPlugin& shownProcessor) : processor (shownProcessor)
{
    signOutButton.onClick = [this]
    {
        processor.shared->logout();
        refresh();
    };

    addChildComponent (signOutButton);
    processor.addChangeListener (this);
    setSize (320, 4 * rowHeight + 5 * margin);
    refresh();
}

AccountUI::~AccountUI()
{
    // The processor is held by reference and must still exist here.
    processor.removeChangeListener (this);
}

void AccountUI::refresh()
{
    const auto& user = *processor.shared;
    lines = { "Nobody is signed in" };

    // A placeholder address is turned into an empty string and removed below, so such a user gets
    // two lines rather than three.
    if (user.is_Logged_In())
        lines = { user.getUserName(), user.getEmail() == UserData::placeholderEmail ? juce::String() : user.getEmail(),
                  "Balance: " + juce::String (user.getUserBalance()) };

    lines.removeEmptyStrings();
    signOutButton.setVisible (user.is_Logged_In());
    // Must follow the change of visibility, because the card gives up its lowest part only when
    // the button is shown.
    resized();
    repaint();
}

void AccountUI::paint (juce::Graphics& g)
{
    constexpr int iconSize = 40;

    paintBackground (g, *this);
    paintWell (g, *this, card);

    // The block is as high as its lines, so one line or three are centred in the card alike.
    auto area =
        card.reduced (2 * margin, 0).withSizeKeepingCentre (card.getWidth() - 4 * margin, lines.size() * rowHeight);
    const auto iconArea = area.removeFromLeft (iconSize).withSizeKeepingCentre (iconSize, iconSize).toFloat();
    const auto icon = getIconPath (Icon::userIcon);

    g.setColour (findColour (Palette::text));
    g.strokePath (icon, juce::PathStrokeType (1.5f), icon.getTransformToScaleToFit (iconArea, true));
    area.removeFromLeft (2 * margin);

    for (const auto& line : lines)
        paintText (g, *this, line, area.removeFromTop (rowHeight));
}

void AccountUI::resized()
{
    card = getLocalBounds().reduced (margin);

    if (signOutButton.isVisible())
        signOutButton.setBounds (
            card.removeFromBottom (rowHeight + margin).withTrimmedTop (margin).removeFromRight (90));
}

std::unique_ptr<juce::Component> createAccountPanel (InternalPlugin& processor)
{
    return std::make_unique<AccountUI> (processor);
}

} // namespace spinroll
