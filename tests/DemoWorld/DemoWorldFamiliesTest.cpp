// The demo world's families: each writer's file registers its family, and
// the writers run by their places.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "DemoWorld/DemoWorld.h"

namespace demoworld_families {

using demoworld::FileFamily;

void WriteNothing(demoworld::DataSet&) {}

TEST(DemoWorldFamilies, OrderedByPlaceAndEachNameAndPlaceGivenOnce)
{
  const std::vector<FileFamily> aOrdered = demoworld::OrderFamilies({{"b", 20, WriteNothing}, {"a", 10, WriteNothing}, {"c", 15, WriteNothing}});
  ASSERT_EQ(aOrdered.size(), 3u);
  EXPECT_STREQ(aOrdered[0].szName, "a");
  EXPECT_STREQ(aOrdered[1].szName, "c");
  EXPECT_STREQ(aOrdered[2].szName, "b");
  EXPECT_THROW(demoworld::OrderFamilies({{"a", 10, WriteNothing}, {"a", 20, WriteNothing}}), std::logic_error);
  EXPECT_THROW(demoworld::OrderFamilies({{"a", 10, WriteNothing}, {"b", 10, WriteNothing}}), std::logic_error);
}

// Every writer's file is in the program, though nothing names it: the
// first family, a mini-game's and the last.
TEST(DemoWorldFamilies, EveryWritersFileRegistersItsFamily)
{
  const std::vector<FileFamily>& rFamilies = demoworld::Families();
  ASSERT_FALSE(rFamilies.empty());
  EXPECT_STREQ(rFamilies.front().szName, "locale");
  EXPECT_STREQ(rFamilies.back().szName, "barn");
  EXPECT_TRUE(std::any_of(rFamilies.begin(), rFamilies.end(), [](const FileFamily& r) { return std::string(r.szName) == "whack"; }));
  EXPECT_TRUE(std::is_sorted(rFamilies.begin(), rFamilies.end(), [](const FileFamily& a, const FileFamily& b) { return a.iPlace < b.iPlace; }));
}

}  // namespace demoworld_families
