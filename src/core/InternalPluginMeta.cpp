/*
 * Holds a plug-in's preset metadata and state in two value trees, which the methods here read and
 * write under one lock. Single edits go through editMetadata(), which compares the tree before and
 * after and passes the differences to the plug-in's own property callback; setMetadata() swaps the
 * whole tree and sends a change message instead. Online answers arrive in APIAdaptorFinished() or
 * straight from a synchronous request. Preset and asset records are offered to the shared library
 * first, and reach the current metadata only if they belong to what is loaded.
 */
#include "core/InternalPlugin.h"
#include "core/StateKeys.h"
#include "online/DownloadLinks.h"
#include "online/LibraryManager.h"
#include "support/TreeTools.h"

namespace spinroll
{
namespace
{
// Stands for a missing id, so that an absent property can be told from an id of 0.
constexpr int noId = -1;

juce::ValueTree assetOf (const juce::ValueTree& meta)
{
    return meta.getChildWithName (stateKeys::asset);
}

// Walks the properties of the later tree only, so a property that the edit removed is not
// reported. An invalid earlier tree has no properties, which makes each one in a newly created
// asset count as changed.
void reportChanges (juce::ValueTree::Listener& listener, const juce::ValueTree& before, juce::ValueTree after)
{
    for (int i = 0; i < after.getNumProperties(); ++i)
        if (const auto key = after.getPropertyName (i); ! before.hasProperty (key) || before[key] != after[key])
            listener.valueTreePropertyChanged (after, key);
}
} // namespace

juce::ValueTree InternalPlugin::getCurrentMetadata() const
{
    const juce::ScopedLock guard (treesLock);
    // A ValueTree is a handle to shared data: returning it uncopied would let callers read the
    // live tree without the lock.
    return meta.createCopy();
}

juce::var InternalPlugin::getMetaProperty (const juce::Identifier& key, const juce::var& fallback) const
{
    const juce::ScopedLock guard (treesLock);
    return meta.getProperty (key, fallback);
}

void InternalPlugin::setMetaProperty (const juce::Identifier& key, const juce::var& value)
{
    editMetadata ([&] (juce::ValueTree& tree) { tree.setProperty (key, value, nullptr); });
}

// The edit runs under the lock and should stay short. Both copies are taken under that same lock,
// so the differences are those of this edit and not of one from another thread.
void InternalPlugin::editMetadata (const std::function<void (juce::ValueTree&)>& edit)
{
    juce::ValueTree before, after;

    {
        const juce::ScopedLock guard (treesLock);
        before = meta.createCopy();
        edit (meta);
        after = meta.createCopy();
    }

    // A subclass may answer with a download, so it hears of the changes only once the lock is free.
    reportChanges (*this, before, after);
    // The asset's properties sit in a child, which the comparison of the root does not look into.
    reportChanges (*this, assetOf (before), assetOf (after));
}

// Keeps the source's properties except its state, and of its children only the asset. No property
// callbacks are made, unlike in editMetadata().
void InternalPlugin::setMetadata (const juce::ValueTree& source)
{
    juce::ValueTree replacement ("meta");
    replacement.copyPropertiesFrom (source, nullptr);
    replacement.removeProperty (stateKeys::state, nullptr);

    // The asset is copied because a tree can have only one parent, and the source keeps its own.
    if (const auto asset = assetOf (source); asset.isValid())
        replacement.appendChild (asset.createCopy(), nullptr);

    const juce::ScopedLock guard (treesLock);
    meta = replacement;
    sendChangeMessageSoon();
}

// Tells nobody of the change; newProgram() adds the message for callers that need it.
void InternalPlugin::clearMetaAndState()
{
    const juce::ScopedLock guard (treesLock);
    meta = juce::ValueTree ("meta");
    state = juce::ValueTree ("state");
    requestedPreset.clear();
}

void InternalPlugin::newProgram()
{
    clearMetaAndState();
    sendChangeMessageSoon();
}

juce::var InternalPlugin::getPresetProperty (const juce::Identifier& key, const juce::var& fallback) const
{
    const juce::ScopedLock guard (treesLock);
    return state.getProperty (key, fallback);
}

void InternalPlugin::setPresetProperty (const juce::Identifier& key, const juce::var& value)
{
    const juce::ScopedLock guard (treesLock);
    state.setProperty (key, value, nullptr);
}

// Metadata without a name falls back to the name stored in the preset state. The two reads lock
// separately.
juce::String InternalPlugin::getCurrentPresetName() const
{
    const auto name = getMetaProperty (stateKeys::name).toString();
    return name.isNotEmpty() ? name : getPresetProperty (stateKeys::loadedPreset).toString();
}

juce::String InternalPlugin::getCurrentPresetDebug()
{
    return toXmlWhereLegal (getCurrentMetadata())->toString (juce::XmlElement::TextFormat().withoutHeader());
}

juce::String InternalPlugin::getPack() const
{
    return getMetaProperty (stateKeys::pack, userPackName);
}

void InternalPlugin::setPack (const juce::String& pack)
{
    setMetaProperty (stateKeys::pack, pack);
}

//==============================================================================
bool InternalPlugin::isPresetOwned()
{
    return getMetaProperty (stateKeys::owned) || getMetaProperty (stateKeys::pack) == userPackName;
}

void InternalPlugin::setPresetOwned (bool owned)
{
    setMetaProperty (stateKeys::owned, owned);
}

bool InternalPlugin::isAssetOwned()
{
    return assetOf (getCurrentMetadata())[stateKeys::owned];
}

void InternalPlugin::setAssetOwned (bool owned)
{
    editMetadata (
        [=] (juce::ValueTree& tree)
        { tree.getOrCreateChildWithName (stateKeys::asset, nullptr).setProperty (stateKeys::owned, owned, nullptr); });
}

// Gives the record to the library in any case, then merges it into the current asset if that has
// the same id or none. With asset 12 present, a record for 15 changes nothing unless forced, and a
// record without an id is never merged.
void InternalPlugin::addAssetMetaData (const juce::ValueTree& record, bool force)
{
    if (! record.isValid())
        return;

    shared->getLibrary().addAsset (record);
    const int id = record.getProperty (stateKeys::id, noId);

    editMetadata (
        [&] (juce::ValueTree& tree)
        {
            const int presentId = assetOf (tree).getProperty (stateKeys::id, noId);

            if (id == noId || (presentId != noId && presentId != id && ! force))
                return;

            // Another clip's links and ownership must not carry over.
            if (presentId != noId && presentId != id)
                assetOf (tree).removeAllProperties (nullptr);

            mergeProperties (tree.getOrCreateChildWithName (stateKeys::asset, nullptr), record);
        });
}

// Looks for the asset's own id first, then for "asset_id" and last "asset_clip" on the root; -1
// means that none is there.
int InternalPlugin::getAssetId() const
{
    const juce::ScopedLock guard (treesLock);
    return assetOf (meta).getProperty (stateKeys::id,
                                       meta.getProperty ("asset_id", meta.getProperty ("asset_clip", noId)));
}

juce::URL InternalPlugin::getAssetURL() const
{
    const auto asset = assetOf (getCurrentMetadata());

    // The order is the preference: an empty or absent link passes the choice to the next, and an
    // empty URL results if all three are.
    for (const auto* key : { "download_link", "audio_link", "preview_link" })
        if (const auto link = asset[key].toString(); link.isNotEmpty())
            return link;

    return {};
}

juce::File InternalPlugin::getAssetFile() const
{
    return getLocalFileForDownload (getAssetURL());
}

//==============================================================================
void InternalPlugin::updateLibraryMeta (const juce::ValueTree& record)
{
    // An embedded processor is handed its owner's tree, which is no preset of its own.
    if (record[stateKeys::productName] == getName())
        shared->getLibrary().addPreset (record);
}

void InternalPlugin::refreshPresetMeta (bool synchronous)
{
    // An invalid result is dropped by takePresetRecord(), which also receives the answers that
    // come later through APIAdaptorFinished().
    if (const auto name = getCurrentPresetName(); isMaster && name.isNotEmpty())
        takePresetRecord (api.getPresetInfo (getName(), name, synchronous));
}

void InternalPlugin::takePresetRecord (const juce::ValueTree& record)
{
    if (! record.isValid())
        return;

    updateLibraryMeta (record);

    // Another preset may have been loaded since the request, so a record under a different name
    // stops at the library. Presets of the user pack keep their own metadata.
    if (record[stateKeys::presetName] != getCurrentPresetName() || getMetaProperty (stateKeys::pack) == userPackName)
        return;

    // The name is read before the merge, as it may come from the preset state and the record may
    // bring another. Writing it back afterwards keeps the current one.
    editMetadata (
        [&, name = getCurrentPresetName()] (juce::ValueTree& tree)
        {
            mergeProperties (tree, record);
            tree.setProperty (stateKeys::name, name, nullptr).removeProperty (stateKeys::state, nullptr);
        });
}

void InternalPlugin::refreshUserMeta (bool synchronous)
{
    const auto email = shared->getEmail();

    // Once a user id is stored there is nothing left to ask for.
    if (email.isEmpty() || email == UserData::placeholderEmail || shared->hasUserProperty ("userId"))
        return;

    // Either way the answer is kept by the client; one that is waited for is taken here, and only here.
    if (const auto record = api.getUserInfo (email, synchronous); record.isValid())
    {
        api.removeResponse (api.getMostRecentResponseOfType (service::getUrl (Endpoint::userInfo)));
        shared->update_QM_UserData (record);
    }
}

void InternalPlugin::PingUsageStats()
{
    if (isMaster)
        api.pingUsageStats (getName(), getPlugVersion());
}

void InternalPlugin::APIAdaptorFinished()
{
    for (const auto& response : api.getResponsesSince (lastAnswerSeen))
    {
        if (response.isDownload())
        {
            API_DownloadFinished (response);
            continue;
        }

        // A user record that arrives after logging out is not stored, yet still reaches
        // API_InfoFinished() like the other answers that are not downloads.
        if (response.isFrom (Endpoint::userInfo) && shared->is_Logged_In())
            shared->update_QM_UserData (response.tree);
        else if (response.isFrom (Endpoint::presetInfo))
            takePresetRecord (response.tree);

        API_InfoFinished (response);
    }
}

} // namespace spinroll
