#include "core/params/MidiParam.h"

#include "core/params/ParameterChanges.h"
#include "support/AudioThreadScope.h"
#include "support/PluginMessageThread.h"

#include <thread>

namespace spinroll
{
namespace
{
constexpr int hostParameterVersion = 1;
constexpr int gestureTimerMs = 10;
constexpr double gestureTailSeconds = 0.1;

/** How long the end of a gesture waits for the message thread to finish telling the host of its start. */
constexpr juce::uint32 gestureStartWaitMs = 50;
constexpr int stepsWhenQuantised = 32767;

/** Readers hold a value object's pointer for one call or one block; this is far longer than either. */
constexpr juce::uint32 replacedObjectLifeMs = 30000;

juce::String idOfAlias (const juce::String& id, const MidiParam& other)
{
    return id.isNotEmpty() ? id : other.getId().toString();
}
} // namespace

std::atomic<bool> DawSupportsSyncAutomation { true };

MidiParam::MidiParam (const juce::String& id, ParameterValueObject::Ptr valueObject)
    : RangedAudioParameter (juce::ParameterID (id, hostParameterVersion), id)
{
    // JUCE makes the shared part of weak references on first use, which must not be left to racing threads.
    juce::ignoreUnused (juce::WeakReference<MidiParam> (this));

    setId (id);
    setParam (valueObject.get());
}

MidiParam::MidiParam (const juce::String& id, const Range& range) : MidiParam (id, ParameterValueObject::Ptr())
{
    setQProps (QuantizeType::unquantized, range);
}

MidiParam::MidiParam (const ParamSpec& spec) : MidiParam (spec.id, Range (spec.start, spec.end))
{
    setUnits (spec.units);
    getParam()->setInteger (spec.integer);

    if (spec.midPoint)
        setSkewFactorFromMidPoint (*spec.midPoint);
    else
        setSkewFactor (spec.skew);

    if (spec.defaultValue)
        setDefaultValue (*spec.defaultValue, false);

    getParam()->applyValue (spec.value);
}

MidiParam::MidiParam (const juce::String& id, MidiParam& other)
    : MidiParam (idOfAlias (id, other), ParameterValueObject::Ptr (other.getParam()))
{
    setSaveMode (other.getSaveMode());
    linkToParam (&other, true);
}

MidiParam::~MidiParam()
{
    notifications.cancel();
    stopTimer();
    getParam()->remove_PVO_Listener (this);
}

void MidiParam::makeSwitch (PressMode mode)
{
    setMaxRange (0.0f, 1.0f);
    getParam()->setInteger (true);
    setPressMode (mode);
}

//==============================================================================
void MidiParam::updateValue (float normalised, bool notify, double time)
{
    if (! std::isnan (normalised))
        applyValue (convertFrom0to1 (isInverted() ? 1.0f - normalised : normalised), notify, time);
}

void MidiParam::setParamValue (float valueInUnits, bool notify, double time)
{
    if (std::isnan (valueInUnits))
        return;

    // Only mirroring needs the way through a position, which costs precision.
    if (isInverted())
        updateValue (convertTo0to1 (valueInUnits), notify, time);
    else
        applyValue (valueInUnits, notify, time);
}

void MidiParam::noteUnchangedSet() noexcept
{
    // The audio thread sets some values in every block, and a gesture's tail is far longer than a block: the time at
    // which the block began spares a read of the clock.
    lastUpdateTicks.store (AudioThreadScope::isActive() ? AudioThreadScope::getStartTicks()
                                                        : juce::Time::getHighResolutionTicks(),
                           std::memory_order_relaxed);
}

void MidiParam::applyValue (float valueInUnits, bool notify, double time)
{
    auto& value = *getParam();
    noteUnchangedSet();

    if (! value.applyValue (valueInUnits))
        return;

    if (value.isRealTime())
        value.addRealTimePoint (value.getValue(), (float) time);

    notePress();

    if (notify)
    {
        value.sendMessage (true);
        hostNotificationPending = ! ScopedHostSilence::isActive();
    }

    notifications.trigger();

    if (onChange != nullptr)
        onChange();
}

float MidiParam::getValue() const
{
    const auto position = getParam()->getNormalisedValue();
    return isInverted() ? 1.0f - position : position;
}

void MidiParam::setValue (float normalised)
{
    if (normalised != getValue())
        updateValue (normalised, false);

    // The range holds a value beyond it to its end and keeps the last one for no number at all, but a host's wrapper
    // passes on what it sent: told of the value kept, the host shows and stores that.
    if (! (normalised >= 0.0f && normalised <= 1.0f))
        notifyHost();
}

thread_local int MidiParam::ScopedHostSilence::depth = 0;

void MidiParam::notifyHost() noexcept
{
    if (! ScopedHostSilence::isActive())
        hostNotificationPending = true;

    notifications.trigger();
}

void MidiParam::setHostListening (bool isListening) noexcept
{
    // A gesture that the host has heard begin hears its end before the host stops listening, or it would stay open.
    // The message thread may be telling the host of its start at this moment: the end waits for that, but not long.
    for (const auto giveUp = juce::Time::getMillisecondCounter() + gestureStartWaitMs;
         ! isListening && isRegistered() && juce::Time::getMillisecondCounter() <= giveUp;)
    {
        auto state = hostGesture.load();

        if (state == HostGesture::open && hostGesture.compare_exchange_strong (state, HostGesture::closing))
        {
            endChangeGesture();
            hostGesture = HostGesture::closed;
            break;
        }

        if (state != HostGesture::opening && state != HostGesture::open)
            break;

        std::this_thread::yield();
    }

    hostListening = isListening;

    if (isListening && (hostNotificationPending || gestureEndPending))
        notifications.trigger();
}

bool MidiParam::mayTellHost() const noexcept
{
    return hostListening || ! facesHost || ! isPluginsOwnMessageThread();
}

void MidiParam::PVO_Changed (ParameterValueObject& changed)
{
    if (&changed != getParam())
        return;

    if (isRegistered() && ! isAutomating())
        notifyHost();

    notePress();
    sendChangeMessageSoon();
}

void MidiParam::notePress() noexcept
{
    if (const auto value = getValue(); getPressMode() == PressMode::momentary && value > 0.0f)
    {
        pressedValue = value;
        pressPending = true;
    }
}

void MidiParam::deliverNotifications()
{
    static const juce::Identifier valueKey { "value" };
    const juce::WeakReference<MidiParam> self (this);

    if (gestureBeginPending.exchange (false))
        setHostGesture (true);

    if (! DawSupportsSyncAutomation && hostGesture == HostGesture::open && ! isTimerRunning())
        startTimer (gestureTimerMs);

    paramState.setProperty (valueKey, getValue(), nullptr);

    if (! mayTellHost())
        return;

    const bool wasPressed = pressPending.exchange (false);

    if (self != nullptr && hostNotificationPending.exchange (false))
    {
        // The listeners hear of a value when it is delivered, so a press and its release between two deliveries (a
        // quick click, a short MIDI note) would reach them as no press at all.
        if (wasPressed && getValue() == 0.0f)
            sendValueChangedMessageToListeners (pressedValue);

        if (self != nullptr)
            sendValueChangedMessageToListeners (getValue());
    }

    if (self != nullptr && DawSupportsSyncAutomation && gestureEndPending.exchange (false) && ! isGesturing())
        setHostGesture (false);
}

void MidiParam::onMidiMatched (float value, double time)
{
    const auto mode = getPressMode();

    if (value == 0.0f && (mode == PressMode::toggle || (mode == PressMode::momentary && isCurrentlyHeld())))
        return;

    if (mode == PressMode::toggle)
        value = (getParamValue() >= 0.5f) != isInverted() ? 0.0f : 1.0f;

    // A gesture that the mouse has under way is the mouse's to end.
    const auto ownsGesture = ! isGesturing();
    startGesture();
    updateValue (value, true, time);

    if (ownsGesture)
        endGesture();
}

//==============================================================================
void MidiParam::setRange (float start, float end)
{
    const auto current = getCurrentRange(), widest = getMaxRange();

    if (start == current.start && end == current.end)
        return;

    const auto before = getParam()->getUnmodulatedValue();

    if ((widest.start == 0.0f && widest.end == 1.0f) || start < widest.start || end > widest.end)
        setMaxRange (start, end);

    getParam()->setRange (start, end);
    applyValue (juce::jlimit (start, std::max (start, end), before), true, 0.0);
    sendChangeMessageSoon();
}

float MidiParam::getSkewedValue (float position) const
{
    const auto skew = getMaxRange().skew;
    return skew == 1.0f ? position : std::pow (juce::jlimit (0.0f, 1.0f, position), 1.0f / skew);
}

float MidiParam::getUnskewedValue (float proportion) const
{
    return proportion > 0.0f ? std::pow (std::min (proportion, 1.0f), getMaxRange().skew) : 0.0f;
}

void MidiParam::setUnits (const juce::String& units)
{
    if (units != "meas" || getParam()->getQProps (QuantizeType::beat).active)
        getParam()->setCurrentUnits (units);
}

void MidiParam::setQProps (QuantizeType type, const Range& range, int key, bool keySelectable)
{
    getParam()->setQProps (type, range, key, keySelectable);
}

//==============================================================================
void MidiParam::setParam (ParameterValueObject* newObject)
{
    const ParameterValueObject::Ptr next (newObject != nullptr ? newObject : new ParameterValueObject());
    const auto now = juce::Time::getMillisecondCounter();
    const juce::ScopedLock guard (linkLock);

    if (next == getParam())
        return sendChangeMessageSoon();

    if (usesModBuffer())
        next->allocateModBuffer();

    if (auto* old = object.exchange (next.get()))
    {
        old->remove_PVO_Listener (this);
        heldObjects.back().replacedAt = now;
        setHostGesture (false);
        sendChangeMessageSoon();
    }

    std::erase_if (heldObjects, [now] (const auto& held) { return now - held.replacedAt > replacedObjectLifeMs; });
    heldObjects.push_back ({ next, now });
    next->add_PVO_Listener (this);
    next->addHolder (changeSlot);
    ParameterChanges::noteFor (changeSlot);
}

void MidiParam::setChangeOwner (const ParameterChanges::Owner& owner)
{
    const juce::ScopedLock guard (linkLock);
    changeSlot = owner.getSlot();
    getParam()->addHolder (changeSlot);
    ParameterChanges::noteFor (changeSlot);
}

void MidiParam::linkToParam (MidiParam* other, bool takeName, bool)
{
    if (other == nullptr)
    {
        setName ({});
        return setParam (nullptr);
    }

    labelPrefix = other->labelPrefix;

    if (takeName)
        setName (other->getName());

    setParam (other->getParam());
}

//==============================================================================
void MidiParam::startGesture()
{
    if (isGesturing())
        return;

    if (DawSupportsSyncAutomation)
        tellHostOfGesture (true);

    getParam()->setGesturing (true);
}

void MidiParam::endGesture()
{
    if (DawSupportsSyncAutomation)
        tellHostOfGesture (false);

    getParam()->setGesturing (false);
}

void MidiParam::tellHostOfGesture (bool isStarting)
{
    // JUCE walks the processor's listeners without their lock, so another thread than the message thread (the audio
    // thread, for a MIDI match) leaves it to the message thread, in order with the value that it sets meanwhile.
    if (juce::MessageManager::existsAndIsCurrentThread())
        return setHostGesture (isStarting);

    if (! isRegistered())
        return;

    (isStarting ? gestureBeginPending : gestureEndPending) = true;
    notifications.trigger();
}

void MidiParam::gestureChanged (ParameterValueObject& value)
{
    if (! isRegistered())
        return;

    if (! DawSupportsSyncAutomation)
    {
        gestureBeginPending = gestureBeginPending || value.isGesturing();
        notifications.trigger();
    }
    else if (! value.isGesturing())
    {
        tellHostOfGesture (false); // An alias has ended what this parameter began.
    }
}

void MidiParam::setHostGesture (bool shouldBeOpen)
{
    auto from = shouldBeOpen ? HostGesture::closed : HostGesture::open;

    if (! isRegistered() || ! mayTellHost()
        || ! hostGesture.compare_exchange_strong (from, shouldBeOpen ? HostGesture::opening : HostGesture::closing))
        return;

    if (shouldBeOpen)
        beginChangeGesture();
    else
        endChangeGesture();

    hostGesture = shouldBeOpen ? HostGesture::open : HostGesture::closed;
}

void MidiParam::timerCallback()
{
    const auto sinceUpdate = juce::Time::getHighResolutionTicks() - lastUpdateTicks.load (std::memory_order_relaxed);

    if (isGesturing() || sinceUpdate < juce::Time::secondsToHighResolutionTicks (gestureTailSeconds) || ! mayTellHost())
        return;

    stopTimer();
    setHostGesture (false);
}

//==============================================================================
bool MidiParam::isAutomating() const noexcept
{
    const auto& value = *getParam();
    auto sum = 0.0f;

    for (auto slot = value.getNumModScalars(); --slot >= 0;)
        sum += value.getModScalar (slot);

    return sum != 0.0f;
}

void MidiParam::setUsesModBuffer (bool shouldUse)
{
    if (shouldUse)
        getParam()->allocateModBuffer();

    modBufferUsed = shouldUse;
}

void MidiParam::setValueLabels (const juce::StringArray& labels, bool shouldShow)
{
    valueLabels = labels;
    showLabels = shouldShow;
}

juce::String MidiParam::getCurrentValueAsText() const
{
    return juce::String (getParamValue(), 2, false);
}

bool MidiParam::isBoolean() const
{
    const auto range = getMaxRange();
    return range.start == 0.0f && range.end == 1.0f && getParam()->isInteger();
}

int MidiParam::getNumSteps() const
{
    const auto range = getMaxRange();

    if (getParam()->isInteger())
        return (int) (range.end - range.start) + 1;

    return isQuantizing() ? stepsWhenQuantised : RangedAudioParameter::getNumSteps();
}

} // namespace spinroll
