#include "device/ports/InternalClockDeviceType.h"
#include "device/ports/TimerThread.h"

namespace
{
    /*  The device a device manager owns for the clock. The clock itself is a process-wide object
        that outlives any one device manager, so the manager gets this small front instead and
        deleting it only detaches the clock.                                                   */
    class InternalClockDevice : public juce::AudioIODevice
    {
    public:
        explicit InternalClockDevice (TimerThread& clockToDrive)
            : juce::AudioIODevice (TimerThread::deviceName, TimerThread::typeName), clock (clockToDrive) {}

        ~InternalClockDevice() override   { clock.detachCallback(); }

        juce::StringArray getOutputChannelNames() override       { return clock.getOutputChannelNames(); }
        juce::StringArray getInputChannelNames() override        { return clock.getInputChannelNames(); }
        juce::Array<double> getAvailableSampleRates() override   { return clock.getAvailableSampleRates(); }
        juce::Array<int> getAvailableBufferSizes() override      { return clock.getAvailableBufferSizes(); }
        int getDefaultBufferSize() override                      { return clock.getDefaultBufferSize(); }

        juce::String open (const juce::BigInteger& ins, const juce::BigInteger& outs, double rate, int size) override
        {
            return clock.open (ins, outs, rate, size);
        }

        void close() override                                    { clock.detachCallback(); }
        bool isOpen() override                                   { return true; }
        void start (juce::AudioIODeviceCallback* callback) override   { clock.attachCallback (callback); }
        void stop() override                                     { clock.stop(); }
        bool isPlaying() override                                { return clock.isPlaying(); }
        juce::String getLastError() override                     { return clock.getLastError(); }
        int getCurrentBufferSizeSamples() override               { return clock.getCurrentBufferSizeSamples(); }
        double getCurrentSampleRate() override                   { return clock.getCurrentSampleRate(); }
        int getCurrentBitDepth() override                        { return clock.getCurrentBitDepth(); }
        juce::BigInteger getActiveOutputChannels() const override   { return clock.getActiveOutputChannels(); }
        juce::BigInteger getActiveInputChannels() const override    { return clock.getActiveInputChannels(); }
        int getOutputLatencyInSamples() override                 { return 0; }
        int getInputLatencyInSamples() override                  { return 0; }

    private:
        TimerThread& clock;
    };
}

InternalClockDeviceType::InternalClockDeviceType (TimerThread& clockToUse)
    : juce::AudioIODeviceType (TimerThread::typeName), clock (clockToUse)
{
}

juce::StringArray InternalClockDeviceType::getDeviceNames (bool) const
{
    if (! clock.isArmed())
        return {};
    return { TimerThread::deviceName };
}

int InternalClockDeviceType::getDefaultDeviceIndex (bool) const
{
    return clock.isArmed() ? 0 : -1;
}

int InternalClockDeviceType::getIndexOfDevice (juce::AudioIODevice* device, bool) const
{
    return isClockDevice (device) ? 0 : -1;
}

juce::AudioIODevice* InternalClockDeviceType::createDevice (const juce::String& outputDeviceName,
                                                            const juce::String& inputDeviceName)
{
    const auto name = outputDeviceName.isNotEmpty() ? outputDeviceName : inputDeviceName;
    if (name != TimerThread::deviceName)
        return nullptr;
    return new InternalClockDevice (clock);
}

bool InternalClockDeviceType::isClockDevice (juce::AudioIODevice* device)
{
    return dynamic_cast<InternalClockDevice*> (device) != nullptr;
}
