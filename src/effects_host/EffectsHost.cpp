/*
 * Runs plug-in slots over an audio block, one after the other, and blends the result with the
 * untouched input. Slots are added and swapped under growthLock, after which publishSlots() hands
 * a list of plain pointers to the audio thread, so that it need not lock the slot array. A running
 * count of slot changes lets restsOnSilence() and isLoading() skip the slots while nothing has
 * changed since they were all seen at rest. Scenes, MIDI maps and control ids address a slot by
 * its position in the chain.
 */
#include "effects_host/EffectsHost.h"

#include "core/DryBlend.h"
#include "core/InternalPlugin.h"
#include "support/BlockCopy.h"
#include "support/MidiCopy.h"

namespace spinroll
{
namespace
{
const juce::Identifier chainChild { "effectsChain" };
const juce::Identifier numSlotsKey { "numOfEffects" };

constexpr double mixRampSeconds = 0.05;
constexpr int reservedChannels = 4;

std::atomic<int> effectsHostCount { 0 };

juce::Identifier getSceneChildFor (int slot)
{
    return "effect" + juce::String (slot);
}

juce::ValueTree getMapChildFor (int slot, juce::ValueTree& settings)
{
    return settings.getOrCreateChildWithName ("plugRef" + juce::String (slot), nullptr);
}

// A missing count reads as 0 and becomes 1, so a tree without one still asks for a single slot. A
// count of 40 becomes 12.
int readNumSlots (const juce::ValueTree& tree)
{
    return std::clamp (static_cast<int> (tree[numSlotsKey]), 1, EffectsHost::maxLoadedSlots);
}
} // namespace

EffectsHost::EffectsHost (InternalPlugin* processor)
    : owner (processor),
      chainName (juce::var ("Effect Host " + juce::String (++effectsHostCount))),
      mix (ParamSpec { "FX Mix", 0.0f, 100.0f, 100.0f, 100.0f, "%" }),
      enable ("FX Enable", twoStateRange())
{
    mix.setName ("Master FX Mix");

    enable.getParam()->setInteger (true);
    enable.setDefaultValue (1.0f, true);
    enable.setParamValue (1.0f);

    // Both parameters report to the change count that readMixTarget() compares, so a change to
    // either makes it read the target again.
    for (auto* parameter : { &mix, &enable })
        parameter->setChangeOwner (getChangeOwner());

    // Gives the chain its first slot. The sample rate is still 0 here, so the slot is prepared
    // later, by prepareToPlay().
    appendSlot();
}

EffectsHost::~EffectsHost()
{
    const juce::MessageManagerLock messageLock (juce::Thread::getCurrentThread());
    // From here on, weak references to the chain, such as those in EffectsReferencer, read as
    // null.
    masterReference.clear();
    slotListener.cancel();

    // Slots are reference counted and may outlive the chain, so they must not keep it as a
    // listener.
    for (auto* slot : slots)
        slot->removeChangeListener (this);

    // Nothing may find the slots through the published list once they go, and they go not under the list's lock,
    // since a slot that goes closes its plug-in's windows.
    slotsOfBlock.replace (std::make_unique<Slots>());
    decltype (slots) released;
    released.swapWith (slots);
}

void EffectsHost::prepareToPlay (double sampleRate, int blockSize)
{
    // The block size is stored before the rate because appendSlot() on another thread takes a rate
    // above 0 as the sign that both are set.
    preparedBlockSize = blockSize;
    preparedSampleRate = sampleRate;

    for (int i = 0; i < getNumSlots(); ++i)
        if (auto* effect = getEffect (i))
            effect->prepareToPlay (sampleRate, blockSize);

    // Allocated here with room to spare, to keep that work off the audio thread. The last argument
    // keeps the present memory if it is already large enough.
    dryCopy.setSize (reservedChannels, InternalPlugin::blockHeadroom * std::max (0, blockSize), false, false, true);
    slotMidi.prepare();

    // At 48 kHz the ramp lasts 0.05 * 48000 = 2400 samples. finish() ends any fade that was under
    // way before the chain was prepared.
    mixRamp.setLength (static_cast<int> (mixRampSeconds * sampleRate));
    mixRamp.finish();
}

void EffectsHost::setPlayHead (juce::AudioPlayHead* playHead)
{
    for (int i = 0; i < getNumSlots(); ++i)
        if (auto* effect = getEffect (i))
            effect->setPlayHead (playHead);
}

/** Under growthLock, after every change to the slots or their order, so that a block takes no lock to find them. */
void EffectsHost::publishSlots()
{
    auto snapshot = std::make_unique<Slots>();

    {
        const juce::ScopedLock scope (slots.getLock());
        snapshot->assign (slots.begin(), slots.end());
    }

    // The list has to be replaced before the change is counted. The other way round,
    // restsOnSilence() could test the old list and store its result under the new count.
    slotsOfBlock.replace (std::move (snapshot));
    noteSlotsChanged();
}

void EffectsHost::processMidi (juce::MidiBuffer& midi, juce::MidiBuffer&)
{
    if (midi.isEmpty())
        return;

    processParamMidi (midi);

    const auto blockSlots = slotsOfBlock.read();

    for (auto* slot : *blockSlots)
        slot->processParamMidi (midi);
}

void EffectsHost::applyEffects (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    if (buffer.getNumSamples() == 0)
        return;

    // Empty slots with their fades done, and all of the block wet, give back the block as it came. A target of 1 has
    // the switch on, so the test below that it spares would not have returned.
    if (readMixTarget() == 1.0f && restsOnSilence())
        return;

    // Once the chain is off and faded out, the block passes through and no plug-in runs. While the
    // gain is still above 0 the slots keep running, so that the fade has a wet signal to work on.
    if (! enable.isOn() && mixRamp.getGain() == 0.0f)
        return;

    const auto target = enable.isOn() ? mix.getValue() : 0.0f;

    const auto wet = mixRamp.advance (target, buffer.getNumSamples());

    // The dry copy must be taken before the slots overwrite the buffer. It is skipped when the
    // whole block is wet, with a gain of 1 at both ends.
    if (wet.start != 1.0f || wet.end != 1.0f)
        copyBlock (dryCopy, buffer);

    const auto blockSlots = slotsOfBlock.read();
    slotMidi.start();

    for (auto* slot : *blockSlots)
    {
        if (auto* effect = slot->getEffect())
        {
            effect->processBlock (buffer, slotMidi.next (midi));

            // Tells the hand-out that the events may have changed, because the slots that follow
            // are still to get the block's own MIDI.
            if (effect->mayHaveRewrittenMidi())
                slotMidi.noteRewritten();
        }
    }

    blendWithDry (buffer, dryCopy, wet.start, wet.end);
}

float EffectsHost::readMixTarget() noexcept
{
    // The mix's target is read again only once a value of the host's own has changed.
    if (const auto changes = getChangeOwner().get(); mixTargetReadAt != changes)
    {
        // With the switch on and a mix of 40 %, the target is 0.4; with the switch off it is 0.
        // The count was taken before these reads, so a change counted during them causes another
        // read next time.
        mixTarget = enable.isOn() ? mix.getValue() : 0.0f;
        mixTargetReadAt = changes;
    }

    return mixTarget;
}

bool EffectsHost::restsOnSilence() noexcept
{
    // A ramp that is still moving has to be run to its end by applyEffects(), even if each slot is
    // empty.
    if (! mixRamp.isSettledAt (readMixTarget()))
        return false;

    // An empty slot stays at rest until it is given a plug-in, which is counted after it is seen to be loaded.
    const std::int64_t changes = slotChanges.load();

    // The count was loaded before the list is read, so a slot that changes during the test below
    // leaves a stale count behind and is looked at again.
    if (changes == changesSeenResting.load (std::memory_order_relaxed))
        return true;

    const auto blockSlots = slotsOfBlock.read();
    const auto allRest = std::ranges::all_of (*blockSlots,
                                              [] (const auto* slot)
                                              {
                                                  const auto* effect = slot->getEffect();
                                                  return effect == nullptr || effect->restsEmptyNow();
                                              });

    // Nothing is stored when a slot is busy, so the slots are tested again at the next call.
    if (allRest)
        changesSeenResting.store (changes, std::memory_order_relaxed);

    return allRest;
}

void EffectsHost::addEffect()
{
    // This is false on a thread that JUCE did not start, so the stop request matters only to
    // threads such as loaders.
    if (! juce::Thread::currentThreadShouldExit())
        appendSlot();
}

void EffectsHost::appendSlot()
{
    // growTo() already holds this lock when it calls here, which works because a
    // juce::CriticalSection can be entered again by the same thread.
    const juce::ScopedLock scope (growthLock);
    const PluginReferencer::Ptr slot (new PluginReferencer (this, getNumSlots() + 1));
    slots.add (slot);
    publishSlots();

    // A rate of 0 means that the chain has not been prepared yet; prepareToPlay() then reaches
    // this slot along with the others.
    if (preparedSampleRate > 0.0)
        slot->getEffect()->prepareToPlay (preparedSampleRate, preparedBlockSize);

    slotListener.listenTo ({ slot.get() });
    sendChangeMessage();
}

bool EffectsHost::growTo (int count)
{
    // Held over the whole loop, so that two threads asking for four slots do not both add the
    // missing ones. If the thread is told to stop, the slots added so far stay and the result is
    // false.
    const juce::ScopedLock scope (growthLock);

    while (getNumSlots() < count && ! juce::Thread::currentThreadShouldExit())
        appendSlot();

    return getNumSlots() >= count;
}

PluginReferencer::Ptr EffectsHost::getPluginRef (int index)
{
    // The result can be ignored, since getSlot() gives null for an index outside the array, a
    // negative one included.
    growTo (index + 1);
    return getSlot (index);
}

PluginEffect* EffectsHost::getEffect (int index) const
{
    const auto* slot = getSlot (index);
    return slot != nullptr ? slot->getEffect() : nullptr;
}

juce::AudioPluginInstance* EffectsHost::getPlugin (int index) const
{
    const auto* slot = getSlot (index);
    return slot != nullptr ? slot->getPlugin() : nullptr;
}

int EffectsHost::findEffect (const std::function<bool (const PluginEffect&)>& matches) const
{
    for (int i = 0; i < getNumSlots(); ++i)
        if (const auto* effect = getEffect (i); effect != nullptr && matches (*effect))
            return i;

    return -1;
}

int EffectsHost::getEffectWithName (const juce::String& name) const
{
    return findEffect ([&] (const auto& effect) { return effect.getName() == name; });
}

int EffectsHost::getIndexOfEffect (int uid) const
{
    return findEffect ([uid] (const auto& effect) { return effect.getUID() == uid; });
}

PluginReferencer::Ptr EffectsHost::findOrAddFreeSlot()
{
    int index = 0;

    // With three slots in use the index ends at 3, and getPluginRef() then appends a fourth.
    while (index < getNumSlots() && ! getSlot (index)->isFree())
        ++index;

    return getPluginRef (index);
}

void EffectsHost::loadEffect (std::unique_ptr<juce::PluginDescription> description)
{
    if (description == nullptr)
        return;

    if (const auto slot = findOrAddFreeSlot())
        slot->loadPlugin (*description, false);
}

void EffectsHost::loadEffect (int knownPluginIndex)
{
    // getTypes() returns a copy, so the index is checked against the same list that it is then
    // used on.
    if (const auto known = sharedData->getKnownPlugins().getTypes();
        juce::isPositiveAndBelow (knownPluginIndex, known.size()))
        loadEffect (std::make_unique<juce::PluginDescription> (known[knownPluginIndex]));
}

void EffectsHost::loadEffect (juce::AudioPluginInstance* instance)
{
    // Takes ownership first, so the instance is deleted if no slot can be had.
    std::unique_ptr<juce::AudioPluginInstance> plugin (instance);

    if (auto* effect = dynamic_cast<InternalPlugin*> (instance); effect != nullptr && owner != nullptr)
        effect->activeMaster = owner->activeMaster;

    if (const auto slot = plugin != nullptr ? findOrAddFreeSlot() : nullptr)
        slot->adoptPlugin (std::move (plugin));
}

void EffectsHost::removeEffect (PluginEffect* effect)
{
    if (effect == nullptr)
        return;

    // The slot itself stays in the chain, so the slots after it keep their positions and control
    // ids.
    for (int i = 0; i < getNumSlots(); ++i)
        if (getEffect (i) == effect)
            getSlot (i)->removePlugin();

    sendChangeMessage();
}

void EffectsHost::swapEffects (int a, int b)
{
    if (getSlot (a) == nullptr || getSlot (b) == nullptr)
        return;

    {
        // Control ids go by position: after slots 0 and 1 are swapped, id 2000 means the first
        // parameter of the plug-in that used to be in slot 1.
        const juce::ScopedLock scope (growthLock);
        slots.swap (a, b);
        publishSlots();
    }

    getSlot (a)->sendChangeMessage();
    getSlot (b)->sendChangeMessage();
    sendChangeMessage();
}

bool EffectsHost::isLoading() const
{
    // Slots that rest empty load nothing, and each plug-in that a slot is given counts as a change to them.
    if ((std::int64_t) slotChanges.load() == changesSeenResting.load (std::memory_order_relaxed))
        return false;

    const auto blockSlots = slotsOfBlock.read();
    return std::ranges::any_of (*blockSlots, [] (const auto* slot) { return slot->isLoading(); });
}

void EffectsHost::setName (const juce::String& newName)
{
    chainName = newName;

    for (int i = 0; i < getNumSlots(); ++i)
        getSlot (i)->setSlotName (newName);
}

void EffectsHost::saveEffectsChain (juce::ValueTree scene)
{
    // Read once, so that the stored count matches the children even if another thread appends a
    // slot meanwhile.
    const auto numSlots = getNumSlots();
    juce::ValueTree chain (chainChild, { { numSlotsKey, numSlots } });

    for (int i = 0; i < numSlots; ++i)
        getSlot (i)->saveScene (chain.getOrCreateChildWithName (getSceneChildFor (i), nullptr));

    // Replaces the chain of an earlier save, which would otherwise stay the first child of that
    // name and be the one that is loaded.
    scene.removeChild (scene.getChildWithName (chainChild), nullptr);
    scene.appendChild (chain, nullptr);
}

void EffectsHost::loadEffectsChain (juce::ValueTree scene)
{
    const auto chain = scene.getChildWithName (chainChild);
    const auto numSaved = readNumSlots (chain);

    if (! growTo (numSaved))
        return;

    // Slots past the saved count get an invalid tree, as the chain cannot shrink. With five slots
    // and two saved, slots 4, 3 and 2 get one, then 1 and 0 get their own children.
    for (int i = getNumSlots(); --i >= 0 && ! juce::Thread::currentThreadShouldExit();)
        getSlot (i)->loadScene (i < numSaved ? chain.getChildWithName (getSceneChildFor (i)) : juce::ValueTree());
}

void EffectsHost::saveMap (juce::ValueTree settings)
{
    settings.setProperty (numSlotsKey, getNumSlots(), nullptr);
    saveSlotMaps (settings);
    enable.saveSettings (settings);
    mix.saveSettings (settings);
}

void EffectsHost::loadMap (juce::ValueTree settings)
{
    // The slots must exist before their maps are loaded, because loadSlotMaps() visits only those
    // present.
    if (! growTo (readNumSlots (settings)))
        return;

    loadSlotMaps (settings);
    enable.loadSettings (settings);
    mix.loadSettings (settings);
}

void EffectsHost::saveSlotMaps (juce::ValueTree settings)
{
    for (int i = 0; i < getNumSlots(); ++i)
        getSlot (i)->saveMap (getMapChildFor (i, settings));
}

void EffectsHost::loadSlotMaps (juce::ValueTree settings)
{
    // A ValueTree is a handle on shared data, so a child that is missing here is also added to the
    // caller's tree.
    for (int i = 0; i < getNumSlots(); ++i)
        getSlot (i)->loadMap (getMapChildFor (i, settings));
}

PluginEffect* EffectsHost::getEffectOfControl (int controlId) const
{
    // Id 2107 gives 107 / 50 = slot 2, and its remainder 7 is the parameter. Without the lower
    // bound, 1990 would give -10 / 50 = 0 and so reach slot 0.
    return controlId >= firstControlId ? getEffect ((controlId - firstControlId) / controlIdsPerSlot) : nullptr;
}

MidiParam* EffectsHost::getControlParameter (int controlId)
{
    auto* effect = getEffectOfControl (controlId);
    return effect != nullptr ? effect->getControlParameter ((controlId - firstControlId) % controlIdsPerSlot) : nullptr;
}

juce::String EffectsHost::getControlParameterName (int controlId)
{
    if (const auto* effect = getEffectOfControl (controlId); effect != nullptr && ! effect->isLoaded())
        return "hmmm";

    // The qualified call passes over any override in a subclass, so the id is looked up among the
    // slots alone.
    const auto* parameter = EffectsHost::getControlParameter (controlId);
    return parameter != nullptr ? parameter->getName() : juce::String();
}

juce::PopupMenu EffectsHost::getEffectsAsMenu (int selectedControlId)
{
    juce::PopupMenu menu;

    for (int slot = 0; slot < getNumSlots(); ++slot)
    {
        const auto* effect = getEffect (slot);

        if (effect == nullptr)
            continue;

        juce::PopupMenu parameters;

        // The ids of any further parameters would be those of the next slot.
        for (int index = std::min (effect->getNumParams(), controlIdsPerSlot); --index >= 0;)
        {
            // Parameter 3 of slot 1 gets 2000 + 50 + 3 = 2053, which getControlParameter() takes
            // apart again.
            const auto id = firstControlId + controlIdsPerSlot * slot + index;
            parameters.addItem (id, effect->param (index).getName(), true, id == selectedControlId);
        }

        menu.addSubMenu (effect->getName(), parameters);
    }

    juce::PopupMenu known;
    // JUCE picks the ids of these items; KnownPluginList::getIndexChosenByMenu() turns one back
    // into an index for loadEffect().
    juce::KnownPluginList::addToMenu (known, sharedData->getKnownPlugins().getTypes(),
                                      juce::KnownPluginList::sortByCategory);
    menu.addSubMenu ("Add Effect", known);
    return menu;
}
} // namespace spinroll
