/*
 * Pins the caption: the program's name, then its version in brackets.
 */
#include "core/app/identity.h"

#include <gtest/gtest.h>

TEST(Identity, CaptionJoinsNameAndVersion)
{
    EXPECT_EQ(KvIdentity::Caption(), QStringLiteral("朔禾岚存货软件(A4.2版)"));
}
