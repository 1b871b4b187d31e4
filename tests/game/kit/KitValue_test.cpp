#include <gtest/gtest.h>

#include "kit/Kit.h"

TEST(KitValueTest, Placeholder) {
    wq::Value v = 3;
    EXPECT_EQ(v.Real(), 3.0);
}
