#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace spinroll::test
{
/**
    Shows a view in a real window and drives it with mouse and key events, which reach its children through JUCE's
    own dispatch (hit tests, listeners, modal states). Points are in the view's coordinates. Declare it after the view.

    scripts/screenshots runs the suites named `*Screens` and keeps the pictures that they save.
*/
class WindowRig
{
public:
    using Point = juce::Point<float>;
    using Keys = juce::ModifierKeys;

    /** A width and height of 0 keep the view's own size. */
    explicit WindowRig (juce::Component& view, int width = 0, int height = 0);
    ~WindowRig();

    void moveTo (Point, Keys = {});

    /** Presses the left button, unless the modifiers name another (`Keys::rightButtonModifier`). */
    void press (Point, Keys = {});
    void dragTo (Point, int numSteps = 4);
    void release();

    void click (Point, Keys = {});
    void click (const juce::Component& child, Keys keys = {}) { click (centreOf (child), keys); }
    void rightClick (Point point) { click (point, Keys::rightButtonModifier); }
    void doubleClick (Point, Keys = {});
    void drag (Point from, Point to, Keys = {});
    void wheel (Point, float deltaY, Keys = {});

    /** Sends a key to the component that has the keyboard focus. True if it was used. */
    bool pressKey (const juce::KeyPress&);

    Point centreOf (const juce::Component& child) const;

    /** The view as it paints now, on black. */
    juce::Image takePicture() const;

    /** Fails if the view is of one colour. Under scripts/screenshots, writes build/screenshots/<name>.png. */
    void savePicture (const juce::String& name) const;

private:
    void send (Point, Keys);

    juce::Component& view;
    Point position;
    Keys held;

    JUCE_DECLARE_NON_COPYABLE (WindowRig)
};

/** Every component of a type below a parent, depth first. */
template <typename Type>
std::vector<Type*> findChildren (const juce::Component& parent)
{
    std::vector<Type*> found;

    for (auto* child : parent.getChildren())
    {
        if (auto* match = dynamic_cast<Type*> (child))
            found.push_back (match);

        for (auto* match : findChildren<Type> (*child))
            found.push_back (match);
    }

    return found;
}

/** The first component of a type below a parent, with that name if one is given; null if there is none. */
template <typename Type>
Type* findChild (const juce::Component& parent, const juce::String& name = {})
{
    for (auto* child : findChildren<Type> (parent))
        if (name.isEmpty() || child->getName() == name)
            return child;

    return nullptr;
}

/** The first open window or menu of a type; null if there is none. */
template <typename Type>
Type* findWindow()
{
    auto& desktop = juce::Desktop::getInstance();

    for (int index = 0; index < desktop.getNumComponents(); ++index)
        if (auto* match = dynamic_cast<Type*> (desktop.getComponent (index)))
            return match;

    return nullptr;
}

/** Takes one of the displays that scripts/with-displays offers, waiting while all are taken, so that parallel tests
    never share a screen. */
void claimPrivateDisplay();
} // namespace spinroll::test
