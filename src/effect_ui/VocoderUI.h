#pragma once

#include "effect_ui/EffectEditor.h"

namespace spinroll
{
class Vocoder;

/** The pitch shifter's editor: its three knobs in a row at the top left, wherever the editor is resized. */
class VocoderUI : public EffectEditor
{
public:
    explicit VocoderUI (Vocoder& processor);

    void refreshUI() override { resized(); }
    void resized() override;
};

} // namespace spinroll
