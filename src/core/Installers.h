#pragma once

namespace spinroll
{

/** Unpacks the ".zip" archives that lie in the per-user folder into it, each once, and empties the "Updates" folder.
    An archive that would expand far beyond what it holds, or beyond the free space, is left as it is. */
void checkForNewInstallers();

} // namespace spinroll
