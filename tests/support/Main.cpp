#include "support/Assertions.h"
#include "support/MessageLoop.h"
#include "support/TemporaryHome.h"
#include "support/WindowRig.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace spinroll::test
{
namespace
{
/** Gives each test a home folder of its own, and leaves it no menu, dialog or message of the test before. */
class TestIsolation : public testing::EmptyTestEventListener
{
    void OnTestStart (const testing::TestInfo&) override { home.emplace(); }

    void OnTestEnd (const testing::TestInfo&) override
    {
        juce::PopupMenu::dismissAllActiveMenus();

        if (auto* modals = juce::ModalComponentManager::getInstanceWithoutCreating())
            modals->cancelAllModalComponents();

        deliverMessages();
        home.reset();
    }

    std::optional<TemporaryHome> home;
};
} // namespace
} // namespace spinroll::test

int main (int argc, char** argv)
{
    using namespace spinroll::test;

    testing::InitGoogleTest (&argc, argv);
    claimPrivateDisplay();
    failOnJuceAssertions();
    testing::UnitTest::GetInstance()->listeners().Append (new TestIsolation);

    const TemporaryHome homeBetweenTests;
    const juce::ScopedJuceInitialiser_GUI juceLibrary;
    return RUN_ALL_TESTS();
}
