#pragma once

#include "ui/widgets/QM_Slider.h"

namespace spinroll
{
class MultiBandEQProcessor;

/** The four-band equaliser's editor: the live spectrum over a row of four gain knobs, lowest band on the left. The
    crossovers have no control here. The equaliser must outlive it.
*/
class MultiBandEQ_UI : public ColorShiftingComponent
{
public:
    explicit MultiBandEQ_UI (MultiBandEQProcessor& eqToShow);
    ~MultiBandEQ_UI() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    MultiBandEQProcessor& eq;
    QM_Slider hiKnob, midKnob, midHiKnob, lowKnob;
    std::unique_ptr<juce::Component> spectrum;
};

} // namespace spinroll
