#pragma once

#include "modulation/EnvFollMod.h"
#include "modulation/views/AutoModUI.h"
#include "ui/style/SyncRepaintComponent.h"
#include "ui/widgets/QM_Slider.h"

namespace spinroll
{
/** The editor of an envelope follower: its window of decibels, the history of its output, and its knobs. */
class EnvFollModUI : public AutoModUI
{
public:
    /** The envelope and the level that it is heading for, scrolling to the left. */
    class HistGraph : public SyncRepaintComponent
    {
    public:
        explicit HistGraph (EnvFollMod& followerToShow);

        void paint (juce::Graphics&) override;
        void resized() override;

    private:
        void advance();

        EnvFollMod& follower;
        juce::Image history;
        AutoMod::DisplayState previous;
    };

    /** A meter of the input's peak, on which the two ends of the window are dragged. */
    class RangeTrigger : public juce::Slider,
                         private juce::Timer
    {
    public:
        explicit RangeTrigger (EnvFollMod& followerToShow);

        void paint (juce::Graphics&) override;
        void valueChanged() override;

    private:
        void timerCallback() override;

        EnvFollMod& follower;
    };

    explicit EnvFollModUI (EnvFollMod* follower);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    HistGraph history;
    QM_Slider attack, release, attackSlope, releaseSlope, hold, sync;
    RangeTrigger window;
};
} // namespace spinroll
