/*
 * Puts plug-in editors into desktop windows and tracks the open ones in one list. getWindowFor()
 * searches that list before it builds an editor and a window. The constructor adds the window and
 * the destructor takes it out, so the closing functions need only delete. A window owns its editor
 * but merely refers to the plug-in, which must outlive it.
 */
#include "effects_host/views/PluginWindow.h"

namespace spinroll
{
namespace
{
constexpr int titleHeight = 15;
constexpr int frameAllowance = 10;

juce::Array<PluginWindow*> openWindows;
} // namespace

PluginWindow::PluginWindow (juce::AudioProcessorEditor* editorToOwn, juce::AudioPluginInstance& instance,
                            bool isGeneric)
    : DocumentWindow (editorToOwn->getName(), juce::Colours::black, minimiseButton | closeButton),
      plugin (instance),
      generic (isGeneric)
{
    const auto editorSize = editorToOwn->getLocalBounds();

    setTitleBarHeight (titleHeight);
    setContentOwned (editorToOwn, true);
    setAlwaysOnTop (true);
    setBroughtToFrontOnMouseClick (true);

    // Never less than the editor and the title bar need, which would cut a fixed-size editor off.
    centreWithSize (std::max (getWidth(), editorSize.getWidth() + frameAllowance),
                    std::max (getHeight(), editorSize.getHeight() + frameAllowance));
    setVisible (true);
    toFront (true);
    openWindows.add (this);
}

PluginWindow::~PluginWindow()
{
    // The plug-in has to hear of this while the editor still exists; clearContentComponent() below
    // then deletes the editor.
    plugin.editorBeingDeleted (dynamic_cast<juce::AudioProcessorEditor*> (getContentComponent()));
    openWindows.removeFirstMatchingValue (this);
    clearContentComponent();
}

PluginWindow* PluginWindow::getWindowFor (juce::AudioPluginInstance* instance, bool useGenericView)
{
    if (instance == nullptr)
        return nullptr;

    for (auto* window : openWindows)
    {
        if (&window->plugin == instance && window->generic == useGenericView)
        {
            window->toFront (true);
            return window;
        }
    }

    // An editor that is open already belongs to another window.
    const auto canUseOwnEditor = ! useGenericView && instance->hasEditor() && instance->getActiveEditor() == nullptr;
    auto* editor = canUseOwnEditor ? instance->createEditorIfNeeded() : nullptr;

    if (editor == nullptr)
        editor = new juce::GenericAudioProcessorEditor (*instance);

    // The constructor takes the window title from the editor's name, so the name must be set
    // first.
    editor->setName (instance->getName());
    return new PluginWindow (editor, *instance, false);
}

void PluginWindow::closeCurrentlyOpenWindowsFor (juce::AudioPluginInstance* instance)
{
    // Runs backwards because each delete shortens the list: with three windows, deleting index 1
    // moves only the one already visited.
    for (int i = openWindows.size(); --i >= 0;)
        if (const auto* window = openWindows[i]; window != nullptr && &window->plugin == instance)
            delete window;
}

void PluginWindow::closeAllCurrentlyOpenWindows()
{
    // Each destructor removes its own entry, which is what ends the loop.
    while (! openWindows.isEmpty())
        delete openWindows.getLast();
}

int PluginWindow::getNumOpenWindows()
{
    return openWindows.size();
}

void PluginWindow::closeButtonPressed()
{
    delete this;
}
} // namespace spinroll
