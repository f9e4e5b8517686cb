#include "Cameras/ASpeechCameraHelper.h"

#include <gtest/gtest.h>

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
    EXPECT_NEAR(oCamera.GetRigYaw(), 1.5707964f, 1e-6f);
    rFace.SelectRigByName("nowhere");
    EXPECT_EQ(rFace.GetSetupIndex(), -1);

    // With alternation a repeated key keeps the shot, a new one flips.
    rFace.SetShot(-1, 1, 12, TTRUE);
    EXPECT_EQ(oCamera.GetShotActor(), 1);
    EXPECT_EQ(rFace.GetShownUnitId(), 12);
    rFace.SetShot(-1, 1, 12, TTRUE);
    EXPECT_EQ(oCamera.GetShotActor(), 1);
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

}  // namespace cameratest
