#pragma once

#include "core/InternalPlugin.h"
#include "modulation/AutoMod.h"
#include "ui/style/Icons.h"

/** What the rack, the toolbar and the layout have in common. Message thread only. */
namespace spinroll::modViews
{
inline constexpr int refreshIntervalMs = 100;

/** Empty for the empty kind. */
juce::String getKindLabel (ModType kind);

/** Empties a modulator that has a kind, and removes one that is empty. A fixed modulator stays. */
void clearOrRemove (InternalPlugin& processor, AutoMod& mod);

/** Draws values from -1 to 1 as a line across the area. */
void paintTrace (juce::Graphics& g, std::span<const float> values, juce::Rectangle<int> area, juce::Colour colour);

/** A modulator's coloured tile with its kind's label, and optionally its latest output in the lower half. */
void paintTile (juce::Graphics& g, const juce::Component& tile, AutoMod& mod, bool isHighlighted, bool withTrace);

void paintRackBackground (juce::Graphics& g, const juce::Component& rack);

struct Stroke
{
    juce::Colour colour;
    float width = 1.0f;
};

std::unique_ptr<juce::DrawablePath> makeOutlinedIcon (const juce::Path& path, Stroke stroke, juce::Colour fill = {});

/** Gives a button the icon's outline, in one stroke for each state, and no background. */
void setOutlinedIcons (juce::DrawableButton& button, Icon icon, Stroke off, Stroke on);

void showAtOnce (juce::Component& component, bool shouldBeVisible);
void fadeAway (juce::Component& component);

/** True when view i shows the processor's modulator i, for all of them. */
template <typename View>
bool showsModsOf (const InternalPlugin& processor, const juce::OwnedArray<View>& views)
{
    for (int i = 0; i < views.size(); ++i)
        if (views[i]->getMod() != processor.getMod (i).get())
            return false;

    return views.size() == processor.getNumMods();
}

/** Creates, moves and deletes views until that holds. A view lasts as long as its modulator is in the list. */
template <typename View, typename Create>
void matchViewsToMods (const InternalPlugin& processor, juce::OwnedArray<View>& views, Create create)
{
    int index = 0;

    for (; const auto mod = processor.getMod (index); ++index)
    {
        const auto found =
            std::find_if (views.begin() + index, views.end(), [&] (auto* view) { return view->getMod() == mod.get(); });

        if (found != views.end())
            views.move (static_cast<int> (found - views.begin()), index);
        else
            views.insert (index, create (mod));
    }

    views.removeLast (views.size() - index);
}
} // namespace spinroll::modViews
