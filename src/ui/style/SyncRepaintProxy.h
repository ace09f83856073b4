#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace spinroll
{
class MySharedData;

/** Repaints a component from the display's vertical blank, at most 40 times a second, and not at all while it is
    disabled or "No Graph Painting" is on. For components that cannot derive from SyncRepaintComponent: make it a
    member or a base, since it must not outlive its target.
*/
class SyncRepaintProxy
{
public:
    explicit SyncRepaintProxy (juce::Component* target);
    ~SyncRepaintProxy();

    /** Repaints the target if that is due at this time, and says whether it did. */
    bool vb_update (double timestampSeconds);

    void setMaxRepaintRate (float repaintsPerSecond) noexcept { maxRepaintRate = repaintsPerSecond; }
    float getMaxRepaintRate() const noexcept { return maxRepaintRate; }

    /** In seconds, on the clock of now(). */
    double getLastRepaintTime() const noexcept { return lastRepaintTime; }
    void setLastRepaintTime (double seconds) noexcept { lastRepaintTime = seconds; }

    /** True once after each repaint asked for here, so that paint() can tell a new frame from other repaints. */
    bool takeRepaintDue() noexcept { return std::exchange (repaintDue, false); }

    static double now() noexcept;

private:
    juce::Component& repaintTarget;
    double lastRepaintTime = 0.0;
    float maxRepaintRate = 40.0f;
    bool repaintDue = true;
    juce::SharedResourcePointer<MySharedData> repaintSwitches;
    juce::VBlankAttachment verticalBlank;

    JUCE_DECLARE_NON_COPYABLE (SyncRepaintProxy)
};
} // namespace spinroll
