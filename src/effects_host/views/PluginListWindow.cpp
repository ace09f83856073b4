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

// Some AudioUnits can only be created away from the message thread, which is where a VST3 plug-in expects to be.
#if JUCE_MAC
constexpr bool scansOnAThread = true;
#else
constexpr bool scansOnAThread = false;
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

    setContentOwned (new juce::PluginListComponent (formats, sharedData->getKnownPlugins(), getCrashListFile(), nullptr,
                                                    scansOnAThread),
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
