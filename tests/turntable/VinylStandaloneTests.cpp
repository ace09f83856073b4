/*
 * Runs the instrument in standalone form on a simulated sound card and checks that the vinyl panel
 * offers the card's input pairs and that the chosen pair drives the deck. The device type creates
 * the card, JUCE's device manager opens it with some of its inputs active, and the processor
 * player listens to it. A test then pushes blocks into the card by hand, on its own thread, so
 * audio passes through card, player and processor before play returns. The panel learns of the
 * card through the shared data, which must be given the device manager first and cleared before
 * that goes away.
 */
#include "support/WindowRig.h"
#include "turntable/Instrument.h"
#include "turntable/VinylAdaptor.h"
#include "turntable/views/QV_VinylControlPanel.h"

#include <juce_audio_utils/juce_audio_utils.h>

namespace spinroll::test
{
namespace
{
constexpr int cardBlockSize = 480;

/** A sound card that plays nothing by itself: the test hands whatever listens to it the blocks of its inputs. Its
    inputs are "capture_1", "capture_2" and so on, and only those that were opened are active. */
class FakeCard final : public juce::AudioIODevice
{
public:
    explicit FakeCard (int inputs) : juce::AudioIODevice ("Card", "Fake"), numInputs (inputs) {}
    // Ends playback too, so a listener still attached is told that the device has stopped.
    ~FakeCard() override { close(); }

    juce::StringArray getInputChannelNames() override
    {
        juce::StringArray names;

        for (int index = 1; index <= numInputs; ++index)
            names.add ("capture_" + juce::String (index));

        return names;
    }

    juce::StringArray getOutputChannelNames() override { return { "playback_1", "playback_2" }; }
    juce::Array<double> getAvailableSampleRates() override { return { defaultRate }; }
    juce::Array<int> getAvailableBufferSizes() override { return { cardBlockSize }; }
    int getDefaultBufferSize() override { return cardBlockSize; }

    juce::String open (const juce::BigInteger& inputs, const juce::BigInteger& outputs, double, int) override
    {
        activeInputs = inputs;
        // Clears the bits for inputs that the card does not have, as a caller may ask for more:
        // with 2 inputs, bits 2 to 65 go. The rate and block size asked for are ignored, and the
        // empty string returned means success.
        activeInputs.setRange (numInputs, 64, false);
        activeOutputs = outputs;
        activeOutputs.setRange (2, 64, false);
        opened = true;
        return {};
    }

    void close() override
    {
        // Stops first, so that the listener hears of it while the card still counts as open.
        stop();
        opened = false;
    }

    bool isOpen() override { return opened; }

    void start (juce::AudioIODeviceCallback* newCallback) override
    {
        // A null callback or a second start changes nothing; the first listener stays until stop.
        if (newCallback == nullptr || callback != nullptr)
            return;

        // The listener prepares itself before it is stored, so isPlaying is true only once it is
        // ready for blocks.
        newCallback->audioDeviceAboutToStart (this);
        callback = newCallback;
    }

    void stop() override
    {
        // The callback is cleared before it is told, so stopping twice, as close after stop does,
        // notifies it once.
        if (auto* stopped = std::exchange (callback, nullptr))
            stopped->audioDeviceStopped();
    }

