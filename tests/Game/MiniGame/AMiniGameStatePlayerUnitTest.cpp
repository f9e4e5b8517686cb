// The player's unit hidden behind a mini-game's intro and shown for play: his
// animation controllers stand still while hidden and place his model at his
// steer again once he is shown. His label ("P1") stands over him, over the
// unit he plays now. The framework's own units (the label's, the charity
// spectators) are let go once the world has freed them.
#include <gtest/gtest.h>

#include "Game/Animation/AnimationTestSupport.h"
#include "Animation/AAnimController.h"
#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "HUD/AMiniGamePlayerFloat.h"
#include "MiniGame/AMiniGameState.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerSet.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnitManager.h"
#include "support/TGameServices.h"
#include "support/TRecordingCameras.h"

using namespace animtest;

namespace {

class TShowingGame : public AMiniGameState
{
public:
  using AMiniGameState::ShowPlayerUnit;
};

class MiniGamePlayerUnit : public UnitTest
{
protected:
  void SetUp() override
  {
    UnitTest::SetUp();
    testsupport::TGameServices::Set();
  }
  static bool AnyControllerRuns(AAnimatableObject* a_pObject)
  {
    for (auto it = a_pObject->GetAnimControllers().Begin(); it != a_pObject->GetAnimControllers().End(); ++it)
      if (!it->IsDisabled()) return true;
    return false;
  }
  static TFLOAT ModelX(AAnimatableObject* a_pObject)
  {
    TMatrix44 oMatrix;
    a_pObject->GetModelInstance()->GetLocalMatrix(oMatrix);
    return oMatrix.GetTranslation().x;
  }
};

}  // namespace

TEST_F(MiniGamePlayerUnit, HiddenHisControllersStandStillAndShownTheyPlaceHimAtHisSteer)
{
  AUnit* pPlayer = MakeCharacter("farmer");
  ASSERT_NE(pPlayer, nullptr);
  AAnimatableObject* pBody = Body(pPlayer);
  ASSERT_FALSE(pBody->GetAnimControllers().IsEmpty());
  auto* pSteer = static_cast<ATestWalkerSteer*>(pPlayer->GetSteer());

  TShowingGame::ShowPlayerUnit(static_cast<AAnimatedUnit*>(pPlayer), TFALSE);
  EXPECT_FALSE(pBody->GetModelInstance()->IsVisible());
  EXPECT_FALSE(AnyControllerRuns(pBody));
  EXPECT_EQ(pPlayer->GetFlags() & AUnit::STATE_UPDATE_COMPONENTS, 0u);

  // Warped while hidden: shown, the next frame draws him where he stands.
  pSteer->m_oKinematics.SetPosition(TVector4(6.0f, 0.0f, 2.0f, 1.0f));
  TShowingGame::ShowPlayerUnit(static_cast<AAnimatedUnit*>(pPlayer), TTRUE);
  EXPECT_TRUE(pBody->GetModelInstance()->IsVisible());
  EXPECT_NE(pPlayer->GetFlags() & AUnit::STATE_UPDATE_COMPONENTS, 0u);
  Step(pBody, 0.1f);
  EXPECT_FLOAT_EQ(ModelX(pBody), 6.0f);

  // No unit: nothing to show.
  TShowingGame::ShowPlayerUnit(nullptr, TTRUE);
}

namespace {

// Cameras that show a point of the world at (100 x, 300 + 100 y) in GUI
// units.
class TProjectingCameras : public testsupport::TRecordingCameras
{
public:
  TBOOL WorldToGUI(const TVector4& a_rPoint, TVector2& a_rOut) const override
  {
    a_rOut.Set(100.0f * a_rPoint.x, 300.0f + 100.0f * a_rPoint.y);
    return TTRUE;
  }
};

}  // namespace

// The label is centred 2 above the unit's feet where the cameras put that
// point in the GUI's units, and follows him.
TEST_F(MiniGamePlayerUnit, HisLabelStandsOverHisUnitWhereTheCamerasShowIt)
{
  TProjectingCameras oCameras;
  AUnit* pPlayer = MakeCharacter("farmer");
  ASSERT_NE(pPlayer, nullptr);
  auto* pSteer = static_cast<ATestWalkerSteer*>(pPlayer->GetSteer());
  pSteer->m_oKinematics.SetPosition(TVector4(2.0f, 0.0f, 5.0f, 1.0f));
  AMiniGamePlayerFloat oLabel;
  ASSERT_TRUE(oLabel.Setup(0, TTRUE, pPlayer));
  const auto Centre = [&oLabel] {
    const TVector2& rAt = oLabel.GetTransform().GetTranslation();
    return TVector2(rAt.x + 0.5f * oLabel.GetWidth(), rAt.y + 0.5f * oLabel.GetHeight());
  };
  EXPECT_FLOAT_EQ(Centre().x, 200.0f);
  EXPECT_FLOAT_EQ(Centre().y, 100.0f) << "2 above his feet (up is -y)";
  pSteer->m_oKinematics.SetPosition(TVector4(4.5f, 0.0f, 5.0f, 1.0f));
  oLabel.Show();
  oLabel.Tick(0.1f);
  EXPECT_FLOAT_EQ(Centre().x, 450.0f);
}

