/*
 * Runs changes on the parameters of two processors' lists and checks whose change count moves.
 * TwoOwners builds both lists and reads a list's count before and after a callback. The first two
 * tests feed it tables of changes, with a new pair of lists for each entry; the third links a
 * control across the lists and changes the value from both sides.
 */
#include "core/params/ObjectWithParamArray.h"

#include <gtest/gtest.h>

namespace spinroll::test
{
namespace
{
/** Two processors' lists: one value of the first is shared by an alias in the second. */
struct TwoOwners
{
    // The value starts inside its range, at 2 of 0 to 10. At 0, the low end, a change of skew
    // would have no position to move.
    TwoOwners() { ownValue.setValue (2.0f, false); }

    bool mineMoved (const std::function<void()>& change) const { return moves (mine, change); }
    bool theirsMoved (const std::function<void()>& change) const { return moves (theirs, change); }

    // Tells only that the count differs afterwards, not by how much, so a change may count more
    // than once.
    static bool moves (const ObjectWithParamArray& list, const std::function<void()>& change)
    {
        const auto before = list.getChangeOwner().get();
        change();
        return list.getChangeOwner().get() != before;
    }

    // The order of these members matters: the lists must exist before the initialisers below add
    // to them, and own before ownValue is taken from it. ownValue goes on naming the value that
    // own held at construction, even after own is bound to another.
    ObjectWithParamArray mine, theirs;
    MidiParam& own = mine.addParam ({ .id = "Own", .start = 0.0f, .end = 10.0f });
    MidiParam& shared = mine.addParam ({ .id = "Shared", .start = 0.0f, .end = 10.0f });
    MidiParam& elsewhere = theirs.addParam ({ .id = "Elsewhere", .start = 0.0f, .end = 10.0f });
    MidiParam& alias = theirs.addAlias ("Shared", shared);
    ParameterValueObject& ownValue = *own.getParam();
};

struct Change
{
    const char* what;
    // Gets its lists as an argument, so that one table entry can be run on a fresh pair.
    std::function<void (TwoOwners&)> make;
};
} // namespace

TEST (ParameterChanges, AnOwnersCountMovesForEveryKindOfChangeOfAValueThatItsControlsHold)
{
    // The last entry touches neither list, yet mine is expected to move: a value without an owner
    // counts for every owner asked here.
    const std::vector<Change> changes {
        { "a value through the control", [] (TwoOwners& t) { t.own.setParamValue (5.0f); } },
        { "a value set on the value itself", [] (TwoOwners& t) { t.ownValue.setValue (3.0f, false); } },
        { "a position alone, by the skew", [] (TwoOwners& t) { t.own.setSkewFactor (0.5); } },
        { "a timed point",
          [] (TwoOwners& t) {
              t.ownValue.getRealTimePoints().add ({ 0.5f, 10.0 });
          } },
        { "a binding to another value", [] (TwoOwners& t) { t.own.setParam (new ParameterValueObject()); } },
        { "a turn-round", [] (TwoOwners& t) { t.own.setInverted (true); } },
        { "a modulation",
          [] (TwoOwners& t)
          {
              // Both steps belong to one measured change, so the case doesn't tell which of them
              // moves the count.
              t.own.setModValue (0.1f);
              t.ownValue.applyModulation();
          } },
        { "a value through a control of nobody's that is linked to it",
          [] (TwoOwners& t)
          {
              // The view is gone again before the count is read the second time.
              MidiParam view ("View");
              view.linkToParam (&t.own, false);
              view.setParamValue (7.0f);
          } },
        { "a shared value through the other processor's alias", [] (TwoOwners& t) { t.alias.setParamValue (4.0f); } },
        { "a value that no owner holds", [] (TwoOwners&) { ParameterValueObject().setValue (1.0f, false); } },
    };

    for (const auto& [what, make] : changes)
    {
        SCOPED_TRACE (what);
        // Made anew for each case, so that no value, binding or turn-round of an earlier one is
        // left over.
        TwoOwners owners;
        EXPECT_TRUE (owners.mineMoved ([&] { make (owners); }));
    }
}

TEST (ParameterChanges, AnotherProcessorsOwnValuesLeaveAnOwnersCountWhereItWas)
{
    const std::vector<Change> changes {
        { "a value", [] (TwoOwners& t) { t.elsewhere.setParamValue (5.0f); } },
        { "a timed point",
          [] (TwoOwners& t) {
              t.elsewhere.getParam()->getRealTimePoints().add ({ 0.5f, 10.0 });
          } },
        { "a binding", [] (TwoOwners& t) { t.elsewhere.setParam (new ParameterValueObject()); } },
        { "a turn-round", [] (TwoOwners& t) { t.elsewhere.setInverted (true); } },
        { "a modulation",
          [] (TwoOwners& t)
          {
              t.elsewhere.setModValue (0.1f);
              t.elsewhere.getParam()->applyModulation();
          } },
    };

    for (const auto& [what, make] : changes)
    {
        SCOPED_TRACE (what);
        TwoOwners owners;
        const auto processWide = ParameterChanges::get();
        // The change runs once, inside both measurements: the inner one must see no move in mine
        // while the outer one sees theirs move.
        EXPECT_TRUE (owners.theirsMoved ([&] { EXPECT_FALSE (owners.mineMoved ([&] { make (owners); })); }));
        EXPECT_NE (ParameterChanges::get(), processWide);
    }
}

TEST (ParameterChanges, AControlBoundToAnotherProcessorsValueTakesItsChangesAlong)
{
    TwoOwners owners;
    // Linked before anything is measured, so the link itself can't account for the moves below.
    owners.own.linkToParam (&owners.elsewhere, false);

    EXPECT_TRUE (owners.mineMoved ([&] { owners.elsewhere.setParamValue (6.0f); }));
    // The reverse direction, with 3 instead of 6 so that the shared value really changes again.
    EXPECT_TRUE (owners.theirsMoved ([&] { owners.own.setParamValue (3.0f); }));
}
} // namespace spinroll::test
