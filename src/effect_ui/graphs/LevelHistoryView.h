#pragma once

#include "effect_ui/graphs/DynamicsScale.h"
#include "ui/style/SyncRepaintComponent.h"

namespace spinroll
{
class InternalPlugin;

/** The base of the scrolling histories of the dynamics effects: the gain above a movable separator, and the input and
    output levels below it, one column for each point. It stands still while the transport does or the mouse is down.

    The separator and the info switch are kept in the processor's settings. A subclass gives the scales and the colours.
*/
class LevelHistoryView : public SyncRepaintComponent
{
public:
    /** One point of the history, in decibels. */
    struct Column
    {
        float input = dynamicsScale::floorDb, output = dynamicsScale::floorDb, gain = 0.0f;
    };

    ~LevelHistoryView() override;

    /** As a proportion of the height. A drag moves it, and makes the parent lay itself out again. */
    float getSeparator() const noexcept { return separator; }
    float getSeparatorY() const noexcept { return separator * (float) getHeight(); }

    /** What the view shows at an x. */
    Column getColumnAt (int x) const;

    /** Has the next paint draw the whole width again. */
    void triggerRefresh() noexcept { needsFullRedraw = true; }

    /** Scrolls the waiting points in. Every paint does so. */
    void refreshGraph();

    void paint (juce::Graphics&) override;
    void resized() override;
    void lookAndFeelChanged() override { triggerRefresh(); }
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override { isDraggingSeparator = false; }

protected:
    struct Behaviour
    {
        float defaultSeparator;
        int fewestPointsPerScroll;
        float ratePerDraggedPixel;

        /** With the transport stopped, the read-out shows only while the pointer is over the view or a child of it. */
        bool readoutNeedsPointer;

        /** The gain's read-out dot in the accent colour made brighter, as the levels' dots are. */
        bool brightGainDot;
    };

    struct CurveFills
    {
        juce::FillType inputArea, inputLine, outputArea, outputLine, gainLine;
    };

    static constexpr float labelSpacing = 10.0f;

    LevelHistoryView (InternalPlugin& owner, LevelHistory& source, Behaviour manner);

    virtual float getLevelY (float decibels) const = 0;
    virtual float getGainY (float decibels) const = 0;
    virtual CurveFills getCurveFills() const = 0;

    /** Over the plain dark fill, and under the curves. */
    virtual void paintBackground (juce::Graphics&) = 0;

    /** The last of paintInfo(), with the labels' font set. */
    virtual void paintGainScale (juce::Graphics&) = 0;

    /** The read-out, the separator and the scales. Only called while the info switch is on or the mouse is down. */
    virtual void paintInfo (juce::Graphics&);

    /** In the present colour, at the left edge. */
    static void paintScaleLabel (juce::Graphics& g, const juce::String& text, float y);

    /** From top to bottom, with its three inner stops at the given proportions of the height. */
    juce::ColourGradient makeGradient (const std::array<juce::Colour, 5>& colours,
                                       const std::array<double, 3>& innerStops) const;

    /** From the accent colour at the top to a lighter turn of the given colour at the separator. */
    juce::ColourGradient makeGainGradient (juce::Colour atSeparator) const;

private:
    /** Dragging it sets the history's rate. */
    class ZoomButton : public juce::Component
    {
    public:
        explicit ZoomButton (LevelHistoryView& owner) : view (owner) { setName ("zoom"); }

        void paint (juce::Graphics&) override;
        void mouseDown (const juce::MouseEvent&) override { rateAtPress = view.history.getRate(); }
        void mouseDrag (const juce::MouseEvent&) override;

    private:
        LevelHistoryView& view;
        float rateAtPress = 0.0f;
    };

    int readNewColumns();
    void drawNewestColumns (int count);
    void paintReadout (juce::Graphics&) const;
    void paintSeparator (juce::Graphics&) const;
    void paintLevelLabels (juce::Graphics&) const;
    bool isOnSeparatorGrip (juce::Point<float>) const;
    bool isTransportPlaying() const;

    InternalPlugin& plugin;
    LevelHistory& history;
    const Behaviour behaviour;

    std::vector<Column> columns; ///< one for each pixel, oldest first
    juce::Image image { juce::Image::ARGB, 400, 400, true };
    Column lastY { 100.0f, 100.0f, 100.0f }; ///< where each curve goes on, in pixels
    float separator;
    bool needsFullRedraw = true, isDraggingSeparator = false;

    ZoomButton zoomButton { *this };
    juce::TextButton infoButton { "i", "info" };
};

/** A dynamics editor's compact layout: the history over the whole editor, its scale beyond the left edge, and a
   transfer curve in front of its level part. Both are brought to the front.
*/
void layOutHistoryWithCurve (LevelHistoryView& history, juce::Component& curve, juce::Rectangle<int> editorBounds);
} // namespace spinroll
