#pragma once

#include "effect_ui/EffectEditor.h"
#include "effect_ui/EnvGraph.h"

namespace spinroll
{
class EnvFollowerProcessor;

/** The envelope follower's editor: its graph above, and a row of knobs, one for each parameter, below. */
class EnvFollowerUI : public EffectEditor
{
public:
    explicit EnvFollowerUI (EnvFollowerProcessor& processorToShow);

    void resized() override;

private:
    EnvGraph graph;
    const int numKnobs;
};
} // namespace spinroll
