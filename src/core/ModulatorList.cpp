/*
 * Edits a processor's list of modulators while the audio thread runs it. Edits hold editLock and,
 * inside it, modsLock for the step that changes the slots; process() takes modsLock alone, so the
 * order is editLock first. In a block, process() lets the running modulators fill their slots'
 * records, and modulate() then scales those records by each parameter's depth for the slot. Depths
 * are kept by index, which is why reordering goes through moveSlot(). Replaced modulators wait in
 * `retired` until freeRetired() lets go of them.
 */
#include "core/ModulatorList.h"

#include "modulation/AutoMod.h"

#include <set>

namespace spinroll
{
namespace
{
const juce::Identifier countKey { "numOfMods" }, kindKey { "modType" };

constexpr int countWhenMissing = 4;
// A contribution of 0.5 moves the colour 0.5 * 0.4 = 0.2 of the way to the modulator's.
constexpr float colourPerUnitOfModulation = 0.4f;

// Creates a missing child when loading too, so a state with too few scenes yields empty ones,
// which getKindOfScene() reads as none.
juce::ValueTree getScene (juce::ValueTree& state, int index)
{
    return state.getOrCreateChildWithName ("mod" + juce::String (index), nullptr);
}

/** Scenes from before kinds were stored are recognised by what they hold. */
std::optional<ModType> getKindOfScene (const juce::ValueTree& scene)
{
    if (scene.hasProperty (kindKey))
        return (ModType) (int) scene[kindKey];

    if (scene.getNumChildren() == 0)
        return ModType::none;

    // The first match decides: a scene that holds both Phase and Steps is an lfo.
    for (const auto& [child, kind] :
         { std::pair { "Phase", ModType::lfo }, { "Attack", ModType::adsr }, { "Steps", ModType::sequencer } })
        if (scene.getChildWithName (child).isValid())
            return kind;

    // On nullopt, loadSlot() leaves the slot as it is.
    return scene.hasProperty ("midiType") ? std::optional (ModType::midi) : std::nullopt;
}
} // namespace

struct ModulatorList::Slot
{
    ModPtr modulator;
    AutoMod::ModState::Ptr state;
    bool producedBlock = false;

