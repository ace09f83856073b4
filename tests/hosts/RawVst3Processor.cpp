/*
 * Calls a VST3 plug-in's process() directly, with buffers, events and transport of its own making.
 * The constructor gets the audio interface from an instance that JUCE has loaded and lays out one
 * buffer for each bus. render() then cuts a signal into blocks, fills the inputs, hands over the
 * events and collects the output. Connection keeps what lasts between calls, including the
 * transport's position, which runs on from one render to the next.
 */
#include "hosts/RawVst3Processor.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstevents.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

namespace spinroll::test
{
namespace
{
namespace vst = Steinberg::Vst;
using Steinberg::int16;
using Steinberg::int32;
using Steinberg::tresult;
using Steinberg::uint32;

/** A block's events, in the order that they were given. It lives as long as the processor that it is handed to. */
class EventList final : public vst::IEventList
{
public:
    tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override
    {
        const auto isThis = Steinberg::FUnknownPrivate::iidEqual (iid, vst::IEventList::iid)
                            || Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::FUnknown::iid);
        *object = isThis ? this : nullptr;
        return isThis ? Steinberg::kResultOk : Steinberg::kNoInterface;
    }

    // Nothing is counted, because the list is a member of Connection and a plug-in's release()
    // must not delete it.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    int32 PLUGIN_API getEventCount() override { return (int32) events.size(); }

    tresult PLUGIN_API getEvent (int32 index, vst::Event& event) override
    {
        if (! juce::isPositiveAndBelow (index, events.size()))
            return Steinberg::kResultFalse;

        // A shallow copy: a data event still points at the bytes of the HostEvent that it was made
        // from.
        event = events[(size_t) index];
        return Steinberg::kResultOk;
    }

    tresult PLUGIN_API addEvent (vst::Event& event) override
    {
        events.push_back (event);
        return Steinberg::kResultOk;
    }

    std::vector<vst::Event> events;
};

// The format's value for a note without an id, so a release or pressure finds its note by channel
// and key.
constexpr int32 noNoteId = -1;

// Channels count from 0 in the format, so 1 becomes 0 and 16 becomes 15. Fields that are not set
// here stay zero. A dump is not copied, so `given` must live until the plug-in has processed the
// event.
vst::Event toVst3 (const HostEvent& given)
{
    vst::Event event {};
    event.sampleOffset = given.sampleOffset;
    const auto channel = (int16) (given.channel - 1);
    const auto key = (int16) given.key;

    switch (given.kind)
    {
        case HostEvent::Kind::noteOn:
            event.type = vst::Event::kNoteOnEvent;
            // The order of the fields differs by type: the velocity comes after the tuning in a
            // note-on but before the note id in a note-off.
            event.noteOn = { channel, key, 0.0f, given.value, 0, noNoteId };
            break;
        case HostEvent::Kind::noteOff:
            event.type = vst::Event::kNoteOffEvent;
            event.noteOff = { channel, key, given.value, noNoteId, 0.0f };
            break;
        case HostEvent::Kind::keyPressure:
            event.type = vst::Event::kPolyPressureEvent;
            event.polyPressure = { channel, key, given.value, noNoteId };
            break;
        case HostEvent::Kind::sysEx:
            event.type = vst::Event::kDataEvent;
            event.data = { (uint32) given.dump.size(), vst::DataEvent::kMidiSysEx, given.dump.data() };
            break;
    }

    return event;
}

// JUCE calls the visit that matches the instance's format, so `component` stays null for anything
// but a VST3.
struct ComponentFinder final : juce::ExtensionsVisitor
{
    void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }

    vst::IComponent* component = nullptr;
};

/** One bus's channels, as the plug-in announced them. */
struct Bus
{
    // `buffers` points into `audio`, so a Bus must neither move nor be resized. Connection
    // therefore holds each one by pointer, and its vectors can grow freely.
    explicit Bus (int numChannels, int blockSize) : audio (numChannels, blockSize)
    {
        buffers.numChannels = numChannels;
        // The format's type promises no more than JUCE's: the pointers stay, what they point to is written.
        buffers.channelBuffers32 = const_cast<float**> (audio.getArrayOfWritePointers());
    }

    juce::AudioBuffer<float> audio;
    vst::AudioBusBuffers buffers {};
};
} // namespace

struct RawVst3Processor::Connection
{
    ~Connection()
    {
        // Gives back the reference that queryInterface() added in the constructor.
        if (processor != nullptr)
            processor->release();
    }

    /** The transport at the start of a block, or none. */
    vst::ProcessContext* getTransport()
    {
        if (! transportPlays)
            return nullptr;

        static constexpr double bpm = 120.0, beatsPerBar = 4.0;
        // At 48,000 Hz, sample 120,000 is 2.5 seconds in, which makes 5 beats at 120 bpm. The bar
        // position is then floor (5 / 4) * 4, so the bar began at beat 4.
        const auto beats = (double) transport.projectTimeSamples / sampleRate * bpm / 60.0;
        // A plug-in may read the tempo, time signature and musical positions only if their flags
        // are set.
        transport.state = vst::ProcessContext::kPlaying | vst::ProcessContext::kTempoValid
                          | vst::ProcessContext::kTimeSigValid | vst::ProcessContext::kProjectTimeMusicValid
                          | vst::ProcessContext::kBarPositionValid;
        transport.sampleRate = sampleRate;
        transport.tempo = bpm;
        transport.timeSigNumerator = (int32) beatsPerBar;
        transport.timeSigDenominator = 4;
        transport.projectTimeMusic = beats;
        transport.barPositionMusic = std::floor (beats / beatsPerBar) * beatsPerBar;
        return &transport;
    }

