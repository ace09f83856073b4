#pragma once

namespace spinroll
{

/** While it lives, a crash of the process leaves its backtrace in the file "crashLog".

    The crash then goes on to whatever handled it before, and the host has its handlers back afterwards.
*/
class CrashLog
{
public:
    CrashLog();
    ~CrashLog();

    CrashLog (const CrashLog&) = delete;
    CrashLog& operator= (const CrashLog&) = delete;
};

} // namespace spinroll