namespace {

class TLabelledGame : public AMiniGameState
{
public:
  S1* GetResults() override { return &GetResultTable(); }
};

}  // namespace

// The label follows the unit in the player's slot: a unit the game puts
// there later (a rider for his bike) takes it along; without one it goes.
TEST_F(MiniGamePlayerUnit, HisLabelFollowsTheUnitHePlaysNow)
{
  TProjectingCameras oCameras;
  APlayerManager oPlayers;
  oPlayers.SetCurrentPlayerSet(APlayerManager::PLAYERSET_MINIGAME);
  APlayerSet& rSet = *oPlayers.GetCurrentPlayerSet();
  rSet.AddHumanPlayer(nullptr, -1);
  AUnit* pWalker = MakeCharacter("farmer");
  AUnit* pRider = MakeCharacter("rider");
  ASSERT_TRUE(pWalker && pRider);
  static_cast<ATestWalkerSteer*>(pRider->GetSteer())->m_oKinematics.SetPosition(TVector4(6.0f, 0.0f, 1.0f, 1.0f));
  rSet.SetPlayerUnit(pWalker, 0);
  TLabelledGame* pGame = new TLabelledGame;
  pGame->OnInsertion();
  AMiniGamePlayerFloat& rLabel = pGame->GetPlayerFloat(0);
  EXPECT_EQ(rLabel.GetUnit(), pWalker);

  rSet.SetPlayerUnit(pRider, 0);
  pGame->OnUpdate(0.1f);
  EXPECT_EQ(rLabel.GetUnit(), pRider);
  rLabel.Show();
  rLabel.Tick(0.1f);
  EXPECT_FLOAT_EQ(rLabel.GetTransform().GetTranslation().x + 0.5f * rLabel.GetWidth(), 600.0f);

  rSet.SetPlayerUnit(nullptr, 0);
  pGame->OnUpdate(0.1f);
  EXPECT_FALSE(rLabel.IsVisible());
  pGame->OnRemoval();
  pGame->Delete();
  AGameState::DeleteDyingStates();
}

// The framework's own units, the charity spectators and the unit a label
// follows, are held through their proxies: a game that frees every unit of
// its level before the framework's teardown (chicken launch, tapper, whack)
// leaves them nothing to touch, not even a new unit made where one was.
TEST_F(MiniGamePlayerUnit, TheFrameworksUnitsAreLetGoOnceTheWorldHasFreedThem)
{
  TProjectingCameras oCameras;
  AUnitType* pSpectator = MakeUnitType("charity_spectator_m1", "ATestWalkerSteer");
  MakeUnitType("charity_spectator_m2", "ATestWalkerSteer");
  TLabelledGame* pGame = new TLabelledGame;
  pGame->CreateCharityActors(TFALSE);
  ASSERT_NE(pGame->GetCharityActor(0), nullptr);
  ASSERT_NE(pGame->GetCharityActor(1), nullptr);
  AMiniGamePlayerFloat& rLabel = pGame->GetPlayerFloat(0);
  ASSERT_TRUE(rLabel.Setup(0, TTRUE, pGame->GetCharityActor(0)));

  m_pUnits->DestroyAllUnits();
  EXPECT_EQ(pGame->GetCharityActor(0), nullptr);
  EXPECT_EQ(pGame->GetCharityActor(1), nullptr);
  EXPECT_EQ(rLabel.GetUnit(), nullptr);

  AUnit* pNew = m_pUnits->SpawnUnitAt(pSpectator, TVector4(7.0f, 0.0f, 0.0f, 1.0f), TVector4(0.0f, 0.0f, 1.0f, 1.0f));
  ASSERT_NE(pNew, nullptr);
  TRef<AUnitProxy> oNew;
  pNew->GetProxyRef(oNew);
  const TVector2 vLabel = rLabel.GetTransform().GetTranslation();
  rLabel.Show();
  rLabel.Tick(0.1f);
  EXPECT_EQ(rLabel.GetTransform().GetTranslation().x, vLabel.x) << "it follows no unit";
  pGame->PlaceCharityActors(TVector4(1.0f, 0.0f, 0.0f, 1.0f), TVector4(2.0f, 0.0f, 0.0f, 1.0f), TVector4(0.0f, 0.0f, 1.0f, 0.0f),
                            TVector4(0.0f, 0.0f, 1.0f, 0.0f));
  pGame->SetCharityActorsSkeletonUpdating(TFALSE);
  pGame->DestroyCharityActors();
  m_pUnits->DeleteMarkedUnits();
  EXPECT_EQ(AUnitProxy::UnitOf(oNew), pNew) << "the new unit lives on";
  TVector4 vNew;
  pNew->GetSteer()->GetPosition(vNew);
  EXPECT_EQ(vNew.x, 7.0f) << "where it was made";
  pGame->Delete();
}
