/*
 * Stacks one container for each custom control of the referenced chain. A change message leads to
 * refreshUI(), which rebuilds the containers if the chain is a different one, and otherwise just
 * passes on colours and lays them out again. When the chain is gone, the existing containers stay.
 */
#include "effects_host/views/ControlsView.h"

namespace spinroll
{
namespace
{
constexpr int margin = 5;
constexpr int foldedHeight = 20;
} // namespace

ControlsView::ControlsView (EffectsReferencer* reference) : referencer (reference)
{
    setName ("controls view");

    if (reference != nullptr)
        reference->addChangeListener (this);

    refreshUI();
}

ControlsView::~ControlsView()
{
    if (referencer != nullptr)
        referencer->removeChangeListener (this);
}

void ControlsView::refreshUI()
{
    if (auto* host = referencer != nullptr ? referencer->getEffectsHost() : nullptr;
        host != nullptr && host != shownHost.get())
        showControlsOf (*host);

    for (auto* container : containers)
        copyAllExplicitColoursTo (*container);

    resized();
}

void ControlsView::showControlsOf (EffectsHost& host)
{
    shownHost = &host;
    containers.clear();

    for (int i = 0; i < host.getListOfControls().size(); ++i)
    {
        auto container = std::make_unique<ControlsContainer> (&host);
        container->setControlToView (i);

        if (i > 0)
            container->setSize (container->getWidth(), foldedHeight);

        addAndMakeVisible (containers.add (std::move (container)));
    }
}

void ControlsView::resized()
{
    // A container that lists its buttons sets its own width, and must have the last word.
    if (isArranging)
        return;

    // Moving a child calls childBoundsChanged() and so resized() again; the flag ends that inner
    // call at once and is reset on return.
    const juce::ScopedValueSetter arranging (isArranging, true);
    auto y = 0;

    for (auto* container : containers)
    {
        // A container removed with Delete is still owned here, but takes up no space.
        if (container->getParentComponent() != this)
            continue;

        container->setBounds (margin, y, std::max (0, getWidth() - 2 * margin), container->getHeight());
        // Heights of 150, 20 and 20 give tops of 0, 155 and 180.
        y = container->getBottom() + margin;
    }
}
} // namespace spinroll
