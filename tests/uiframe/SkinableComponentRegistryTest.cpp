#include "uiframe/iSkinableComponent.h"
#include "uiframe/SkinableComponentRegistry.h"
#include <gtest/gtest.h>
#include <functional>

namespace
{
    struct Skinnable : iSkinableComponent
    {
        std::function<void (Skinnable&)> onApply;
        int applied = 0;
        void applySkin() override
        {
            ++applied;
            if (onApply)
                onApply (*this);
        }
    };
}

TEST (SkinableComponentRegistry, KeepsEachLiveObjectOnce)
{
    auto* registry = SkinableComponentRegistry::getInstance();
    ASSERT_NE (registry, nullptr);
    const int before = registry->size();

    {
        Skinnable a, b;
        EXPECT_EQ (registry->size(), before + 2);
        registry->registerComponent (&a);
        registry->registerComponent (nullptr);
        EXPECT_EQ (registry->size(), before + 2);

        Skinnable copy (a);
        EXPECT_TRUE (registry->contains (&copy));
        registry->unregisterComponent (&copy);
        registry->unregisterComponent (&copy);
        EXPECT_EQ (registry->size(), before + 2);
        registry->registerComponent (&copy);
    }

    EXPECT_EQ (registry->size(), before);
}

TEST (SkinableComponentRegistry, ApplyVisitsHighestAddressFirstAndSurvivesDeletions)
{
    auto* registry = SkinableComponentRegistry::getInstance();
    ASSERT_NE (registry, nullptr);

    auto objects = std::make_unique<Skinnable[]> (4);   // consecutive addresses, lowest first
    std::vector<int> order;
    for (int i = 0; i < 4; ++i)
        objects[(size_t) i].onApply = [&order, i] (Skinnable&) { order.push_back (i); };

    registry->applySkinToAll();
    EXPECT_EQ (order, (std::vector<int> { 3, 2, 1, 0 }));

    // Object 2 removes object 0 and 1 (lower addresses) while the walk runs.
    order.clear();
    objects[2].onApply = [&] (Skinnable&)
    {
        order.push_back (2);
        registry->unregisterComponent (&objects[0]);
        registry->unregisterComponent (&objects[1]);
    };
    registry->applySkinToAll();
    EXPECT_EQ (order, (std::vector<int> { 3, 2 }));
    EXPECT_EQ (objects[0].applied, 1);

    // Loading twice applies twice.
    registry->applySkinToAll();
    EXPECT_EQ (objects[3].applied, 3);

    objects[0].onApply = nullptr;
    registry->registerComponent (&objects[0]);
    registry->registerComponent (&objects[1]);
}

// Deleting the registry is final, so it runs in a process of its own.
TEST (SkinableComponentRegistryDeathTest, NothingRegistersAfterShutDownDeletedTheRegistry)
{
    testing::GTEST_FLAG (death_test_style) = "threadsafe";
    EXPECT_EXIT (
        {
            auto early = std::make_unique<Skinnable>();
            SkinableComponentRegistry::deleteInstance();
            bool ok = SkinableComponentRegistry::getInstance() == nullptr;
            {
                Skinnable late;                   // must neither register nor fail
                ok = ok && SkinableComponentRegistry::getInstanceWithoutCreating() == nullptr;
            }
            early.reset();                        // destroyed after the registry: harmless
            std::exit (ok ? 0 : 1);
        },
        ::testing::ExitedWithCode (0), "");
}
