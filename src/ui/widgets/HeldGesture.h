#pragma once

#include <juce_core/juce_core.h>

namespace spinroll
{
class MidiParam;

/** The host gesture of one press. It is ended exactly once, on the parameter it began on: by the release, by the next
    press, or by the control going away in the middle of a drag.
*/
class HeldGesture
{
public:
    HeldGesture();
    ~HeldGesture();

    /** A null parameter begins nothing. */
    void begin (MidiParam* parameter);
    void end();

    /** Null while no gesture runs, and once the parameter has gone. */
    MidiParam* getParam() const noexcept;

private:
    juce::WeakReference<MidiParam> param;

    JUCE_DECLARE_NON_COPYABLE (HeldGesture)
};
} // namespace spinroll
