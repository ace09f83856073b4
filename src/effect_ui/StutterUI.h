#pragma once

#include "effect_ui/BarRepeaterEditor.h"
#include "effect_ui/graphs/MeasureViewer.h"
#include "ui/widgets/AudioLevelIndicator.h"

namespace spinroll
{
class StutterProcessor;

/** The stutter's editor: the measure view, the meters of the input and of the repeats with their volumes, two
    switches and six knobs.
*/
class StutterUI : public BarRepeaterEditor
{
public:
    /** The stutter's measure view: a release outside live mode leaves the effect engaged. */
    class MeasureViewer final : public BarMeasureView
    {
    public:
        explicit MeasureViewer (BarRepeater& processor);
    };

    explicit StutterUI (StutterProcessor& processor);

    MeasureViewer& getMeasureView() noexcept { return measureView; }

    void resized() override;

private:
    static constexpr int meterWidth = 30;

    MeasureViewer measureView;
    AudioLevelIndicator thruMeter, stutterMeter;
};
} // namespace spinroll
