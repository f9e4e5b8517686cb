// The fuzz seeds of the interaction files reach every interaction kind: the
// manager reads each seed as the fuzz target does (no units, no world) and,
// over all seeds, makes every requirement and activity kind of the class
// table that data may create.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "FuzzSeeds/FuzzSeeds.h"
#include "Game/Units/InteractionFilesSupport.h"
#include "Game/Units/UnitsTestSupport.h"
#include "Static/ClassTable.h"
#include "Units/Activities/AInteractionActivity.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Units/Requirements/AInteractionRequirement.h"

using namespace Vorlen;

namespace {

// The classes of the table below either kind base that data may create and
// name: "walk" makes AWalkActivity, so a kind's name ends in its base's
// last word.
std::set<std::string> InteractionSeedsKinds()
{
  std::set<std::string> oKinds;
  for (const classtable::ClassRow& rRow : classtable::kRows)
  {
    if (rRow.m_eCreation != classtable::kCreate) continue;
    const std::string oName = rRow.m_szName;
    for (const char* szParent = rRow.m_szParent; szParent;)
    {
      const std::string oParent = szParent;
      if (oParent == "AInteractionActivity" || oParent == "AInteractionRequirement")
      {
        const std::string oSuffix = oParent.substr(strlen("AInteraction"));
        if (oName.size() > oSuffix.size() && oName.compare(oName.size() - oSuffix.size(), oSuffix.size(), oSuffix) == 0) oKinds.insert(oName);
        break;
      }
      const char* szNext = nullptr;
      for (const classtable::ClassRow& rParent : classtable::kRows)
        if (strcmp(rParent.m_szName, szParent) == 0) szNext = rParent.m_szParent;
      szParent = szNext;
    }
  }
  return oKinds;
}

// The files of a joined seed; the first is the priority types, as the
// fuzz target names it.
std::vector<std::pair<std::string, std::vector<uint8_t>>> InteractionSeedsSplit(const std::vector<uint8_t>& a_rBytes)
{
  const std::string oMarker = fuzzseeds::kFileMarker;
  const std::string oText(a_rBytes.begin(), a_rBytes.end());
  std::vector<std::pair<std::string, std::vector<uint8_t>>> aFiles;
  std::string oName = "Data/Interactions/prioritytypes.kvz";
  size_t uiStart = 0;
  for (;;)
  {
    const size_t uiMarker = oText.find(oMarker, uiStart);
    aFiles.emplace_back(oName, std::vector<uint8_t>(a_rBytes.begin() + long(uiStart), a_rBytes.begin() + long(uiMarker == std::string::npos ? oText.size() : uiMarker)));
    if (uiMarker == std::string::npos) return aFiles;
    const size_t uiNameEnd = oText.find('\n', uiMarker + oMarker.size());
    if (uiNameEnd == std::string::npos) return aFiles;
    oName = oText.substr(uiMarker + oMarker.size(), uiNameEnd - uiMarker - oMarker.size());
    uiStart = uiNameEnd + 1;
  }
}

class InteractionFileSeedsTest : public unitstest::UnitsTest
{
};

TEST_F(InteractionFileSeedsTest, TheSeedsMakeEveryKind)
{
  const std::set<std::string> oKinds = InteractionSeedsKinds();
  ASSERT_GT(oKinds.size(), 90u);
  std::set<std::string> oMade;
  for (const fuzzseeds::Seed& rSeed : fuzzseeds::MakeSeeds("interaction_files"))
  {
    SCOPED_TRACE(rSeed.oName);
    unitstest::RemoveFile("Data/Interactions/ActivitySets1.kvc");
    unitstest::RemoveFile("Data/Interactions/AllInteractions.kvc");
    for (const auto& rFile : InteractionSeedsSplit(rSeed.oBytes))
      if (rFile.first.rfind("Data/", 0) == 0) unitstest::WriteFile(rFile.first, rFile.second);
    AInteractionManager* pManager = new AInteractionManager;
    ASSERT_TRUE(pManager->Create());
    interactiontest::InteractionManagerPtr pOwned(pManager);
    for (TINT32 i = 0; i < pManager->GetNumActivities(); i++) oMade.insert(pManager->GetActivityByIndex(i)->GetClass()->GetName());
    for (TINT32 i = 0; i < pManager->GetNumRequirements(); i++) oMade.insert(pManager->GetRequirement(i)->GetClass()->GetName());
  }
  std::vector<std::string> aMissing;
  for (const std::string& rKind : oKinds)
    if (!oMade.count(rKind)) aMissing.push_back(rKind);
  EXPECT_TRUE(aMissing.empty()) << "kinds no seed makes: " << testing::PrintToString(aMissing);
}

}  // namespace
