/*
 * Converts between a preset file and its two trees. The file is XML, with the processor's state
 * stored in the root as the hex text of its binary form. Reading moves that text out of the
 * description, and writing puts it into a copy, so a preset in memory holds its state once.
 */
#include "core/PresetFile.h"

#include "core/InternalPlugin.h"
#include "core/StateKeys.h"
#include "support/SafeFiles.h"
#include "support/TreeTools.h"

namespace spinroll
{

juce::ValueTree InternalPlugin::loadPresetXml (const juce::File& file)
{
    const auto xml = parseXmlSafely (file);
    return xml != nullptr && xml->hasTagName (stateKeys::presetType) ? juce::ValueTree::fromXml (*xml)
                                                                     : juce::ValueTree();
}

std::optional<PresetFile> PresetFile::read (const juce::File& file)
{
    auto meta = InternalPlugin::loadPresetXml (file);

    juce::MemoryBlock data;
    data.loadFromHexString (meta[stateKeys::state].toString());
    const auto state = readTreeFromData (data.getData(), data.getSize());

    if (! state.isValid())
        return {};

    meta.removeProperty (stateKeys::state, nullptr);
    // The file's name replaces any name stored inside, so renaming Warm.fx to Cold.fx on disk is
    // enough to rename the preset.
    meta.setProperty (stateKeys::name, file.getFileNameWithoutExtension(), nullptr);
    meta.getOrCreateChildWithName (stateKeys::asset, nullptr);
    return PresetFile { meta, state };
}

bool PresetFile::write (const juce::File& file) const
{
    juce::MemoryOutputStream data;
    state.writeToStream (data);

    juce::ValueTree tree (stateKeys::presetType);
    tree.copyPropertiesAndChildrenFrom (meta, nullptr);
    tree.setProperty (stateKeys::state, juce::String::toHexString (data.getData(), (int) data.getDataSize()), nullptr);
    tree.getOrCreateChildWithName (stateKeys::asset, nullptr);
    return writeXmlToFile (*toXmlWhereLegal (tree), file);
}

} // namespace spinroll
