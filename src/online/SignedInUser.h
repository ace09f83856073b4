#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace spinroll
{
/** Keeps a copy of who is signed in, so that requests can be built on any thread while the tree itself changes. */
class SignedInUser : private juce::ValueTree::Listener
{
public:
    static constexpr int nobody = -1;

    ~SignedInUser() override { userData.removeListener (this); }

    /** Follows the tree's "id" and "email" from now on. Giving the same tree again changes nothing. */
    void follow (const juce::ValueTree& tree);

    int getId() const;

    /** Empty when nobody is signed in. */
    juce::String getEmail() const;

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { read(); }
    void read();

    juce::CriticalSection lock;
    juce::ValueTree userData;
    int id = nobody;
    juce::String email;
};
} // namespace spinroll
