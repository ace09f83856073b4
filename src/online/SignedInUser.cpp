#include "online/SignedInUser.h"

namespace spinroll
{
void SignedInUser::follow (const juce::ValueTree& tree)
{
    const juce::ScopedLock scope (lock);

    if (tree == userData)
        return;

    userData.removeListener (this);
    userData = tree;
    userData.addListener (this);
    read();
}

int SignedInUser::getId() const
{
    const juce::ScopedLock scope (lock);
    return id;
}

juce::String SignedInUser::getEmail() const
{
    const juce::ScopedLock scope (lock);
    return id != nobody ? email : juce::String();
}

void SignedInUser::read()
{
    const juce::ScopedLock scope (lock);
    id = userData.getProperty ("id", nobody);
    email = userData["email"].toString();
}
} // namespace spinroll
