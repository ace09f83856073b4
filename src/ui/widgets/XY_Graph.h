#pragma once

#include "ui/style/SyncRepaintComponent.h"
#include "ui/widgets/HeldGesture.h"

#include <array>

namespace spinroll
{
class InternalPlugin;
class MidiParam;
class MySharedData;

/** The base of animated graphs. A subclass draws into an off-screen image in refreshGraph(); the graph shows that
    image, a handle that sets two parameters, and a soft light over both.

    The processor and either parameter may be absent, or go away. Message thread only.
*/
class XY_Graph : public ColorShiftingComponent
{
public:
    /** Links the handle to the processor's parameters at two indices, unless one of them is -1. */
    explicit XY_Graph (InternalPlugin* processor = nullptr, int xIndex = -1, int yIndex = -1);
    ~XY_Graph() override;

    void linkXY (MidiParam* x, MidiParam* y);
    void linkXY (InternalPlugin* processor, int xIndex, int yIndex);

    /** A parameter that each press sets to 1. */
    void setTouchParam (MidiParam* touch);

    InternalPlugin* getProcessor() const noexcept;
    MidiParam* getXParam() const noexcept;
    MidiParam* getYParam() const noexcept;

    void setShowIndicators (bool shouldShowHandle) noexcept { showIndicators = shouldShowHandle; }

    /** The "i" toggle that switches paintInfo() on and off. It is hidden until a subclass shows it. */
    juce::TextButton& getInfoButton() noexcept { return infoButton; }
    bool isInfoShown() const noexcept { return infoButton.getToggleState(); }

    /** The child that shows the picture, with its repaint rate and its edge fade. */
    SyncRepaintComponent& getCanvas() noexcept { return canvas; }
    void refreshCanvas() { canvas.repaint(); }

    /** Draws the current picture. Called for every frame while the graph and its processor are enabled. */
    virtual void refreshGraph() = 0;
    virtual void paintInfo (juce::Graphics&) {}
    virtual float getXforF (float /*hertz*/) { return 0.0f; }
    virtual float getYforGain (float /*decibels*/) { return 0.0f; }

    /** Draws labelled lines where getXforF() and getYforGain() put them. */
    void drawFrequencyGrid (juce::Graphics&);
    void paint_XY_Indicators (juce::Graphics&);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

protected:
    /** The image that is shown. A subclass that does not double-buffer draws straight into it. */
    juce::Image& getImage() noexcept { return images[useSecondImage ? 1 : 0]; }

    /** The other image: draw into it, then call swapImages(). */
    juce::Image& getBackImage() noexcept { return images[useSecondImage ? 0 : 1]; }
    void swapImages() noexcept { useSecondImage = ! useSecondImage; }

    /** The steps of a drag on the handle, without the cursor and the touch parameter. */
    void beginHandleDrag (juce::Point<float> position);
    void dragHandleTo (juce::Point<float> position);
    void endHandleDrag();

private:
    class GraphCanvas : public SyncRepaintComponent
    {
    public:
        explicit GraphCanvas (XY_Graph& owner);
        void paint (juce::Graphics&) override;

    private:
        XY_Graph& graph;
    };

    bool drawsLive() const;
    void createImages (int width, int height);
    void paintFrameRate (juce::Graphics&);

    juce::SharedResourcePointer<MySharedData> graphSharedData;
    juce::WeakReference<InternalPlugin> linkedProcessor;
    juce::WeakReference<MidiParam> xParam, yParam, touchParam;
    HeldGesture xGesture, yGesture, touchGesture;
    std::array<juce::Image, 2> images;
    bool useSecondImage = false;
    bool showIndicators = true;
    double lastFrameTime = 0.0;
    double fps = 0.0;
    GraphCanvas canvas { *this };
    juce::TextButton infoButton { "i" };
};
} // namespace spinroll
