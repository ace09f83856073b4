#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace spinroll
{
/** The register of windows that own themselves, which sees to it that none outlives the processor it shows.

    Every Screen and SettingsWindow is in it. The functions take the message-manager lock when there is a window to
    close, so a processor may be deleted on any thread.
*/
namespace FloatingWindows
{
/** Enters a heap-allocated window, or changes whose it is. With a null processor only closeAll() deletes it.
    It leaves the register by itself when it is deleted. Message thread.
*/
void add (juce::Component& window, const juce::AudioProcessor* shownProcessor);

/** Deletes the windows that show this processor. Call it before the processor is deleted. */
void closeAllFor (const juce::AudioProcessor& processor);

void closeAll();

/** Puts a panel on the desktop as a temporary window that shows the processor. The panel may delete itself. */
void showTemporary (std::unique_ptr<juce::Component> panel, juce::Point<int> topLeft,
                    const juce::AudioProcessor& shownProcessor);
} // namespace FloatingWindows

/** False on a machine without a screen, where no window can be opened. Message thread. */
bool hasDisplay();
} // namespace spinroll
