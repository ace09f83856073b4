#pragma once

#include "core/params/ParameterAppearance.h"
#include "core/params/ParameterChanges.h"
#include "core/params/ParameterModulation.h"
#include "core/params/Quantization.h"
#include "core/params/RealTimePoints.h"
#include "support/DeferredCall.h"

namespace spinroll
{

/** The value behind one or more MidiParams. Controls are linked by sharing one of these.

    It keeps two values in the parameter's own units: the one that was set, which the host sees as a normalised
    position, and the one that processing reads, which has the block's modulation added and is held in the current
    range. A change of range, skew or quantise type keeps the set value and derives its position again.

    Every function may be called from any thread, and none but those about units allocates.
*/
class ParameterValueObject : public juce::ReferenceCountedObject,
                             public ParameterModulation,
                             public ParameterAppearance
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<ParameterValueObject>;
    using Range = juce::NormalisableRange<float>;

    /** The ranges, units and default of one quantise type. */
    struct QuantProperties
    {
        bool active = false; ///< this type has been set up, so the parameter menu offers it
        Range maxRange;
        Range currentRange;
        int key = 0;
        bool keySelectable = false;
        juce::String units;
        float defaultValue = 0.0f; ///< a linear proportion of maxRange
    };

    /** Called on the thread that made the change, which may be the audio thread. */
    struct Listener
    {
        virtual ~Listener() = default;
        virtual void PVO_Changed (ParameterValueObject&) = 0;
        virtual void gestureChanged (ParameterValueObject&) {}
        virtual void enabledChanged (ParameterValueObject&) {}
    };

    ParameterValueObject();
    ~ParameterValueObject() override;

    // Value

    /** In units, with modulation. */
    float getValue() const noexcept { return value.load (std::memory_order_relaxed); }

    /** In units, as it was set: without modulation, and not yet cut to the current range or to a whole number. */
    float getUnmodulatedValue() const noexcept { return unmodulatedValue.load (std::memory_order_relaxed); }

    /** The unmodulated value's position in the maximum range, with skew. */
    float getNormalisedValue() const noexcept { return normalisedValue.load (std::memory_order_relaxed); }

    /** Stores a value in units as it is, with no quantising or snapping. */
    void setValue (float newValue, bool notify);

    /** A linear proportion of the current range. */
    float getValueProp() const;
    void setValueProp (float proportion);

    /** Sets the value in units through quantisation, modulation and the ranges, and tells nobody.
        True when getValue() has changed.
    */
    bool applyValue (float newValue);

    /** Audio thread. Derives getValue() from the unmodulated value and the mod sum, and tells nobody. */
    void applyModulation();

    /** By AudioThreadScope::millisecondsNow(). */
    juce::uint32 getLastChangeTime() const noexcept { return lastChangeTime; }

    /** Not on the audio thread. A control of the owner in `slot` holds this value, whose changes move that count. */
    void addHolder (int slot) noexcept { holders.add (slot); }

    void add_PVO_Listener (Listener* listener);
    void remove_PVO_Listener (Listener* listener);

    /** Tells the listeners of a change, at once or from the message thread soon. An audio block never waits for
        them: while another thread is telling them, its call too comes from the message thread. */
    void sendMessage (bool synchronous);

    // Ranges, units and default: those of the active quantise type, unless a type is named

    Range getCurrentRange() const;
    Range getMaxRange() const;
    Range getBaseRange() const;

    /** For juce::RangedAudioParameter, which wants a reference. Everybody else takes a copy. */
    const Range& getMaxRangeReference() const;

    /** Between units and the position in the maximum range. Both clamp and snap. */
    float convertTo0to1 (float valueInUnits) const;
    float convertFrom0to1 (float position) const;

    void setMaxRange (float start, float end);
    void setRange (float start, float end);
    void setRange (QuantizeType type, float start, float end);
    void resetToMaxRange();
    void resetRanges();
    void copyRanges (const ParameterValueObject& other);
    void setSkewFactor (double skew);
    void setSkewFactorFromMidPoint (double valueAtMiddle);

    /** Sets a type's ranges up without making it the active one. */
    void setQProps (QuantizeType type, const Range& range, int key, bool keySelectable);
    QuantProperties getQProps (QuantizeType type) const;
    void setQKey (int key);

    juce::String getCurrentUnits() const;
    void setCurrentUnits (const juce::String& units);

