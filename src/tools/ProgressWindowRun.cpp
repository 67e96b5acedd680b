#include "tools/ProgressWindowRun.h"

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
            : juce::ThreadWithProgressWindow (w.title, true, true, -1, w.cancelText),
              body (std::move (b))
        {
            setStatusMessage (w.firstStatus);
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
