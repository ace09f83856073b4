/*
 * Turns a value that was set into the one that processing reads. A set value is stored with its
 * position in the maximum range, then the modulation sum is added to that position, and the result
 * is held in the current range. Each quantise type has its own record of ranges, and the active
 * type decides which record applies. A spin lock guards the records and orders the writers, and a
 * separate lock guards the listeners, who are called after the spin lock is released. Changes of
 * ranges or rules clear a flag that makes the next applyModulation() derive the value again.
 */
#include "core/params/ParameterValueObject.h"

#include "core/params/ParameterChanges.h"
#include "support/AudioThreadScope.h"

namespace spinroll
{
namespace
{
using Lock = juce::SpinLock::ScopedLockType;
using Range = ParameterValueObject::Range;

/** A range whose start is not below its end holds only its start, and so does any range for what is not a number. */
float clampTo (const Range& range, float x) noexcept
{
    return x > range.start ? std::min (x, std::max (range.start, range.end)) : range.start;
}

float snapTo (const Range& range, float x)
{
    return range.end > range.start ? range.snapToLegalValue (clampTo (range, x)) : range.start;
}

float toPosition (const Range& range, float x)
{
    // With a range of -24 to 24 and no skew, 12 gives 0.75. An empty or reversed range gives 0
    // instead of a division by zero.
    return range.end > range.start ? range.convertTo0to1 (snapTo (range, x)) : 0.0f;
}

float fromPosition (const Range& range, float position)
{
    // A position that is not a number fails the comparison and becomes 0. One above 1, as
    // modulation can produce, lands on the end of the range.
    return snapTo (range, range.convertFrom0to1 (position > 0.0f ? std::min (position, 1.0f) : 0.0f));
}

// Linear, without the range's skew, and not clamped: a value outside the range gives less than 0
// or more than 1.
float proportionOf (const Range& range, float x) noexcept
{
    return range.end != range.start ? (x - range.start) / (range.end - range.start) : 0.0f;
}

// Changes the ends alone, so the skew and the interval survive. Assigning a new range would reset
// them.
void setEnds (Range& range, float start, float end) noexcept
{
    range.start = start;
    range.end = end;
}

const juce::String& unitsOf (QuantizeType type)
{
    // Indexed by the number of the quantise type, so the order of the texts must follow that of
    // the enum.
    static const std::array<juce::String, 3> units { "", "meas", "semis" };
    return units[(size_t) type];
}
} // namespace

ParameterValueObject::ParameterValueObject()
{
    // The unquantised record is left with the default range of 0 to 1. Neither of the types set up
    // here is marked active, since that happens when one is chosen or given its properties.
    const auto setUp = [this] (QuantizeType type, const Range& range)
    {
        record (type).maxRange = record (type).currentRange = range;
        record (type).units = unitsOf (type);
    };

    setUp (QuantizeType::beat, { 1.0f / 64.0f, 4.0f });
    setUp (QuantizeType::pitch, { -24.0f, 24.0f });
}

ParameterValueObject::~ParameterValueObject() = default;

//==============================================================================
// The values are written only under the lock, which orders the writers: a plain load and store do what an exchange
// would, without the locked instruction. Readers are told of a change by ParameterChanges, which publishes the stores.

void ParameterValueObject::storeUnmodulated (float valueInUnits)
{
    unmodulatedValue.store (valueInUnits, std::memory_order_relaxed);
    // Cleared on every store, because the processed value may no longer follow from the set one. A
    // caller that knows better sets it again afterwards, as applyValue() does.
    valueIsAtRest.store (false, std::memory_order_relaxed);

    // The change is noted only if the position moved. Two set values beyond the end of the range
    // share position 1, so going from one to the other notes nothing here.
    if (const auto position = toPosition (record (quantizeType).maxRange, valueInUnits);
        normalisedValue.load (std::memory_order_relaxed) != position)
    {
        normalisedValue.store (position, std::memory_order_relaxed);
        holders.note();
    }
}

bool ParameterValueObject::storeValue (float newValue)
{
    if (value.load (std::memory_order_relaxed) == newValue)
        return false;

    value.store (newValue, std::memory_order_relaxed);
    lastChangeTime.store (AudioThreadScope::millisecondsNow(), std::memory_order_relaxed);
    holders.note();
    return true;
}

float ParameterValueObject::deriveValue() const
{
    const auto& ranges = record (quantizeType);
    const auto sum = getModSum();

    // Without modulation the set value is used directly, which spares it the rounding of a trip
    // through its position. With a range of -24 to 24, a set value of 6 lies at 0.625, and a sum
    // of 0.25 takes it to 0.875, which is 18.
    auto x = sum == 0.0f ? getUnmodulatedValue() : fromPosition (ranges.maxRange, getNormalisedValue() + sum);
    // Quantising can step over an end of the range, so the result is snapped once more.
    x = snapTo (ranges.maxRange, quantizeLocked (snapTo (ranges.currentRange, x)));
    return integer ? (float) Q_Functions::truncate (x) : x;
}

// Clamps both values and reports whether the processed one moved. The set value is really cut
// here, so widening the range later does not bring it back.
bool ParameterValueObject::keepValueInside (const Range& range)
{
    storeUnmodulated (clampTo (range, getUnmodulatedValue()));
    return storeValue (clampTo (range, getValue()));
}

void ParameterValueObject::setValue (float newValue, bool notify)
{
    {
        // The block ends before the listeners are told: a listener may call getters that take this
        // lock, which the same thread cannot enter twice.
        const Lock guard (lock);

        if (! storeValue (newValue))
            return;

        storeUnmodulated (newValue);
    }

    if (notify)
        sendMessage (true);
}

float ParameterValueObject::getValueProp() const
{
    const Lock guard (lock);
    return proportionOf (record (quantizeType).currentRange, getValue());
}

void ParameterValueObject::setValueProp (float proportion)
{
    const auto range = getCurrentRange();
    // The proportion is not clamped. Half of a current range from -24 to 24 sets 0.
    setValue (juce::jmap (proportion, range.start, range.end), true);
}

bool ParameterValueObject::applyValue (float newValue)
{
    const Lock guard (lock);
    const auto& range = record (quantizeType).maxRange;

    // The set value itself is quantised, so the position the host sees lies on a step as well.
    storeUnmodulated (snapTo (range, quantizeLocked (snapTo (range, newValue))));
    // Must follow storeUnmodulated(), which clears the flag. With no modulation, the value stored
    // next is the one at rest, and applyModulation() can then skip its work.
    valueIsAtRest.store (getModSum() == 0.0f, std::memory_order_relaxed);
    return storeValue (deriveValue());
}

void ParameterValueObject::applyModulation()
{
    const auto sum = getModSum();

    // Tested before the lock is taken, so a parameter that is neither modulated nor changed costs
    // two loads per block. A sum that has just returned to 0 finds the flag down and gets one more
    // pass, which brings the unmodulated value back.
    if (sum == 0.0f && valueIsAtRest.load (std::memory_order_relaxed))
        return;

    const Lock guard (lock);
    const auto& ranges = record (quantizeType);

    valueIsAtRest.store (sum == 0.0f, std::memory_order_relaxed);
    // Under modulation the value is clamped to the current range but does not go through
    // quantizeLocked() or the whole-number cut.
    storeValue (sum == 0.0f
                    ? deriveValue()
                    : clampTo (ranges.currentRange, fromPosition (ranges.maxRange, getNormalisedValue() + sum)));
}

//==============================================================================
void ParameterValueObject::add_PVO_Listener (Listener* listener)
{
    const juce::ScopedLock guard (listenersLock);

    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void ParameterValueObject::remove_PVO_Listener (Listener* listener)
{
    // Waits while another thread is telling the listeners, so once this returns no call from that
    // thread to the removed listener is still running. A listener may also remove itself from
    // within its callback, since one thread can enter this lock again.
    const juce::ScopedLock guard (listenersLock);
    listeners.removeFirstMatchingValue (listener);
}

void ParameterValueObject::callListeners (void (Listener::*callback) (ParameterValueObject&))
{
    const juce::ScopedLock guard (listenersLock);
    tellListeners (callback);
}

void ParameterValueObject::tellListeners (void (Listener::*callback) (ParameterValueObject&))
{
    // Runs backwards, so a listener that removes itself does not make the loop skip another. If
    // more are removed, an index past the end yields null and is passed over.
    for (auto i = listeners.size(); --i >= 0;)
        if (auto* listener = listeners[i])
            (listener->*callback) (*this);
}

void ParameterValueObject::sendMessage (bool synchronous)
{
    if (! synchronous)
        return delayedMessage.trigger();

    if (! AudioThreadScope::isActive())
        return callListeners (&Listener::PVO_Changed);

    // An audio block never waits for the list: while another thread holds it, the listeners hear of the change from
    // the message thread a moment later.
    if (const juce::ScopedTryLock guard (listenersLock); guard.isLocked())
        tellListeners (&Listener::PVO_Changed);
    else
        delayedMessage.trigger();
}

void ParameterValueObject::setGesturing (bool isNowGesturing)
{
    // The exchange lets only the call that flips the flag tell the listeners, even if two threads
    // set the same state at once.
    if (gesture.exchange (isNowGesturing) != isNowGesturing)
        callListeners (&Listener::gestureChanged);
}

void ParameterValueObject::setEnabled (bool shouldBeEnabled)
{
    if (enabled.exchange (shouldBeEnabled) != shouldBeEnabled)
        callListeners (&Listener::enabledChanged);
}

//==============================================================================
Range ParameterValueObject::getCurrentRange() const
{
    const Lock guard (lock);
    return record (quantizeType).currentRange;
}

Range ParameterValueObject::getMaxRange() const
{
    const Lock guard (lock);
    return record (quantizeType).maxRange;
}

Range ParameterValueObject::getBaseRange() const
{
    const Lock guard (lock);
    // The unquantised type's range, even while a beat or pitch type is active.
    return record (QuantizeType::unquantized).maxRange;
}

const Range& ParameterValueObject::getMaxRangeReference() const
{
    return record (quantizeType).maxRange;
}

float ParameterValueObject::convertTo0to1 (float valueInUnits) const
{
    const Lock guard (lock);
    return toPosition (record (quantizeType).maxRange, valueInUnits);
}

float ParameterValueObject::convertFrom0to1 (float position) const
{
    const Lock guard (lock);
    return fromPosition (record (quantizeType).maxRange, position);
}

void ParameterValueObject::setMaxRange (float start, float end)
{
    const Lock guard (lock);
    auto& ranges = record (quantizeType);

    setEnds (ranges.maxRange, start, end);
    setEnds (ranges.currentRange, start, end);
    // A value of 20 becomes 12 when the range shrinks to -12 to 12. Listeners are not told, so a
    // caller that wants them to hear has to send the message itself.
    keepValueInside (ranges.maxRange);
}

void ParameterValueObject::setRange (float start, float end)
{
    setRange (quantizeType, start, end);
}

void ParameterValueObject::setRange (QuantizeType type, float start, float end)
{
    const Lock guard (lock);
    setEnds (record (type).currentRange, start, end);
    // The set value is kept and the processed one waits for the next applyModulation(). A set
    // value of 10 is read as 5 once the current range ends at 5, and as 10 again after it is
    // widened.
    valueIsAtRest = false;
}

void ParameterValueObject::resetToMaxRange()
{
    const Lock guard (lock);
    record (quantizeType).currentRange = record (quantizeType).maxRange;
    valueIsAtRest = false;
}

void ParameterValueObject::resetRanges()
{
    // Comes first, so that setQProps() finds the type active and brings the value into the default
    // range of 0 to 1.
    quantizeType = QuantizeType::unquantized;
    setQProps (QuantizeType::unquantized, {}, 0, false);
}

void ParameterValueObject::copyRanges (const ParameterValueObject& other)
{
    for (const auto type : { QuantizeType::unquantized, QuantizeType::beat, QuantizeType::pitch })
    {
        // Copied before this object's lock is taken, so the two locks are never held together and
        // two objects that copy from each other cannot deadlock. The active type of this object
        // stays as it was.
        const auto properties = other.getQProps (type);
        const Lock guard (lock);
        record (type) = properties;
        keepValueInside (record (quantizeType).maxRange);
    }
}

void ParameterValueObject::setSkewFactor (double skew)
{
    if (! std::isfinite (skew) || skew <= 0.0)
        return;

    const Lock guard (lock);
    // Positions are worked out with the maximum range, so its skew is the one that counts. Storing
    // the set value again derives its position under the new curve.
    record (quantizeType).maxRange.skew = (float) skew;
    storeUnmodulated (getUnmodulatedValue());
}

void ParameterValueObject::setSkewFactorFromMidPoint (double valueAtMiddle)
{
    // The lambda limits the lock to this step, because setSkewFactor() takes it again.
    const auto proportion = [&]
    {
        const Lock guard (lock);
        auto& range = record (quantizeType).maxRange;
        range.symmetricSkew = false;
        return (double) proportionOf (range, (float) valueAtMiddle);
    }();

    // Solves proportion ^ skew = 0.5. For 25 in a range of 0 to 100 the proportion is 0.25 and the
    // skew 0.5, since the root of 0.25 is 0.5. A middle on or outside an end gives a result that
    // is 0, negative or not finite, which setSkewFactor() ignores.
    setSkewFactor (std::log (0.5) / std::log (proportion));
}

void ParameterValueObject::setQProps (QuantizeType type, const Range& range, int key, bool keySelectable)
{
    const Lock guard (lock);
    auto& properties = record (type);
    properties.maxRange = properties.currentRange = range;

    if (type != QuantizeType::unquantized)
    {
        properties.active = true;
        properties.units = unitsOf (type);
    }

    if (type == QuantizeType::pitch)
    {
        properties.key = key;
        properties.keySelectable = keySelectable;
    }

    // Setting up a type that is not active leaves the value alone.
    if (type == quantizeType)
        keepValueInside (range);
}

ParameterValueObject::QuantProperties ParameterValueObject::getQProps (QuantizeType type) const
{
    const Lock guard (lock);
    return record (type);
}

void ParameterValueObject::setQKey (int key)
{
    const Lock guard (lock);
    record (QuantizeType::pitch).key = key;
    // The set value is quantised to the new key at the next applyModulation() without modulation.
    valueIsAtRest = false;
}

juce::String ParameterValueObject::getCurrentUnits() const
{
    const Lock guard (lock);
    return currentUnits;
}

void ParameterValueObject::setCurrentUnits (const juce::String& units)
{
    const Lock guard (lock);
    storeUnits (units);
}

void ParameterValueObject::storeUnits (const juce::String& units)
{
    if (units != currentUnits)
        currentUnits = record (QuantizeType::unquantized).units = units;
}

// Goes by the beat kind and the scale, not by the active type. The beat kind is asked first, in
// the same order as in quantizeLocked().
QuantizeType ParameterValueObject::getTypeOfDefault() const noexcept
{
    if (beatKind != BeatQuantizations::none)
        return QuantizeType::beat;

    return scale == MusicalScales::none ? QuantizeType::unquantized : QuantizeType::pitch;
}

float ParameterValueObject::getDefaultValue() const
{
    const Lock guard (lock);
    return record (getTypeOfDefault()).defaultValue;
}

void ParameterValueObject::setDefaultValue (float newDefault, bool isNormalised)
{
    const Lock guard (lock);
    // A default in units is measured linearly against the active type's maximum range: 0 in -24 to
    // 24 is stored as 0.5. A normalised one is stored as it comes, without clamping.
    record (getTypeOfDefault()).defaultValue =
        isNormalised ? newDefault : proportionOf (record (quantizeType).maxRange, newDefault);
}

//==============================================================================
void ParameterValueObject::setBeatQuant (BeatQuantizations::Beat kind)
{
    if (kind == BeatQuantizations::allInts || kind == BeatQuantizations::nearestInt)
        return setInteger (true);

    {
        const Lock guard (lock);
        beatKind = kind;
        quantizeType = kind == BeatQuantizations::none ? QuantizeType::unquantized : QuantizeType::beat;

        // Reads the type stored just above. Choosing a beat kind drops the scale, as a value
        // follows one kind of quantising at a time.
        if (isQuantizing())
        {
            record (QuantizeType::beat).active = true;
            scale = MusicalScales::none;
        }

        storeUnits (record (quantizeType).units);

        // Listeners hear of it only if clamping moved the processed value, and only after the lock
        // is released.
        if (! keepValueInside (record (quantizeType).currentRange))
            return;
    }

    sendMessage (true);
}

void ParameterValueObject::setPitchQuant (MusicalScales::Scale newScale)
{
    {
        const Lock guard (lock);
        scale = newScale;
        quantizeType = newScale == MusicalScales::none ? QuantizeType::unquantized : QuantizeType::pitch;

        if (auto& pitch = record (QuantizeType::pitch); isQuantizing())
        {
            pitch.active = true;
            // Choosing a scale opens the current range to the whole pitch range again, so an
            // earlier narrowing is lost. With the default ends, a value of 40 is then cut to 24.
            setEnds (pitch.currentRange, pitch.maxRange.start, pitch.maxRange.end);
            beatKind = BeatQuantizations::none;
        }

        storeUnits (record (quantizeType).units);

        if (! keepValueInside (record (quantizeType).currentRange))
            return;
    }

    sendMessage (true);
}

float ParameterValueObject::quantizeValue (float valueInUnits) const
{
    const Lock guard (lock);
    return quantizeLocked (valueInUnits);
}

float ParameterValueObject::quantizeLocked (float valueInUnits) const
{
    if (beatKind != BeatQuantizations::none)
        return (float) Q_Functions::Quantize (valueInUnits, beatKind);

    // Reached with no beat kind set, whether or not there is a scale.
    return Q_Functions::quantizeToScale (valueInUnits, scale, record (QuantizeType::pitch).key);
}

void ParameterValueObject::setInteger (bool shouldBeInteger) noexcept
{
    integer = shouldBeInteger;
    // The set value keeps its fraction, so turning the flag off lets the next applyModulation()
    // bring it back: 2.7 is read as 2 while the flag is set, and as 2.7 afterwards.
    valueIsAtRest = false;
}

//==============================================================================
void ParameterValueObject::setRealTime (bool shouldRecordPoints)
{
    if (shouldRecordPoints)
    {
        points.reserve (0);
        points.restart();
    }

    // Raised last, so that whoever sees the flag finds the points already restarted.
    realTime = shouldRecordPoints;
}

void ParameterValueObject::addRealTimePoint (float pointValue, float time)
{
    // The value comes from the latest point, not necessarily the one just added. If 0.8 stands at
    // time 2, adding 0.3 at time 1 leaves the value at 0.8. Listeners are not told.
    if (points.add ({ pointValue, time }))
        if (const auto latest = points.getLast())
            setValue (latest->value, false);
}

const float* ParameterValueObject::buildAutomationCurve (int numSamples, int sampleRate)
{
    // The target is the processed value, so block modulation is part of what the curve heads for.
    return points.buildCurve (numSamples, sampleRate, getValue());
}

} // namespace spinroll
