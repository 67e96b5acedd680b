#include "config/iResourceManager.h"
#include <gtest/gtest.h>
#include <thread>

namespace
{
std::atomic<int> constructions { 0 };
std::atomic<bool> reentrantCallGotNull { false };

class ProbeManager : public iResourceManager
{
public:
    ProbeManager()
    {
        ++constructions;
        // Slow construction widens the window in which a second thread could build a second one.
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
        reentrantCallGotNull = (getInstance() == nullptr);
    }

    ~ProbeManager() override   { clearSingletonInstance(); }

    juce::String getResourceName() const override   { return "ProbeManager"; }

    ORVO_DECLARE_SINGLETON (ProbeManager)
};

ORVO_IMPLEMENT_SINGLETON (ProbeManager)

class FailingManager : public iResourceManager
{
public:
    FailingManager()   { throw std::runtime_error ("cannot start"); }
    ~FailingManager() override   { clearSingletonInstance(); }
    juce::String getResourceName() const override   { return "FailingManager"; }
    ORVO_DECLARE_SINGLETON (FailingManager)
};

ORVO_IMPLEMENT_SINGLETON (FailingManager)
} // namespace

TEST (SingletonTest, OneInstanceAcrossThreadsAndNoneAfterDeletion)
{
    ASSERT_EQ (ProbeManager::getInstanceWithoutCreating(), nullptr);

    constexpr int threadCount = 8;
    std::vector<ProbeManager*> seen (threadCount, nullptr);
    std::vector<std::thread> threads;

    for (int i = 0; i < threadCount; ++i)
        threads.emplace_back ([&seen, i] { seen[(size_t) i] = ProbeManager::getInstance(); });

    for (auto& t : threads)
        t.join();

    ASSERT_NE (seen[0], nullptr);
    for (auto* p : seen)
        EXPECT_EQ (p, seen[0]);

    EXPECT_EQ (constructions.load(), 1);
    EXPECT_TRUE (reentrantCallGotNull.load());
    EXPECT_EQ (seen[0]->getResourceName(), "ProbeManager");

    ProbeManager::deleteInstance();

    EXPECT_EQ (ProbeManager::getInstance(), nullptr);
    EXPECT_EQ (constructions.load(), 1);
}

TEST (SingletonTest, ThrowingConstructorLeavesNoInstance)
{
    EXPECT_EQ (FailingManager::getInstance(), nullptr);
    EXPECT_EQ (FailingManager::getInstance(), nullptr);
}
