#pragma once

#include "effect_ui/ChanceSequenceUI.h"
#include "effect_ui/EffectEditor.h"

namespace spinroll
{
class GaterProcessor;

/** The chance gate's editor: the chances of its sixteen steps above the knobs of its envelope. */
class GaterMachineUI : public EffectEditor,
                       public juce::SettableTooltipClient
{
public:
    explicit GaterMachineUI (GaterProcessor& processor);

    ChanceSequenceUI& getStepEditor() noexcept { return stepEditor; }

    void resized() override;

private:
    ChanceSequenceUI stepEditor;
};
} // namespace spinroll
