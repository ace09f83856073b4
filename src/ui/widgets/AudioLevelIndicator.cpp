/*
 * Draws two level bars with falling peak markers and manages the fader above them. The vertical
 * blank first has describeFrame() work out the values that the next paint would use; if they
 * differ from the last ones, paint() draws them through paintChannel(), which also moves the
 * markers on. Gains become heights in getProportionOf(), so both paths share one decibel scale,
 * held in range.
 */
#include "ui/widgets/AudioLevelIndicator.h"

#include "core/AudioNode.h"
#include "ui/style/Painting.h"

namespace spinroll
{
namespace
{
constexpr float peakFallPerFrame = 0.05f;

/** The bar is tinted red from this height of the peak upwards. */
constexpr float warningLevel = 0.85f;
constexpr float warningAlpha = 0.33f;
} // namespace

AudioLevelIndicator::AudioLevelIndicator (AudioNode* strip, const juce::String& name)
{
    setName (name);
    setAudioNode (strip);
    setFrameContent ([this] (FrameContent& frame) { describeFrame (frame); });
}

void AudioLevelIndicator::setAudioNode (AudioNode* strip)
{
    node = strip;
    addSliderParam (strip != nullptr ? &strip->volume : nullptr, true);
}

void AudioLevelIndicator::addSliderParam (MidiParam* param, bool takeRange)
{
    slider.reset();

    if (param == nullptr)
        return;

    // Only an unnamed meter takes its parameter's name, cut to ten characters. It then has a name,
    // so a later parameter does not change it.
    if (getName().isEmpty())
        setName (param->getName().substring (0, 10));

    slider = std::make_unique<QM_Slider> (param);
    slider->setDisplayName (getName());
    slider->setSliderStyle (juce::Slider::LinearVertical);
    addChildComponent (*slider);

    const auto full = param->getMaxRange().getRange();

    // The default is given as a proportion of the range, and this is where 0 lies: 60 / 66, about
    // 0.91, for -60 to 6. An empty range would divide by zero.
    if (! full.isEmpty())
        param->setDefaultValue (-full.getStart() / full.getLength(), true);

    if (takeRange)
        range = full;

    // The fader was added hidden; this call runs resized(), which shows it if the meter is large
    // enough. It also undoes an earlier setSliderVisible (false).
    setSliderVisible (true);
}

void AudioLevelIndicator::setSliderVisible (bool shouldBeVisible)
{
    sliderVisible = shouldBeVisible;
    resized();
}

void AudioLevelIndicator::paint (juce::Graphics& g)
{
    if (node == nullptr)
        return;

    const auto width = static_cast<float> (getWidth());
    paintChannel (g, 0, 0.25f * width);
    paintChannel (g, 1, 0.75f * width);
}

void AudioLevelIndicator::resized()
{
    if (slider != nullptr)
    {
        slider->setBounds (getLocalBounds());
        slider->setVisible (sliderVisible && getWidth() > 10 && getHeight() > 30);
    }

    const auto vivid = [] (juce::Colour colour) { return colour.withBrightness (0.9f).withSaturation (0.9f); };
    // Position 0 is the bottom and 1 the top, so a level's proportion is also its place in the
    // gradient. The end points depend on the height, hence the rebuild on each resize.
    gradient = juce::ColourGradient::vertical (juce::Colours::darkgreen.withAlpha (0.0f).withSaturation (0.9f),
                                               static_cast<float> (getHeight()), juce::Colours::red, 0.0f);
    gradient.addColour (0.45, vivid (juce::Colours::green));
    gradient.addColour (0.6, vivid (juce::Colours::yellow));
    gradient.addColour (0.8, vivid (juce::Colours::orange));
}

void AudioLevelIndicator::describeFrame (FrameContent& frame) const
{
    // Not isShowing(), which under X11 waits for the server's answer: a view that is not on show is never painted.
    if (node == nullptr)
        return;

    for (int channel = 0; channel < 2; ++channel)
    {
        const auto peak = getProportionOf (node->getPeakLevel (channel));
        const auto held = peakHold[static_cast<size_t> (channel)];
        // The marker's next place, by the same formula as in paintChannel() but without storing
        // it. While the marker still falls, the list keeps changing and repaints go on even at a
        // constant level; the two formulas must stay alike.
        frame.insert (frame.end(), { getProportionOf (node->getOutputLevel (channel)), peak,
                                     std::max (peak, held + (peak - held) * peakFallPerFrame) });
    }
}

float AudioLevelIndicator::getProportionOf (float gain) const noexcept
{
    if (range.isEmpty())
        return 0.0f;

    // On a scale from -80 to 0, a gain of 0.1 is -20 dB and gives 60 / 80 = 0.75. Silence falls
    // below the scale and is clamped to 0.
    return juce::jlimit (0.0f, 1.0f, (juce::Decibels::gainToDecibels (gain) - range.getStart()) / range.getLength());
}

void AudioLevelIndicator::paintChannel (juce::Graphics& g, int channel, float centreX)
{
    const auto [w, h] = getSizeOf (*this);
    const auto column = [&, height = h] (float width, float proportion)
    { return juce::Rectangle (centreX - width / 2.0f, (1.0f - proportion) * height, width, proportion * height); };
    const auto bar = column (std::max (0.0f, w / 2.0f - 1.0f), getProportionOf (node->getOutputLevel (channel)));
    const auto peak = getProportionOf (node->getPeakLevel (channel));

    auto& held = peakHold[static_cast<size_t> (channel)];
    // A higher peak lifts the marker at once; otherwise it covers a twentieth of the gap per
    // paint. From 0.8 towards 0.4 it goes to 0.78, then 0.761.
    held = std::max (peak, held + (peak - held) * peakFallPerFrame);

    g.setGradientFill (gradient);
    g.fillRect (bar);
    g.setColour (gradient.getColourAtPosition (peak).withMultipliedBrightness (1.25f));
    g.fillRect (column (w / 2.0f, held).withHeight (2.0f));

    if (peak > warningLevel)
    {
        // The tint grows from nothing at the warning level to its full alpha at the top: a peak of
        // 0.925 is halfway and gives 0.165.
        g.setColour (juce::Colours::red.withAlpha (juce::jmap (peak, warningLevel, 1.0f, 0.0f, warningAlpha)));
        g.fillRect (bar);
    }
}
} // namespace spinroll
