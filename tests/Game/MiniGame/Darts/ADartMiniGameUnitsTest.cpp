// Darts in a world with units: each side throws with the arm of its
// character, the player's by the main profile's gender and the barman's
// his own.
#include <string>
#include <vector>

#include "Animation/AAnimatableObject.h"
#include "Fixtures/GUIDemoData.h"
#include "Fixtures/MiniGameDataWriter.h"
#include "GUI/T2GUITextureSectionManager.h"
#include "Game/Units/UnitModelsTestSupport.h"
#include "MiniGame/Darts/ADartMiniGame.h"
#include "Player/APlayerProfileManager.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnitManager.h"
#include "support/TTempFolder.h"

using namespace unitmodels;

namespace {

class ADartUnitsTest : public UnitModelTest
{
protected:
  void SetUp() override
  {
    UnitModelTest::SetUp();
    fixtures::WriteDemoGUIFiles(".");
    ASSERT_TRUE(T2GUITextureSectionManager::Open("data/gui/texsec.kvz", nullptr));
    for (const char* szFolder : {"Data", "Data/MiniGameData", "Data/MiniGameData/Darts"}) testsupport::TTempFolder::MakeFolder(szFolder);
    const std::vector<uint8_t> oBytes = fixtures::WriteDartsData(fixtures::DemoDartsData());
    testsupport::TTempFolder::WriteFile("Data/MiniGameData/Darts/dartsdata.kvz", std::string(oBytes.begin(), oBytes.end()));
    // The arms: the man's, the woman's, the barman's.
    ASSERT_NE(MakeUnitType("player_darts", "AMovableUnit", {"hat", "cowtype", "cowtype"}), nullptr);
  }
  void TearDown() override
  {
    T2GUITextureSectionManager::Close();
    UnitModelTest::TearDown();
  }
};

}  // namespace

TEST_F(ADartUnitsTest, EachSideThrowsWithTheArmOfItsCharacter)
{
  APlayerProfileManager oProfiles;
  for (TINT32 iGender : {0, 1})
  {
    SCOPED_TRACE(iGender);
    oProfiles.SetMainGender(iGender);
    ADartMiniGame oGame;
    oGame.OnInsertion();
    for (TINT32 p = 0; p < 2; p++)
    {
      AUnit* pUnit = oGame.GetPlayerUnit(p);
      ASSERT_NE(pUnit, nullptr) << p;
      const AAnimatableObject* pArm = static_cast<AAnimatedUnit*>(pUnit)->GetAnimatableObject();
      ASSERT_NE(pArm, nullptr) << p;
      EXPECT_EQ(pArm->GetType(), p == 0 && iGender == 0 ? m_pHatType : m_pCowType) << p;
    }
    oGame.OnRemoval();
  }
}
