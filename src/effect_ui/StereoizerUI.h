#pragma once

#include "effect_ui/EffectEditor.h"

namespace spinroll
{
class Goniometer;
class StereoizerProcessor;

/** The stereoiser's editor: a goniometer of its two outputs behind a row of its knobs. */
class StereoizerUI : public EffectEditor
{
public:
    explicit StereoizerUI (StereoizerProcessor& processor);
    ~StereoizerUI() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    std::unique_ptr<Goniometer> goniometer;
};

} // namespace spinroll