    vst::IAudioProcessor* processor = nullptr;
    double sampleRate = 0.0;
    int blockSize = 0;
    bool transportPlays = false;
    vst::ProcessContext transport {};
    std::vector<std::unique_ptr<Bus>> inputs, outputs;
    // process() takes each side's buses as one contiguous array, so these are copies of each Bus's
    // `buffers` that point at the same audio.
    std::vector<vst::AudioBusBuffers> inputBuffers, outputBuffers;
    EventList events;
};

RawVst3Processor::RawVst3Processor (juce::AudioPluginInstance& plugin) : connection (std::make_unique<Connection>())
{
    ComponentFinder finder;
    plugin.getExtensions (finder);

    // Each early return leaves `processor` null, which isReady() reports.
    if (finder.component == nullptr)
        return;

    void* processor = nullptr;

    if (finder.component->queryInterface (vst::IAudioProcessor::iid, &processor) != Steinberg::kResultOk)
        return;

    connection->processor = static_cast<vst::IAudioProcessor*> (processor);
    // Rate and block size are read once, so the instance must be prepared before this and not
    // prepared differently afterwards.
    connection->sampleRate = plugin.getSampleRate();
    connection->blockSize = plugin.getBlockSize();

    for (const auto isInput : { true, false })
    {
        auto& buses = isInput ? connection->inputs : connection->outputs;
        auto& buffers = isInput ? connection->inputBuffers : connection->outputBuffers;

        for (int index = 0; index < plugin.getBusCount (isInput); ++index)
        {
            // A disabled bus has no channels but still gets an entry, which keeps the indices in
            // step with the plug-in's buses.
            buses.push_back (
                std::make_unique<Bus> (plugin.getBus (isInput, index)->getNumberOfChannels(), connection->blockSize));
            buffers.push_back (buses.back()->buffers);
        }
    }
}

// Defined here because unique_ptr needs the complete Connection to delete it.
RawVst3Processor::~RawVst3Processor() = default;

bool RawVst3Processor::isReady() const noexcept
{
    // render() advances by the block size, so a size of 0 would never end its loop, and it reads
    // the first output without asking whether there is one.
    return connection->processor != nullptr && connection->blockSize > 0 && ! connection->outputs.empty();
}

Signal RawVst3Processor::render (const Signal& input, const std::vector<HostEvent>& events)
{
    Signal output;

    if (! isReady())
        return output;

    auto& from = *connection;
    // A failed process() returns before the events are cleared, so leftovers from an earlier call
    // are dropped here.
    from.events.events.clear();

    for (const auto& event : events)
        from.events.events.push_back (toVst3 (event));

    // With blocks of 512, a signal of 1,200 samples goes out as 512, 512 and 176. An empty signal
    // processes nothing, and its events are never delivered.
    for (size_t start = 0; start < input.size(); start += (size_t) from.blockSize)
    {
        const auto numSamples = (int) std::min (input.size() - start, (size_t) from.blockSize);

        // The buses after the first stay silent, and a short last block leaves no old samples
        // behind it.
        for (auto& bus : from.inputs)
            bus->audio.clear();

        if (! from.inputs.empty())
            for (int channel = 0; channel < from.inputs.front()->audio.getNumChannels(); ++channel)
                from.inputs.front()->audio.copyFrom (channel, 0, input.data() + start, numSamples);

        vst::ProcessData data;
        data.processMode = vst::kRealtime;
        data.symbolicSampleSize = vst::kSample32;
        data.numSamples = numSamples;
        data.numInputs = (int32) from.inputBuffers.size();
        data.inputs = from.inputBuffers.data();
        data.numOutputs = (int32) from.outputBuffers.size();
        data.outputs = from.outputBuffers.data();
        data.inputEvents = &from.events;
        data.processContext = from.getTransport();

        // One failed block discards everything rendered so far, so the caller gets an empty signal
        // and not a shortened one.
        if (from.processor->process (data) != Steinberg::kResultOk)
            return {};

        const auto* left = from.outputs.front()->audio.getReadPointer (0);
        output.insert (output.end(), left, left + numSamples);
        // The events belong to the first block only and would otherwise be played again in each
        // block. Their offsets are passed on as given, so they have to lie within that block.
        from.events.events.clear();

        if (from.transportPlays)
            from.transport.projectTimeSamples += numSamples;
    }

    return output;
}

void RawVst3Processor::playTransport (bool shouldPlay)
{
    connection->transportPlays = shouldPlay;
    // Either call rewinds, so asking a playing transport to play starts it again from 0.
    connection->transport.projectTimeSamples = 0;
}

} // namespace spinroll::test
