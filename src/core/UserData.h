#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

namespace spinroll
{

/** What is known of the signed-in user, kept in the file "user". Every change is saved at once.
    Any thread but the audio thread.
*/
class UserData : private juce::ValueTree::Listener
{
public:
    /** What getEmail() gives while nobody is signed in. */
    static constexpr const char* placeholderEmail = "nobody@spinroll.invalid";

    UserData();
    ~UserData() override;

    /** The live tree. The functions below lock; a caller who uses the tree itself does so on the message thread. */
    juce::ValueTree getUserData() const { return userData; }

    void loadUserData();
    void saveUserData();

    int getUserId() const;
    bool is_Logged_In() const;
    bool hasUserProperty (const juce::Identifier& key) const;
    juce::String getEmail() const;
    juce::String getUserName() const;
    double getUserBalance() const;
    void setUserBalance (int balance);
    void logout();

    /** Merges an answer of the service in, and returns its number of children. */
    int update_QM_UserData (const juce::ValueTree& reply);

    bool isUserAdmin() const;

    /** Replaces the identities that the build was configured with. */
    void setAdministrators (const juce::StringArray& identities);

    juce::Rectangle<int> getSavedBounds (const juce::String& windowName);
    void setSavedBounds (const juce::String& windowName, juce::Rectangle<int> bounds);

    /** The folder last chosen for files. */
    juce::File getDirectory() const;
    void setDirectory (const juce::File& folder);

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    juce::ValueTree getWindowNode (const juce::String& windowName);

    juce::CriticalSection userLock;
    juce::ValueTree userData { "userData" };
    juce::File directory;
    juce::StringArray administrators;
    const juce::File userFile;
    std::optional<juce::MemoryBlock> contentOfFile; ///< as last read or written, so that nothing is done twice
    bool userDataLoading = false;
};

} // namespace spinroll
