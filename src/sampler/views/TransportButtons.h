#pragma once

#include "sampler/SamplePlayer.h"
#include "ui/widgets/QM_Button.h"

// The buttons of a sample player's transport panel, which repaints them when the player changes. The player may go
// away.

namespace spinroll
{
/** Shows what a launch would do, and blinks while a recording waits for its measure. */
class LaunchButton : public QM_Button,
                     private juce::Timer
{
public:
    explicit LaunchButton (SamplePlayer&);

    void paint (juce::Graphics&) override;

private:
    void timerCallback() override;
    bool isWaiting() const noexcept;
    juce::Colour getBlinkColour();
    std::unique_ptr<juce::DrawablePath> chooseIcon() const;

    juce::WeakReference<SamplePlayer> player;
    juce::uint32 blinkStartMs = 0;
};

/** "Play" or "Stop", lit while the player is in that state. */
class PlayStateButton : public QM_Button
{
public:
    void paint (juce::Graphics&) override;

protected:
    PlayStateButton (SamplePlayer&, PlayerParam::Index);

private:
    juce::WeakReference<SamplePlayer> player;
    const bool isLitWhilePlaying;
};

class PlayButton : public PlayStateButton
{
public:
    explicit PlayButton (SamplePlayer& player) : PlayStateButton (player, PlayerParam::play) {}
};

class StopButton : public PlayStateButton
{
public:
    explicit StopButton (SamplePlayer& player) : PlayStateButton (player, PlayerParam::stop) {}
};

/** Draws the play mode, and steps it on a click. */
class PlayModeToggle : public juce::Component,
                       public juce::SettableTooltipClient
{
public:
    explicit PlayModeToggle (SamplePlayer&);

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    void paintMode (juce::Graphics&) const;

    juce::WeakReference<SamplePlayer> player;
};
} // namespace spinroll
