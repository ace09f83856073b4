#include "plugin/StandaloneLaunch.h"

#include "support/Folders.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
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

/** The user's home as the system's list of users has it. HOME may name any folder, and two launches on the same
    settings may be given different ones. An empty file where the user has no entry. */
juce::File homeOfUser()
{
    const long suggested = ::sysconf (_SC_GETPW_R_SIZE_MAX);
    std::vector<char> text (suggested > 0 ? static_cast<size_t> (suggested) : size_t { 16384 });
    struct passwd entry
    {
    };
    struct passwd* found = nullptr;

    if (::getpwuid_r (::geteuid(), &entry, text.data(), text.size(), &found) != 0 || found == nullptr
        || entry.pw_dir == nullptr || *entry.pw_dir != '/')
        return {};

    return resolved (juce::File (juce::String (juce::CharPointer_UTF8 (entry.pw_dir))));
}

/** A folder that may hold the lock, and the lock's name there. */
struct LockPlace
{
    juce::File folder;
    juce::String name;
    bool madeForTheLock = false; // a folder of ours, made if need be and closed to everyone else
};

// The system's own, not TMPDIR: two launches on the same settings may be given different ones.
constexpr const char* systemTemporaryFolder = "/tmp";

/** Opens a place's folder, where it is the user's and nobody else may write it: not a link, owned by the user, and
    for a folder made for the lock closed to everyone else (the user's own one that is open to them is closed first).
    -1, with the reason, where it is not such a folder. */
int openOwnFolder (const LockPlace& place, juce::String& whyNot)
{
    const auto path = place.folder.getFullPathName();

    if (place.folder == juce::File())
    {
        whyNot = "there is no such folder";
        return -1;
    }

    if (place.madeForTheLock)
        ::mkdir (path.toRawUTF8(), S_IRWXU);

    const int descriptor = ::open (path.toRawUTF8(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);

    if (descriptor < 0)
    {
        whyNot = describe (errno);
        return -1;
    }

    struct stat info
    {
    };
    const bool ownFolder = ::fstat (descriptor, &info) == 0 && info.st_uid == ::geteuid();
    const bool closedToOthers =
        ownFolder
        && (place.madeForTheLock ? (info.st_mode & (S_IRWXG | S_IRWXO)) == 0 || ::fchmod (descriptor, S_IRWXU) == 0
                                 : (info.st_mode & (S_IWGRP | S_IWOTH)) == 0);

    if (! closedToOthers)
    {
        ::close (descriptor);
        whyNot = ownFolder ? "others may write in it" : "it belongs to another user";
        return -1;
    }

    return descriptor;
}

/** Opens the lock file of a place for reading and writing: a regular file of this user's, made if need be, that
    nobody else may open (one that others could open is closed to them first). -1, with the reason, where no such file
    can be had there. */
int openLockFile (const LockPlace& place, juce::String& whyNot)
{
    const int folder = openOwnFolder (place, whyNot);

    if (folder < 0)
        return -1;

    const int descriptor =
        ::openat (folder, place.name.toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, ownerOnly);
    const int error = errno;
    ::close (folder);

    if (descriptor < 0)
    {
        whyNot = describe (error);
        return -1;
    }

    struct stat info
    {
    };
    const bool usable = ::fstat (descriptor, &info) == 0 && S_ISREG (info.st_mode) && info.st_uid == ::geteuid()
                        && ((info.st_mode & (S_IRWXG | S_IRWXO)) == 0 || ::fchmod (descriptor, ownerOnly) == 0);

    if (! usable)
    {
        ::close (descriptor);
        whyNot = "the lock there is not a file of this user's alone";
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

    // Every launch on these settings looks at the same places in the same order, whatever its environment.
    const auto key = juce::String::toHexString (settings.getFullPathName().hashCode64());
    const LockPlace places[] = {
        { settings, ".standalone-lock" },
        { homeOfUser(), ".spinroll-standalone-" + key + ".lock" },
        { juce::File (systemTemporaryFolder).getChildFile ("Spinroll-" + juce::String (::geteuid())),
          "Spinroll standalone " + key + ".lock", true },
    };

    whyUnguarded.clear();

    for (const auto& place : places)
    {
        juce::String whyNot;
        const int descriptor = openLockFile (place, whyNot);
        const auto lock = place.folder.getChildFile (place.name);

        if (descriptor < 0)
        {
            whyUnguarded.add (place.folder.getFullPathName() + ": " + whyNot);
            continue;
        }

        struct flock whole
        {
        };
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;

        if (::fcntl (descriptor, F_SETLK, &whole) == 0)
        {
            lockDescriptor = descriptor;
            lockFile = lock;
            lastCall = readCallStamp();
            startTimer (pollMilliseconds);
            return Claim::claimed;
        }

        const int error = errno;

        // The file stays open for the call, which touches this same file.
        if (error == EACCES || error == EAGAIN)
        {
            lockDescriptor = descriptor;
            lockFile = lock;
            return Claim::heldByAnother;
        }

        ::close (descriptor);
        whyUnguarded.add (lock.getFullPathName() + ": " + describe (error));
    }

    return Claim::unguarded;
}

bool StandaloneLaunch::callRunningLaunch (juce::String& whyNot) const
{
    if (lockDescriptor >= 0 && ::futimens (lockDescriptor, nullptr) == 0)
        return true;

    whyNot = lockFile.getFullPathName() + ": " + describe (lockDescriptor >= 0 ? errno : EBADF);
    return false;
}

StandaloneLaunch::CallStamp StandaloneLaunch::readCallStamp() const
{
    struct stat info
    {
    };

    if (::fstat (lockDescriptor, &info) != 0)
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
