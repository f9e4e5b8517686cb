// The demo world's families: each writer's file registers its family, and
// the writers run by their places; each game's writer registers its icon
// and draws its pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>

#include "DemoWorld/DemoWorld.h"
#include "DemoWorld/MiniGames/DemoMiniGameIcons.h"
#include "MiniGame/AMiniGame.h"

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

// Every row of the games' table finds its icon's section, its instruction
// picture and its load screens in the demo world.
TEST(DemoWorldFamilies, EveryGameOfTheTableHasItsIconAndPictures)
{
  std::set<std::string> oIcons;
  for (const fixtures::TextureSectionRecord& rSection : demoworld::MiniGameIconSections()) oIcons.insert(rSection.oName);
  const demoworld::DataSet oData = demoworld::Build();
  auto fnPicture = [&oData](const char* a_szName) { return oData.Has(std::string("Data/matlibs/") + a_szName + ".mlq"); };
  Vorlen::TINT32 iRows = 0;
  const AMiniGame* pTable = AMiniGame::GetTable(iRows);
  ASSERT_GT(iRows, 0);
  for (Vorlen::TINT32 i = 0; i < iRows; i++)
  {
    const AMiniGame& rGame = pTable[i];
    SCOPED_TRACE(rGame.GetName());
    EXPECT_TRUE(oIcons.count(rGame.GetIconName())) << rGame.GetIconName();
    EXPECT_TRUE(fnPicture(rGame.m_szInstructionPicture)) << rGame.m_szInstructionPicture;
    EXPECT_TRUE(fnPicture(rGame.m_szLoadingPicture)) << rGame.m_szLoadingPicture;
    for (const char* szLevelPicture : rGame.m_aszLevelLoadingPictures)
    {
      if (!szLevelPicture) continue;
      EXPECT_TRUE(fnPicture(szLevelPicture)) << szLevelPicture;
    }
  }
}

}  // namespace demoworld_families
