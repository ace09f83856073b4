/*
 * Puts a view on a panel of its own size in a test window, and supplies a drum-like signal and the
 * editor's colours. The show function builds the view from its source and hands it to Shown, which
 * sizes it before the window takes its measurements.
 */
#pragma once

#include "turntable/Instrument.h"
#include "ui/UiFixtures.h"

namespace spinroll::test
{
/** A view on the editor's background, in a window. The rig's points are the view's. */
template <typename View>
struct Shown
{
    explicit Shown (std::unique_ptr<View> viewToShow, int width = 0, int height = 0) : view (std::move (viewToShow))
    {
        if (width > 0)
            view->setSize (width, height);

        view->setTopLeftPosition (0, 0);
        backdrop.addAndMakeVisible (*view);
        window.emplace (backdrop, view->getWidth(), view->getHeight());
    }

    // Members go in reverse order: the window lets go of the panel first, and the panel outlives
    // the view on it.
    Panel backdrop;
    std::unique_ptr<View> view;
    std::optional<WindowRig> window;
};

template <typename View, typename Source>
Shown<View> show (Source&& source, int width = 0, int height = 0)
{
    return Shown<View> (std::make_unique<View> (std::forward<Source> (source)), width, height);
}

/** Decaying hits, two a second, of changing strength. */
inline Signal drumPattern (double seconds)
{
    auto signal = noise (seconds, defaultRate, 0.8f);
    const auto hitLength = (size_t) toSamples (0.5);

    // The divisor runs 1, 2, 3 from hit to hit and starts again, while each hit decays to about e
    // to the -6, or 0.0025.
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] *= std::exp (-6.0f * (float) (i % hitLength) / (float) hitLength) / (float) (1 + i / hitLength % 3);

    return signal;
}

inline void useEditorColours()
{
    dynamic_cast<StyleSheet&> (juce::LookAndFeel::getDefaultLookAndFeel()).buildColors (darkSeed);
}
} // namespace spinroll::test
