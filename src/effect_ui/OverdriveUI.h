#pragma once

#include "effect_ui/EffectEditor.h"
#include "effect_ui/graphs/OscScope.h"

namespace spinroll
{
class OverdriveProcessor;
class TransferCurve;

/** The overdrive's editor: its three stages side by side under their headers. The distortion is a scope of the output
    with the drive beside it and the harmonic knobs under it, then comes the editor of the member EQ, then the member
    compressor's transfer curve framed by threshold, ratio, output gain and mix.
*/
class OverdriveUI : public EffectEditor
{
public:
    explicit OverdriveUI (OverdriveProcessor& processor);
    ~OverdriveUI() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void placeDistortion();
    void placeCompressor();

    OscScope scope;
    std::unique_ptr<TransferCurve> compressorView;
    std::unique_ptr<juce::Component> eqEditor;
};

} // namespace spinroll
