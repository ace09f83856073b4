/*
 * Polls the processor's load ten times a second and paints a bar that jumps up with a reading but
 * decays after it.
 */
#include "ui/frame/CPU_Monitor.h"

#include "core/InternalPlugin.h"
#include "ui/style/Palette.h"

namespace spinroll
{
CPU_Monitor::CPU_Monitor (InternalPlugin& source) : processor (source)
{
    startTimer (100);
}

void CPU_Monitor::addReading (float load)
{
    constexpr float fallPerReading = 0.05f;

    if (std::isnan (load))
        return;

    lastLoad = juce::jlimit (0.0f, 1.0f, load);
    // From 0.8, a reading of 0.2 shows 0.77, while one of 0.9 shows at once.
    shownLoad = std::max (lastLoad, shownLoad + (lastLoad - shownLoad) * fallPerReading);
    repaint();
}

void CPU_Monitor::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    // Up to a load of 0.5 the proportion is not positive and the colour stays green; 0.75 is
    // halfway to red.
    const auto colour = juce::Colours::green.interpolatedWith (juce::Colours::red, (lastLoad - 0.5f) * 2.0f);

    g.fillAll (findColour (Palette::backgroundDark));
    g.setColour (colour.withAlpha (shownLoad));
    g.fillRect (area.withWidth (area.getWidth() * shownLoad));
    g.setColour (colour.withBrightness (0.95f));
    g.drawText (juce::String (static_cast<int> (shownLoad * 100.0f)) + "%", area, juce::Justification::centred);
}

void CPU_Monitor::timerCallback()
{
    addReading (processor.getCpuLoad());
}
} // namespace spinroll