    /** Copies no text, so the audio thread can ask. */
    bool hasUnits (const char* units) const noexcept
    {
        const juce::SpinLock::ScopedLockType scope (lock);
        return currentUnits == units;
    }

    /** A linear proportion of the maximum range, without skew. */
    float getDefaultValue() const;
    void setDefaultValue (float newDefault, bool isNormalised);

    // Quantisation

    QuantizeType getQuantizeType() const noexcept { return quantizeType; }
    bool isQuantizing() const noexcept { return quantizeType != QuantizeType::unquantized; }
    bool isQuantizingBeat() const noexcept { return quantizeType == QuantizeType::beat; }
    bool isQuantizingPitch() const noexcept { return quantizeType == QuantizeType::pitch; }

    BeatQuantizations::Beat getBeatQuant() const noexcept { return beatKind; }
    MusicalScales::Scale getPitchQuant() const noexcept { return scale; }

    /** The two whole-number kinds only set the integer flag. */
    void setBeatQuant (BeatQuantizations::Beat kind);
    void setPitchQuant (MusicalScales::Scale newScale);
    float quantizeValue (float valueInUnits) const;

    /** While set, values lose their fraction. */
    bool isInteger() const noexcept { return integer; }
    void setInteger (bool shouldBeInteger) noexcept;

    // Flags

    bool isGesturing() const noexcept { return gesture; }
    void setGesturing (bool isNowGesturing);
    bool isEnabled() const noexcept { return enabled; }
    void setEnabled (bool shouldBeEnabled);

    /** Set while a step sequencer records this value. */
    bool isRecording() const noexcept { return recording; }
    void setRecording (bool isNowRecording) noexcept { recording = isNowRecording; }

    // Timed points

    /** While set, MidiParam::updateValue() also leaves a point at the time of the change. */
    bool isRealTime() const noexcept { return realTime; }
    void setRealTime (bool shouldRecordPoints);

    /** Adds a point, unless that time has one, and takes on the value of the latest point. */
    void addRealTimePoint (float pointValue, float time);
    void clearRealTimeData (double from, double to) { points.clear (from, to); }

    /** Audio thread. One value per sample; with no points left the curve heads for getValue(). */
    const float* buildAutomationCurve (int numSamples, int sampleRate);

    /** For reading the points one by one, and for reserve() in prepareToPlay. */
    RealTimePoints& getRealTimePoints() noexcept { return points; }

private:
    QuantProperties& record (QuantizeType type) { return records[(size_t) type]; }
    const QuantProperties& record (QuantizeType type) const { return records[(size_t) type]; }
    QuantizeType getTypeOfDefault() const noexcept;

    // These expect the lock to be held.
    float quantizeLocked (float valueInUnits) const;
    void storeUnmodulated (float valueInUnits);
    bool storeValue (float newValue);
    float deriveValue() const;
    bool keepValueInside (const Range& range);
    void storeUnits (const juce::String& units);

    void callListeners (void (Listener::*callback) (ParameterValueObject&));
    void tellListeners (void (Listener::*callback) (ParameterValueObject&)); ///< under listenersLock

    juce::SpinLock lock;
    std::array<QuantProperties, 3> records;
    juce::String currentUnits;

    std::atomic<QuantizeType> quantizeType { QuantizeType::unquantized };
    std::atomic<BeatQuantizations::Beat> beatKind { BeatQuantizations::none };
    std::atomic<MusicalScales::Scale> scale { MusicalScales::none };

    std::atomic<float> value { 0.0f };
    std::atomic<float> unmodulatedValue { 0.0f };
    std::atomic<float> normalisedValue { 0.0f };
    std::atomic<bool> valueIsAtRest { false }; ///< value is what deriveValue() gives with no modulation
    std::atomic<juce::uint32> lastChangeTime { 0 };

    std::atomic<bool> integer { false };
    std::atomic<bool> gesture { false };
    std::atomic<bool> enabled { true };
    std::atomic<bool> recording { false };
    std::atomic<bool> realTime { false };
    ParameterChanges::Holders holders;
    RealTimePoints points { &holders };

    juce::CriticalSection listenersLock;
    juce::Array<Listener*> listeners;
    DeferredCall delayedMessage { [this] { sendMessage (true); } };

    JUCE_DECLARE_WEAK_REFERENCEABLE (ParameterValueObject)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterValueObject)
};

} // namespace spinroll
