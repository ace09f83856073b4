/*
 * Paints a sample player's launch, play, stop and mode controls from the state the player has at
 * that moment. The launch button alone runs a timer: painting starts it while the player waits for
 * a recording to stop, and the timer repaints the button until the wait is over. The player is
 * held weakly, so the paint methods test it before they call the helpers that use it.
 */
#include "sampler/views/TransportButtons.h"

#include "support/JuceCompat.h"
#include "ui/style/Icons.h"
#include "ui/style/Painting.h"
#include "ui/style/Palette.h"

namespace spinroll
{
using PlayMode = SamplePlayer::PlayMode;

LaunchButton::LaunchButton (SamplePlayer& playerToShow)
    : QM_Button (&playerToShow.param (PlayerParam::launch)), player (&playerToShow)
{
    setAsButton (true);
}

// A player that has gone away counts as not waiting, which lets the timer stop.
bool LaunchButton::isWaiting() const noexcept
{
    return player != nullptr && player->getPlayState() == SamplePlayer::SamplerState::StopRecordPending;
}

void LaunchButton::timerCallback()
{
    // The repaint below still runs after the stop, so that the last blink colour gives way to the
    // normal one. A later wait starts the timer again from paint.
    if (! isWaiting())
        stopTimer();

    repaint();
}

juce::Colour LaunchButton::getBlinkColour()
{
    constexpr int frameMs = 50, blinkMs = 300;

    // The start time is taken only when the timer starts. Taken at each paint, it would keep the
    // count at 0 and the button would not blink.
    if (! isTimerRunning())
    {
        blinkStartMs = juce::Time::getMillisecondCounter();
        startTimer (frameMs);
    }

    // With a play head the count is the transport's quarter notes, so the colour flips on the
    // beat. Without one it flips every 300 ms: after 650 ms the count is 2, which is even and
    // gives the panel colour. The unsigned subtraction stays right when the millisecond counter
    // wraps round.
    const auto count = player->getPlayHeadForMembers() != nullptr
                           ? (juce::int64) player->shared->getTransport().getPpqPosition()
                           : (juce::int64) (juce::Time::getMillisecondCounter() - blinkStartMs) / blinkMs;

    if (count % 2 == 0)
        return findColour (Palette::panel);

    return player->isRecording() || player->isStacking() ? juce::Colours::darkred.withAlpha (0.7f)
                                                         : juce::Colours::lightgreen.withAlpha (0.5f);
}

// The tests run in order of priority, and later ones rely on the earlier returns. The caller owns
// the icon, and has to allow for null.
std::unique_ptr<juce::DrawablePath> LaunchButton::chooseIcon() const
{
    const auto look = [this] (PlayerParam::Index index) { return player->param (index).getParam(); };
    const auto isLoop = player->getPlayMode() == PlayMode::Loop;

    // An empty player has nothing to play, so it shows either that a launch would record or, with
    // a plus, that a clip can be loaded.
    if (player->getPlayState() == SamplePlayer::SamplerState::Empty)
        return player->armToRec ? look (PlayerParam::record)->getIcon() : copyIcon (Icon::plusIcon);

    if (player->isRecording() || (isLoop && player->isStacking()))
        return look (PlayerParam::record)->getOnIcon();

    if (isLoop)
        return copyIcon (player->isPlaying() ? Icon::loopOnIcon : Icon::loopIcon);

    // Loop mode has returned by now, so this is stacking in one of the other modes, told apart by
    // the dark red stroke.
    if (player->isStacking())
    {
        auto icon = copyIcon (Icon::loopOnIcon);

        if (icon != nullptr)
            icon->setStrokeFill (juce::Colours::darkred);

        return icon;
    }

    if (! player->isPlaying())
        return look (PlayerParam::play)->getIcon();

    return player->isTrack() ? look (PlayerParam::stop)->getIcon() : look (PlayerParam::play)->getOnIcon();
}

void LaunchButton::paint (juce::Graphics& g)
{
    refreshColors();

    // A button 4 pixels wide or high, or smaller, leaves no room inside the margin and is not
    // drawn.
    if (player == nullptr || getLocalBounds().reduced (2).isEmpty())
        return;

    const auto area = getLocalBounds().toFloat();
    const auto low = findColour (Palette::panel).darker (0.4f);
    const auto colour = (isWaiting() ? getBlinkColour() : player->getStateColour())
                            .withMultipliedBrightness (isMouseOverOrDragging() ? 1.2f : 1.0f);

    g.setGradientFill ({ colour, {}, low, area.getBottomRight(), false });
    // The radius is half the width, so a square button comes out as a circle.
    g.fillRoundedRectangle (area.reduced (1.0f), area.getWidth() / 2.0f);
    g.setGradientFill ({ colour.darker (0.4f), {}, low.darker (0.4f), area.getBottomRight(), false });
    g.drawRoundedRectangle (area.reduced (1.0f), area.getWidth() / 2.0f, 1.5f);

    if (const auto icon = chooseIcon())
        icon->drawWithin (g, area.reduced (area.getWidth() / 5.0f, area.getHeight() / 5.0f),
                          juce::RectanglePlacement::stretchToFit, 1.0f);
}

//==============================================================================
PlayStateButton::PlayStateButton (SamplePlayer& playerToShow, PlayerParam::Index index)
    : QM_Button (&playerToShow.param (index)), player (&playerToShow), isLitWhilePlaying (index == PlayerParam::play)
{
}

void PlayStateButton::paint (juce::Graphics& g)
{
    refreshColors();

    if (player == nullptr || getUsableParam() == nullptr)
        return;

    // Play has the flag set and stop has it clear, so exactly one of the two is lit: while
    // playing, true == true lights play, and while stopped, false == false lights stop.
    const auto isLit = player->isPlaying() == isLitWhilePlaying;
    const auto* look = getUsableParam()->getParam();
    const auto iconArea = getLocalBounds().reduced (std::min (getWidth(), getHeight()) / 5).toFloat();

    paintAsButton (g, *this, isMouseOver(), isMouseButtonDown(), isLit);
    (isLit ? look->getOnIcon() : look->getIcon())->drawWithin (g, iconArea, juce::RectanglePlacement::centred, 1.0f);
}

//==============================================================================
PlayModeToggle::PlayModeToggle (SamplePlayer& playerToShow) : player (&playerToShow)
{
    setTooltip ("Play mode\nIndicates the current play mode: Track, Sample, Loop or Drum");
    setRepaintsOnMouseActivity (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void PlayModeToggle::mouseDown (const juce::MouseEvent&)
{
    if (player != nullptr)
        player->toggleMode();
}

void PlayModeToggle::paint (juce::Graphics& g)
{
    // The second argument makes the lookup go on through the parent components, which may hold the
    // colour.
    g.setColour (findColour (Palette::panelLight, true).withAlpha (0.5f));
    g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (1.0f), 4.0f, 1.5f);
    g.setColour (findColour (Palette::text, true));
    g.setFont (compat::makeFont (12.0f, juce::Font::italic));
    g.drawText ("mode", 0, 0, getWidth(), 20, juce::Justification::centred, true);

    if (player != nullptr)
        paintMode (g);
}

void PlayModeToggle::paintMode (juce::Graphics& g) const
{
    // The arrow and the bar lie at two thirds of the height, clear of the word "mode" at the top.
    const auto y = (float) (2 * getHeight() / 3), width = (float) getWidth();
    const auto mode = player->getPlayMode();

    if (mode == PlayMode::OneShot)
    {
        g.drawArrow ({ 5.0f, y, width - 10.0f, y }, 4.0f, 10.0f, 10.0f);
    }
    else if (mode == PlayMode::Gate)
    {
        g.drawLine (7.0f, y, width - 7.0f, y, 2.5f);

        for (const auto x : { 7.0f, width - 7.0f })
            g.drawLine (x, y - 5.0f, x, y + 5.0f, 2.5f);
    }
    else if (const auto* icon = findIcon (mode == PlayMode::Loop ? Icon::loopIcon : Icon::vinylIcon))
    {
        // This trims the top third: at a height of 60, y is 40, so the box starts at 20 and the
        // margin makes it 24 to 56.
        const auto box = getLocalBounds().withTrimmedTop (getHeight() - (int) y).reduced (4).toFloat();
        icon->drawWithin (g, box, juce::RectanglePlacement::stretchToFit, 1.0f);
    }
}
} // namespace spinroll
