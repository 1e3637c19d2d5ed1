// The busy flag's holders: the flag stays set while any holder holds it.
#include <gtest/gtest.h>

#include "runtime/core/Runtime.h"
#include "runtime/timeline/MovieClip.h"
#include "services/utils/BusyHold.h"
#include "tests/support/TestSupport.h"

using game::BusyHold;

namespace {
bool busy(const rt::DisplayObject& root) {
    return root.get("preloaderActive").toBool();
}
}  // namespace

TEST(BusyHold, TheFlagIsFreeOnlyOnceTheLastHolderLetsGo) {
    rt::Runtime r{testsupport::quiet()};
    auto root = rt::make<rt::MovieClip>();
    BusyHold advert, review;
    advert.hold(root.get());
    review.hold(root.get());
    advert.hold(root.get());  // again: still one hold
    EXPECT_EQ(BusyHold::holders(*root), 2);
    advert.release();
    advert.release();  // twice: changes nothing
    EXPECT_TRUE(busy(*root));
    EXPECT_EQ(BusyHold::holders(*root), 1);
    {
        BusyHold push;
        push.hold(root.get());
        root->set("preloaderActive", 0);  // a stray clear by someone who holds nothing
        review.hold(root.get());          // renewed: set again
        EXPECT_TRUE(busy(*root));
    }  // a holder that goes away lets go
    EXPECT_EQ(BusyHold::holders(*root), 1);
    review.release();
    EXPECT_FALSE(busy(*root));
    EXPECT_EQ(BusyHold::holders(*root), 0);
    // A holder that outlives its root, or holds nothing, lets go of nothing.
    BusyHold late;
    late.hold(nullptr);
    EXPECT_FALSE(late.holding());
    late.hold(root.get());
    root.reset();
    late.release();
    EXPECT_FALSE(late.holding());
}
