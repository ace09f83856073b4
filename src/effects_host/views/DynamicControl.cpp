/*
 * Gives a cell its name, focus, corner grip and folding. A click in mouseUp() starts an animation
 * of the width, each step of which passes through resized(), while paint() leaves out the text
 * until it ends. rememberedWidth links the two directions: resized() records it while the cell is
 * open and at rest, and unfolding animates back to it.
 */
#include "effects_host/views/DynamicControl.h"

#include "effects_host/views/CollapsingRowUI.h"
#include "modulation/views/GraphPainting.h"
#include "support/JuceCompat.h"
#include "ui/style/Palette.h"

namespace spinroll
{
namespace
{
constexpr int smallestResizable = 50;
constexpr int cornerSize = 12;
constexpr int longestClick = 14;
constexpr int foldMs = 100;
constexpr float fontHeight = 12.0f;
} // namespace

DynamicControl::DynamicControl (const juce::String& name) : referencer (new EffectsReferencer())
{
    constrainer.setSizeLimits (200, 100, 500, 300);
    // The cell takes the clicks itself and its children get none.
    setInterceptsMouseClicks (true, false);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    addKeyListener (this);
    setUpCell (name, 1.05f);
}

DynamicControl::DynamicControl (const juce::String& name, EffectsHost* host) : referencer (new EffectsReferencer (host))
{
    constrainer.setSizeLimits (200, 120, 600, 400);
    setUpCell (name, 1.01f);
}

void DynamicControl::setUpCell (const juce::String& name, float saturation)
{
    setName (name);
    setComponentID (name);
    setBaseColorShift (-0.05f, saturation);
    setFocusContainerType (FocusContainerType::focusContainer);
    setWantsKeyboardFocus (true);
    setRepaintsOnMouseActivity (true);
    // The second argument includes nested children, so a press deep inside the cell also reaches
    // the listener.
    addMouseListener (&childListener, true);
    addAndMakeVisible (corner);
    // Runs during construction, so it calls this class's resized() and not an override. A derived
    // class has to set its own size afterwards to have its children laid out.
    setSize (rememberedWidth, 100);
}

void DynamicControl::addEnableButton (MidiParam* param)
{
    enableButton = std::make_unique<QM_Button> (param);
    enableButton->setName ("enable");
    enableButton->setColour (juce::TextButton::buttonColourId, juce::Colours::goldenrod.withAlpha (0.0f));
    enableButton->setColour (juce::TextButton::buttonOnColourId, juce::Colours::goldenrod.withAlpha (0.75f));
    enableButton->setAlwaysOnTop (true);
    addAndMakeVisible (*enableButton);
    // The button gets its bounds in resized() alone, and adding it does not change the cell's
    // size.
    resized();
}

void DynamicControl::setAlwaysEnabled()
{
    if (enableButton != nullptr)
        enableButton->setVisible (false);
}

bool DynamicControl::isInRow() const
{
    return dynamic_cast<CollapsingRowUI*> (getParentComponent()) != nullptr;
}

bool DynamicControl::isDeleteKey (const juce::KeyPress& key)
{
    return key == juce::KeyPress::deleteKey || key == juce::KeyPress::backspaceKey;
}

void DynamicControl::leaveParent()
{
    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);
}

bool DynamicControl::keyPressed (const juce::KeyPress& key, juce::Component* origin)
{
    // Asks for focus on the cell itself, not on a child, so Delete in a text field inside it does
    // not remove the cell. The key is reported as unused either way.
    if (origin == this && hasKeyboardFocus (false) && isDeleteKey (key))
        leaveParent();

    return false;
}

void DynamicControl::mouseDown (const juce::MouseEvent&)
{
    if (auto* host = referencer->getEffectsHost())
        host->focus();
}

void DynamicControl::mouseUp (const juce::MouseEvent& event)
{
    // A release more than 14 pixels from the press counts as a drag. Clicks during an animation
    // are dropped, so a half-folded width is not taken for a state.
    if (event.getDistanceFromDragStart() > longestClick || ! isInRow() || event.originalComponent != this
        || isAnimating())
        return;

    // Folded cells are exactly 20 wide and open from a click anywhere on them; open ones fold from
    // their leftmost 20 pixels.
    if (getWidth() == collapsedWidth)
        animateToWidth (rememberedWidth);
    else if (event.x < collapsedWidth)
        animateToWidth (collapsedWidth);
}

void DynamicControl::animateToWidth (int width)
{
    // Position and height stay as they are. The last two values are the relative speeds at the
    // start and the end, so the movement slows down.
    animator.animateComponent (this, getBounds().withWidth (width), 1.0f, foldMs, false, 1.0, 0.1);
}

void DynamicControl::paintUpwards (juce::Graphics& g, const juce::String& text) const
{
    // Turns a box along the bottom edge into the left strip. At a height of 100 the pivot is (10,
    // 90), and the box from (2, 80) to (82, 100) lands on x 0 to 20, y 18 to 98, with the text
    // running upwards.
    const auto pivot = static_cast<float> (collapsedWidth / 2);
    g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, pivot,
                                                     static_cast<float> (getHeight()) - pivot));
    g.setFont (fontHeight);
    g.drawText (text, 2, getHeight() - collapsedWidth, std::max (0, getHeight() - collapsedWidth), collapsedWidth,
                juce::Justification::centred);
}

void DynamicControl::paint (juce::Graphics& g)
{
    refreshColors();
    paintAsSmallContainer (g, this);

    if (isAnimating())
        return;

    // paintUpwards() leaves its rotation on the context, and this restores the state on every way
    // out.
    const juce::Graphics::ScopedSaveState beforeTurning (g);
    g.setColour (findColour (Palette::textAccent25));

    if (getWidth() > collapsedWidth)
    {
        g.setFont (compat::makeFont (fontHeight, juce::Font::italic));
        g.drawText (getName(), collapsedWidth, 4, 100, 15, juce::Justification::centredLeft, false);

        if (referencer->getEffectsHost() != nullptr)
            paintUpwards (g, referencer->getEffectHostName());

        return;
    }

    const auto name = getName().isNotEmpty() ? getName() : referencer->getReferenceName().toString();
    g.setFont (fontHeight);

    if (getHeight() > collapsedWidth)
        paintUpwards (g, name);
    else
        g.drawText (name, 0, 0, getWidth(), collapsedWidth, juce::Justification::centred);
}

void DynamicControl::resized()
{
    const auto isResizable = getWidth() >= smallestResizable && getHeight() >= smallestResizable;

    // A cell 300 wide that folds to 20 keeps 300 here: the steps in between are skipped as
    // animation, and 20 is below the limit of 50.
    if (isResizable && ! isAnimating())
        rememberedWidth = getWidth();

    corner.setVisible (isResizable);
    corner.setBounds (getWidth() - cornerSize, getHeight() - cornerSize, cornerSize, cornerSize);

    if (enableButton != nullptr)
        enableButton->setBounds (2, 2, 16, 16);

    repaint();
}
} // namespace spinroll
