#pragma once

#include <juce_core/juce_core.h>

namespace spinroll::test
{
/** Points HOME at a new, empty folder for as long as it lives, and deletes that folder afterwards. */
class TemporaryHome
{
public:
    TemporaryHome();
    ~TemporaryHome();

private:
    const juce::String previousHome;
    const juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (TemporaryHome)
};

/** The running test's own home folder: the place for any file that it writes. */
juce::File homeFolder();
} // namespace spinroll::test
