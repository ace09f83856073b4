#pragma once

#include "ui/style/ColorShiftingComponent.h"
#include "ui/style/EdgeFadeFilter.h"
#include "ui/style/SyncRepaintProxy.h"

namespace spinroll
{
/** The base of animated views: it repaints itself at the pace that SyncRepaintProxy sets. */
class SyncRepaintComponent : public ColorShiftingComponent,
                             public SyncRepaintProxy
{
public:
    SyncRepaintComponent() : SyncRepaintProxy (this) {}

    /** Fades the view's edges over a fraction of its shorter side. */
    void installEdgeFade (float fadeFraction = 0.03f)
    {
        edgeFade.setFadeFraction (fadeFraction);
        setComponentEffect (&edgeFade);
    }

    bool isEdgeFadeInstalled() const noexcept { return getComponentEffect() == &edgeFade; }

private:
    EdgeFadeFilter edgeFade;
};
} // namespace spinroll
