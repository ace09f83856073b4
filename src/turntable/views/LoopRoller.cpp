/*
 * Builds one loop-roll panel for two kinds of source. Each public constructor translates its
 * source into parameter indices, a speed slider and an optional phase monitor, then delegates to
 * the private one, which binds the controls. Selector, length slider and roll button share the
 * source's length and trigger parameters, so they act on the same state.
 */
#include "turntable/views/LoopRoller.h"

#include "sampler/SamplePlayer.h"
#include "turntable/Turntable.h"
#include "turntable/views/PlaySpeedControl.h"

namespace spinroll
{
// The indices fill ParamIndices by position. They are all plain ints, so the compiler would not
// notice two in the wrong order.
LoopRoller::LoopRoller (Turntable& deck)
    : LoopRoller (deck,
                  { DeckParam::friction, DeckParam::sliceLength, DeckParam::sliceTrigger, DeckParam::play,
                    DeckParam::sync, DeckParam::slipMode },
                  std::make_unique<PlaySpeedControl> (deck), std::make_unique<PhaseMonitor> (deck))
{
    setComponentID ("LoopRoller");
}

// Here the small slider and the speed fader share one parameter, and there is no phase monitor.
LoopRoller::LoopRoller (SamplePlayer& player)
    : LoopRoller (player,
                  { PlayerParam::speed, PlayerParam::sliceLength, PlayerParam::sliceTrigger, PlayerParam::play,
                    PlayerParam::resync, PlayerParam::syncLock },
                  std::make_unique<QM_Slider> (&player.param (PlayerParam::speed)), nullptr)
{
    setComponentID ("LoopRoll" + juce::String (player.getIndex()));
}

// The speed slider must not be null, as it is used unchecked. The monitor may be, which makes the
// first entry given to addAll() null.
LoopRoller::LoopRoller (InternalPlugin& source, const ParamIndices& indices, std::unique_ptr<QM_Slider> speed,
                        std::unique_ptr<PhaseMonitor> monitor)
    : ProcessorPanel (&source, "Loop Roll", "Loop Controls \nControl loops rolls, and play speed"),
      phaseMonitor (std::move (monitor)),
      selector (source.param (indices.length), source.param (indices.trigger)),
      speedControl (std::move (speed)),
      smallSlider (&source.param (indices.smallSlider)),
      lengthSlider (&source.param (indices.length)),
      rollButton (&source.param (indices.trigger)),
      // Its parameter keeps its own press mode: as a toggle, a sample player's "Play" would latch everywhere once the
      // panel had been opened, and every second press of a one-shot would be silent.
      playButton (&source.param (indices.play)),
      syncButton (&source.param (indices.sync)),
      slipButton (&source.param (indices.slip))
{
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    // Clicks on the bare panel pass through to what lies behind it, while its child controls still
    // receive theirs.
    setInterceptsMouseClicks (false, true);

    speedControl->setSliderStyle (juce::Slider::LinearVertical);
    speedControl->setDisplayName ("Speed");
    lengthSlider.setDisplayName ("length");
    addAll (
        { phaseMonitor.get(), speedControl.get(), &playButton, &selector, &lengthSlider, &rollButton, &smallSlider });

    addSyncButtons (syncButton, slipButton);
    syncButton.setVisible (false);
    slipButton.setVisible (false);
    // Comes last because it runs resized(), which needs the speed slider in place.
    setSize (350, 200);
}

void LoopRoller::resized()
{
    const auto width = getWidth(), height = getHeight();
    const auto selectorWidth = std::max (0, width - 45);

    if (phaseMonitor != nullptr)
        phaseMonitor->setBounds (0, 0, selectorWidth, 14);

    // At 350 by 200 with a monitor, the selector spans 16 to 171 and the bottom row starts at 173.
    // Without one it moves up to 0 and keeps its height of 155. The lower bounds of 0 cover a
    // panel under 45 pixels.
    selector.setBounds (0, phaseMonitor != nullptr ? 16 : 0, selectorWidth, std::max (0, height - 45));
    lengthSlider.setBounds (0, height - 27, width / 4, 25);
    rollButton.setBounds (lengthSlider.getRight() + 2, height - 27, 25, 25);
    speedControl->setBounds (width - 40, 0, 40, height);
    smallSlider.setBounds (speedControl->getX() - 65, height - 25, 60, 20);
}
} // namespace spinroll
