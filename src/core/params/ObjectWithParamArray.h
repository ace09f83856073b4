#pragma once

#include "core/params/MidiParam.h"

#include <span>

namespace spinroll
{

/** Owns an ordered list of parameters, in which the index is a parameter's identity.

    The list only grows, and may do so while the audio thread reads it.
*/
class ObjectWithParamArray
{
public:
    struct ParamGroup
    {
        int first = 0;
        int last = 0; ///< inclusive
        juce::String name;
    };

    ObjectWithParamArray() = default;
    virtual ~ObjectWithParamArray();

    virtual int getNumParams() const { return (int) getParams().size(); }

    /** Null outside the list. */
    virtual MidiParam* getControlParameter (int index);
    virtual juce::String getControlParameterName (int) { return "gah"; }
    virtual ParameterValueObject* getParamAsValue (int index);

    /** Any thread. The span stays valid for as long as this object lives. */
    std::span<MidiParam* const> getParams() const noexcept;

    /** Any thread. The index must be in the list. */
    MidiParam& param (int index) const noexcept;

    /** A parameter's value in units, with modulation. */
    float valueOf (int index) const noexcept { return param (index).getParamValue(); }

    /** -1 when it is not in the list. */
    int indexOfParam (const MidiParam* parameter) const noexcept;

    /** Grows the list up to the index. Null for a negative one. */
    MidiParam* getMidiParam (int index);

    MidiParam* getParameterByName (const juce::String& name) const;
    void setParameterByName (const juce::String& name, const juce::var& valueInUnits);

    MidiParam& addParam (std::unique_ptr<MidiParam> parameter);
    MidiParam& addParam (const juce::String& id, const MidiParam::Range& range = {});
    MidiParam& addParam (const ParamSpec& spec);
    void addParams (std::span<const ParamSpec> specs);

    /** Adds a parameter that shares the source's value. Its name is the source's. */
    MidiParam& addAlias (const juce::String& id, MidiParam& source);

    /** Any thread. The count of changes of the values that the list's parameters hold. */
    const ParameterChanges::Owner& getChangeOwner() const noexcept { return changeOwner; }

    void addParamGroup (int first, int last, const juce::String& name);
    juce::String getParameterGroup (int index) const;

    /** Makes this list mirror the other's, leaving out its "Enabled". Null unlinks every parameter. */
    void linkToOtherParamArray (ObjectWithParamArray* other);

    /** Audio thread. MIDI learn and matching for every parameter. */
    void processParamMidi (const juce::MidiBuffer& midi);

    void loadScene (juce::ValueTree tree);
    void saveScene (juce::ValueTree tree);
    void loadSettings (juce::ValueTree tree);
    void saveSettings (juce::ValueTree tree);

protected:
    /** Hands a parameter over to a new owner, who must outlive the list. It stays in the list. */
    std::unique_ptr<MidiParam> releaseParam (int index);

private:
    void growTo (int size, int numberOfFirst);

    ParameterChanges::Owner changeOwner;
    juce::Array<ParamGroup> groups;

    juce::CriticalSection growthLock;
    std::vector<std::unique_ptr<MidiParam>> owned;
    std::vector<std::vector<MidiParam*>> tables; ///< outgrown ones are kept for those still reading them
    std::atomic<MidiParam* const*> table { nullptr };
    std::atomic<size_t> count { 0 };

    JUCE_DECLARE_NON_COPYABLE (ObjectWithParamArray)
};

inline std::span<MidiParam* const> ObjectWithParamArray::getParams() const noexcept
{
    // The count is read first: any table published after it is at least that long.
    const auto size = count.load (std::memory_order_acquire);
    return { table.load (std::memory_order_acquire), size };
}

inline MidiParam& ObjectWithParamArray::param (int index) const noexcept
{
    const auto params = getParams();
    jassert (juce::isPositiveAndBelow (index, params.size()));
    return *params[(size_t) index];
}

} // namespace spinroll
