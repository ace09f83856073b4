#pragma once

#include "ui/widgets/QM_Slider.h"

namespace spinroll
{
class GainProcessor;

/** The gain effect's editor: one knob in the middle. */
class GainUI : public ColorShiftingComponent
{
public:
    explicit GainUI (GainProcessor& processor);

    void resized() override;

private:
    QM_Slider knob;
};

} // namespace spinroll
