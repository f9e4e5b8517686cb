// The speech camera's rigs, cast and bikes: a test rig with two stand
// points, 2 units apart on either side of its origin, and the camera bone of
// camera 1 for actor 1 (4 behind and 1.5 above the first stand point,
// looking at a target bone 1.5 above it), written for the first three rig
// models only; animated units as actors and as a bike.
#include "Cameras/ASpeechCameraHelper.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Assets/AModelInstance.h"
#include "Cameras/ACamera.h"
#include "Game/Units/CarryTestSupport.h"
#include "Helpers/ABikeManager.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AAnimatedUnit.h"

using namespace Vorlen;

namespace carrytest {

// SetUp leaves each test with the rigs loaded and rig 0 selected. The helper keeps pointers to the
// camera, the actors and a hidden bike without owning them, so the order of release in TearDown
// matters.
class ASpeechCameraRigTest : public CarryTest
{
protected:
  void WriteModelFiles() override
  {
    fixtures::Model oModel = animtest::TestModel();
    std::vector<fixtures::Bone>& rBones = oModel.oSkeleton->second.oBones;
    // Model space: z up, the model faces -y.
    rBones.push_back({"char_01", 0, TQuaternion::IDENTITY, {1.0f, 0.0f, 0.0f}});
    rBones.push_back({"char_02", 0, TQuaternion::IDENTITY, {-1.0f, 0.0f, 0.0f}});
    // The camera and target bones share the height 1.5 and lie 4 apart along y, so the shot is
    // level and its direction can be checked by dividing by 4.
    rBones.push_back({"cam_c01_a01", 0, TQuaternion::IDENTITY, {1.0f, -4.0f, 1.5f}});
    rBones.push_back({"targ_c01_a01", 0, TQuaternion::IDENTITY, {1.0f, 0.0f, 1.5f}});
    // The first file serves rigs 0 and 1, the second rig 2. The other rigs must stay without a
    // model, since a test expects rig 3 to be null.
    for (const char* szName : {"convpoint_01", "convpoint_tamsinpost"}) assettest::WriteModel(std::string("data/models/") + szName + ".kvz", oModel);
  }
  void SetUp() override
  {
    CarryTest::SetUp();
    // An easily recognised place: x still being 7 later shows that an update without a rig did not
    // move the camera.
    m_oCamera.SetPosition(TVector4(7.0f, 8.0f, 9.0f, 1.0f));
    m_pHelper = std::make_unique<ASpeechCameraHelper>();
    m_pHelper->SetCamera(&m_oCamera);
    m_pHelper->LoadRigs();
    m_pHelper->SelectRig(0);
  }
  void TearDown() override
  {
    // The helper goes first because it may still refer to a hidden bike, then the bikes, and both
    // before the base fixture is torn down.
    m_pHelper.reset();
    m_pBikes.reset();
    CarryTest::TearDown();
  }
  // A failed lookup is recorded but the point is returned all the same, so the checks that follow
  // it in the test may fail too.
  TVector4 StandPoint(TINT32 a_iActor) const
  {
    TVector4 vPoint;
    EXPECT_TRUE(m_pHelper->GetStandPoint(a_iActor, vPoint));
    return vPoint;
  }

