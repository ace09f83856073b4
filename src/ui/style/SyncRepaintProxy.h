#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace spinroll
{
class MySharedData;

/** Repaints a component from the display's vertical blank, at most 40 times a second, and not at all while it is
    disabled or "No Graph Painting" is on. A target that says what its frames show is repainted only when that
    changes. For components that cannot derive from SyncRepaintComponent: make it a member or a base, since it must
    not outlive its target.
*/
class SyncRepaintProxy
{
public:
    /** The numbers that a frame is painted from. A NaN makes it differ from every other frame. */
    using FrameContent = std::vector<double>;

    explicit SyncRepaintProxy (juce::Component* target);
    ~SyncRepaintProxy();

    /** Repaints the target if that is due at this time, and says whether it did. */
    bool vb_update (double timestampSeconds);

    /** Lets the target skip the frames that would show what it shows already. The function appends to the list what
        the next paint would draw from; the target's focus, hover and held button are there already. A due frame whose
        list equals that of the last repaint asked for here is skipped. Repaints for any other reason go on as before.
    */
    void setFrameContent (std::function<void (FrameContent&)> describeFrame);

    void setMaxRepaintRate (float repaintsPerSecond) noexcept { maxRepaintRate = repaintsPerSecond; }
    float getMaxRepaintRate() const noexcept { return maxRepaintRate; }

    /** In seconds, on the clock of now(). */
    double getLastRepaintTime() const noexcept { return lastRepaintTime; }
    void setLastRepaintTime (double seconds) noexcept { lastRepaintTime = seconds; }

    /** True once after each repaint asked for here, so that paint() can tell a new frame from other repaints. */
    bool takeRepaintDue() noexcept { return std::exchange (repaintDue, false); }

    static double now() noexcept;

private:
    bool showsSomethingNew();

    juce::Component& repaintTarget;
    double lastRepaintTime = 0.0;
    float maxRepaintRate = 40.0f;
    bool repaintDue = true;
    std::function<void (FrameContent&)> describeFrame;
    FrameContent shownFrame, nextFrame;
    juce::SharedResourcePointer<MySharedData> repaintSwitches;
    juce::VBlankAttachment verticalBlank;

    JUCE_DECLARE_NON_COPYABLE (SyncRepaintProxy)
};
} // namespace spinroll
