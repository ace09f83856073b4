#pragma once

namespace spinroll
{

/** Unpacks the ".zip" archives that lie in the per-user folder into it, and empties the "Updates" folder. */
void checkForNewInstallers();

} // namespace spinroll
