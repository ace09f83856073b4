#pragma once

#include "ui/style/ColorShiftingComponent.h"
#include "ui/widgets/HeldGesture.h"

namespace spinroll
{
class BarRepeater;
class MidiParam;

/** One bar of a repeater's recording as a mirrored level envelope that grows while the bar is recorded, with the
    grain, the play position and the recording head over it. A press engages the effect; its place sets the grain's
    position (across) and size (up).

    Each tick draws only the columns recorded since the last. The processor must outlive the view. Message thread only.
*/
class BarMeasureView : public ColorShiftingComponent,
                       private juce::Timer,
                       private juce::ChangeListener
{
public:
    ~BarMeasureView() override;

    /** The bar position, in samples, up to which the envelope has been drawn. */
    int getDrawnPosition() const noexcept { return lastDrawnPosition; }

    /** The picture of the envelope, before it is mirrored and stretched into the view. */
    const juce::Image& getEnvelopeImage() const noexcept { return envelopeImage; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

protected:
    /** How the two repeaters' views differ. */
    struct Behaviour
    {
        juce::Point<int> minimum; ///< below this size, a resize keeps the image as it is
        bool releaseDisengages;   ///< a release outside live mode lets the effect go
    };

    BarMeasureView (BarRepeater& processor, Behaviour behaviour);

private:
    void timerCallback() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override { repaint(); }

    void drawColumns (int firstColumn, int lastColumn, int samplesPerColumn, int barLength);
    float getColumnLevel (int column, int samplesPerColumn, int barLength) const;
    juce::Image makeImage (int width, int height) const;
    void restartEnvelope() noexcept;
    void placeGrain (juce::Point<int> position, bool clampToView);
    void setEngaged (bool shouldEngage);

    BarRepeater& processor;
    const Behaviour behaviour;
    MidiParam* positionParam = nullptr;
    MidiParam* sizeParam = nullptr;
    MidiParam* enabledAlias = nullptr;
    HeldGesture positionGesture, sizeGesture;

    int lastDrawnPosition = 0;
    juce::Point<float> lastPoint;
    juce::Image envelopeImage;
};

/** The grain repeater's measure view: a release always lets the effect go. */
class MeasureViewer final : public BarMeasureView
{
public:
    explicit MeasureViewer (BarRepeater& processor);
};
} // namespace spinroll
