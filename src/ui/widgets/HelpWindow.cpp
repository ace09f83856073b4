/*
 * Listens to the desktop's focus changes for as long as it lives and paints the last tooltip
 * found.
 */
#include "ui/widgets/HelpWindow.h"

namespace spinroll
{
HelpWindow::HelpWindow()
{
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

HelpWindow::~HelpWindow()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

void HelpWindow::paint (juce::Graphics& g)
{
    g.fillAll (findColour (Palette::background));
    g.setColour (findColour (Palette::text));
    g.drawMultiLineText (helpText, 10, 20, getWidth() - 20);
}

void HelpWindow::globalFocusChanged (juce::Component* focused)
{
    auto* client = dynamic_cast<juce::TooltipClient*> (focused);

    // Focus on nothing, or on a component without a tooltip, leaves the old text standing.
    if (client != nullptr && juce::Process::isForegroundProcess() && client->getTooltip().isNotEmpty())
        helpText = client->getTooltip();

    repaint();
}
} // namespace spinroll