    ModType getKind() const { return modulator->getType(); }
};

ModulatorList::ModulatorList (ObjectWithParamArray& parameters, juce::ChangeBroadcaster& listChanged)
    : params (parameters), changes (listChanged)
{
    slots.push_back (makeSlot (AutoMod::create (ModType::none)));
}

ModulatorList::~ModulatorList()
{
    // A call still pending would run freeRetired() on a list that is gone.
    cleanUp.cancel();
}

// Callers may hold editLock already, since a juce::CriticalSection can be entered again by its own
// thread.
int ModulatorList::size() const
{
    const juce::ScopedLock editing (editLock);
    return (int) slots.size();
}

// Null outside the range. The counted pointer keeps the modulator alive even if another thread
// then replaces it.
ModulatorList::ModPtr ModulatorList::get (int index) const
{
    const juce::ScopedLock editing (editLock);
    return juce::isPositiveAndBelow (index, size()) ? slots[(size_t) index].modulator : nullptr;
}

int ModulatorList::indexOf (const AutoMod* modulator) const
{
    const juce::ScopedLock editing (editLock);
    const auto found =
        std::ranges::find_if (slots, [=] (const auto& slot) { return slot.modulator.get() == modulator; });
    return found != slots.end() ? (int) (found - slots.begin()) : -1;
}

//==============================================================================
ModulatorList::Slot ModulatorList::makeSlot (ModPtr modulator) const
{
    Slot slot { std::move (modulator), new AutoMod::ModState() };
    slot.state->reserve (longestBlock);
    slot.modulator->addState (slot.state);
    return slot;
}

// Needs editLock. Leaves slot.modulator null, so the caller must refill or drop the slot before
// getKind() is asked. The reference in `retired` keeps the destructor from running here, where
// set() still holds modsLock.
void ModulatorList::retire (Slot& slot)
{
    slot.modulator->removeState (slot.state);
    retired.push_back (std::exchange (slot.modulator, nullptr));
    cleanUp.trigger();
}

void ModulatorList::freeRetired()
{
    // Declared ahead of the lock, so it is destroyed after it: the last references go with
    // editLock released.
    std::vector<ModPtr> leaving;
    const juce::ScopedLock editing (editLock);
    leaving.swap (retired);
}

// Swaps neighbours, so the slots between shift by one and keep their order: from 1 to 3, A B C D
// becomes A C D B.
void ModulatorList::moveSlot (int from, int to)
{
    // If two parameters share a value object, its depths must still move once; a second move would
    // shift them again.
    std::set<ParameterValueObject*> values;

    for (auto* parameter : params.getParams())
        values.insert (parameter->getParam());

    // Slots and depths change under one hold of the lock, or a block could pair a modulator with
    // another's depth.
    const juce::ScopedLock audioExcluded (modsLock);

    for (auto index = from, step = from < to ? 1 : -1; index != to; index += step)
        std::swap (slots[(size_t) index], slots[(size_t) (index + step)]);

    for (auto* value : values)
        value->moveModScalar (from, to);
}

// Needs editLock. Kinds lfo, midi, none become lfo, none, midi.
void ModulatorList::keepMidiModulatorLast()
{
    const auto midi = std::ranges::find (slots, ModType::midi, &Slot::getKind);

    if (midi != slots.end() && slots.back().getKind() != ModType::midi)
        moveSlot ((int) (midi - slots.begin()), size() - 1);
}

ModulatorList::ModPtr ModulatorList::append (ModType kind)
{
    auto modulator = AutoMod::create (kind);

    if (modulator != nullptr)
    {
        auto slot = makeSlot (modulator);
        const juce::ScopedLock audioExcluded (modsLock);
        slots.push_back (std::move (slot));
        countRunnable();
        changes.sendChangeMessage();
    }

    return modulator;
}

// The new modulator need not end up last: a MIDI modulator that was last moves past it. indexOf()
// tells its place.
ModulatorList::ModPtr ModulatorList::add (ModType kind)
{
    const juce::ScopedLock editing (editLock);
    auto modulator = append (kind);
    keepMidiModulatorLast();
    return modulator;
}

// The parameters' depths for the slot stay and apply to the new modulator. Turning slot 0 of three
// into midi moves it to index 2, so `index` may name another modulator afterwards.
ModulatorList::ModPtr ModulatorList::set (int index, ModType kind)
{
    const juce::ScopedLock editing (editLock);
    auto present = get (index);

    if (present == nullptr || present->isFixed() || present->getType() == kind)
        return present;

    auto next = AutoMod::create (kind);

    if (next == nullptr)
        return present;

    {
        const juce::ScopedLock audioExcluded (modsLock);
        auto& slot = slots[(size_t) index];
        retire (slot);
        slot.modulator = next;
        next->addState (slot.state);
        countRunnable();
    }

    keepMidiModulatorLast();
    changes.sendChangeMessage();
    return next;
}

void ModulatorList::remove (int index)
{
    const juce::ScopedLock editing (editLock);

    if (! juce::isPositiveAndBelow (index, size()))
        return;

    // Cleared first, because moveSlot() carries these depths along to the last index.
    for (auto* parameter : params.getParams())
        parameter->getParam()->setModScalar (index, 0.0f);

    if (size() == 1)
        return slots.front().modulator->setType (ModType::none);

    // Removing 1 of four moves 2 and 3 to 1 and 2. A MIDI modulator displaced from the end is last
    // again once resize() drops the removed one.
    moveSlot (index, size() - 1);
    resize (size() - 1);
}

void ModulatorList::resize (int count)
{
    const juce::ScopedLock editing (editLock);

    while (size() > juce::jmax (0, count))
    {
        Slot last;

        {
            const juce::ScopedLock audioExcluded (modsLock);
            last = std::move (slots.back());
            slots.pop_back();
            countRunnable();
        }

        retire (last);
    }

    while (size() < count)
        append (ModType::none);

    changes.sendChangeMessage();
}

// A slot that some parameter uses is free if `base` is among its users; an unused one is free
// unless its modulator is fixed.
bool ModulatorList::isFreeFor (int index, const MidiParam& base) const
{
    const auto usesSlot = [index] (const MidiParam* parameter)
    { return parameter->getParam()->getModScalar (index) != 0.0f; };
    return std::ranges::any_of (params.getParams(), usesSlot) ? usesSlot (&base) : ! get (index)->isFixed();
}

ModulatorList::ModPtr ModulatorList::getOrCreateForBase (ModType kind, MidiParam* base)
{
    const juce::ScopedLock editing (editLock);

    const auto bind = [&] (ModPtr modulator)
    {
        if (modulator != nullptr && base != nullptr)
        {
            // Looked up afresh, because set() and add() can move a MIDI modulator to another
            // index.
            base->getParam()->setModScalar (indexOf (modulator.get()), 1.0f);
            modulator->setBaseParam (base);
        }

        return modulator;
    };

    // All slots are searched for an existing binding first, so one in slot 3 wins over an empty
    // slot 0.
    for (const auto& slot : slots)
        if (base != nullptr && slot.getKind() == kind && slot.modulator->getBaseParam() == base)
            return slot.modulator;

    for (int index = 0; index < size(); ++index)
    {
        auto modulator = get (index);

        if (modulator->getType() == ModType::none && ! modulator->isFixed())
            return bind (set (index, kind));

        if (modulator->getType() == kind && modulator->getBaseParam() == nullptr
            && (base == nullptr || isFreeFor (index, *base)))
        {
            modulator->setBaseParam (base);
            return modulator;
        }
    }

    return bind (add (kind));
}

//==============================================================================
void ModulatorList::saveTo (juce::ValueTree& state) const
{
    // Held over the loop so that the stored count and the scenes describe one list.
    const juce::ScopedLock editing (editLock);
    state.setProperty (countKey, size(), nullptr);

    for (int index = 0; index < size(); ++index)
    {
        auto scene = getScene (state, index);
        scene.setProperty (kindKey, (int) get (index)->getType(), nullptr);
        get (index)->saveScene (scene);
    }
}

void ModulatorList::loadFrom (juce::ValueTree& state)
{
    // A stored -3 becomes 0; a state without a count gets 4.
    const auto count =
        juce::jlimit (0, ParameterModulation::maxModulators, (int) state.getProperty (countKey, countWhenMissing));
    resize (count);

    // editLock is free between slots, so another thread may shrink the list meanwhile; loadSlot()
    // checks for null. An exit request leaves the remaining slots unloaded.
    for (int index = 0; index < count && ! juce::Thread::currentThreadShouldExit(); ++index)
        loadSlot (index, getScene (state, index));
}

void ModulatorList::loadSlot (int index, const juce::ValueTree& scene)
{
    const juce::ScopedLock editing (editLock);
    const auto kind = getKindOfScene (scene);
    const auto present = get (index);

    if (kind && present != nullptr && (! present->isFixed() || present->getType() == *kind))
        if (const auto modulator = set (index, *kind); modulator->getType() != ModType::none)
            modulator->loadScene (scene);
}

//==============================================================================
void ModulatorList::prepare (int blockSize)
{
    const juce::ScopedLock editing (editLock), audioExcluded (modsLock);
    longestBlock = blockSize;

    for (auto& slot : slots)
        slot.state->reserve (blockSize);
}

void ModulatorList::countRunnable() noexcept
{
    // Must leave out the same kinds as the loop in process(): a kind run there but not counted
    // here would not run when alone.
    numRunnable = (int) std::ranges::count_if (
        slots, [] (const Slot& slot) { return slot.getKind() != ModType::none && slot.getKind() != ModType::midi; });
}

void ModulatorList::process (int numSamples, const std::function<float()>& measureInput)
{
    // With no modulator that runs, the pass comes to each value's own: it only lets a value that was modulated come
    // back. The slots are then not looked at, and their lock is not needed.
    if (numRunnable.load (std::memory_order_acquire) == 0)
    {
        for (auto* parameter : params.getParams())
            parameter->getParam()->applyModulation();

        return;
    }

    const juce::ScopedLock guard (modsLock);
    std::optional<float> inputLevel;

    for (auto& slot : slots)
    {
        // Cleared first, so a slot that is passed over does not add an earlier block's record.
        slot.producedBlock = false;

        if (slot.getKind() == ModType::none || slot.getKind() == ModType::midi)
            continue;

        if (! inputLevel)
            inputLevel = measureInput();

        slot.state->blockLength = numSamples;
        slot.state->inputLevel = *inputLevel;
        slot.modulator->processAutomation (slot.state);
        // A record shorter than the block does not count: 256 values for 512 samples add nothing.
        slot.producedBlock = slot.modulator->isActive() && (int) slot.state->getValues().size() >= numSamples;
    }

    for (auto* parameter : params.getParams())
        modulate (*parameter);
}

void ModulatorList::modulate (MidiParam& parameter) const
{
    auto& value = *parameter.getParam();

    // Reads slots.size() rather than size(), which takes editLock: an editor may hold that while
    // waiting for the modsLock held here, and both would wait forever.
    for (int index = 0; index < juce::jmin ((int) slots.size(), value.getNumModScalars()); ++index)
    {
        const auto& slot = slots[(size_t) index];
        const auto depth = value.getModScalar (index);

        if (depth == 0.0f || ! slot.producedBlock)
            continue;

        if (parameter.usesModBuffer())
            value.addToModBuffer (slot.state->getValues(), depth);

        // The block's last value stands for it here: depth 0.5 and a last value of 0.8 contribute
        // 0.4.
        const auto contribution = depth * slot.state->getValues().back();
        parameter.setModValue (contribution);
        parameter.setModColour (parameter.getModColour().interpolatedWith (
            slot.modulator->getColour(), std::abs (contribution) * colourPerUnitOfModulation));
    }

    value.applyModulation();
}

} // namespace spinroll
