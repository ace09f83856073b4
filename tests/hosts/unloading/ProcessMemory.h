#pragma once

// What the hosts of these tests read of their own process: where a module is mapped, and how much memory is in use.

#include <fstream>
#include <iostream>
#include <string>

namespace processMemory
{
/** Whether the process maps any of the file, or with the option, any of it but a read-only copy. */
inline bool isMapped (const std::string& file, bool readOnlyCopyMayStay = false)
{
    std::ifstream maps ("/proc/self/maps");

    for (std::string line; std::getline (maps, line);)
    {
        const auto endsWithFile =
            line.size() >= file.size() && line.compare (line.size() - file.size(), file.size(), file) == 0;

        // A line reads: addresses, permissions ("r-xp"), offset, device, inode, path.
        const auto permissions = line.substr (line.find (' ') + 1, 4);

        if (endsWithFile && ! (readOnlyCopyMayStay && permissions == "r--p"))
        {
            std::cerr << "still mapped: " << line << std::endl;
            return true;
        }
    }

    return false;
}

/** The process's resident memory, in kilobytes. */
inline long residentKilobytes()
{
    std::ifstream status ("/proc/self/status");

    for (std::string key; status >> key;)
    {
        if (key == "VmRSS:")
        {
            long kilobytes = 0;
            status >> kilobytes;
            return kilobytes;
        }

        status.ignore (4096, '\n');
    }

    return -1;
}
} // namespace processMemory
