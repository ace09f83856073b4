/*
 * Shows and sets the tempo of the shared transport. Taps and typed text both go through
 * setTempo(), and a timer reads the tempo back into the label, so the transport holds the one
 * lasting value. The beat display polls the transport with a timer of its own. A first tap stays
 * pending in tapStartMs until a second one completes it or the time runs out.
 */
#include "ui/frame/MetronomeWidget.h"

#include "core/MySharedData.h"
#include "support/JuceCompat.h"
#include "ui/style/StyleSheet.h"

namespace spinroll
{
namespace
{
constexpr int refreshMs = 50;
constexpr double slowestTempo = 20.0, fastestTempo = 300.0;
constexpr double longestTapMs = 2000.0;
constexpr double msPerMinute = 60000.0;
} // namespace

MetronomeDisplay::MetronomeDisplay()
{
    startTimer (refreshMs);
}

MetronomeDisplay::~MetronomeDisplay() = default;

void MetronomeDisplay::paint (juce::Graphics& g)
{
    const auto& transport = sharedData->getTransport();
    const auto numBeats = transport.getBeatsPerMeasure();

    if (numBeats < 1)
        return;

    // In a measure of 4, position 6.7 gives beat 2 and fills three cells. Position -1.5 gives -1,
    // and the loop below draws nothing.
    const auto beat = static_cast<int> (std::fmod (std::trunc (transport.getPpqPosition()), numBeats));
    const auto cellWidth = static_cast<float> (getWidth()) / static_cast<float> (numBeats);
    // One pixel is left as a gap; the limit keeps the width from going negative when cells are
    // narrower than that.
    auto cell = getLocalBounds().toFloat().withWidth (std::max (0.0f, cellWidth - 1.0f));
    auto colour = findColour (Palette::accent);

    for (int index = 0; index <= beat; ++index)
    {
        colour = colour.withRotatedHue (0.02f).withMultipliedBrightness (0.95f);
        g.setColour (colour);
        g.fillRect (cell);

        if (StyleSheet::isLightTheme())
        {
            g.setColour (colour.withMultipliedBrightness (0.5f));
            g.drawRect (cell);
        }

        cell.translate (cellWidth, 0.0f);
    }
}

MetronomeWidget::MetronomeWidget()
{
    tapButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    tapButton.setColour (juce::TextButton::textColourOffId, findColour (Palette::text));
    // tap() has to get its time from the clock that timerCallback() compares with.
    tapButton.onClick = [this] { tap (juce::Time::getMillisecondCounterHiRes()); };

    bpmLabel.setEditable (true);
    // Text that is not a number reads as 0 and so sets the slowest tempo.
    bpmLabel.onTextChange = [this] { setTempo (bpmLabel.getText().getDoubleValue()); };

    addAndMakeVisible (tapButton);
    addAndMakeVisible (bpmLabel);
    addAndMakeVisible (display);
    startTimer (refreshMs);
}

MetronomeWidget::~MetronomeWidget() = default;

// Works in pairs: taps 500 ms apart give 120 BPM, and a third tap starts a new pair. The longest
// gap gives 30 BPM, so slower tempos have to be typed.
void MetronomeWidget::tap (double nowMs)
{
    if (tapStartMs.has_value() && nowMs - *tapStartMs <= longestTapMs)
    {
        // Two taps at the same instant would divide by zero; the floor of 1 ms gives 60000, which
        // setTempo() cuts to 300.
        setTempo (msPerMinute / std::max (1.0, nowMs - *tapStartMs));
        setPendingTap ({});
    }
    else
    {
        setPendingTap (nowMs);
    }
}

void MetronomeWidget::paint (juce::Graphics& g)
{
    g.fillAll (findColour (Palette::background));
    g.setColour (findColour (Palette::panel));
    g.drawRect (getLocalBounds());
    g.setColour (findColour (Palette::text));
    g.setFont (compat::makeFont (11.0f, juce::Font::italic));
    g.drawText ("BPM", 3, 0, 25, getHeight(), juce::Justification::centredLeft);
}

void MetronomeWidget::resized()
{
    auto area = getLocalBounds().withTrimmedLeft (25).withTrimmedRight (3);
    tapButton.setBounds (area.removeFromLeft (30).reduced (0, 2));
    bpmLabel.setBounds (area.removeFromLeft (40).reduced (0, 3));
    display.setBounds (area.reduced (0, 4));
}

void MetronomeWidget::timerCallback()
{
    // Leaves text alone while it is being typed. A notification would send the truncated number
    // back as the tempo, turning 120.7 into 120.
    if (! bpmLabel.isBeingEdited())
        bpmLabel.setText (juce::String (static_cast<int> (sharedData->getTransport().getBpm())),
                          juce::dontSendNotification);

    // Drops the highlight of a first tap that no second one followed.
    if (tapStartMs.has_value() && juce::Time::getMillisecondCounterHiRes() - *tapStartMs > longestTapMs)
        setPendingTap ({});
}

void MetronomeWidget::setTempo (double bpm)
{
    sharedData->getTransport().setBpm (static_cast<float> (juce::jlimit (slowestTempo, fastestTempo, bpm)));
}

void MetronomeWidget::setPendingTap (std::optional<double> timeMs)
{
    tapStartMs = timeMs;
    tapButton.setColour (juce::TextButton::buttonOnColourId,
                         timeMs.has_value() ? juce::Colours::gold : findColour (Palette::panel));
    tapButton.setColour (juce::TextButton::textColourOffId,
                         timeMs.has_value() ? juce::Colours::black : findColour (Palette::text));
}
} // namespace spinroll
