// Darts in a world with units: each side throws with the arm of its
// character, the player's by the main profile's gender and the barman's
// his own; the aim HUD's marker follows the hidden spare dart.
#include <cmath>
#include <string>
#include <vector>

#include "Animation/AAnimatableObject.h"
#include "Fixtures/GUIDemoData.h"
#include "Fixtures/MiniGameDataWriter.h"
#include "GUI/T2GUITextureSectionManager.h"
#include "Game/Units/UnitModelsTestSupport.h"
#include "Game/Assets/AssetTestSupport.h"
#include "MiniGame/Darts/ADartMiniGame.h"
#include "Player/APlayerProfileManager.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AVisibleUnit.h"
#include "support/TTempFolder.h"

using namespace unitmodels;

namespace {

// The demo's GUI sections and darts data, as the game reads them.
void WriteDartsFiles()
{
  fixtures::WriteDemoGUIFiles(".");
  ASSERT_TRUE(T2GUITextureSectionManager::Open("data/gui/texsec.kvz", nullptr));
  for (const char* szFolder : {"Data", "Data/MiniGameData", "Data/MiniGameData/Darts"}) testsupport::TTempFolder::MakeFolder(szFolder);
  const std::vector<uint8_t> oBytes = fixtures::WriteDartsData(fixtures::DemoDartsData());
  testsupport::TTempFolder::WriteFile("Data/MiniGameData/Darts/dartsdata.kvz", std::string(oBytes.begin(), oBytes.end()));
}

class ADartUnitsTest : public UnitModelTest
{
protected:
  void SetUp() override
  {
    UnitModelTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(WriteDartsFiles());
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

namespace {

// Arms whose model has the hand's goal "dart_loc", and darts to hold.
class ADartHandTest : public UnitModelTest
{
protected:
  void WriteModelFiles() override { assettest::WriteModel("data/models/arm.kvz", animtest::TestModelWith({}, {"dart_loc"})); }
  void SetUp() override
  {
    UnitModelTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(WriteDartsFiles());
    ASSERT_NE(MakeType("dartarm", PropertyBlock().Add("Model", PropertyValue::String("arm"))), nullptr);
    ASSERT_NE(MakeUnitType("player_darts", "AMovableUnit", {"dartarm", "dartarm", "dartarm"}), nullptr);
    ASSERT_NE(MakeUnitType("dart", "AMovableUnit", {"hat"}), nullptr);
  }
  void TearDown() override
  {
    T2GUITextureSectionManager::Close();
    UnitModelTest::TearDown();
  }
  static AAnimatableObject* ObjectOf(AUnit* a_pUnit) { return static_cast<AAnimatedUnit*>(a_pUnit)->GetAnimatableObject(); }
};

}  // namespace

// Each side's dart waits in the hand, at the arm's "dart_loc", and flies
// from there once the arm lets go.
TEST_F(ADartHandTest, TheDartIsHeldAtTheHandsGoalUntilTheThrow)
{
  ADartMiniGame oGame;
  oGame.OnInsertion();
  for (TINT32 p = 0; p < 2; p++)
  {
    SCOPED_TRACE(p);
    ADartsGame& rGame = oGame.GetGame();
    rGame.m_iCurrentPlayer = p;
    AUnit* pArm = oGame.GetPlayerUnit(p);
    AUnit* pDart = oGame.GetDartUnit(p, 0);
    ASSERT_NE(pArm, nullptr);
    ASSERT_NE(pDart, nullptr);
    oGame.OnDartPrepared();
    AAnimatableObject* pHeld = ObjectOf(pDart);
    ASSERT_EQ(pHeld->GetAttachedParent(), ObjectOf(pArm));
    const TINT32 iBone = static_cast<AAnimatedUnit*>(pArm)->GetModelInstance()->GetBoneID(TPString8("dart_loc"));
    ASSERT_GE(iBone, 0);
    EXPECT_EQ(pHeld->GetAttachmentInfo().iParentBone, iBone);
    // The arm lets go: the flight starts where the hand held the dart.
    rGame.CurrentDart().m_iState = DART_RELEASE;
    oGame.OnThrow();
    EXPECT_EQ(pHeld->GetAttachedParent(), nullptr);
    EXPECT_EQ(rGame.CurrentDart().m_iState, DART_FLIGHT);
    TVector4 vDart;
    pDart->GetSteer()->GetPosition(vDart);
    EXPECT_NEAR(rGame.m_vFlightStart.x, vDart.x, 1e-4f);
    EXPECT_NEAR(rGame.m_vFlightStart.y, vDart.y, 1e-4f);
    EXPECT_NEAR(rGame.m_vFlightStart.z, vDart.z, 1e-4f);
  }
  oGame.OnRemoval();
}

// The marker follows the spare dart, a hidden dart of the game's own: stuck
// with the thrown dart in the turning outer ring, it goes round with the
// ring and the marker stays on it, frame after frame, while the dart
// settles; the next dart's aim takes the marker back.
TEST_F(ADartHandTest, TheSpareDartDrivesTheAimHud)
{
  ADartMiniGame oGame;
  oGame.OnInsertion();
  AUnit* pSpare = oGame.GetSpareDartUnit();
  ASSERT_NE(pSpare, nullptr);
  ASSERT_NE(pSpare->GetSteer(), nullptr);
  EXPECT_FALSE(static_cast<AVisibleUnit*>(pSpare)->IsVisible());
  ADartsGame& rGame = oGame.GetGame();
  // The rules wait (the round's pause); the dart settles in the ring.
  rGame.m_fStartPause = 100.0f;
  rGame.CurrentDart().m_iState = DART_SETTLE;
  rGame.m_oHit.m_vHitPoint = rGame.m_oSpare.m_vPosition = TVector4(-0.1f, -4.2f, 0.0f, 1.0f);
  rGame.m_oSpare.m_iRing = 0;
  rGame.m_oSpare.m_bStuck = TTRUE;
  TVector4 vLast = rGame.m_oSpare.m_vPosition;
  for (int f = 0; f < 2; f++)
  {
    SCOPED_TRACE(f);
    oGame.UpdateGame(0.5f);
    TVector4 vSpare;
    pSpare->GetSteer()->GetPosition(vSpare);
    const TVector4 vPlaced = ADartsRules::PlacedDartPosition(rGame.m_oSpare);
    EXPECT_NEAR(vSpare.y, vPlaced.y, 1e-5f);
    EXPECT_NEAR(vSpare.z, vPlaced.z, 1e-5f);
    EXPECT_GT(std::fabs(vSpare.z - vLast.z), 0.05f) << "the ring carries it round";
    vLast = vSpare;
    const TVector4& rFollowed = oGame.GetAimHud().GetFollowedPoint();
    EXPECT_TRUE(rFollowed.x == vSpare.x && rFollowed.y == vSpare.y && rFollowed.z == vSpare.z) << "the marker on the spare, not on the hit point";
  }
  // The next dart: the spare is no longer followed.
  rGame.CurrentDart().m_iState = DART_PREPARE;
  const TVector4 vFollowed = oGame.GetAimHud().GetFollowedPoint();
  oGame.UpdateGame(0.5f);
  EXPECT_EQ(oGame.GetAimHud().GetFollowedPoint().z, vFollowed.z);
  oGame.OnRemoval();
}
