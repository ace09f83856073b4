#pragma once

#include "effect_ui/EffectEditor.h"
#include "ui/widgets/QM_Button.h"

namespace spinroll
{
class ZesticoProcessor;

/** The saturator's editor: the editor of its graphic EQ, and a column on the right with the limiter and filter
    switches over the EQ's Q and the mix.
*/
class ZesticoProcessorUI : public EffectEditor
{
public:
    explicit ZesticoProcessorUI (ZesticoProcessor& processor);
    ~ZesticoProcessorUI() override;

    void resized() override;

private:
    QM_Button limiterButton, filterButton;
    std::unique_ptr<juce::Component> eqEditor;
};

} // namespace spinroll
