#pragma once

#include "ui/widgets/XY_Graph.h"

#include <vector>

namespace spinroll
{
class LockFreeQueue;

/** A stereo scope: left runs across and right runs down, over a fading, slowly drifting trail of earlier frames.
    The audio thread fills the two queues. linkXY() gives the scope a handle.
*/
class Goniometer : public XY_Graph
{
public:
    Goniometer (juce::ReferenceCountedObjectPtr<LockFreeQueue> left,
                juce::ReferenceCountedObjectPtr<LockFreeQueue> right);
    ~Goniometer() override;

    void refreshGraph() override;

    void mouseDown (const juce::MouseEvent& e) override { beginHandleDrag (e.position); }
    void mouseDrag (const juce::MouseEvent& e) override { dragHandleTo (e.position); }
    void mouseUp (const juce::MouseEvent&) override { endHandleDrag(); }
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void drift();
    juce::Path plotPoints (juce::Image& image, size_t numPoints);
    void drawTrail (juce::Image& image, const juce::Path& line);

    juce::SharedResourcePointer<MySharedData> sharedData;
    juce::ReferenceCountedObjectPtr<LockFreeQueue> leftQueue, rightQueue;
    std::vector<float> leftSamples, rightSamples;
    float level = 0.0f;
    float zoom = 1.05f;
    float tilt = 0.0f;
    float persistence = 0.75f;
};
} // namespace spinroll
