#pragma once

#include "effect_ui/BarRepeaterEditor.h"
#include "effect_ui/graphs/MeasureViewer.h"

namespace spinroll
{
class GrainProcessor;

/** The grain repeater's editor: laid out as the stutter's, without the meters. */
class GrainUI : public BarRepeaterEditor
{
public:
    explicit GrainUI (GrainProcessor& processor);

    /** A new editor on the same processor, which the caller owns. */
    GrainUI* clone() const;

    MeasureViewer& getMeasureView() noexcept { return measureView; }

    void resized() override;

private:
    GrainProcessor& processor;
    MeasureViewer measureView;

    // Prepared switches that the layout does not show.
    juce::TextButton riaaButton { "RIAA" }, aaButton { "AA" };
};
} // namespace spinroll
