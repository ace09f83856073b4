/*
 * Keeps the parameter list, growing it under a lock while readers go without one, and passes
 * scene, settings and MIDI work to each parameter in list order. Growth publishes the pointer
 * table first and the count last; getParams() reads them the other way round, so a reader never
 * sees a count larger than its table. Parameters are addressed by index, so entries are never
 * removed or moved while the list lives.
 */
#include "core/params/ObjectWithParamArray.h"

namespace spinroll
{

ObjectWithParamArray::~ObjectWithParamArray()
{
    // Last to first, so that an alias goes before the source it was made from; a vector by itself
    // promises no such order.
    while (! owned.empty())
        owned.pop_back();
}

MidiParam& ObjectWithParamArray::addParam (std::unique_ptr<MidiParam> parameter)
{
    constexpr size_t firstTableSize = 16;
    parameter->setChangeOwner (changeOwner);
    const juce::ScopedLock guard (growthLock);
    const auto size = count.load();

    // The table is full when the count reaches its size: the first holds 16, and the 17th
    // parameter brings a copy with room for 32.
    if (tables.empty() || size == tables.back().size())
    {
        auto larger = tables.empty() ? std::vector<MidiParam*>() : tables.back();
        larger.resize (std::max (firstTableSize, 2 * size));
        // Growing `tables` moves the inner vectors but not their contents, so pointers that
        // readers hold into older tables stay valid.
        table = tables.emplace_back (std::move (larger)).data();
    }

    // This slot lies beyond the published count, so nobody reads it until the next line raises the
    // count.
    tables.back()[size] = parameter.get();
    count = size + 1;
    return *owned.emplace_back (std::move (parameter));
}

MidiParam& ObjectWithParamArray::addParam (const juce::String& id, const MidiParam::Range& range)
{
    return addParam (std::make_unique<MidiParam> (id, range));
}

MidiParam& ObjectWithParamArray::addParam (const ParamSpec& spec)
{
    return addParam (std::make_unique<MidiParam> (spec));
}

void ObjectWithParamArray::addParams (std::span<const ParamSpec> specs)
{
    for (const auto& spec : specs)
        addParam (spec);
}

MidiParam& ObjectWithParamArray::addAlias (const juce::String& id, MidiParam& source)
{
    return addParam (std::make_unique<MidiParam> (id, source));
}

// Leaves a null in `owned` so that later indices do not shift, while the table keeps the plain
// pointer. The index must be in the list.
std::unique_ptr<MidiParam> ObjectWithParamArray::releaseParam (int index)
{
    const juce::ScopedLock guard (growthLock);
    return std::move (owned[(size_t) index]);
}

void ObjectWithParamArray::growTo (int size, int numberOfFirst)
{
    // addParam() takes this lock again, which a JUCE CriticalSection allows on the same thread.
    // Reading the count under it keeps two growing threads from both adding the same index.
    const juce::ScopedLock guard (growthLock);

    for (auto index = (int) count.load(); index < size; ++index)
        addParam ("Parameter" + juce::String (numberOfFirst + index));
}

MidiParam* ObjectWithParamArray::getMidiParam (int index)
{
    // A negative index skips the growth and comes back as null. Asking for 3 in a list of two adds
    // "Parameter2" and "Parameter3".
    if (index >= (int) getParams().size())
        growTo (index + 1, 0);

    return ObjectWithParamArray::getControlParameter (index);
}

MidiParam* ObjectWithParamArray::getControlParameter (int index)
{
    return juce::isPositiveAndBelow (index, getParams().size()) ? &param (index) : nullptr;
}

ParameterValueObject* ObjectWithParamArray::getParamAsValue (int index)
{
    return param (index).getParam();
}

int ObjectWithParamArray::indexOfParam (const MidiParam* parameter) const noexcept
{
    const auto params = getParams();
    const auto found = std::ranges::find (params, parameter);
    return found != params.end() ? (int) (found - params.begin()) : -1;
}

// The first match wins, which matters because an alias carries its source's name.
MidiParam* ObjectWithParamArray::getParameterByName (const juce::String& name) const
{
    for (auto* parameter : getParams())
        if (parameter->getName() == name)
            return parameter;

    return nullptr;
}

void ObjectWithParamArray::setParameterByName (const juce::String& name, const juce::var& valueInUnits)
{
    if (auto* parameter = getParameterByName (name))
        parameter->setParamValue (valueInUnits);
}

void ObjectWithParamArray::addParamGroup (int first, int last, const juce::String& name)
{
    groups.add ({ first, last, name });
}

juce::String ObjectWithParamArray::getParameterGroup (int index) const
{
    // Searched from the newest, so a later group overrides an earlier one: after 0 to 9 "A" and 4
    // to 6 "B", index 5 is in "B" and 9 in "A".
    for (auto i = groups.size(); --i >= 0;)
        if (const auto& group = groups.getReference (i); group.first <= index && index <= group.last)
            return group.name;

    return {};
}

void ObjectWithParamArray::linkToOtherParamArray (ObjectWithParamArray* other)
{
    const auto sources = other != nullptr ? other->getParams() : std::span<MidiParam* const>();
    // Must precede getParams() below, so that `next` has a target for every source.
    growTo ((int) sources.size(), 1);

    const auto params = getParams();
    auto next = params.begin();

    // Skipping "Enabled" closes the gap: sources A, Enabled, B land on 0 and 1, and 2 is left
    // over.
    for (auto* source : sources)
        if (source->getName() != "Enabled")
            (*next++)->linkToParam (source, true);

    // What is left over must not go on driving the list that was linked before.
    for (auto index = (size_t) (next - params.begin()); index < params.size(); ++index)
    {
        // Within the source count, a parameter whose value nobody else holds is already unlinked
        // and keeps its name.
        if (index >= sources.size() || params[index]->getParam()->getReferenceCount() > 1)
            params[index]->linkToParam (nullptr, true);
    }
}

void ObjectWithParamArray::processParamMidi (const juce::MidiBuffer& midi)
{
    if (midi.isEmpty())
        return;

    juce::MidiBuffer unused;

    // Most controls are neither mapped nor learning, and their positions are not worth working out for a block.
    for (auto* parameter : getParams())
        if (parameter->mayTakeMidi())
            parameter->processMidi (midi, unused, {}, parameter->getValue());
}

void ObjectWithParamArray::loadScene (juce::ValueTree tree)
{
    for (auto* parameter : getParams())
        parameter->loadScene (tree);
}

// Children are found by id, so parameters with equal ids would write to the same child and the
// last one would stand.
void ObjectWithParamArray::saveScene (juce::ValueTree tree)
{
    for (auto* parameter : getParams())
        parameter->saveScene (tree);
}

void ObjectWithParamArray::loadSettings (juce::ValueTree tree)
{
    for (auto* parameter : getParams())
        parameter->loadSettings (tree);
}

// Each parameter takes the settings lock for itself; it is not held across the list.
void ObjectWithParamArray::saveSettings (juce::ValueTree tree)
{
    for (auto* parameter : getParams())
        parameter->saveSettings (tree);
}

} // namespace spinroll
