#include "core/CrashLog.h"

#include "support/Folders.h"

#include <csignal>
#include <unistd.h>

namespace spinroll
{
namespace
{
constexpr std::array crashSignals { SIGFPE, SIGILL, SIGSEGV, SIGBUS, SIGABRT, SIGSYS };
constexpr unsigned int secondsToWriteLog = 5;

std::array<struct sigaction, crashSignals.size()> previousActions;
std::atomic<const juce::File*> logFile { nullptr };

void myCrashHandlerFunction (int signalNumber, siginfo_t* info, void*);

void restorePreviousActions()
{
    for (size_t i = 0; i < crashSignals.size(); ++i)
    {
        // Whoever has installed a handler after us keeps it.
        struct sigaction current
        {
        };

        if (sigaction (crashSignals[i], nullptr, &current) == 0 && current.sa_sigaction == myCrashHandlerFunction)
            sigaction (crashSignals[i], &previousActions[i], nullptr);
    }
}

void writeBacktrace (const juce::File& file)
{
    const auto backtrace = juce::SystemStats::getStackBacktrace().trim();

    if (backtrace.isNotEmpty() && file.deleteFile() && file.create())
        file.appendText (backtrace, false, false, "\r\n");
}

void myCrashHandlerFunction (int signalNumber, siginfo_t* info, void*)
{
    restorePreviousActions();

    if (const auto* file = logFile.exchange (nullptr))
    {
        // A crash inside the allocator would leave the writing stuck on its lock for ever.
        alarm (secondsToWriteLog);
        writeBacktrace (*file);
        alarm (0);
    }

    // A bad access happens again on return, and so reaches the previous handler with its address.
    const auto repeats = (signalNumber == SIGSEGV || signalNumber == SIGBUS) && info != nullptr
                         && info->si_addr != nullptr && info->si_code > 0;

    if (! repeats)
        raise (signalNumber);
}
} // namespace

CrashLog::CrashLog()
{
    delete logFile.exchange (new juce::File (folders::crashLog()));

    struct sigaction action
    {
    };
    action.sa_sigaction = myCrashHandlerFunction;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset (&action.sa_mask);

    for (size_t i = 0; i < crashSignals.size(); ++i)
        sigaction (crashSignals[i], &action, &previousActions[i]);
}

CrashLog::~CrashLog()
{
    restorePreviousActions();
    delete logFile.exchange (nullptr);
}

} // namespace spinroll
