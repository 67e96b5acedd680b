#include "tools/ProgressWindowRun.h"
#include "config/TransferStopButton.h"

namespace
{
    ProgressWindowRun::Runner& installedRunner()
    {
        static ProgressWindowRun::Runner runner;
        return runner;
    }

    class BodyThread : public juce::ThreadWithProgressWindow
    {
    public:
        BodyThread (const ProgressWindowRun::Window& w, ProgressWindowRun::Body b)
            // Cancel waits for the body to end (it checks shouldExit between its steps), never
            // kills it: a bound here would be JUCE's kill.
            : juce::ThreadWithProgressWindow (w.title, true, false, -1, w.cancelText),
              stopButton (w.cancelText.isNotEmpty() ? w.cancelText : juce::String ("Abort")),
              body (std::move (b))
        {
            setStatusMessage (w.firstStatus);
            // The window's own button would stop the run on Return and Escape: the transfer
            // windows' stop button answers clicks only. Leaving the modal state is how the
            // framework's window learns it was cancelled.
            stopButton.setSize (100, 24);
            stopButton.onClick = [this] { getAlertWindow()->exitModalState (1); };
            stopButton.addTo (*getAlertWindow());
        }

        void run() override
        {
            ProgressWork work;
            work.shouldExit = [this] { return threadShouldExit(); };
            work.wait = [this] (int ms) { wait (ms); };
            work.setProgress = [this] (double v) { setProgress (v); };
            work.setStatus = [this] (const juce::String& s) { setStatusMessage (s); };
            body (work);
        }

    private:
        TransferStopButton stopButton;
        ProgressWindowRun::Body body;
    };
}

bool ProgressWindowRun::run (const Window& window, Body body)
{
    if (auto& runner = installedRunner())
        return runner (window, std::move (body));

   #if JUCE_MODAL_LOOPS_PERMITTED
    BodyThread thread (window, std::move (body));
    return thread.runThread (juce::Thread::Priority::normal);
   #else
    return false;
   #endif
}

void ProgressWindowRun::setRunner (Runner runner)
{
    installedRunner() = std::move (runner);
}
