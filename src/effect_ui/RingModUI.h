#pragma once

#include "effect_ui/EffectEditor.h"
#include "modulation/views/WaveGeneratorGraph.h"
#include "support/LockFreeQueue.h"

namespace spinroll
{
class RingModProcessor;

/** A polar scope of the ring modulator's carrier and output. Each frame winds the newest samples around the centre
    and lays them over a faded, turned and scaled copy of the frames before; colour, fade and motion drift on the
    first beat of each bar. Its handle sets the carrier's rate (across) and the mix (up).
*/
class CircleScope : public XY_Graph
{
public:
    explicit CircleScope (RingModProcessor& processor);

    void refreshGraph() override;
    void paint (juce::Graphics&) override;

    /** Rate across and mix up, as on any graph, but the pointer stays as it is. */
    void mouseDown (const juce::MouseEvent& event) override { beginHandleDrag (event.position); }
    void mouseDrag (const juce::MouseEvent& event) override { dragHandleTo (event.position); }
    void mouseUp (const juce::MouseEvent&) override { endHandleDrag(); }

private:
    static constexpr int bufferSize = 512;

    float nextRandom() { return juce::Random::getSystemRandom().nextFloat(); }
    void drift (float y);
    void stepAngle();
    juce::Path windSamples (int numSamples, juce::Point<float> size);
    void fadeTrail (juce::Point<float> size);

    juce::SharedResourcePointer<MySharedData> shared;
    LockFreeQueue::Ptr queue;

    float phase = 0.0f;
    juce::Point<float> lastPoint;
    juce::Colour colour { 0xff00008b };
    std::array<float, bufferSize> samples {};
    juce::AffineTransform transform;
    float hueDrift = 0.0f;
    float saturation = 0.3f;
    float rotationDrift = 0.03f;
    float fade = 0.75f;
    float scaleDrift = 0.03f;
    float angularStep = 0.2f;
};

/** The ring modulator's editor: the polar scope, the carrier's wave and knobs, and a switch above the knobs of each of
    the flanger, the chorus and the stereoiser. Smaller than its natural size, it shows the scope alone.
*/
class RingModUI : public EffectEditor
{
public:
    explicit RingModUI (RingModProcessor& processor);

    CircleScope& getScope() noexcept { return scope; }
    WaveGeneratorGraph& getWaveGraph() noexcept { return waveGraph; }
    juce::TextButton& getMemberButton (int enableParam);

    void refreshUI() override;
    void resized() override;

private:
    struct Member
    {
        int enableParam;
        std::vector<int> sliders;
        juce::TextButton* button;
    };

    void enableMemberSliders (const Member& member, bool shouldBeEnabled);
    void layOutFull();

    RingModProcessor& processor;
    WaveGeneratorGraph waveGraph;
    CircleScope scope;
    juce::TextButton flangerButton { "Flanger" }, chorusButton { "Chorus" }, stereoButton { "Stereo" };
    std::array<Member, 3> members;
};
} // namespace spinroll
