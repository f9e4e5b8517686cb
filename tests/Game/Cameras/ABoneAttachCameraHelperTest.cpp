// The camera fixed to the bone of an animated camera model: a test model
// whose "camera" bone turns its Z axis to +X, loaded through the model
// repository. The test stands in for the renderer's animation update.
#include "Cameras/ABoneAttachCameraHelper.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Assets/AModelRepos.h"
#include "Cameras/ACamera.h"
#include "Game/Animation/AnimationTestSupport.h"
#include "Render/TAnimation.h"
#include "Render/TSkeletonInstance.h"

using namespace Vorlen;

namespace animtest {

class ABoneAttachCameraHelperTest : public AnimationTest
{
protected:
  void SetUp() override
  {
    AnimationTest::SetUp();
    fixtures::Model oModel = TestModel();
    TQuaternion oTurn;
    oTurn.SetRotation(TVector3(0.0f, 1.0f, 0.0f), 1.5707964f);
    oModel.oSkeleton->second.oBones.push_back({"camera", 0, oTurn, {1.0f, -2.0f, 3.0f}});
    assettest::WriteModel("data/models/camrig.kvz", oModel);
    m_oHelper.SetCamera(&m_oCamera);
    m_oCamera.SetPosition(TVector4(7.0f, 8.0f, 9.0f, 1.0f));
  }
  void TearDown() override
  {
    m_oHelper.OnDetach();
    AnimationTest::TearDown();
  }
  // The renderer's animation update for the helper's skeleton.
  void Animate(TFLOAT a_fDeltaTime)
  {
    m_oHelper.GetSkeletonInstance()->UpdateTime(a_fDeltaTime);
    m_oHelper.GetSkeletonInstance()->UpdateState(TTRUE);
  }

  ACamera m_oCamera;
  ABoneAttachCameraHelper m_oHelper;
};

TEST_F(ABoneAttachCameraHelperTest, BeforeSetupNothingMovesAndEveryCommandIsTaken)
{
  EXPECT_TRUE(m_oHelper.Update(0.1f));
  EXPECT_EQ(m_oCamera.GetPosition().x, 7.0f);
  EXPECT_TRUE(m_oHelper.ProcessCommand(AInputCommand_RotateCameraCW, nullptr));
  EXPECT_TRUE(m_oHelper.ProcessInput(nullptr));
  m_oHelper.SetAnimationSpeed(2.0f);
  m_oHelper.OnDetach();
  EXPECT_FALSE(m_oHelper.IsLoaded());
}

TEST_F(ABoneAttachCameraHelperTest, TheCameraStandsAtTheBoneLookingAlongItsMinusZ)
{
  const TINT32 iUsedBefore = AModelRepos::GetSingleton()->GetNumUsedModels() + AModelRepos::GetSingleton()->GetNumLoadedModels();
  m_oHelper.Setup(TPString8("data\\models\\camrig"), "camera");
  ASSERT_TRUE(m_oHelper.IsLoaded());
  EXPECT_EQ(m_oHelper.GetBoneId(), 3);
  m_oHelper.PlayAnimation("Idle");
  ASSERT_NE(m_oHelper.GetAnimation(), nullptr);
  m_oHelper.SetAnimationSpeed(1.5f);
  EXPECT_FLOAT_EQ(m_oHelper.GetAnimation()->GetSpeed(), 1.5f);
  Animate(0.1f);
  // In the model the bone's Z axis points along +X; the quarter turn about
  // X that places the model keeps it there.
  const TMatrix44& rBone = m_oHelper.GetSkeletonInstance()->GetBoneTransformCurrent(3);
  ASSERT_NEAR(rBone.AsBasisVector4(2).x, 1.0f, 1e-4f);

  EXPECT_TRUE(m_oHelper.Update(0.1f));
  TVector4 vDirection;
  m_oCamera.GetDirection(vDirection);
  EXPECT_NEAR(vDirection.x, -1.0f, 1e-4f);
  EXPECT_NEAR(vDirection.y, 0.0f, 1e-4f);
  EXPECT_NEAR(vDirection.z, 0.0f, 1e-4f);
  const TVector4 vAt = m_oHelper.GetBoneMatrix().GetTranslation();
  EXPECT_EQ(m_oCamera.GetPosition().x, vAt.x);
  EXPECT_EQ(m_oCamera.GetPosition().z, vAt.z);
  // The bone's (1, -2, 3) turned a quarter about X: y and z swap places.
  EXPECT_NEAR(vAt.x, 1.0f, 1e-4f);
  EXPECT_NEAR(std::fabs(vAt.y), 3.0f, 1e-4f);
  EXPECT_NEAR(std::fabs(vAt.z), 2.0f, 1e-4f);

  // Stopped, the model stays loaded; detached, it is unloaded.
  m_oHelper.Stop();
  EXPECT_TRUE(m_oHelper.IsLoaded());
  EXPECT_EQ(m_oHelper.GetAnimation(), nullptr);
  m_oHelper.OnDetach();
  EXPECT_FALSE(m_oHelper.IsLoaded());
  EXPECT_EQ(AModelRepos::GetSingleton()->GetNumUsedModels() + AModelRepos::GetSingleton()->GetNumLoadedModels(), iUsedBefore);
}

TEST_F(ABoneAttachCameraHelperTest, AMissingBoneLeavesItUnloadedAndAnUnknownSequencePlaysNothing)
{
  m_oHelper.Setup(TPString8("data\\models\\camrig"), "lens");
  EXPECT_EQ(Asserts().Count(), 1);
  EXPECT_FALSE(m_oHelper.IsLoaded());
  EXPECT_TRUE(m_oHelper.Update(0.1f));
  EXPECT_EQ(m_oCamera.GetPosition().x, 7.0f);

  m_oHelper.Setup(TPString8("data\\models\\camrig"), "camera");
  ASSERT_TRUE(m_oHelper.IsLoaded());
  m_oHelper.PlayAnimation("Somersault");
  EXPECT_EQ(Asserts().Count(), 2);
  EXPECT_EQ(m_oHelper.GetAnimation(), nullptr);
  Asserts().Clear();
}

}  // namespace animtest
