#include "plugin/StandaloneLaunch.h"

#include "support/Folders.h"

#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace spinroll
{
namespace
{
constexpr mode_t ownerOnly = S_IRUSR | S_IWUSR;

juce::String describe (int error)
{
    return juce::String (juce::CharPointer_UTF8 (std::strerror (error)));
}

/** The folder that a path leads to once every link is followed; the path as it stands where it does not exist. */
juce::File resolved (const juce::File& folder)
{
    char* const real = ::realpath (folder.getFullPathName().toRawUTF8(), nullptr);

    if (real == nullptr)
        return folder;

    const juce::File result { juce::String (juce::CharPointer_UTF8 (real)) };
    std::free (real);
    return result;
}

/** True for a folder that is this user's alone: not a link, owned by the user and closed to everyone else. */
bool isPrivateFolder (const juce::File& folder)
{
    struct stat info
    {
    };
    return ::lstat (folder.getFullPathName().toRawUTF8(), &info) == 0 && S_ISDIR (info.st_mode)
           && info.st_uid == ::geteuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

/** The user's own folder for running programs: the session's, or else one of ours in the temporary folder. An empty
    file where neither is the user's alone. */
juce::File privateRunFolder()
{
    if (const char* const session = std::getenv ("XDG_RUNTIME_DIR"); session != nullptr && *session == '/')
        if (const juce::File folder { juce::String (juce::CharPointer_UTF8 (session)) }; isPrivateFolder (folder))
            return folder;

    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("Spinroll-" + juce::String (static_cast<juce::int64> (::geteuid())));
    ::mkdir (folder.getFullPathName().toRawUTF8(), S_IRWXU);
    return isPrivateFolder (folder) ? folder : juce::File();
}

/** Opens a regular file of this user's, made if need be, that nobody else may open; one that others could open is
    closed to them first. -1, with errno set, where no such file can be had there. */
int openPrivateFile (const juce::File& file, int access)
{
    const int descriptor =
        ::open (file.getFullPathName().toRawUTF8(), access | O_CREAT | O_CLOEXEC | O_NOFOLLOW, ownerOnly);

    if (descriptor < 0)
        return -1;

    struct stat info
    {
    };
    const bool usable = ::fstat (descriptor, &info) == 0 && S_ISREG (info.st_mode) && info.st_uid == ::geteuid()
                        && ((info.st_mode & (S_IRWXG | S_IRWXO)) == 0 || ::fchmod (descriptor, ownerOnly) == 0);

    if (! usable)
    {
        ::close (descriptor);
        errno = EPERM;
        return -1;
    }

    return descriptor;
}

volatile std::sig_atomic_t quitSignalled = 0;

extern "C" void noteQuitSignal (int)
{
    quitSignalled = 1;
}

constexpr int quitSignals[] = { SIGTERM, SIGINT };
struct sigaction previousActions[std::size (quitSignals)] {};
} // namespace

StandaloneLaunch::~StandaloneLaunch()
{
    stopTimer();

    // Closing the file lets the lock go; the file stays, since taking it away would race with a launch that opens it.
    if (lockDescriptor >= 0)
        ::close (lockDescriptor);
}

StandaloneLaunch::Claim StandaloneLaunch::claim()
{
    jassert (lockDescriptor < 0);

    const auto named = folders::settings();
    named.createDirectory();
    const auto settings = resolved (named);

    // The settings folder itself, where a launch can write it. Where it cannot (read-only, or another's), every launch
    // on it falls back alike to the user's own folder for running programs, under a name taken from the folder.
    const auto runFolder = privateRunFolder();
    const auto name = "Spinroll standalone " + juce::String::toHexString (settings.getFullPathName().hashCode64());
    const std::pair<juce::File, juce::File> places[] = {
        { settings.getChildFile (".standalone-lock"), settings.getChildFile (".standalone-call") },
        { runFolder.getChildFile (name + ".lock"), runFolder.getChildFile (name + ".call") },
    };

    for (const auto& [lock, call] : places)
    {
        if (lock == juce::File() || ! lock.getParentDirectory().isDirectory())
            continue;

        const int descriptor = openPrivateFile (lock, O_RDWR);

        if (descriptor < 0)
            continue;

        struct flock whole
        {
        };
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;

        if (::fcntl (descriptor, F_SETLK, &whole) == 0)
        {
            lockDescriptor = descriptor;
            lockFile = lock;
            callFile = call;
            lastCall = readCallStamp();
            startTimer (pollMilliseconds);
            return Claim::claimed;
        }

        const bool held = errno == EACCES || errno == EAGAIN;
        ::close (descriptor);

        if (held)
        {
            lockFile = lock;
            callFile = call;
            return Claim::heldByAnother;
        }
    }

    return Claim::unguarded;
}

bool StandaloneLaunch::callRunningLaunch (juce::String& whyNot) const
{
    const int descriptor = openPrivateFile (callFile, O_WRONLY);
    const bool called = descriptor >= 0 && ::futimens (descriptor, nullptr) == 0;
    const int error = errno;

    if (descriptor >= 0)
        ::close (descriptor);

    if (! called)
        whyNot = callFile.getFullPathName() + ": " + describe (error);

    return called;
}

StandaloneLaunch::CallStamp StandaloneLaunch::readCallStamp() const
{
    struct stat info
    {
    };

    if (::stat (callFile.getFullPathName().toRawUTF8(), &info) != 0)
        return {};

#if JUCE_MAC
    const auto& touched = info.st_mtimespec;
#else
    const auto& touched = info.st_mtim;
#endif
    return { static_cast<juce::int64> (touched.tv_sec), static_cast<juce::int64> (touched.tv_nsec) };
}

void StandaloneLaunch::timerCallback()
{
    if (const auto stamp = readCallStamp(); ! (stamp == lastCall))
    {
        lastCall = stamp;

        if (onCalled)
            onCalled();
    }
}

QuitOnSignals::QuitOnSignals (std::function<void()> quitAsUserWould) : quit (std::move (quitAsUserWould))
{
    quitSignalled = 0;

    // The handler is set back to the default by its first signal, so that a second one ends a quit that hangs.
    struct sigaction action
    {
    };
    action.sa_handler = noteQuitSignal;
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigemptyset (&action.sa_mask);

    for (size_t i = 0; i < std::size (quitSignals); ++i)
        ::sigaction (quitSignals[i], &action, &previousActions[i]);

    startTimer (pollMilliseconds);
}

QuitOnSignals::~QuitOnSignals()
{
    stopTimer();

    for (size_t i = 0; i < std::size (quitSignals); ++i)
        ::sigaction (quitSignals[i], &previousActions[i], nullptr);
}

void QuitOnSignals::timerCallback()
{
    if (quitSignalled == 0)
        return;

    stopTimer();

    if (quit)
        quit();
}
} // namespace spinroll
