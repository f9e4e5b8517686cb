// The player's unit changing steers: the kinematics obstruction it keeps
// through a switch between the player and bike steers, a refused switch,
// and the shared ground record of the player steers when one goes.
#include <gtest/gtest.h>

#include <vector>

#include "Game/Player/PlayerTestSupport.h"
#include "Physics/ACollisionObject.h"
#include "Physics/AVehicleManager.h"
#include "UnitMovement/Steering/ABikeSteer.h"
#include "UnitMovement/Steering/AKinematicsObstructionManager.h"
#include "UnitMovement/Steering/AKinematicsObstructionUnit.h"
#include "UnitMovement/Steering/AStationarySteer.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;
using namespace playertest;

namespace {

bool IsRegistered(const AKinematicsObstructionManager& a_rManager, AUnit* a_pUnit)
{
  const AKinematicsObstructionList& rList = a_rManager.GetObstructionList();
  for (TINT32 i = 0; i < rList.Size(); i++)
    if (rList[i] == a_pUnit->GetKinematicsObstruction()) return true;
  return false;
}

TEST_F(PlayerTest, SteerSwitchesKeepTheUnitAmongTheObstructionsWhileASteerHoldsIt)
{
  AKinematicsObstructionManager oObstructions;
  AUnit* pUnit = SpawnPlayer(Point(0.0f, kFloorY, 0.0f));
  ASSERT_NE(pUnit, nullptr);
  TRef<AUnitProxy> oProxy;
  pUnit->SetKinematicsObstruction(new AKinematicsObstructionUnit(pUnit->GetProxyRef(oProxy)));
  ACollisionObject* pBody = pUnit->GetCollisionObject();
  ASSERT_NE(pBody, nullptr);
  const TFLOAT fRadius = pBody->GetRadius();

  // Player to bike and back: both steers hold the unit.
  ASSERT_TRUE(pUnit->SetSteerType(&TGetClass(ABikeSteer)));
  EXPECT_TRUE(IsRegistered(oObstructions, pUnit));
  ASSERT_TRUE(pUnit->SetSteerType(&TGetClass(APlayerSteer)));
  EXPECT_TRUE(IsRegistered(oObstructions, pUnit)) << "the bike's leaving took the player's hold away";
  EXPECT_EQ(pUnit->GetKinematicsObstructionHolds(), 1);

  // A refused switch (no bike is free) changes nothing.
  std::vector<APhysicsBike*> apTaken;
  while (AVehicleManager::GetNumFreeBikes() > 0) apTaken.push_back(AVehicleManager::CreateBike());
  pBody->SetRadius(0.3f);
  ASteer* pSteer = pUnit->GetSteer();
  EXPECT_FALSE(pUnit->SetSteerType(&TGetClass(ABikeSteer)));
  EXPECT_EQ(pUnit->GetSteer(), pSteer);
  EXPECT_EQ(pBody->GetRadius(), 0.3f);
  EXPECT_TRUE(IsRegistered(oObstructions, pUnit));
  EXPECT_EQ(pUnit->GetKinematicsObstructionHolds(), 1);
  for (APhysicsBike* pBike : apTaken) AVehicleManager::DestroyBike(pBike);
  pBody->SetRadius(fRadius);

  // A steer that does not hold it lets it go.
  ASSERT_TRUE(pUnit->SetSteerType(&TGetClass(AStationarySteer)));
  EXPECT_FALSE(IsRegistered(oObstructions, pUnit));
  EXPECT_EQ(pUnit->GetKinematicsObstructionHolds(), 0);
  ASSERT_TRUE(pUnit->SetSteerType(&TGetClass(APlayerSteer)));
  EXPECT_TRUE(IsRegistered(oObstructions, pUnit));
  m_pUnits->Destroy(pUnit);
  EXPECT_EQ(oObstructions.GetObstructionList().Size(), 0);
}

TEST_F(PlayerTest, AGoneSteerLeavesNoRecoveryRunInTheSharedRecord)
{
  AUnit* pFirst = SpawnPlayer(Point(3.0f, 99.0f, 4.0f));
  APlayerSteer* pFirstSteer = Steer(pFirst);
  for (int i = 0; i < 3000 && APlayerSteer::GetGroundRecord().m_iOutOfWorldCount == 0; i++) pFirstSteer->OnUpdate(kFrame);
  ASSERT_EQ(APlayerSteer::GetGroundRecord().m_pRecoveringSteer, pFirstSteer);

  // A second player unit, made while the first still holds its steer slot.
  AUnit* pSecond = SpawnPlayer(Point(-3.0f, 0.0f, 4.0f));
  APlayerSteer* pSecondSteer = Steer(pSecond);
  m_pUnits->Destroy(pFirst);
  EXPECT_EQ(APlayerSteer::GetGroundRecord().m_pRecoveringSteer, nullptr);
  // Its own recovery run is no other steer's (that would be reported).
  pSecondSteer->SetPosition(Point(-3.0f, 99.0f, 4.0f));
  for (int i = 0; i < 3000 && APlayerSteer::GetGroundRecord().m_pRecoveringSteer == nullptr; i++) pSecondSteer->OnUpdate(kFrame);
  EXPECT_EQ(APlayerSteer::GetGroundRecord().m_pRecoveringSteer, pSecondSteer);
}

}  // namespace
