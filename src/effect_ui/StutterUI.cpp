/*
 * Adds a measure view and two level meters to the shared bar repeater editor. The base lays out
 * the rest beside a strip two meters wide, which resized() fills with the meters at three quarters
 * of the height.
 */
#include "effect_ui/StutterUI.h"

#include "effects/time/StutterProcessor.h"

namespace spinroll
{
StutterUI::MeasureViewer::MeasureViewer (BarRepeater& processor)
    : BarMeasureView (processor, { .minimum = { 100, 20 }, .releaseDisengages = false })
{
}

StutterUI::StutterUI (StutterProcessor& processor)
    : BarRepeaterEditor (processor, processor.getParams().size()),
      measureView (processor),
      thruMeter (&processor.getThruNode(), "Thru"),
      stutterMeter (&processor.getStutterNode(), "Stutters")
{
    addChildren ({ &thruMeter, &stutterMeter });
    // Handed over in the body, since the base is constructed before this member exists.
    addControls (measureView);
    setNaturalSize (naturalWidth, naturalHeight);
}

void StutterUI::resized()
{
    const int w = getWidth(), h = getHeight();

    layOut (measureView, 2 * meterWidth);
    stutterMeter.setBounds (w - 2 * meterWidth, 0, meterWidth, 3 * h / 4);
    thruMeter.setBounds (w - meterWidth, 0, meterWidth, 3 * h / 4);
}

juce::Component* StutterProcessor::createNativeUI()
{
    return new StutterUI (*this);
}
} // namespace spinroll
