/*
 * Checks the speech camera mostly through its service interface, without loading rigs and without
 * a camera manager. Constructing an ASpeechCameraHelper makes it the service that Get returns, and
 * destroying it brings the silent one back, which is why the first test keeps the helper in a
 * block of its own. HideHUD and RestoreHUD work as a pair on the flags of the pushed game state.
 */
#include "Cameras/ASpeechCameraHelper.h"

#include <gtest/gtest.h>

#include "GameInterface/Stack/AGameStateController.h"
#include "MiniGame/BikeRace/ABikeRaceMicroGame.h"
#include "support/TAssertCounter.h"
#include "support/TGameServices.h"

using namespace Vorlen;

namespace cameratest {

TEST(ASpeechCameraHelperTest, RigsByNameAndShotsThatAlternateBetweenTheFirstTwoActors)
{
  EXPECT_EQ(ASpeechCameraService::Get().IsPresent(), TFALSE) << "the silent camera until one is made";
  {
    ASpeechCameraHelper oCamera;
    ASpeechCameraService& rFace = ASpeechCameraService::Get();
    EXPECT_EQ(&rFace, static_cast<ASpeechCameraService*>(&oCamera));
    EXPECT_EQ(rFace.GetSetupIndex(), -1);
    rFace.SelectRigByName("CONVPOINT_TAMSINPOST");
    EXPECT_EQ(rFace.GetSetupIndex(), 2);
    // The heading turns only the two general rigs.
    rFace.SetRigDirection(TVector4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(oCamera.GetRigYaw(), 0.0f);
    rFace.SelectRigByName("convpoint_npc");
    rFace.SetRigDirection(TVector4(1.0f, 0.0f, 0.0f, 1.0f));
    // The heading is measured from +z towards +x, so the direction (1, 0, 0) is a quarter turn, pi
    // / 2.
    EXPECT_NEAR(oCamera.GetRigYaw(), 1.5707964f, 1e-6f);
    rFace.SelectRigByName("nowhere");
    EXPECT_EQ(rFace.GetSetupIndex(), -1);

    // With alternation a repeated key keeps the shot, a new one flips.
    rFace.SetShot(-1, 1, 12, TTRUE);
    EXPECT_EQ(oCamera.GetShotActor(), 1);
    EXPECT_EQ(rFace.GetShownUnitId(), 12);
    rFace.SetShot(-1, 1, 12, TTRUE);
    EXPECT_EQ(oCamera.GetShotActor(), 1);
    // The key went from 12 to 13, so the shot flips from actor 1 to actor 0.
    rFace.SetShot(-1, 1, 13, TTRUE);
    EXPECT_EQ(oCamera.GetShotActor(), 0);
    // A unit that is no actor is shown as actor -1.
    rFace.SetShotForUnit(2, 40);
    EXPECT_EQ(oCamera.GetShotActor(), -1);
    EXPECT_EQ(rFace.GetShownUnitId(), 40);
    rFace.ClearShot();
    EXPECT_EQ(rFace.GetShownUnitId(), -1);
    EXPECT_FALSE(rFace.AddActor(nullptr));
    EXPECT_FALSE(rFace.IsCurrent()) << "no camera manager";
  }
  EXPECT_EQ(ASpeechCameraService::Get().IsPresent(), TFALSE);
}

TEST(ASpeechCameraHelperTest, TheHUDIsHiddenForTheSceneAndItsFlagsComeBack)
{
  testsupport::TAssertCounter oAsserts;
  ASpeechCameraHelper oCamera;
  // Without a state nothing happens.
  oCamera.HideHUD();
  oCamera.RestoreHUD();

  testsupport::TGameServices oServices;
  AGameStateController oStates;
  oStates.Create();
  AGameState* pState = new ABikeRaceMicroGame;
  oStates.PushState(pState);
  pState->GetHUDParams().SetFlags(0x25);
  oCamera.HideHUD();
  EXPECT_EQ(pState->GetHUDParams().GetFlags(), 0u);
  // Flags set during the scene are overwritten: 0x2 is neither kept nor merged into the restored
  // 0x25.
  pState->GetHUDParams().SetFlags(0x2);
  oCamera.RestoreHUD();
  EXPECT_EQ(pState->GetHUDParams().GetFlags(), 0x25u) << "the flags from before the scene";
  oStates.ResetStack();
  oStates.OnDestroy();
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();
}

}  // namespace cameratest
