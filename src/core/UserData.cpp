/*
 * Keeps the user's record in a value tree and mirrors it in a file. A changed property reaches
 * saveUserData() through the tree's listener. Loading, logging out and merging a reply raise
 * userDataLoading, so that their many changes do not each cause a save; the latter two then save
 * once. loadUserData() has to come before the first save. The functions call each other under
 * userLock, which the same thread may take again.
 */
#include "core/UserData.h"

#include "support/BuildConfig.h"
#include "support/Folders.h"
#include "support/SafeFiles.h"
#include "support/TreeTools.h"

namespace spinroll
{
namespace
{
const juce::Identifier idKey { "id" }, emailKey { "email" }, partnerKey { "tune_id" }, nameKey { "name" },
    userNameKey { "user_name" }, balanceKey { "balance" }, directoryKey { "directory" }, widthKey { "width" },
    heightKey { "height" };

constexpr juce::uint32 uptimeBeforeSavingMs = 10000;
} // namespace

UserData::UserData()
    : directory (juce::File::getSpecialLocation (juce::File::userDesktopDirectory)),
      userFile (folders::settings().getChildFile ("user"))
{
    setAdministrators (juce::StringArray::fromTokens (config::administrators, ";", {}));
    userData.addListener (this);
}

UserData::~UserData()
{
    userData.removeListener (this);
}

void UserData::loadUserData()
{
    const juce::ScopedLock guard (userLock);
    juce::MemoryBlock content;

    // create() also succeeds when the path is a folder, hence the second test.
    if (! userFile.create() || ! isRegularFile (userFile))
        return;

    content = readFileSafely (userFile);

    // An optional without a value equals no block, so the first load goes on even when the file is
    // empty.
    if (contentOfFile == content)
        return;

    // Remembered before it is parsed, so a damaged file is not parsed again while its bytes stay
    // the same.
    contentOfFile = content;

    // The tree keeps its identity, because the service clients refer to it.
    const juce::ScopedValueSetter loading (userDataLoading, true);
    const auto stored = readTreeFromData (content.getData(), content.getSize());

    if (! stored.isValid())
        keepDamagedFileAside (userFile);

    userData.copyPropertiesAndChildrenFrom (stored.isValid() ? stored : juce::ValueTree (userData.getType()), nullptr);

    // A folder that has gone since leaves the present one in place, at first the desktop.
    if (const auto path = userData[directoryKey].toString();
        juce::File::isAbsolutePath (path) && juce::File (path).exists())
        directory = path;
}

void UserData::saveUserData()
{
    const juce::ScopedLock guard (userLock);

    // Until the file has been read, a save would put an empty record in the user's place.
    if (! contentOfFile || juce::Time::getMillisecondCounter() < uptimeBeforeSavingMs)
        return;

    // Setting the folder would otherwise call this function again through the listener.
    const juce::ScopedValueSetter loading (userDataLoading, true);
    userData.setProperty (directoryKey, directory.getFullPathName(), nullptr);

    juce::MemoryOutputStream content;
    userData.writeToStream (content);

    // The memory follows only a write that succeeded, so a failed one is tried again by the next
    // save.
    if (content.getMemoryBlock() != *contentOfFile && writeTreeToFile (userData, userFile))
        contentOfFile = content.getMemoryBlock();
}

// Also called for the window nodes, since a tree reports the changes of its descendants to its
// listeners.
void UserData::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&)
{
    const juce::ScopedLock guard (userLock);

    if (! userDataLoading)
        saveUserData();
}

bool UserData::hasUserProperty (const juce::Identifier& key) const
{
    const juce::ScopedLock guard (userLock);
    return userData.hasProperty (key);
}

int UserData::getUserId() const
{
    const juce::ScopedLock guard (userLock);
    return userData.getProperty (idKey, -1);
}

bool UserData::is_Logged_In() const
{
    return getUserId() != -1 || hasUserProperty (partnerKey);
}

juce::String UserData::getEmail() const
{
    const juce::ScopedLock guard (userLock);
    return userData.getProperty (emailKey, userData.getProperty (partnerKey, placeholderEmail));
}

juce::String UserData::getUserName() const
{
    const juce::ScopedLock guard (userLock);
    return userData.getProperty (nameKey, userData[userNameKey]);
}

double UserData::getUserBalance() const
{
    const juce::ScopedLock guard (userLock);
    return is_Logged_In() ? (double) userData[balanceKey] : 0.0;
}

void UserData::setUserBalance (int balance)
{
    const juce::ScopedLock guard (userLock);
    userData.setProperty (balanceKey, balance, nullptr);
}

void UserData::logout()
{
    const juce::ScopedLock guard (userLock);

    {
        const juce::ScopedValueSetter loading (userDataLoading, true);
        userData.removeAllChildren (nullptr);
        userData.removeAllProperties (nullptr);
    }

    saveUserData();
}

int UserData::update_QM_UserData (const juce::ValueTree& reply)
{
    const juce::ScopedLock guard (userLock);

    {
        const juce::ScopedValueSetter loading (userDataLoading, true);
        mergeProperties (userData, reply);

        // A tree can have only one parent, so the reply keeps its children and copies go in.
        for (const auto& child : reply)
            userData.appendChild (child.createCopy(), nullptr);
    }

    saveUserData();
    return reply.getNumChildren();
}

bool UserData::isUserAdmin() const
{
    const juce::ScopedLock guard (userLock);
    const auto email = getEmail();
    // While nobody is signed in this is false, even if the list holds the placeholder. Case does
    // not count.
    return email != placeholderEmail && administrators.contains (email, true);
}

void UserData::setAdministrators (const juce::StringArray& identities)
{
    const juce::ScopedLock guard (userLock);
    administrators = identities;
    // Trimming first turns blank entries into empty ones: "x; ;y" leaves x and y.
    administrators.trim();
    administrators.removeEmptyStrings();
}

// Call with userLock held. A name that gives no identifier text gets a loose node, so bounds set
// on it are not kept.
juce::ValueTree UserData::getWindowNode (const juce::String& windowName)
{
    const auto type = toIdentifierText (windowName);
    return type.isEmpty() ? juce::ValueTree ("window") : userData.getOrCreateChildWithName (type, nullptr);
}

juce::Rectangle<int> UserData::getSavedBounds (const juce::String& windowName)
{
    const juce::ScopedLock guard (userLock);
    const auto node = getWindowNode (windowName);
    // Only the size is stored. A window not seen before gives 0 by 0.
    return { (int) node[widthKey], (int) node[heightKey] };
}

void UserData::setSavedBounds (const juce::String& windowName, juce::Rectangle<int> bounds)
{
    const juce::ScopedLock guard (userLock);
    getWindowNode (windowName)
        .setProperty (widthKey, bounds.getWidth(), nullptr)
        .setProperty (heightKey, bounds.getHeight(), nullptr);
}

juce::File UserData::getDirectory() const
{
    const juce::ScopedLock guard (userLock);
    return directory;
}

void UserData::setDirectory (const juce::File& folder)
{
    const juce::ScopedLock guard (userLock);
    directory = folder;
}

} // namespace spinroll
