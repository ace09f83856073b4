/*
 * Ties MIDI messages to one control: learns mappings, stores them in the settings and turns
 * matching messages into values. mapNextMidi() makes room and raises the learning flag; the next
 * fitting message goes through learn(), which adds the live mapping and leaves a copy in
 * learnedMapping; storeLearnedMapping() later writes that copy to the settings tree. The spin lock
 * guards the live mappings and is shared with the audio thread, so their storage grows and is
 * freed outside it. The settings lock guards the tree and the device list. Where both are held,
 * the settings lock is taken first.
 */
#include "core/params/MidiLearner.h"

#include "core/SettingsLock.h"
#include "support/AudioThreadScope.h"
#include "support/SafeFiles.h"
#include "ui/widgets/DisplayWindow.h"

namespace spinroll
{
namespace
{
using Lock = juce::SpinLock::ScopedLockType;

const juce::Identifier mapType { "midiMap" }, fineKey { "fine" };

constexpr int longestChannelMessage = 3;
constexpr float controllerSteps = 127.0f;

// The first match wins, and an empty device matches mappings from any device. The caller holds the
// lock, and the pointer is good only while it does.
MidiMessageParsed* findMapping (std::vector<MidiMessageParsed>& mappings, const juce::MidiMessage& message,
                                const juce::String& device, bool allBytes, bool includeFine)
{
    for (auto& mapping : mappings)
        if ((includeFine || ! mapping.fine) && (device.isEmpty() || device == mapping.device)
            && mapping.isEqualTo (message, allBytes))
            return &mapping;

    return nullptr;
}

// Channels are not compared: controller 7 on channel 1 and on channel 2 are the same here, and so
// are a note's on and off.
bool haveSameNumber (const juce::MidiMessage& a, const juce::MidiMessage& b)
{
    if (a.isController() && b.isController())
        return a.getControllerNumber() == b.getControllerNumber();

    return a.isNoteOnOrOff() && b.isNoteOnOrOff() && a.getNoteNumber() == b.getNoteNumber();
}

/** Keeps the controller step that `coarse` lies in, and lets `fine` choose the place within it. */
float refine (float coarse, float fine)
{
    // A coarse value of 64/127 times 127 may come out just under 64, and the floor would then lose
    // a step. With fine at 0.5 the result is 64.5/127.
    constexpr float roundingAllowance = 1.0e-3f;
    return (std::floor (coarse * controllerSteps + roundingAllowance) + fine) / controllerSteps;
}
} // namespace

MidiLearner::MidiLearner() = default;
MidiLearner::~MidiLearner() = default;

void MidiLearner::setName (const juce::String& newName)
{
    {
        // The old name ends up in swapped, which outlives the guard, so its text is freed after
        // the lock is released.
        auto swapped = newName;
        const Lock guard (lock);
        name.swapWith (swapped);
    }

    // An id that was chosen already stays, because getMapNode() finds the stored mappings by it.
    if (newName.isNotEmpty() && getId().toString() == "none")
        setId (newName);
}

juce::String MidiLearner::getName() const
{
    const Lock guard (lock);
    return name;
}

void MidiLearner::setId (const juce::String& text)
{
    if (const auto cleaned = toIdentifierText (text); cleaned.isNotEmpty())
    {
        const juce::Identifier newId (cleaned);
        const Lock guard (lock);
        id = newId;

        if (name.isEmpty())
            name = text;
    }
}

juce::Identifier MidiLearner::getId() const
{
    const Lock guard (lock);
    return id;
}

void MidiLearner::sendChangeMessageSoon()
{
    if (! AudioThreadScope::isActive() && juce::MessageManager::existsAndIsCurrentThread())
        sendChangeMessage();
    else
        messageThreadWork.trigger();
}

void MidiLearner::deliverMessages()
{
    storeLearnedMapping();
    sendChangeMessage();
}

//==============================================================================
void MidiLearner::mapNextMidi()
{
    // learnedMapping holds one mapping, so an earlier one is stored before the next can replace
    // it.
    storeLearnedMapping();

    // The audio thread adds the mapping, and must find room for it.
    makeRoom (1);
    // Raised only after the room is made, because learn() ends the learning with nothing mapped
    // when it finds none.
    learning = true;
    displayMessageWindow (" Waiting for Midi ");
    sendChangeMessageSoon();
}

/** The audio thread takes the lock, so the storage grows outside it and is handed over, and the old one is freed
    outside it too. */
void MidiLearner::makeRoom (size_t numMore)
{
    for (;;)
    {
        std::vector<MidiMessageParsed> grown;
        size_t wanted = 0;

        {
            const Lock guard (lock);
            wanted = mappings.size() + numMore;

            if (wanted <= mappings.capacity())
                return;
        }

        // With 3 mappings in room for 4 and 2 more wanted, this reserves 5. If one is learned
        // meanwhile, 4 + 2 no longer fits in 5 and the loop goes round again.
        grown.reserve (wanted);
        const Lock guard (lock);

        // The audio thread may have learned a mapping meanwhile.
        if (mappings.size() + numMore <= grown.capacity())
        {
            std::ranges::move (mappings, std::back_inserter (grown));
            mappings.swap (grown);
            return;
        }
    }
}

void MidiLearner::append (MidiMessageParsed mapping)
{
    // While learning, the audio thread may yet add one of its own.
    const auto room = [this] { return learning ? size_t { 2 } : size_t { 1 }; };

    for (;;)
    {
        makeRoom (room());
        const Lock guard (lock);

        // Both the size and the learning flag may have changed since makeRoom(), so the room is
        // counted again under the lock that covers the push.
        if (mappings.size() + room() <= mappings.capacity())
        {
            mappings.push_back (std::move (mapping));
            numMappings = (int) mappings.size();
            return;
        }
    }
}

// Call with the settings lock held and the spin lock free: getId() takes the spin lock, which one
// thread cannot take twice.
juce::ValueTree MidiLearner::getMapNode()
{
    return settings.getOrCreateChildWithName (getId(), nullptr).getOrCreateChildWithName (mapType, nullptr);
}

void MidiLearner::mapMidiCommand (const MidiMessageParsed& mapping)
{
    // Ends a learning in progress, so that the next message is not mapped as well.
    learning = false;
    append (mapping);

    const ScopedSettingsLock settingsLock;
    devices.addIfNotAlreadyThere (mapping.device);
    getMapNode().addChild (mapping.toTree(), 0, nullptr);
    sendChangeMessageSoon();
}

bool MidiLearner::learn (const juce::MidiMessage& message, const juce::String& device)
{
    const MidiMessageParsed mapping (message, device);

    {
        // Taking the learning and storing what it learned are one step, so that a clear comes wholly before or after.
        // The room was made when the learning began, and a clear takes it away.
        const Lock guard (lock);

        // The flag falls even when there is no room, and a second caller finds it down, so one
        // learning gives at most one mapping.
        if (! learning.exchange (false) || mappings.size() == mappings.capacity())
            return false;

        mappings.push_back (mapping);
        numMappings = (int) mappings.size();
        learnedMapping = mapping;
    }

    lastMidiTime = message.getTimeStamp();
    messageThreadWork.trigger();
    return true;
}

void MidiLearner::storeLearnedMapping()
{
    // Taken out in one step, so that two calls cannot store it twice. The lambda also lets go of
    // the spin lock before the settings lock is taken.
    const auto mapping = [this]
    {
        const Lock guard (lock);
        return std::exchange (learnedMapping, std::nullopt);
    }();

    if (! mapping)
        return;

    {
        const ScopedSettingsLock settingsLock;
        devices.addIfNotAlreadyThere (mapping->device);
        getMapNode().addChild (mapping->toTree(), 0, nullptr);
    }

    displayMessageWindow ("Mapped " + mapping->device + mapping->message.getDescription());
}

void MidiLearner::setAsFineMessage (const juce::MidiMessage& message, bool fine)
{
    {
        const Lock guard (lock);

        for (auto& mapping : mappings)
            if (haveSameNumber (mapping.message, message))
                mapping.fine = fine;
    }

    const ScopedSettingsLock settingsLock;

    for (auto entry : getMapNode())
        if (haveSameNumber (MidiMessageParsed::fromTree (entry).message, message))
            entry.setProperty (fineKey, fine, nullptr);
}

void MidiLearner::clearMap()
{
    // Takes over the old storage and frees it after the lock is released.
    std::vector<MidiMessageParsed> removed;

    {
        const Lock guard (lock);
        learning = false;
        mappings.swap (removed);
        // Otherwise a mapping learned just before would still be written to the emptied tree.
        learnedMapping.reset();
        numMappings = 0;
    }

    const ScopedSettingsLock settingsLock;
    getMapNode().removeAllChildren (nullptr);
    sendChangeMessageSoon();
}

void MidiLearner::loadMap (juce::ValueTree newSettings)
{
    if (! newSettings.isValid())
        return;

    const ScopedSettingsLock settingsLock;
    settings = newSettings;
    // Mappings already live are kept. The list grows with each addition, so an entry that the tree
    // holds twice is added once.
    auto known = getMappings();

    for (const auto& entry : getMapNode())
    {
        const auto mapping = MidiMessageParsed::fromTree (entry);

        if (std::ranges::any_of (known, [&] (const auto& other) { return other.isEqualTo (mapping); }))
            continue;

        known.push_back (mapping);
        append (mapping);
        devices.addIfNotAlreadyThere (mapping.device);
    }
}

std::optional<MidiMessageParsed> MidiLearner::getMapping (int index) const
{
    const Lock guard (lock);
    return juce::isPositiveAndBelow (index, mappings.size()) ? std::optional (mappings[(size_t) index]) : std::nullopt;
}

std::vector<MidiMessageParsed> MidiLearner::getMappings() const
{
    // Grows outside the lock, which getMapping() takes for one copy at a time. A mapping added
    // meanwhile may be included, and a clear ends the loop early.
    std::vector<MidiMessageParsed> copy;

    while (const auto mapping = getMapping ((int) copy.size()))
        copy.push_back (*mapping);

    return copy;
}

juce::StringArray MidiLearner::getDevices() const
{
    const ScopedSettingsLock settingsLock;
    return devices;
}

//==============================================================================
bool MidiLearner::processMidi (const juce::MidiBuffer& in, juce::MidiBuffer&, const juce::String& device,
                               float currentValue)
{
    if (! mayTakeMidi())
        return false;

    // A fine message refines the last coarse value of this buffer or, before one comes, the
    // current value.
    auto coarseValue = currentValue;
    auto matched = false;

    for (const auto event : in)
    {
        // A longer message is System Exclusive, and copying one allocates.
        if (event.numBytes > longestChannelMessage)
            continue;

        const auto message = event.getMessage();

        if (! message.isNoteOnOrOff() && ! message.isController())
            continue;

        if (learning && learn (message, device))
            continue;

        if (isMappedTo (message, device, false, false))
        {
            coarseValue = getNormalizedValue (message);
            match (coarseValue, event.samplePosition);
            matched = true;
        }
        else if (isMappedTo (message, device, false, true))
        {
            // Reached only when no coarse mapping fits, so the mapping found here is a fine one.
            match (refine (coarseValue, getNormalizedValue (message)), event.samplePosition);
            matched = true;
        }
    }

    return matched;
}

bool MidiLearner::processMidiMessage (const juce::MidiMessage& message, const juce::String& device)
{
    if (midiOff)
        return false;

    // Anything that cannot be learned, such as a clock tick, leaves the control waiting.
    if (learning)
    {
        // Notes off are left out, so releasing a key pressed earlier is not learned.
        if (message.isNoteOn() || message.isController() || message.isPitchWheel())
            learn (message, device);

        return false;
    }

    // Fine mappings are passed over here; only processMidi() keeps the coarse value that they
    // refine.
    if (! isMappedTo (message, device, false, false))
        return false;

    match (getNormalizedValue (message), message.getTimeStamp());
    return true;
}

void MidiLearner::match (float value, double time)
{
    onMidiMatched (value, time);
    lastMidiTime = time;
}

// More than a question: it also notes the value in the mapping, which isCurrentlyHeld() reads
// later.
bool MidiLearner::isMappedTo (const juce::MidiMessage& message, const juce::String& device, bool allBytes,
                              bool includeFine)
{
    const Lock guard (lock);
    auto* mapping = findMapping (mappings, message, device, allBytes, includeFine);

    if (mapping != nullptr)
        mapping->currentValue = getNormalizedValue (message);

    return mapping != nullptr;
}

bool MidiLearner::isEncoder (const juce::MidiMessage& message) const
{
    const Lock guard (lock);
    // The device is not asked for, so the first mapping of this message decides.
    const auto found = std::ranges::find_if (mappings, [&] (const auto& m) { return m.isEqualTo (message, false); });
    return found != mappings.end() && found->encoder;
}

bool MidiLearner::isCurrentlyHeld() const
{
    const Lock guard (lock);
    // Only a full value counts as held, not 0.99.
    return std::ranges::any_of (mappings, [] (const auto& mapping) { return mapping.currentValue == 1.0f; });
}

float MidiLearner::getNormalizedValue (const juce::MidiMessage& message) noexcept
{
    return MidiMessageParsed::normalisedValueOf (message);
}

void MidiLearner::broadcastMidiFromChange (float value)
{
    constexpr int samplePosition = 1;
    const auto level = juce::jlimit (0.0f, 1.0f, value);
    const Lock guard (lock);

    for (auto& mapping : mappings)
    {
        auto& message = mapping.message;
        mapping.value = value;
        // This changes notes only, so a controller event is built anew below; a level of 0.5
        // becomes 63, as 63.5 is cut off.
        message.setVelocity (level);

        if (message.isController())
            outgoingMidi.addEvent (juce::MidiMessage::controllerEvent (message.getChannel(),
                                                                       message.getControllerNumber(),
                                                                       (int) (level * controllerSteps)),
                                   samplePosition);
        else
            outgoingMidi.addEvent (message.isNoteOnOrOff() ? message : juce::MidiMessage(), samplePosition);
    }
}

juce::MidiBuffer MidiLearner::takeOutgoingMidi()
{
    const Lock guard (lock);
    return std::exchange (outgoingMidi, {});
}

//==============================================================================
juce::PopupMenu MidiLearner::buildMenu (juce::Colour mappingColour) const
{
    juce::PopupMenu menu;
    menu.addItem (addTriggerId, "Add Midi Trigger");
    menu.addItem (clearShortcutsId, "Clear Shortcuts");

    const auto all = getMappings();

    if (! all.empty())
        menu.addSectionHeader ("Mapped:");

    // Newest first, while the id keeps the place in the vector: of three mappings, the offsets run
    // 2, 1, 0.
    for (auto i = (int) all.size(); --i >= 0;)
        menu.addColouredItem (firstMappingId + i, all[(size_t) i].message.getDescription(), mappingColour);

    return menu;
}

juce::PopupMenu MidiLearner::getMidiLearnMenu() const
{
    return buildMenu ({});
}

void MidiLearner::midiMenuCallback (int menuId)
{
    if (menuId == addTriggerId)
        mapNextMidi();
    else if (menuId == clearShortcutsId)
        clearMap();
}

bool MidiLearner::displayMenuIfAppropriate (juce::Component* target)
{
    if (learning)
    {
        mapNextMidi();
        return true;
    }

    if (const auto keys = juce::ModifierKeys::currentModifiers; ! keys.isCtrlDown() && ! keys.isRightButtonDown())
        return false;

    // The menu answers later, when the learner may be gone; the weak reference then gives null,
    // which myMenuCallback() ignores.
    buildMenu (juce::Colours::green)
        .showMenuAsync (juce::PopupMenu::Options().withTargetComponent (target),
                        [learner = juce::WeakReference<MidiLearner> (this)] (int result)
                        { myMenuCallback (result, learner); });
    return true;
}

MidiGlowEffect* MidiLearner::getGlowEffect()
{
    // The radius of 0 and the transparent colour below leave applyEffect() with only the plain
    // image to show.
    if (learning)
        glow.setGlow (3.0f, isMappedToMidi() ? juce::Colours::orange : juce::Colours::green);
    else
        glow.setGlow (0.0f, juce::Colours::transparentBlack);

    return &glow;
}

void myMenuCallback (int menuId, MidiLearner* learner)
{
    if (learner != nullptr)
        learner->midiMenuCallback (menuId);
}

} // namespace spinroll
