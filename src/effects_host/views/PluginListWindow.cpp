#include "effects_host/views/PluginListWindow.h"

#include "core/MySharedData.h"
#include "support/Folders.h"
#include "ui/style/Palette.h"

namespace spinroll
{
namespace
{
constexpr int titleHeight = 20;
constexpr int frameAllowance = 20;

// Letting in the plug-ins that can only be created asynchronously moves the scan onto a thread. Only AudioUnits are
// such, and JUCE reads a VST3 plug-in's buses on the message thread alone, so elsewhere the scan stays there.
#if JUCE_MAC
constexpr bool allowsAsynchronousInstantiation = true;
#else
constexpr bool allowsAsynchronousInstantiation = false;
#endif

juce::Array<PluginListWindow*> openWindows;
} // namespace

PluginListWindow::PluginListWindow() : DocumentWindow ("Available Plugins", juce::Colours::black, closeButton)
{
    // The scanner creates no folder, and without one it could not note a crash.
    getCrashListFile().getParentDirectory().createDirectory();

    setTitleBarHeight (titleHeight);
    setTitleBarButtonsRequired (closeButton, true);
    setBackgroundColour (findColour (Palette::background));
    setColour (textColourId, findColour (Palette::accent));

    setContentOwned (new juce::PluginListComponent (sharedData->getFormatManager(), sharedData->getKnownPlugins(),
                                                    getCrashListFile(), nullptr, allowsAsynchronousInstantiation),
                     true);
    setAlwaysOnTop (true);
    centreWithSize (getWidth() + frameAllowance, getHeight() + frameAllowance);
    setVisible (true);
    openWindows.add (this);
}

PluginListWindow::~PluginListWindow()
{
    openWindows.removeFirstMatchingValue (this);
    clearContentComponent();
}

PluginListWindow* PluginListWindow::open()
{
    return new PluginListWindow();
}

void PluginListWindow::closeAll()
{
    while (! openWindows.isEmpty())
        delete openWindows.getLast();
}

juce::File PluginListWindow::getCrashListFile()
{
    return folders::settings().getChildFile ("RecentlyCrashedPluginsList");
}

void PluginListWindow::closeButtonPressed()
{
    delete this;
}
} // namespace spinroll
