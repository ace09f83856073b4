/*
 * Keeps a register of open windows, each with the processor it shows, so that they can be closed
 * together. Windows enter through add() or showTemporary() and leave when they are deleted, by
 * whatever route, because the register listens for that. Closing picks windows with a filter and
 * deletes them on the message thread. The lock guards only the list and is not held during a
 * deletion.
 */
#include "ui/widgets/FloatingWindows.h"

#include <vector>

namespace spinroll
{
namespace
{
class Register : private juce::ComponentListener
{
public:
    using Filter = std::function<bool (const juce::AudioProcessor*)>;

    static Register& get()
    {
        static Register instance;
        return instance;
    }

    void add (juce::Component& window, const juce::AudioProcessor* shownProcessor)
    {
        // Adding a window again replaces its entry, so it is listed once, with the latest
        // processor.
        remove (window);
        window.addComponentListener (this);

        const juce::ScopedLock scope (lock);
        entries.push_back ({ &window, shownProcessor });
    }

    void close (const Filter& filter)
    {
        // With nothing to close, the caller need not wait for the message thread.
        if (find (filter) == nullptr)
            return;

        const juce::MessageManagerLock messageThread;

        // One at a time, since deleting a window may take another with it.
        while (auto* window = find (filter))
            delete window;
    }

private:
    struct Entry
    {
        juce::Component* window;
        const juce::AudioProcessor* shownProcessor;
    };

    // This is what ends the loop in close(): each deletion drops its entry here, as it does for a
    // window that goes down with another, so find() cannot return it again.
    void componentBeingDeleted (juce::Component& window) override { remove (window); }

    void remove (juce::Component& window)
    {
        const juce::ScopedLock scope (lock);
        std::erase_if (entries, [&] (const Entry& entry) { return entry.window == &window; });
    }

    juce::Component* find (const Filter& filter) const
    {
        const juce::ScopedLock scope (lock);
        // Searches from the back, so the newest window closes first.
        const auto found = std::find_if (entries.rbegin(), entries.rend(),
                                         [&] (const Entry& entry) { return filter (entry.shownProcessor); });
        return found != entries.rend() ? found->window : nullptr;
    }

    juce::CriticalSection lock;
    std::vector<Entry> entries;
};
} // namespace

void FloatingWindows::add (juce::Component& window, const juce::AudioProcessor* shownProcessor)
{
    Register::get().add (window, shownProcessor);
}

void FloatingWindows::closeAllFor (const juce::AudioProcessor& processor)
{
    // Compares addresses, so a window registered with a null processor is left for closeAll().
    Register::get().close ([&] (const juce::AudioProcessor* shown) { return shown == &processor; });
}

void FloatingWindows::closeAll()
{
    Register::get().close ([] (const juce::AudioProcessor*) { return true; });
}

void FloatingWindows::showTemporary (std::unique_ptr<juce::Component> panel, juce::Point<int> topLeft,
                                     const juce::AudioProcessor& shownProcessor)
{
    // Without a display the panel is still owned here and is destroyed on return.
    if (panel == nullptr || ! hasDisplay())
        return;

    // Ownership ends here: from now on the window lives until it is closed through the register or
    // deleted elsewhere.
    auto& window = *panel.release();
    add (window, &shownProcessor);
    window.setTopLeftPosition (topLeft);
    window.setVisible (true);
    window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
}

bool hasDisplay()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}
} // namespace spinroll
