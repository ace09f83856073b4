#pragma once

#include "modulation/MetaMod.h"
#include "modulation/views/AutoModUI.h"
#include "ui/widgets/QM_Slider.h"

namespace spinroll
{
/** The editor of a meta modulator: its one knob. */
class MetaModUI : public AutoModUI
{
public:
    explicit MetaModUI (MetaMod* meta);

    void resized() override;

private:
    QM_Slider knob;
};
} // namespace spinroll
