/*
 * Swaps the HOME variable for a uniquely named folder and later puts the old value back. Each
 * instance keeps the value that it found, so nested ones restore each other's folder in reverse
 * order.
 */
#include "support/TemporaryHome.h"

#include <cstdlib>

namespace spinroll::test
{
TemporaryHome::TemporaryHome()
    : previousHome (juce::SystemStats::getEnvironmentVariable ("HOME", {})),
      folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                  .getChildFile ("spinroll-home-" + juce::Uuid().toString()))
{
    folder.createDirectory();
    setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
}

TemporaryHome::~TemporaryHome()
{
    setenv ("HOME", previousHome.toRawUTF8(), 1);
    folder.deleteRecursively();
}

juce::File homeFolder()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}
} // namespace spinroll::test
