/*
 * Keeps a colour and a look for each of the two icons behind one spin lock, and hands out copies,
 * so that a widget never holds a reference into state that another thread may be changing. The
 * setters write under the lock, and the drawables are built fresh for each call from the look as
 * it stands then. A drawable already handed out does not follow later changes, so its widget has
 * to ask again.
 */
#include "core/params/ParameterAppearance.h"

namespace spinroll
{
namespace
{
using Lock = juce::SpinLock::ScopedLockType;

constexpr float dimmedAlpha = 0.33f;
} // namespace

void ParameterAppearance::setIconPath (const juce::Path& path)
{
    const Lock guard (lock);
    off.path = path;
}

void ParameterAppearance::setOnIconPath (const juce::Path& path)
{
    const Lock guard (lock);
    on.path = path;
}

void ParameterAppearance::setIconPaths (const juce::Path& path)
{
    // The lock is taken once per icon, not around both calls, because a spin lock cannot be
    // entered twice by one thread. A reader in between may see the new off icon with the old on
    // icon.
    setIconPath (path);
    setOnIconPath (path);
}

void ParameterAppearance::setColor (juce::Colour newColour, bool fullStroke)
{
    const Lock guard (lock);
    colour = on.stroke = newColour;
    // An opaque colour gives an off stroke with alpha 0.33, and one with alpha 0.5 gives about
    // 0.17.
    off.stroke = fullStroke ? newColour : newColour.withMultipliedAlpha (dimmedAlpha);
}

void ParameterAppearance::setIconStrokes (juce::Colour offStroke, juce::Colour onStroke, float thickness)
{
    const Lock guard (lock);
    off.stroke = offStroke;
    on.stroke = onStroke;
    off.thickness = on.thickness = thickness;
}

juce::Colour ParameterAppearance::getColor() const
{
    const Lock guard (lock);
    return colour.withAlpha (1.0f);
}

bool ParameterAppearance::hasColor() const
{
    const Lock guard (lock);
    return ! colour.isTransparent();
}

juce::Path ParameterAppearance::getIconPath() const
{
    const Lock guard (lock);
    return off.path;
}

juce::Path ParameterAppearance::getOnIconPath() const
{
    const Lock guard (lock);
    return on.path;
}

std::unique_ptr<juce::DrawablePath> ParameterAppearance::getIcon() const
{
    return makeDrawable (off);
}

std::unique_ptr<juce::DrawablePath> ParameterAppearance::getOnIcon() const
{
    return makeDrawable (on);
}

// The look comes by reference and is read under the lock taken here, so callers must not hold it
// already.
std::unique_ptr<juce::DrawablePath> ParameterAppearance::makeDrawable (const Look& look) const
{
    auto drawable = std::make_unique<juce::DrawablePath>();
    drawable->setFill (juce::Colours::transparentBlack);
    const Lock guard (lock);
    drawable->setStrokeType ({ look.thickness, juce::PathStrokeType::curved, juce::PathStrokeType::butt });
    drawable->setStrokeFill (look.stroke);
    drawable->setPath (look.path);
    return drawable;
}

} // namespace spinroll
