#include "support/WindowRig.h"

#include "support/MessageLoop.h"
#include "support/WindowEvents.h"

#include <gtest/gtest.h>

#include <iostream>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace spinroll::test
{
namespace
{
constexpr auto mouse = juce::MouseInputSource::InputSourceType::mouse;

/** Events carry a clock of their own, so that only doubleClick makes a double click, however slow the machine. */
juce::int64 nextEventTime (int millisecondsLater = 1)
{
    static auto time = juce::Time::currentTimeMillis();
    return time += millisecondsLater;
}

bool isOfOneColour (const juce::Image& image)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            if (pixels.getPixelColour (x, y) != pixels.getPixelColour (0, 0))
                return false;

    return true;
}

} // namespace

WindowRig::WindowRig (juce::Component& viewToShow, int width, int height) : view (viewToShow)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        throw std::runtime_error ("This test needs a display: run it through scripts/with-displays");

    if (width > 0 && height > 0)
        view.setSize (width, height);

    if (! view.isOnDesktop())
        view.addToDesktop (0);

    view.setVisible (true);

    // JUCE asks X for the focus only once the window is viewable, and the window manager maps it when it gets round to
    // it, and gives it the focus or not by rules of its own. So the rig asks again until the window has it.
    auto lastAsked = 0.0;
    EXPECT_TRUE (waitUntil (
        [this, &lastAsked]
        {
            if (view.getPeer()->isFocused())
                return true;

            if (const auto now = juce::Time::getMillisecondCounterHiRes(); now - lastAsked > 100.0)
            {
                view.toFront (true);
                lastAsked = now;
            }

            return false;
        }))
        << "The window never got the focus";

    // The window manager's late reports of the opening would close the first menu, and take the keyboard focus away.
    wakeEventReaderOf (view.getPeer()->getNativeHandle());
    deliverMessages();
}

WindowRig::~WindowRig()
{
    if (held.isAnyMouseButtonDown())
        release();

    view.removeFromDesktop();
}

void WindowRig::send (Point point, Keys keys)
{
    position = point;
    held = keys;
    Keys::currentModifiers = keys;
    view.getPeer()->handleMouseEvent (mouse, point, keys, juce::MouseInputSource::defaultPressure,
                                      juce::MouseInputSource::defaultOrientation, nextEventTime());
}

void WindowRig::moveTo (Point point, Keys keys)
{
    send (point, keys.withoutMouseButtons());
}

void WindowRig::press (Point point, Keys keys)
{
    nextEventTime (4 * juce::MouseEvent::getDoubleClickTimeout());
    moveTo (point, keys);
    send (point, keys.isAnyMouseButtonDown() ? keys : keys.withFlags (Keys::leftButtonModifier));
}

void WindowRig::dragTo (Point target, int numSteps)
{
    const auto start = position;

    for (int step = 1; step <= numSteps; ++step)
        send (start + (target - start) * ((float) step / (float) numSteps), held);
}

void WindowRig::release()
{
    send (position, held.withoutMouseButtons());
    deliverMessages();
    Keys::currentModifiers = {};
}

void WindowRig::click (Point point, Keys keys)
{
    press (point, keys);
    release();
}

void WindowRig::doubleClick (Point point, Keys keys)
{
    press (point, keys);
    const auto pressed = held;
    send (point, pressed.withoutMouseButtons());
    send (point, pressed);
    release();
}

void WindowRig::drag (Point from, Point to, Keys keys)
{
    press (from, keys);
    dragTo (to);
    release();
}

void WindowRig::wheel (Point point, float deltaY, Keys keys)
{
    moveTo (point, keys);
    view.getPeer()->handleMouseWheel (mouse, point, nextEventTime(), { 0.0f, deltaY, false, false, false });
    deliverMessages();
    Keys::currentModifiers = {};
}

bool WindowRig::pressKey (const juce::KeyPress& key)
{
    const auto wasUsed = view.getPeer()->handleKeyPress (key);
    deliverMessages();
    return wasUsed;
}

WindowRig::Point WindowRig::centreOf (const juce::Component& child) const
{
    return view.getLocalPoint (&child, child.getLocalBounds().toFloat().getCentre());
}

juce::Image WindowRig::takePicture() const
{
    juce::Image picture (juce::Image::RGB, std::max (1, view.getWidth()), std::max (1, view.getHeight()), true,
                         juce::SoftwareImageType());
    juce::Graphics g (picture);
    view.paintEntireComponent (g, true);
    return picture;
}

void WindowRig::savePicture (const juce::String& name) const
{
    deliverMessages();
    const auto picture = takePicture();
    EXPECT_FALSE (isOfOneColour (picture)) << name << " shows nothing";

    if (const auto* folder = std::getenv ("SPINROLL_SCREENSHOTS"))
    {
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (folder).getChildFile (name + ".png");
        juce::MemoryOutputStream png;
        EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, png) && file.create().wasOk()
                     && file.replaceWithData (png.getData(), png.getDataSize()));
    }
}

namespace
{
bool claimFreeDisplay (const juce::File& folder)
{
    for (const auto& offer : folder.findChildFiles (juce::File::findFiles, false, "*.display"))
    {
        // The lock is held until the process ends.
        const auto descriptor = open (offer.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);

        if (flock (descriptor, LOCK_EX | LOCK_NB) == 0)
        {
            setenv ("DISPLAY", (":" + offer.loadFileAsString().trim()).toRawUTF8(), 1);
            return true;
        }

        close (descriptor);
    }

    return false;
}
} // namespace

void claimPrivateDisplay()
{
    // Longer than any test may take, so that a process that gives up here has found the displays abandoned.
    constexpr juce::uint32 patienceMs = 600 * 1000;
    constexpr int retryMs = 20;
    const auto* folder = std::getenv ("SPINROLL_DISPLAYS");

    if (folder == nullptr)
        return;

    // With every display taken, a process waits for one: on a shared one, two programs see each other's windows come
    // and go, and a window that goes while the other asks about it is an X error.
    const auto start = juce::Time::getMillisecondCounter();

    while (! claimFreeDisplay (juce::File (folder)))
    {
        if (juce::Time::getMillisecondCounter() - start > patienceMs)
        {
            std::cerr << "No display of " << folder << " came free." << std::endl;
            std::exit (EXIT_FAILURE);
        }

        juce::Thread::sleep (retryMs);
    }
}
} // namespace spinroll::test
