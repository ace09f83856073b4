#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** Everything that differs between JUCE 7 and JUCE 8. No other file tests the version. */
namespace spinroll::compat
{

inline juce::Font makeFont (float height, int styleFlags = juce::Font::plain)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::Font (juce::FontOptions (height, styleFlags));
#else
    return juce::Font (height, styleFlags);
#endif
}

inline juce::Font makeFont (const juce::Typeface::Ptr& typeface, float height)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::Font (juce::FontOptions (typeface).withHeight (height));
#else
    return juce::Font (typeface).withHeight (height);
#endif
}

inline float textWidth (const juce::Font& font, const juce::String& text)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::GlyphArrangement::getStringWidth (font, text);
#else
    return font.getStringWidthFloat (text);
#endif
}

/** The writer takes the stream over. Null when the format cannot write this layout. */
inline std::unique_ptr<juce::AudioFormatWriter> makeAudioWriter (juce::AudioFormat& format,
                                                                 std::unique_ptr<juce::OutputStream> stream,
                                                                 double sampleRate, int numChannels, int bitsPerSample)
{
#if JUCE_MAJOR_VERSION >= 8
    return format.createWriterFor (stream, juce::AudioFormatWriterOptions()
                                               .withSampleRate (sampleRate)
                                               .withNumChannels (numChannels)
                                               .withBitsPerSample (bitsPerSample));
#else
    std::unique_ptr<juce::AudioFormatWriter> writer (
        format.createWriterFor (stream.get(), sampleRate, (unsigned int) numChannels, bitsPerSample, {}, 0));

    if (writer != nullptr)
        juce::ignoreUnused (stream.release());

    return writer;
#endif
}

inline juce::ListBoxModel* getModel (const juce::ListBox& list)
{
#if JUCE_MAJOR_VERSION >= 8
    return list.getListBoxModel();
#else
    return list.getModel();
#endif
}

inline void addPluginFormat (juce::AudioPluginFormatManager& manager, std::unique_ptr<juce::AudioPluginFormat> format)
{
#if JUCE_MAJOR_VERSION >= 8
    manager.addFormat (std::move (format));
#else
    manager.addFormat (format.release());
#endif
}

/** Sets a button's toggle state whether or not it is enabled: JUCE 8 leaves a disabled button's toggle as it was. */
inline void setToggleState (juce::Button& button, bool shouldBeOn, juce::NotificationType notification)
{
#if JUCE_MAJOR_VERSION >= 8
    if (! button.isEnabled())
    {
        button.setEnabled (true);
        button.setToggleState (shouldBeOn, notification);
        button.setEnabled (false);
        return;
    }
#endif
    button.setToggleState (shouldBeOn, notification);
}

/** Adds a listener to a keyboard that is not in use yet, and resets the keyboard. JUCE 8's listener list allocates at
    its first call, which would otherwise come with a note on the audio thread: a key goes down here, unheard, to make
    that call. */
inline void addKeyboardListener (juce::MidiKeyboardState& keyboard, juce::MidiKeyboardState::Listener& listener)
{
    keyboard.addListener (&listener);
#if JUCE_MAJOR_VERSION >= 8
    keyboard.noteOn (1, 0, 1.0f);
#endif
    keyboard.reset();
}

} // namespace spinroll::compat
