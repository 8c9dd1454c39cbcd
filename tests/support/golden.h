// Golden screen files: compares a dump with tests/golden/<name>.golden and
// prints a row-by-row diff on failure. Run a test with TAVIX_UPDATE_GOLDEN=1
// to rewrite its golden files deliberately.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace tavix::testing {

::testing::AssertionResult MatchesGolden(const std::string& name, const std::string& dump);

}  // namespace tavix::testing

#define EXPECT_GOLDEN(name, dump) EXPECT_TRUE(::tavix::testing::MatchesGolden(name, dump))
