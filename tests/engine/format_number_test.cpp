#include "format_number.h"

#include <gtest/gtest.h>

TEST(FormatNumber, Smoke) { EXPECT_EQ(frecuencias::FormatNumber(118, "#0.000", "."), "118.000"); }
