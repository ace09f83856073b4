#pragma once

#include "ui/widgets/WaveformComboBox.h"
#include "ui/widgets/XY_Graph.h"

namespace spinroll
{
/** A running oscillator's wave, scrolling through its present phase, with a shape selector that shows under the mouse.
    The drawn amplitude follows the linked Y parameter, if there is one. */
class WaveGeneratorGraph : public XY_Graph,
                           public juce::ChangeListener
{
public:
    explicit WaveGeneratorGraph (std::shared_ptr<WaveGenerator> generatorToShow);
    ~WaveGeneratorGraph() override;

    /** Null is allowed. */
    void setWaveGenerator (std::shared_ptr<WaveGenerator> generatorToShow);

    /** Makes the selector show the generator's shape. */
    void refreshUI();

    /** Hidden at first. Listen to its change messages: its onChange is the graph's. */
    WaveformComboBox& getSelector() noexcept { return selector; }

    /** Shows the selector from the start, where it is otherwise hidden until the mouse first comes over the graph. */
    void showSelector() { selector.setVisible (true); }

    void refreshGraph() override;
    void resized() override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    /** Fades the selector out when the mouse leaves the graph by way of it. */
    struct SelectorWatcher : juce::MouseListener
    {
        explicit SelectorWatcher (WaveGeneratorGraph& owner) : graph (owner) {}
        void mouseExit (const juce::MouseEvent& event) override { graph.mouseExit (event); }
        WaveGeneratorGraph& graph;
    };

    juce::Path buildWave() const;

    std::shared_ptr<WaveGenerator> generator;
    SelectorWatcher selectorWatcher { *this };
    WaveformComboBox selector { "wave" };
    juce::ComponentAnimator animator;
    int numPoints = 0;
};
} // namespace spinroll