    bool isPlaying() override { return callback != nullptr; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return cardBlockSize; }
    double getCurrentSampleRate() override { return defaultRate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
    juce::BigInteger getActiveInputChannels() const override { return activeInputs; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

    /** One signal for each of the card's inputs; as a card does, it passes on those of the active inputs alone. */
    void play (const std::vector<Signal>& inputs)
    {
        ASSERT_NE (callback, nullptr);
        juce::AudioBuffer<float> output (2, cardBlockSize);

        // Plays whole blocks only and drops a remainder: half a second is 24000 samples, exactly
        // 50 blocks. The first signal sets the length, so the others must be at least as long.
        for (size_t start = 0; start + cardBlockSize <= inputs.front().size(); start += cardBlockSize)
        {
            std::vector<const float*> active;

            // The active inputs are packed together without gaps. With inputs 2 and 3 of four
            // active, capture_3 arrives as channel 0 and capture_4 as channel 1, so a channel's
            // number alone does not tell its input.
            for (int index = 0; index < numInputs; ++index)
                if (activeInputs[index])
                    active.push_back (inputs[(size_t) index].data() + start);

            callback->audioDeviceIOCallbackWithContext (active.data(), (int) active.size(),
                                                        output.getArrayOfWritePointers(), 2, cardBlockSize, {});
        }
    }

private:
    const int numInputs;
    juce::BigInteger activeInputs, activeOutputs;
    // Not owned; null whenever nothing is playing.
    juce::AudioIODeviceCallback* callback = nullptr;
    bool opened = false;
};

class FakeCardType final : public juce::AudioIODeviceType
{
public:
    explicit FakeCardType (int inputs) : juce::AudioIODeviceType ("Fake"), numInputs (inputs) {}

    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool) const override { return { "Card" }; }
    int getDefaultDeviceIndex (bool) const override { return 0; }
    int getIndexOfDevice (juce::AudioIODevice* device, bool) const override { return device != nullptr ? 0 : -1; }
    // One device serves both directions, which is why the setup gives the same name for input and
    // output.
    bool hasSeparateInputsAndOutputs() const override { return false; }
    juce::AudioIODevice* createDevice (const juce::String&, const juce::String&) override
    {
        // The device manager that asks for the card takes ownership of it. There is only one card,
        // so the names are ignored.
        return new FakeCard (numInputs);
    }

private:
    const int numInputs;
};

/** The instrument as the standalone plays it: made as the standalone's, through JUCE's player on the card's active
    inputs, with the card handed to the shared data as the standalone's window hands over its own. */
struct Standalone
{
    Standalone (int numInputs, int firstActive, int numActive)
    {
        devices.addAudioDeviceType (std::make_unique<FakeCardType> (numInputs));
        devices.setCurrentAudioDeviceType ("Fake", true);
        auto setup = devices.getAudioDeviceSetup();
        setup.inputDeviceName = setup.outputDeviceName = "Card";
        // With the defaults left on, the manager would choose the channels itself and ignore the
        // ranges set below.
        setup.useDefaultInputChannels = setup.useDefaultOutputChannels = false;
        setup.inputChannels.setRange (firstActive, numActive, true);
        setup.outputChannels.setRange (0, 2, true);
        EXPECT_EQ (devices.setAudioDeviceSetup (setup, true), juce::String());

        shared->useStandaloneDevices (&devices, [this] { ++settingsShown; });
        player.setProcessor (rig.processor.get());
        // Added last: the card is open and the player has its processor before the player is told
        // to start.
        devices.addAudioCallback (&player);
    }

    ~Standalone()
    {
        // Undoes the constructor backwards. The player must leave the card and let go of the
        // processor before the members are destroyed, and the shared data can outlive this object,
        // so it must not keep the pointer or the callback that captures this.
        devices.removeAudioCallback (&player);
        player.setProcessor (nullptr);
        shared->useStandaloneDevices (nullptr, nullptr);
    }

    // Looked up at each call because a new setup may replace the device. It needs an open card.
    FakeCard& card() { return *dynamic_cast<FakeCard*> (devices.getCurrentAudioDevice()); }

    // As the standalone's own factory makes it.
    static Instrument* makeAsStandalone()
    {
        using Type = juce::AudioProcessor::WrapperType;
        const auto makeAs = [] (Type type)
        {
            juce::PluginHostType::jucePlugInClientCurrentWrapperType = type;
            juce::AudioProcessor::setTypeOfNextNewPlugin (type);
        };

        // The type has to be set before the processor is constructed and reset afterwards, or
        // instruments made later in the same process would also count as standalone.
        makeAs (Type::wrapperType_Standalone);
        auto* made = new Instrument();
        makeAs (Type::wrapperType_Undefined);
        return made;
    }

