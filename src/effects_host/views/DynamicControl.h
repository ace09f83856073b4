#pragma once

#include "effects_host/EffectsReferencer.h"
#include "ui/style/ColorShiftingComponent.h"
#include "ui/widgets/QM_Button.h"

namespace spinroll
{
/** The base of the named, resizable cells that a chain's row lines up. In a CollapsingRowUI, a click on a cell's left
    edge folds it to a narrow strip, and another one opens it again. */
class DynamicControl : public ColorShiftingComponent,
                       public juce::ChangeBroadcaster,
                       public juce::TooltipClient,
                       public juce::KeyListener
{
public:
    static constexpr int collapsedWidth = 20;

    /** A cell without a chain. */
    explicit DynamicControl (const juce::String& name);

    /** The chain may be null, and may go away. */
    DynamicControl (const juce::String& name, EffectsHost* host);

    EffectsReferencer& getReferencer() const noexcept { return *referencer; }
    virtual EffectsHost* getEffectsHost() { return referencer->getEffectsHost(); }

    /** Puts a switch for the parameter into the top left corner. */
    void addEnableButton (MidiParam* param);
    void setAlwaysEnabled();

    bool isInRow() const;
    bool isInColumn() const noexcept { return false; }

    /** The width that a folded cell opens to. */
    int getRememberedWidth() const noexcept { return rememberedWidth; }
    juce::ComponentBoundsConstrainer& getConstrainer() noexcept { return constrainer; }

    juce::String getTooltip() override { return "Dynamic Control\n select a control to view"; }

    /** Delete and Backspace take the cell out of its parent. That deletes nothing: an owner that keeps a list of its
        cells learns of it through childrenChanged(). */
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    using juce::Component::keyPressed;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

protected:
    static bool isDeleteKey (const juce::KeyPress& key);

    void setRememberedWidth (int width) noexcept { rememberedWidth = width; }
    bool isAnimating() const { return animator.isAnimating(); }
    juce::ResizableCornerComponent& getCorner() noexcept { return corner; }
    void leaveParent();

private:
    /** A press on a child focuses the chain too, and the cell lights up while the mouse is over one. */
    struct ChildListener : juce::MouseListener
    {
        explicit ChildListener (DynamicControl& owner) : cell (owner) {}
        void mouseDown (const juce::MouseEvent& event) override { cell.DynamicControl::mouseDown (event); }
        void mouseEnter (const juce::MouseEvent&) override { cell.repaint(); }
        void mouseExit (const juce::MouseEvent&) override { cell.repaint(); }
        DynamicControl& cell;
    };

    void setUpCell (const juce::String& name, float saturation);
    void animateToWidth (int width);
    void paintUpwards (juce::Graphics&, const juce::String& text) const;

    const EffectsReferencer::Ptr referencer;
    ChildListener childListener { *this };
    juce::ComponentAnimator animator;
    juce::ComponentBoundsConstrainer constrainer;
    juce::ResizableCornerComponent corner { this, &constrainer };
    std::unique_ptr<QM_Button> enableButton;
    int rememberedWidth = 400;
};
} // namespace spinroll
