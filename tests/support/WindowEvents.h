#pragma once

namespace spinroll::test
{
/** Makes the message loop read a window's waiting events. Under X11, events that arrive while JUCE waits for a reply
    stay in Xlib's queue until something else reaches the connection, so this sends something.
*/
void wakeEventReaderOf (void* nativeWindow);
} // namespace spinroll::test
