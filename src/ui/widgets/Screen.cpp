/*
 * Puts one component on a dimmed layer and ties the two lifetimes together. The constructor sizes,
 * adds and observes the content, then covers the primary display. After that the mouse, visibility
 * and deletion callbacks end in close(), which deletes the screen, either with the content or
 * after releasing it.
 */
#include "ui/widgets/Screen.h"

#include "ui/widgets/FloatingWindows.h"

namespace spinroll
{
namespace
{
constexpr int defaultContentWidth = 300, defaultContentHeight = 450;
} // namespace

void Screen::show (std::unique_ptr<juce::Component> content, const juce::String& title,
                   const juce::AudioProcessor* shownProcessor, float scale)
{
    if (content == nullptr || ! hasDisplay())
        return;

    new Screen (std::make_unique<SettingsWindow> (title, std::move (content), scale), shownProcessor);
}

Screen::Screen (std::unique_ptr<juce::Component> contentToShow, const juce::AudioProcessor* shownProcessor)
    : juce::Component ("Screen"), content (std::move (contentToShow))
{
    FloatingWindows::add (*this, shownProcessor);

    if (content == nullptr)
        return;

    // A settings window may leave for the desktop, and must still go with its processor.
    if (dynamic_cast<SettingsWindow*> (content.get()) != nullptr)
        FloatingWindows::add (*content, shownProcessor);

    if (content->getWidth() == 0)
        content->setSize (defaultContentWidth, defaultContentHeight);

    addAndMakeVisible (*content);
    content->setRepaintsOnMouseActivity (true);
    content->setAlwaysOnTop (true);
    content->addComponentListener (this);

    setAlwaysOnTop (true);
    setVisible (true);

    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
    {
        setBounds (display->userArea);
        addToDesktop (juce::ComponentPeer::windowIsTemporary);
        // Taking the keyboard focus matters to a SettingsWindow, whose timer moves it to the
        // desktop when no component has the focus.
        content->toFront (true);
    }

    isOpen = true;
}

Screen::~Screen()
{
    // Cleared first, because deleting the content removes it from this component and so calls
    // childrenChanged(), which would read the already emptied pointer.
    isOpen = false;

    if (content != nullptr)
        content->removeComponentListener (this);

    content.reset();
}

void Screen::childrenChanged()
{
    if (isOpen && content->getParentComponent() != this)
        releaseContentAndClose();
}

void Screen::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (0.7f));
}

void Screen::resized()
{
    if (content != nullptr)
        content->centreWithSize (content->getWidth(), content->getHeight());
}

void Screen::close()
{
    if (isOpen)
        delete this;
}

void Screen::releaseContentAndClose()
{
    // Ownership is given up before the screen deletes itself, or a content already being deleted
    // would be deleted twice. Nothing may use a member after close().
    content.release()->removeComponentListener (this);
    close();
}
} // namespace spinroll
