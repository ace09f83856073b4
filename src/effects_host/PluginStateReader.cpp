/*
 * Fetches a plug-in's state for a save. On the message thread read() asks the plug-in directly;
 * any other thread posts a message and waits for the answer. Answers are remembered under the
 * lock, and when none comes read() falls back on the remembered state.
 */
#include "effects_host/PluginStateReader.h"

#include <future>

namespace spinroll
{
namespace
{
using namespace std::chrono_literals;

constexpr auto longestWait = 3s;
constexpr auto exitPollInterval = 20ms;

juce::MemoryBlock getStateOf (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    return state;
}

std::optional<juce::MemoryBlock> askMessageThread (const std::weak_ptr<juce::AudioPluginInstance>& weakPlugin)
{
    // The promise is shared with this thread, so that a message which is never delivered does not break it.
    const auto promise = std::make_shared<std::promise<juce::MemoryBlock>>();
    auto answer = promise->get_future();

    // May run after the wait has ended, so it holds the plug-in weakly and does nothing once that
    // has gone.
    juce::MessageManager::callAsync (
        [promise, weakPlugin]
        {
            if (const auto plugin = weakPlugin.lock())
                promise->set_value (getStateOf (*plugin));
        });

    // Up to 150 waits of 20 ms make up the 3 s; between them a thread told to exit gives up early.
    for (auto waited = 0ms; waited < longestWait && ! juce::Thread::currentThreadShouldExit();
         waited += exitPollInterval)
        if (answer.wait_for (exitPollInterval) == std::future_status::ready)
            return answer.get();

    return {};
}
} // namespace

juce::MemoryBlock PluginStateReader::read (const std::shared_ptr<juce::AudioPluginInstance>& plugin)
{
    if (const auto state =
            juce::MessageManager::existsAndIsLockedByCurrentThread() ? getStateOf (*plugin) : askMessageThread (plugin))
    {
        remember (plugin, *state);
        return *state;
    }

    const juce::ScopedLock scope (lock);
    // Only one state is kept, so for a plug-in other than its owner the result is an empty block.
    return ownerOfLastState.lock() == plugin ? lastState : juce::MemoryBlock();
}

void PluginStateReader::remember (const std::shared_ptr<juce::AudioPluginInstance>& plugin,
                                  const juce::MemoryBlock& state)
{
    const juce::ScopedLock scope (lock);
    ownerOfLastState = plugin;
    lastState = state;
}
} // namespace spinroll
