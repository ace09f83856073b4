#pragma once

#include "effect_ui/EffectEditor.h"

namespace spinroll
{
class BitCrusherProcessor;
class FilterGraph;
class Goniometer;
class WaveGeneratorGraph;

/** The bit crusher's editor. On the left a goniometer of the output, whose handle sets the bits across and the rate
    reduction upwards; in the middle the noise and spread knobs; on the right the noise filter's response over the LFO
    that sweeps it, with the noise-mode switch and the mix. Narrower or lower than its natural size it shows only the
    goniometer.
*/
class BitCrusherUI : public EffectEditor,
                     private juce::Button::Listener
{
public:
    explicit BitCrusherUI (BitCrusherProcessor& processor);
    ~BitCrusherUI() override;

    /** Links the filter graph's height to the gain while the filter type has one, and shows the noise mode. */
    void refreshUI() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;
    void placeFilter (int x, int width);
    void placeLfo (int x, int width);
    bool filterHasGain() const;

    BitCrusherProcessor& crusher;
    std::unique_ptr<Goniometer> goniometer;
    juce::DrawableButton noiseButton { "noise", juce::DrawableButton::ImageFitted };
    std::unique_ptr<FilterGraph> filterGraph;
    std::unique_ptr<WaveGeneratorGraph> lfoGraph;
};

} // namespace spinroll
