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

    auto* list = new juce::PluginListComponent (formats, sharedData->getKnownPlugins(), getCrashListFile(), nullptr, true);

#if ! JUCE_MAC
    // Only AudioUnits need a scanning thread, and VST3 plug-ins expect the message thread.
    list->setNumberOfThreadsForScanning (0);
#endif

    setContentOwned (list, true);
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
