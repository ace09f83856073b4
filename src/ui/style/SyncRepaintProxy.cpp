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
    if (repaintSwitches->noGraphPainting || ! repaintTarget.isEnabled()
        || timestampSeconds - lastRepaintTime < 1.0 / maxRepaintRate)
        return false;

    lastRepaintTime = timestampSeconds;
    repaintDue = true;
    repaintTarget.repaint();
    return true;
}

double SyncRepaintProxy::now() noexcept
{
    return juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks());
}
} // namespace spinroll
