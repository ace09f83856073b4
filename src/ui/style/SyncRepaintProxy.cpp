/*
 * Turns the display's vertical blanks into repaints of one component. Each blank runs vb_update(),
 * which drops it while painting is off or the last turn is too recent. If the target describes its
 * frames, the new list must also differ from shownFrame before repaint() is called.
 */
#include "ui/style/SyncRepaintProxy.h"

#include "core/MySharedData.h"

namespace spinroll
{
SyncRepaintProxy::SyncRepaintProxy (juce::Component* target)
    : repaintTarget (*target), verticalBlank (target, [this] { vb_update (now()); })
{
}

SyncRepaintProxy::~SyncRepaintProxy() = default;

bool SyncRepaintProxy::vb_update (double timestampSeconds)
{
    // At 40 a second the gap is 0.025 s, so with blanks 1/60 s apart every second one passes: 30
    // repaints a second.
    if (repaintSwitches->noGraphPainting || ! repaintTarget.isEnabled()
        || timestampSeconds - lastRepaintTime < 1.0 / maxRepaintRate)
        return false;

    // Set before the comparison, so a skipped frame uses up its turn too and describeFrame runs no
    // faster than the rate.
    lastRepaintTime = timestampSeconds;

    // A frame that would show nothing new is not painted: at rest a large window spent half a core on the same picture.
    if (describeFrame != nullptr && ! showsSomethingNew())
        return false;

    repaintDue = true;
    repaintTarget.repaint();
    return true;
}

void SyncRepaintProxy::setFrameContent (std::function<void (FrameContent&)> describe)
{
    describeFrame = std::move (describe);
    // A described frame holds at least three values, so it cannot equal an empty list and the next
    // due one repaints.
    shownFrame.clear();
}

bool SyncRepaintProxy::showsSomethingNew()
{
    nextFrame.clear();
    nextFrame.push_back (repaintTarget.hasKeyboardFocus (true));
    nextFrame.push_back (repaintTarget.isMouseOverOrDragging (true));
    nextFrame.push_back (repaintTarget.isMouseButtonDown (true));
    describeFrame (nextFrame);

    if (nextFrame == shownFrame)
        return false;

    std::swap (nextFrame, shownFrame);
    return true;
}

double SyncRepaintProxy::now() noexcept
{
    return juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks());
}
} // namespace spinroll
