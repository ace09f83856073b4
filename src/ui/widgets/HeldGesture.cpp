/*
 * Brackets a press with startGesture() and endGesture() through a weak reference, so a parameter
 * deleted mid-drag is skipped.
 */
#include "ui/widgets/HeldGesture.h"

#include "core/params/MidiParam.h"

namespace spinroll
{
HeldGesture::HeldGesture() = default;

HeldGesture::~HeldGesture()
{
    end();
}

void HeldGesture::begin (MidiParam* parameter)
{
    end();
    param = parameter;

    if (parameter != nullptr)
        parameter->startGesture();
}

void HeldGesture::end()
{
    // Cleared before endGesture() runs, so a nested end() finds null.
    if (auto* held = std::exchange (param, nullptr).get())
        held->endGesture();
}

MidiParam* HeldGesture::getParam() const noexcept
{
    return param.get();
}
} // namespace spinroll
