/*
 * Draws an envelope follower's output as an image that scrolls to the left, and sets its decibel
 * window with two thumbs on a meter. Both views poll the follower: the graph when it is painted
 * and a frame is due, the meter from a timer. The window is written back only while a mouse button
 * is held on the meter. Both keep references to the follower, so it must outlive them.
 */
#include "modulation/views/EnvFollModUI.h"

#include "modulation/views/GraphPainting.h"
#include "support/JuceCompat.h"
#include "ui/style/Painting.h"
#include "ui/style/Palette.h"

namespace spinroll
{
namespace
{
constexpr int smallestHistoryWidth = 100;
constexpr int smallestHistoryHeight = 50;
constexpr int pixelsPerFrame = 2;

constexpr int meterIntervalMs = 50;
constexpr float narrowestWindowDb = 1.0f;

constexpr int knobSize = 50;
constexpr int slopeKnobSize = 24;
constexpr int gap = 4;
} // namespace

EnvFollModUI::HistGraph::HistGraph (EnvFollMod& followerToShow)
    : follower (followerToShow), history (juce::Image::RGB, smallestHistoryWidth, smallestHistoryHeight, true)
{
    installEdgeFade();
}

void EnvFollModUI::HistGraph::resized()
{
    // Below this size the last image stays, and paint() stretches it to fit. The image is
    // therefore at least 100 by 50, and the strips that advance() cuts from it cannot come out
    // empty.
    if (getWidth() < smallestHistoryWidth || getHeight() < smallestHistoryHeight)
        return;

    history = juce::Image (juce::Image::RGB, getWidth(), getHeight(), false);
    history.clear (history.getBounds(), findColour (Palette::backgroundDark));
}

void EnvFollModUI::HistGraph::advance()
{
    const auto width = history.getWidth(), height = history.getHeight();
    history.moveImageSection (0, 0, pixelsPerFrame, 0, width - pixelsPerFrame, height);
    // After the shift by 2 pixels the last 3 columns are cleared. In an image 100 wide, the new
    // lines run from x = 97 to x = 99, which leaves the last column as room for their thickness.
    // The next shift takes their ends to 97, where the next lines begin.
    history.clear (history.getBounds().removeFromRight (pixelsPerFrame + 1), findColour (Palette::backgroundDark));

    juce::Graphics g (history);
    const auto newest =
        history.getBounds().withTrimmedRight (1).removeFromRight (pixelsPerFrame).reduced (0, 4).toFloat();

    const auto extend = [&] (int colourId, float from, float to)
    {
        g.setColour (findColour (colourId));
        g.drawLine ({ newest.getRelativePoint (0.0f, 1.0f - from), newest.getRelativePoint (1.0f, 1.0f - to) });
    };

    const auto state = follower.getDisplayState();
    extend (Palette::accent, previous.value, state.value);
    extend (Palette::panelLight, previous.heldLevel, state.heldLevel);
    previous = state;
}

void EnvFollModUI::HistGraph::paint (juce::Graphics& g)
{
    refreshColors();

    if (takeRepaintDue())
        advance();

    g.drawImage (history, getLocalBounds().toFloat());
    paintShine (g, this);
}

EnvFollModUI::RangeTrigger::RangeTrigger (EnvFollMod& followerToShow)
    : Slider (TwoValueVertical, NoTextBox), follower (followerToShow)
{
    // The range comes first, since a slider holds its thumbs within it; timerCallback() then puts
    // them at the stored window before the first tick.
    setRange (EnvFollMod::lowestDecibels, EnvFollMod::highestDecibels);
    timerCallback();
    startTimer (meterIntervalMs);
}

void EnvFollModUI::RangeTrigger::timerCallback()
{
    // Once released, the thumbs show the window that was stored, corrected or changed by a load, not where they were
    // let go.
    if (! isMouseButtonDown())
        setMinAndMaxValues (follower.getWindowLow(), follower.getWindowHigh(), juce::dontSendNotification);

    repaint();
}

void EnvFollModUI::RangeTrigger::valueChanged()
{
    // The thumbs write only while a button is down, when timerCallback() does not move them, so
    // the two directions do not overlap.
    if (! isMouseButtonDown())
        return;

    auto low = static_cast<float> (getMinValue());
    auto high = std::max (low, static_cast<float> (getMaxValue()));

    // A window of no width is opened by 1 dB: both thumbs at L give L to L + 1, or L - 1 to L
    // where L is the highest level.
    if (low == high && high == EnvFollMod::highestDecibels)
        low -= narrowestWindowDb;
    else if (low == high)
        high += narrowestWindowDb;

    follower.setWindow (low, high);
}

void EnvFollModUI::RangeTrigger::paint (juce::Graphics& g)
{
    paintMeterBar (g, *this, follower.getDisplayState().peak);

    const auto track = getLocalBounds().toFloat().reduced (2.0f);
    g.setColour (findColour (Palette::text));

    for (const auto end : { getMinValue(), getMaxValue() })
    {
        const auto down = 1.0f - static_cast<float> (valueToProportionOfLength (end));
        g.drawLine ({ track.getRelativePoint (0.0f, down), track.getRelativePoint (1.0f, down) }, 2.5f);
    }

    paintShine (g, this);
}

EnvFollModUI::EnvFollModUI (EnvFollMod* follower)
    : AutoModUI (follower),
      history (*follower),
      attack (&follower->getAttackParam()),
      release (&follower->getReleaseParam()),
      attackSlope (&follower->getAttackSlopeParam()),
      releaseSlope (&follower->getReleaseSlopeParam()),
      hold (&follower->getHoldParam()),
      sync (&follower->getSyncParam()),
      window (*follower)
{
    addAndMakeVisible (history);
    addKnob (attack, "Attack Time: How quickly the envelope follower responds to increasing volume.");
    addKnob (release, "Release Time: How quickly the envelope follower responds to decreasing volume.");
    addKnob (attackSlope);
    addKnob (releaseSlope);
    addKnob (hold, "Smooth: Additional smoothing for the envelope follower output.");
    addKnob (sync, "Sync: Lock timing to host tempo.");
    sync.setVisible (false);
    addAndMakeVisible (window);
}

void EnvFollModUI::paint (juce::Graphics& g)
{
    refreshColors();
    // A component's own colours do not reach its children through a plain findColour(), so they
    // are copied. A parent paints before its children, so the meter has them in time for its own
    // paint().
    copyAllExplicitColoursTo (window);

    g.setColour (findColour (Palette::text));
    g.setFont (compat::makeFont (10.0f, juce::Font::italic));
    g.drawText ("Range", window.getX() - 5, 0, window.getWidth() + 10, 20, juce::Justification::centred);
}

void EnvFollModUI::resized()
{
    constexpr int spacing = 10;

    window.setBounds (5, 22, 20, std::max (0, getHeight() - 40));
    history.setBounds (getLocalBounds().withTrimmedLeft (window.getRight() + 2 * spacing).withHeight (getHeight() / 2));

    // These places build on one another, so the order counts: the meter ends at x = 25, attack
    // starts at 35, release at 89 and hold at 143.
    attack.setBounds (window.getRight() + spacing, history.getBottom() + gap, knobSize, knobSize);
    release.setBounds (attack.getBounds().translated (knobSize + gap, 0));
    hold.setBounds (release.getBounds().translated (knobSize + gap, 0));

    for (const auto& [slope, time] : { std::pair (&attackSlope, &attack), std::pair (&releaseSlope, &release) })
        slope->setBounds (time->getX() + (knobSize - slopeKnobSize) / 2, time->getBottom() + gap, slopeKnobSize,
                          slopeKnobSize);

    sync.setBounds (getWidth() * 3 / 4, getHeight() * 3 / 4 - 20, 40, 40);
}

std::unique_ptr<juce::Component> EnvFollMod::getEditor()
{
    return std::make_unique<EnvFollModUI> (this);
}
} // namespace spinroll
