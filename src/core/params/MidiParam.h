#pragma once

#include "core/params/MidiLearner.h"
#include "core/params/ParameterValueObject.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace spinroll
{

/** While false, gestures reach the host by way of the message thread. */
extern std::atomic<bool> DawSupportsSyncAutomation;

/** The usual set-up of a parameter, for tables. All values are in units. */
struct ParamSpec
{
    const char* id = "";
    float start = 0.0f;
    float end = 1.0f;
    float value = 0.0f;
    std::optional<float> defaultValue = {}; ///< without one, the bottom of the range
    const char* units = "";
    std::optional<double> midPoint = {}; ///< the value at the middle of the travel
    double skew = 1.0;                   ///< used when there is no midPoint
    bool integer = false;
};

/** A parameter: what the host automates, what MIDI is mapped to, and a view of a value that may be shared.

    Values, ranges and gestures may be read and changed from any thread; inside an audio block nothing here allocates.
    Change messages and the host's notifications always arrive on the message thread. The plain descriptive settings
    (labels, prefix, onChange) belong to construction and to the message thread.
*/
class MidiParam : public MidiLearner,
                  public juce::RangedAudioParameter,
                  private ParameterValueObject::Listener,
                  private juce::Timer
{
public:
    using Range = juce::NormalisableRange<float>;

    enum class PressMode
    {
        continuous,
        toggle,
        momentary
    };

    enum class SaveMode
    {
        scene,           ///< 0: in every state and preset
        hostAndSettings, ///< 1: in the host's state and in the settings
        settingsOnly     ///< 2: in the settings; a load restores only the value and the depths
    };

    explicit MidiParam (const juce::String& id, const Range& range = {});
    explicit MidiParam (const ParamSpec& spec);

    /** An alias: shares the other's value, and takes its name and save mode (and its id, if `id` is empty). */
    MidiParam (const juce::String& id, MidiParam& other);
    MidiParam (const juce::String& id, ParameterValueObject::Ptr object);
    ~MidiParam() override;

    /** Makes this an on/off switch: whole numbers from 0 to 1. */
    void makeSwitch (PressMode mode = PressMode::toggle);

    // Value

    /** In units, with modulation: what processing reads. */
    float getParamValue() const noexcept { return getParam()->getValue(); }
    float getParamValueProp() const { return convertTo0to1 (getParamValue()); }
    bool isOn() const noexcept { return getParamValue() != 0.0f; }

    /** The central setter. `time` is a sample position, for parameters that keep timed points. */
    void updateValue (float normalised, bool notify, double time = 0.0);

    /** updateValue() for a value in units. */
    void setParamValue (float valueInUnits, bool notify = true, double time = 0.0);

    /** Any thread. Stands for a set that would leave the value as it is, without its work: it keeps a host's gesture on
        the value open, as every set does.
    */
    void noteUnchangedSet() noexcept;

    /** The host's side: normalised, without modulation, mirrored when inverted. Setting it tells nobody. */
    float getValue() const override;
    void setValue (float normalised) override;

    /** Tells the host and the parameter's listeners the value, later, on the message thread. */
    void notifyHost() noexcept;

    /** Marks a parameter of the processor that the host holds. */
    void setFacesHost (bool shouldFaceHost) noexcept { facesHost = shouldFaceHost; }

    /** Any thread. While the message thread is the plug-in's own, a parameter that faces the host tells it nothing
        unless it is listening (from prepareToPlay to releaseResources), and what it held back follows when it listens
        again. Whoever stops the listening then waits for a delivery under way (waitForPluginsOwnMessageThread).
    */
    void setHostListening (bool isListening) noexcept;

    /** While one lives, the values that its thread sets reach the parameters' listeners but not the host.

        A host hands a value that it was told back to the processor with a later block, so a value told during a load
        of the settings would come back after the state that the host restores, and undo it.
    */
    class ScopedHostSilence
    {
    public:
        ScopedHostSilence() noexcept { ++depth; }
        ~ScopedHostSilence() { --depth; }

        static bool isActive() noexcept { return depth > 0; }

    private:
        static thread_local int depth;

        JUCE_DECLARE_NON_COPYABLE (ScopedHostSilence)
    };

    float quantizeValue (float valueInUnits) const { return getParam()->quantizeValue (valueInUnits); }

    /** Called after every update that changed the value, on the thread that made it. */
    std::function<void()> onChange;

    // Ranges and units

    /** These hide JUCE's, which read the range without its lock. */
    float convertTo0to1 (float valueInUnits) const { return getParam()->convertTo0to1 (valueInUnits); }
    float convertFrom0to1 (float normalised) const { return getParam()->convertFrom0to1 (normalised); }

    Range getCurrentRange() const { return getParam()->getCurrentRange(); }
    Range getMaxRange() const { return getParam()->getMaxRange(); }
    void setMaxRange (float start, float end) { getParam()->setMaxRange (start, end); }

    /** Sets the current range. It replaces the maximum range too when that is 0 to 1 or does not hold it. */
    void setRange (float start, float end);

    void setSkewFactor (double skew) { getParam()->setSkewFactor (skew); }
    void setSkewFactorFromMidPoint (double middle) { getParam()->setSkewFactorFromMidPoint (middle); }

    /** From a position to a linear proportion of the range, and back. */
    float getSkewedValue (float position) const;
    float getUnskewedValue (float proportion) const;

    /** The default is a linear proportion of the range, so its position is getUnskewedValue (getDefaultValue()). */
    float getDefaultValue() const override { return getParam()->getDefaultValue(); }
    void setDefaultValue (float value, bool isNormalised) { getParam()->setDefaultValue (value, isNormalised); }

    juce::String getUnits() const { return getParam()->getCurrentUnits(); }
    void setUnits (const juce::String& units);
    bool hasUnits (const char* units) const noexcept { return getParam()->hasUnits (units); }

    bool isQuantizing() const noexcept { return getParam()->isQuantizing(); }
    void setBeatQuant (BeatQuantizations::Beat kind) { getParam()->setBeatQuant (kind); }
    void setPitchQuant (MusicalScales::Scale scale) { getParam()->setPitchQuant (scale); }
    void setQKey (int key) { getParam()->setQKey (key); }
    void setQProps (QuantizeType type, const Range& range, int key = 0, bool keySelectable = false);

    // Linking

    /** Never null. A replaced object stays alive long enough for any reader that still holds this pointer. */
    ParameterValueObject* getParam() const noexcept { return object.load (std::memory_order_acquire); }

    /** Not on the audio thread. Null gives the parameter a new value object of its own. */
    void setParam (ParameterValueObject* newObject);

    /** Not on the audio thread. Makes this control one of the owner's: a change of any value that it holds from now on
        moves the owner's count. The owner must outlive the control's readers that watch its count.
    */
    void setChangeOwner (const ParameterChanges::Owner& owner);

    /** Shares the other's value and takes its prefix. Null unlinks, and clears the name. */
    void linkToParam (MidiParam* other, bool takeName, bool = true);

    // Gestures and state

    void startGesture();
    void endGesture();
    bool isGesturing() const noexcept { return getParam()->isGesturing(); }

    /** A parameter counts as enabled while it is being moved. */
    bool isEnabled() const noexcept { return getParam()->isEnabled() || isGesturing(); }
    void setEnabled (bool shouldBeEnabled) { getParam()->setEnabled (shouldBeEnabled); }

    PressMode getPressMode() const noexcept { return pressMode; }
    void setPressMode (PressMode mode) noexcept { pressMode = mode; }
    SaveMode getSaveMode() const noexcept { return saveMode; }
    void setSaveMode (SaveMode mode) noexcept { saveMode = mode; }

    /** A meta parameter is left alone by a scene load. */
    void setMetaParameter (bool isMeta) noexcept { meta = isMeta; }

    // Modulation

    bool isAutomating() const noexcept;
    void setModValue (float amount) noexcept { getParam()->addToModSum (amount); }
    float getModValue() const noexcept { return getParam()->getModSum(); }
    float getVisualModValue() const noexcept { return getParam()->getVisualModSum(); }

    juce::Colour getModColour() const noexcept { return juce::Colour (modColour.load (std::memory_order_relaxed)); }
    void setModColour (juce::Colour colour) noexcept { modColour.store (colour.getARGB(), std::memory_order_relaxed); }

    bool usesModBuffer() const noexcept { return modBufferUsed; }
    void setUsesModBuffer (bool shouldUse);

    // How widgets show it

    const juce::StringArray& getValueLabels() const noexcept { return valueLabels; }
    bool getShowLabels() const noexcept { return showLabels; }

    /** `shouldShow` says that the labels are values, such as "1/4", rather than words. */
    void setValueLabels (const juce::StringArray& labels, bool shouldShow);

    const juce::String& getLabelPrefix() const noexcept { return labelPrefix; }
    void setLabelPrefix (const juce::String& prefix) { labelPrefix = prefix; }

    bool getHighlightWhenOff() const noexcept { return highlightWhenOff; }
    void setHighlightWhenOff (bool shouldHighlight) noexcept { highlightWhenOff = shouldHighlight; }

    // Trees: each uses the child of the given tree that is named by getId(). Not on the audio thread.

    void saveScene (juce::ValueTree parent) const;

    /** An id that states saved before a rename carry; a scene without the present id is read from it. */
    void setFormerId (const juce::String& id);

    /** A missing child sets the default. */
    void loadScene (juce::ValueTree parent);
    void saveSettings (juce::ValueTree settingsTree) const;
    void loadSettings (juce::ValueTree settingsTree);

    /** Message thread. Its property "value" follows getValue(). */
    juce::ValueTree& getParamState() noexcept { return paramState; }

    // MidiLearner and juce::RangedAudioParameter

    using MidiLearner::getName;
    juce::String getName (int) const override { return MidiLearner::getName(); }
    void onMidiMatched (float value, double time) override;
    int getMidiValue() override { return (int) (getValue() * 127.0f); }

    const Range& getNormalisableRange() const override { return getParam()->getMaxRangeReference(); }
    float getValueForText (const juce::String& text) const override { return convertTo0to1 (text.getFloatValue()); }
    juce::String getText (float normalised, int) const override { return juce::String (convertFrom0to1 (normalised)); }
    juce::String getCurrentValueAsText() const override;
    juce::String getLabel() const override { return getUnits(); }
    int getNumSteps() const override;
    bool isDiscrete() const override { return getParam()->isInteger() || isQuantizing(); }
    bool isBoolean() const override;
    bool isAutomatable() const override { return true; }
    bool isMetaParameter() const override { return meta; }
    bool isOrientationInverted() const override { return isInverted(); }

private:
    struct HeldObject
    {
        ParameterValueObject::Ptr object;
        juce::uint32 replacedAt = 0;
    };

    void applyValue (float valueInUnits, bool notify, double time);
    void restoreRangesAndUnits (const juce::ValueTree& scene);
    bool isRegistered() const noexcept { return getParameterIndex() != -1; }
    void setHostGesture (bool shouldBeOpen);
    void tellHostOfGesture (bool isStarting);
    void notePress() noexcept;
    void deliverNotifications();
    bool mayTellHost() const noexcept;

    void PVO_Changed (ParameterValueObject&) override;
    void gestureChanged (ParameterValueObject&) override;
    void enabledChanged (ParameterValueObject&) override { sendChangeMessageSoon(); }
    void timerCallback() override;

    std::atomic<ParameterValueObject*> object { nullptr };
    juce::CriticalSection linkLock;
    std::vector<HeldObject> heldObjects; ///< the current one last

    juce::ValueTree paramState { "paramState" };
    juce::Identifier formerId;
    juce::StringArray valueLabels;
    juce::String labelPrefix;
    bool showLabels = false;
    bool highlightWhenOff = false;

    std::atomic<PressMode> pressMode { PressMode::continuous };
    std::atomic<SaveMode> saveMode { SaveMode::scene };
    std::atomic<bool> meta { false };
    std::atomic<bool> modBufferUsed { false };
    std::atomic<juce::uint32> modColour { 0xffffffff };
    std::atomic<juce::int64> lastUpdateTicks { 0 }; ///< in high-resolution ticks; 0 for never

    /** Where the host's gesture is. Opening and closing last while the message thread tells the host, so that the
        thread that stops the host listening never ends a gesture whose start the host has not heard yet. */
    enum class HostGesture
    {
        closed,
        opening,
        open,
        closing
    };

    std::atomic<HostGesture> hostGesture { HostGesture::closed };
    std::atomic<bool> gestureBeginPending { false };
    std::atomic<bool> gestureEndPending { false };
    std::atomic<bool> pressPending { false };
    std::atomic<float> pressedValue { 0.0f };
    std::atomic<bool> hostNotificationPending { false };
    std::atomic<bool> facesHost { false };
    std::atomic<bool> hostListening { false };
    DeferredCall notifications { [this] { deliverNotifications(); } };

    JUCE_DECLARE_WEAK_REFERENCEABLE (MidiParam)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiParam)
};

} // namespace spinroll