    juce::SharedResourcePointer<MySharedData> shared;
    juce::AudioDeviceManager devices;
    // Declared after the device manager and before the player: members are destroyed in reverse,
    // so the instrument goes before the devices do.
    std::unique_ptr<Instrument> owned { makeAsStandalone() };
    Instrument& rig = *owned;
    juce::AudioProcessorPlayer player;
    int settingsShown = 0;
};
} // namespace

TEST (VinylStandalone, ListsTheCardsPairsAndTheChosenPairTurnsTheDeck)
{
    struct Case
    {
        int numInputs, firstActive, numActive;
        std::vector<bool> pairsEnabled;
        int chosenPair;
    };

    // The last is a card whose first pair is off, so that its second pair reaches the instrument as its first two.
    for (const auto& [numInputs, firstActive, numActive, pairsEnabled, chosenPair] :
         { Case { 2, 0, 2, { true }, 0 }, Case { 4, 0, 4, { true, true }, 1 }, Case { 4, 2, 2, { false, true }, 1 } })
    {
        SCOPED_TRACE (juce::String (numInputs) + " inputs from " + juce::String (firstActive));
        Standalone standalone (numInputs, firstActive, numActive);
        auto& rig = standalone.rig;
        QV_VinylControlPanel panel (*rig.processor);
        auto& types = *findChild<juce::ComboBox> (panel, "Vinyl Type");
        auto& pairs = *findChild<juce::ComboBox> (panel, "Vinyl Channels");

        // Sent synchronously, so the panel has already filled the list of pairs when the next line
        // counts them.
        types.setText ("Serato", juce::sendNotificationSync);
        ASSERT_EQ (pairs.getNumItems(), (int) pairsEnabled.size());
        EXPECT_TRUE (pairs.isEnabled());
        EXPECT_EQ (pairs.getItemText (0), "capture_1 & capture_2");

        // Item ids start at 1 while pairs count from 0, so pair 1 is asked for as id 2.
        for (size_t pair = 0; pair < pairsEnabled.size(); ++pair)
            EXPECT_EQ (pairs.isItemEnabled ((int) pair + 1), pairsEnabled[pair]) << "pair " << pair;

        pairs.setSelectedItemIndex (chosenPair, juce::sendNotificationSync);
        rig.set (rig.deck, DeckParam::touch, 1.0f);

        // Half speed on the chosen pair, and the same carrier at full speed on every other input.
        std::vector<Signal> inputs;

        // Inputs 0 and 1 are pair 0, inputs 2 and 3 pair 1; the remainder picks the left or right
        // carrier. A deck that read the wrong pair would show a speed of 1 instead of 0.5.
        for (int input = 0; input < numInputs; ++input)
            inputs.push_back (carrier (input / 2 == chosenPair ? -500.0 : -1000.0, 0.5)[(size_t) input % 2]);

        standalone.card().play (inputs);
        EXPECT_NEAR (rig.deck.getLastSpeed(), 0.5, 0.015);

        // Seen again, the panel still shows the pair that it chose.
        QV_VinylControlPanel reopened (*rig.processor);
        EXPECT_EQ (findChild<juce::ComboBox> (reopened, "Vinyl Channels")->getSelectedItemIndex(), chosenPair);

        auto& settings = *findChild<juce::DrawableButton> (panel, "Audio Settings");
        EXPECT_TRUE (settings.isVisible());
        settings.triggerClick();
        // triggerClick delivers the click later through the message queue, hence the wait.
        EXPECT_TRUE (waitUntil ([&] { return standalone.settingsShown == 1; }));
    }
}

TEST (VinylStandalone, FollowsTheCardsInputsAsTheyChange)
{
    Standalone standalone (4, 0, 2);
    QV_VinylControlPanel panel (*standalone.rig.processor);
    auto& pairs = *findChild<juce::ComboBox> (panel, "Vinyl Channels");
    // Only the first two of the four inputs are open, so the second pair, id 2, is listed but
    // cannot be chosen.
    EXPECT_FALSE (pairs.isItemEnabled (2));

    auto setup = standalone.devices.getAudioDeviceSetup();
    setup.inputChannels.setRange (0, 4, true);
    ASSERT_EQ (standalone.devices.setAudioDeviceSetup (setup, true), juce::String());
    // Nothing touches the panel here: it must hear of the new setup by itself, and that takes a
    // turn of the message loop.
    EXPECT_TRUE (waitUntil ([&] { return pairs.isItemEnabled (2); }));
}
} // namespace spinroll::test