  ACamera m_oCamera;
  std::unique_ptr<ASpeechCameraHelper> m_pHelper;
  std::unique_ptr<ABikeManager> m_pBikes;
};

TEST_F(ASpeechCameraRigTest, RigsThatDoNotLoadAreNoneAndSelectNoStandPoints)
{
  EXPECT_NE(m_pHelper->GetRig(0), nullptr);
  ASSERT_NE(m_pHelper->GetRig(1), nullptr);
  EXPECT_EQ(m_pHelper->GetRig(1)->GetModel(), m_pHelper->GetRig(0)->GetModel()) << "convpoint_npc uses the model of convpoint_01";
  EXPECT_NE(m_pHelper->GetRig(2), nullptr);
  EXPECT_EQ(m_pHelper->GetRig(3), nullptr);
  // One bit for each stand point found: char_01 gives bit 0 and char_02 gives bit 1, together 3.
  EXPECT_EQ(m_pHelper->GetStandPointMask(), 3u);

  TVector4 vPoint;
  for (const char* szName : {"convpoint_sim_gopher", "unknown"})
  {
    m_pHelper->SelectRigByName(szName);
    EXPECT_EQ(m_pHelper->GetCurrentRig(), nullptr) << szName;
    EXPECT_FALSE(m_pHelper->GetStandPoint(0, vPoint)) << szName;
    EXPECT_FALSE(m_pHelper->GetFaceDirection(0, vPoint)) << szName;
    // A shot without a rig is accepted, and the update still returns true; only the camera is left
    // alone.
    m_pHelper->SetShot(0, 1, 5, TFALSE);
    EXPECT_TRUE(m_pHelper->Update(0.1f));
    EXPECT_EQ(m_oCamera.GetPosition().x, 7.0f) << szName;
  }
}

TEST_F(ASpeechCameraRigTest, StandPointsFollowThePlacedRigAndFaceTheirCentre)
{
  m_pHelper->SetRigPosition(TVector4(10.0f, -2.0f, 5.0f, 1.0f));
  const TVector4 vA = StandPoint(0);
  const TVector4 vB = StandPoint(1);
  // The stand points lie 1 to either side of the rig's origin, so their middle is the rig's
  // position. Checking the middle keeps the test free of which actor stands on which side.
  EXPECT_NEAR((vA.x + vB.x) * 0.5f, 10.0f, 1e-4f);
  EXPECT_NEAR(vA.y, -2.0f, 1e-4f);
  EXPECT_NEAR((vA.z + vB.z) * 0.5f, 5.0f, 1e-4f);
  EXPECT_NEAR(std::hypot(vA.x - vB.x, vA.z - vB.z), 2.0f, 1e-4f);
  TVector4 vPoint;
  // Index 2 is a valid actor slot for which the rig has no bone; index 4 is past the four slots.
  // Both are refused.
  EXPECT_FALSE(m_pHelper->GetStandPoint(2, vPoint));
  EXPECT_FALSE(m_pHelper->GetStandPoint(4, vPoint));
  TVector4 vFace;
  ASSERT_TRUE(m_pHelper->GetFaceDirection(0, vFace));
  // The points are 2 apart, so half their difference has length 1 and equals the normalised
  // direction from A to the centre.
  EXPECT_NEAR(vFace.x, (vB.x - vA.x) * 0.5f, 1e-4f);
  EXPECT_NEAR(vFace.y, 0.0f, 1e-6f);
  EXPECT_NEAR(vFace.z, (vB.z - vA.z) * 0.5f, 1e-4f);

  // A quarter turn of the general rig turns the pair about its origin.
  m_pHelper->SetRigYaw(1.5707964f);
  const TVector4 vTurned = StandPoint(0);
  // The dot product of the arms before and after the turn is 0 for a quarter turn either way; the
  // next check shows that the radius stayed 1.
  EXPECT_NEAR((vTurned.x - 10.0f) * (vA.x - 10.0f) + (vTurned.z - 5.0f) * (vA.z - 5.0f), 0.0f, 1e-4f);
  EXPECT_NEAR(std::hypot(vTurned.x - 10.0f, vTurned.z - 5.0f), 1.0f, 1e-4f);

  // Rig 2 does not turn: its heading stays 0.
  m_pHelper->SelectRigByName("convpoint_tamsinpost");
  m_pHelper->SetRigDirection(TVector4(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(m_pHelper->GetRigYaw(), 1.5707964f);

  // A rig matrix places the bones on top of the rig's own placement; the
  // release forgets it.
  m_pHelper->SelectRig(0);
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  oMatrix.SetTranslation(TVector4(100.0f, 0.0f, 0.0f, 1.0f));
  m_pHelper->SetRigMatrix(oMatrix);
  EXPECT_NEAR((StandPoint(0).x + StandPoint(1).x) * 0.5f, 100.0f, 1e-4f);
  m_pHelper->ReleaseActors(TFALSE);
  m_pHelper->SetRigPosition(TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  // A matrix still in force would leave the centre near x = 100.
  EXPECT_NEAR((StandPoint(0).x + StandPoint(1).x) * 0.5f, 0.0f, 1e-4f);
}

TEST_F(ASpeechCameraRigTest, TheShotSitsOnTheCameraBoneLookingAtItsTarget)
{
  m_pHelper->SetRigPosition(TVector4(10.0f, 0.0f, 5.0f, 1.0f));
  // Actors count from 0 here but from 1 in the bone names: actor 0 with camera 1 finds cam_c01_a01
  // and targ_c01_a01.
  m_pHelper->SetShot(0, 1, 42, TFALSE);
  EXPECT_GE(m_pHelper->GetCameraBone(), 0);
  EXPECT_GE(m_pHelper->GetTargetBone(), 0);
  EXPECT_EQ(m_pHelper->GetShownUnitId(), 42);
  EXPECT_TRUE(m_pHelper->Update(0.1f));
  const TVector4 vStand = StandPoint(0);
  const TVector4 vEye = m_oCamera.GetPosition();
  // Up is -y: the eye is 1.5 above the stand point and 4 from it.
  EXPECT_NEAR(vEye.y, vStand.y - 1.5f, 1e-4f);
  EXPECT_NEAR(std::hypot(vEye.x - vStand.x, vEye.z - vStand.z), 4.0f, 1e-4f);
  TVector4 vDirection;
  m_oCamera.GetDirection(vDirection);
  EXPECT_NEAR(vDirection.x, (vStand.x - vEye.x) / 4.0f, 1e-4f);
  EXPECT_NEAR(vDirection.y, 0.0f, 1e-4f);
  EXPECT_NEAR(vDirection.z, (vStand.z - vEye.z) / 4.0f, 1e-4f);

  // Camera 2 has no bones: the camera stays where the last shot left it.
  m_pHelper->SetShot(0, 2, 43, TFALSE);
  EXPECT_EQ(m_pHelper->GetCameraBone(), -1);
  // The rig moves 40 along x, so a camera still tied to it would move as well.
  m_pHelper->SetRigPosition(TVector4(50.0f, 0.0f, 5.0f, 1.0f));
  m_pHelper->Update(0.1f);
  EXPECT_NEAR(m_oCamera.GetPosition().x, vEye.x, 1e-4f);
  m_pHelper->ClearShot();
  EXPECT_EQ(m_pHelper->GetShownUnitId(), -1);
  EXPECT_EQ(m_pHelper->GetTargetBone(), -1);
}

}  // namespace carrytest

namespace carrytest {

TEST_F(ASpeechCameraRigTest, FourActorsJoinAndGoBackWhereTheyJoinedFacingTheirCentre)
{
  AUnitType* pType = MakeTypeWith("villager", "AMovableUnit", nullptr, "carrier");
  ASSERT_NE(pType, nullptr);
  // The first four places are the corners of a square around (2, 2), which gives the facing
  // expected at the end. The fifth unit is one more than the helper has slots for.
  const TVector4 avPlaces[] = {{0.0f, 0.0f, 0.0f, 1.0f}, {4.0f, 0.0f, 0.0f, 1.0f}, {4.0f, 0.0f, 4.0f, 1.0f}, {0.0f, 0.0f, 4.0f, 1.0f},
                               {9.0f, 0.0f, 9.0f, 1.0f}};
  AUnit* apUnits[5] = {};
  for (int i = 0; i < 5; i++)
  {
    apUnits[i] = SpawnAnimated(pType, avPlaces[i]);
    ASSERT_NE(apUnits[i], nullptr);
    ASSERT_NE(apUnits[i]->GetSteer(), nullptr);
  }
  for (int i = 0; i < 4; i++) EXPECT_TRUE(m_pHelper->AddActor(apUnits[i]));
  EXPECT_FALSE(m_pHelper->AddActor(apUnits[4]));
  for (int i = 0; i < 4; i++) EXPECT_EQ(m_pHelper->GetActor(i), apUnits[i]);

  // The shot on a unit takes its actor's bones.
  m_pHelper->SetShotForUnit(1, apUnits[0]->GetId());
  EXPECT_EQ(m_pHelper->GetShotActor(), 0);
  EXPECT_GE(m_pHelper->GetCameraBone(), 0);
  m_pHelper->SetShotForUnit(1, apUnits[4]->GetId());
  EXPECT_EQ(m_pHelper->GetShotActor(), -1);
  EXPECT_EQ(m_pHelper->GetCameraBone(), -1) << "actor 00 has no bones in the rig";

  // The actors are moved away from where they joined, otherwise the return could not be told from
  // standing still.
  for (int i = 0; i < 4; i++) apUnits[i]->GetSteer()->SetPosition(TVector4(50.0f, 0.0f, 50.0f, 1.0f));
  m_pHelper->ReleaseActors(TTRUE);
  for (int i = 0; i < 4; i++)
  {
    const TVector4& rAt = apUnits[i]->GetSteer()->GetPositionRef();
    EXPECT_NEAR(rAt.x, avPlaces[i].x, 1e-4f) << i;
    EXPECT_NEAR(rAt.z, avPlaces[i].z, 1e-4f) << i;
    EXPECT_EQ(m_pHelper->GetActor(i), nullptr);
  }
  // The first stood at the corner (0, 0) of the square around (2, 2).
  const TVector4& rFacing = apUnits[0]->GetSteer()->GetFacingRef();
  // From (0, 0) to (2, 2) each part is 2 / sqrt(8) = 0.7071.
  EXPECT_NEAR(rFacing.x, 0.70710677f, 1e-4f);
  EXPECT_NEAR(rFacing.z, 0.70710677f, 1e-4f);
  EXPECT_TRUE(m_pHelper->AddActor(apUnits[4])) << "the slots are free again";
}

TEST_F(ASpeechCameraRigTest, TheNearestBikeHidesUnlessItsEntryFlagIsSet)
{
  // The type has to exist before the manager spawns its bike.
  ASSERT_NE(MakeTypeWith("bike", "AMovableUnit", nullptr, "carrier"), nullptr);
  m_pBikes = std::make_unique<ABikeManager>();
  m_pBikes->SpawnSingleBike();
  AUnit* pBike = m_pBikes->GetBike(0).GetBike();
  ASSERT_NE(pBike, nullptr);
  // The type is checked first because the static_cast below does no check of its own.
  ASSERT_TRUE(pBike->IsA(&TGetClass(AAnimatedUnit)));
  AAnimatedUnit* pShown = static_cast<AAnimatedUnit*>(pBike);
  ASSERT_TRUE(pShown->IsVisible());

  m_pBikes->SetBikeEntryFlag(pBike, TTRUE);
  m_pHelper->SetRigPosition(TVector4(3.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_TRUE(pShown->IsVisible());
  EXPECT_EQ(m_pHelper->GetHiddenBike(), nullptr);

  m_pBikes->SetBikeEntryFlag(pBike, TFALSE);
  // The choice of the bike to hide is made when the rig is placed, so each change of the flag here
  // is followed by SetRigPosition before the visibility is checked.
  m_pHelper->SetRigPosition(TVector4(2.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_FALSE(pShown->IsVisible());
  EXPECT_EQ(m_pHelper->GetHiddenBike(), pBike);
  // Moving the rig shows the old one first: with its flag set now it stays
  // shown.
  m_pBikes->SetBikeEntryFlag(pBike, TTRUE);
  m_pHelper->SetRigPosition(TVector4(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_TRUE(pShown->IsVisible());
  EXPECT_EQ(m_pHelper->GetHiddenBike(), nullptr);

  m_pBikes->SetBikeEntryFlag(pBike, TFALSE);
  m_pHelper->SetRigPosition(TVector4(2.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_FALSE(pShown->IsVisible());
  // The release shows the hidden bike again and has to come before DestroyBikes, while the bike
  // the helper refers to still exists.
  m_pHelper->ReleaseAll();
  EXPECT_TRUE(pShown->IsVisible());
  m_pBikes->DestroyBikes();
}

// Interact returns false and so stays open to other handlers, while a camera rotation is taken
// without effect on the scene. Raw input is not taken, unlike with the scripted sequence's camera,
// which takes both.
TEST_F(ASpeechCameraRigTest, EveryCommandButInteractIsSwallowed)
{
  EXPECT_FALSE(m_pHelper->ProcessCommand(AInputCommand_Interact, nullptr));
  EXPECT_TRUE(m_pHelper->ProcessCommand(AInputCommand_RotateCameraCW, nullptr));
  EXPECT_FALSE(m_pHelper->ProcessInput(nullptr));
}

}  // namespace carrytest
