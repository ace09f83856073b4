#pragma once

#include "ui/widgets/XY_Graph.h"

namespace spinroll
{
/** A pad for two parameters that glows around its handle, in a hue that moves with them. */
class XY_EffectPad : public XY_Graph
{
public:
    void refreshGraph() override;
};
} // namespace spinroll
