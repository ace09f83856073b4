#include "support/Assertions.h"
#include "support/MessageLoop.h"
#include "support/TemporaryHome.h"
#include "support/WindowRig.h"
#include "support/XErrorGuard.h"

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

    // Listing the tests opens no window, and must not keep a display from a test that would.
    if (! GTEST_FLAG_GET (list_tests))
        claimPrivateDisplay();

    failOnJuceAssertions();
    testing::UnitTest::GetInstance()->listeners().Append (new TestIsolation);

    // A console program keeps Xlib's handler, which ends the process at the first X error, as a host may. The runner
    // stands for a host that has one of its own, as the plug-in's own guard would be in one that has none.
    const spinroll::XErrorGuard windowErrorsAreNotFatal;
    const TemporaryHome homeBetweenTests;
    const juce::ScopedJuceInitialiser_GUI juceLibrary;
    return RUN_ALL_TESTS();
}
