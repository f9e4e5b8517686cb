// The demo data's car-chase car, golf ball and golf gopher drawn with
// OpenGL, each in a small scene of its own, against reference images: the
// car turned across the view with its wheels at their bones, the ball in the
// air after the gopher's strike, the gopher with the sods it throws up
// while it tunnels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "Assets/AMaterialLibraryManager.h"
#include "Assets/AModelInstance.h"
#include "Assets/AModelRepos.h"
#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoWorld.h"
#include "Game/Render/EffectsTestSupport.h"
#include "Platform/DX8/TRenderContextD3D.h"
#include "support/TTempFolder.h"

using namespace effectstest;

namespace {

constexpr uint32_t kTargetSky = 0xFF405878u;

class ATargetUnitModelsDrawingTest : public EffectsTest
{
protected:
  void SetUp() override
  {
    EffectsTest::SetUp();
    // The target units' files, as the demo writes them (lower-case paths:
    // the names the game asks for).
    demoworld::DataSet oData;
    demoworld::WriteTargetUnitFiles(oData);
    for (const auto& [rPath, rBytes] : oData.Files())
    {
      std::string oPath = rPath;
      std::transform(oPath.begin(), oPath.end(), oPath.begin(), [](unsigned char c) { return char(std::tolower(c)); });
      for (size_t i = oPath.find('/'); i != std::string::npos; i = oPath.find('/', i + 1)) testsupport::TTempFolder::MakeFolder(oPath.substr(0, i));
      testsupport::TTempFolder::WriteFile(oPath, std::string(rBytes.begin(), rBytes.end()));
    }
    Context()->SetAmbientColour(TVector4(0.55f, 0.55f, 0.6f, 1.0f));
  }
  void TearDown() override
  {
    for (AModelInstance* pInstance : m_apInstances) m_pRepos->DestroyModelInstance(pInstance);
    m_apInstances.clear();
    EffectsTest::TearDown();
  }

  // An instance of the demo model, shown, standing at the place and facing
  // along the direction (the world's up is -y).
  AModelInstance* Place(const char* a_szModel, const TVector4& a_rPosition, const TVector4& a_rDirection)
  {
    m_pMatLibs->LoadLibrary(TPString8(a_szModel), TNULL, TFALSE);
    const std::string oName = std::string("data\\models\\") + a_szModel;
    AModelInstance* pInstance = m_pRepos->InstantiateNewModel(TPString8(oName.c_str()), TNULL);
    if (!pInstance) return nullptr;
    m_apInstances.push_back(pInstance);
    pInstance->SetPositionAndDirection(a_rPosition, a_rDirection);
    pInstance->SetVisible(TTRUE);
    return pInstance;
  }

  // The models drawn as the frame draws them: the camera's view on the
  // renderer's transform stack.
  testsupport::TImage Draw()
  {
    m_pRepos->Update(1.0f / 30.0f);
    Renderer()->GetTransforms().Push();
    Renderer()->GetTransforms().Top() = Context()->GetWorldViewMatrix();
    m_pRepos->RenderModels(3);
    Renderer()->GetTransforms().Pop();
    return Capture();
  }

  std::vector<AModelInstance*> m_apInstances;
};

}  // namespace

TEST_F(ATargetUnitModelsDrawingTest, TheCarTurnedAcrossTheViewWithItsWheels)
{
  ASSERT_TRUE(StartImage(kTargetSky));
  PlaceCamera(TVector4(-3.0f, -3.0f, -2.0f, 1.0f), TVector4(0.45f, 0.4f, 1.0f, 1.0f));
  AModelInstance* pCar = Place("carchasecar1", TVector4(0.0f, 0.0f, 6.0f, 1.0f), TVector4(0.8f, 0.0f, 0.6f, 1.0f));
  ASSERT_NE(pCar, nullptr);
  for (const char* szBone : {"wheel01", "wheel02", "wheel03", "wheel04"})
  {
    const TINT32 iBone = pCar->GetBoneID(TPString8(szBone));
    ASSERT_GE(iBone, 0) << szBone;
    TMatrix44 oBone;
    pCar->GetBoneWorldMatrix(iBone, oBone);
    ASSERT_NE(Place("carwheel_cop", oBone.GetTranslation(), TVector4(0.8f, 0.0f, 0.6f, 1.0f)), nullptr) << szBone;
  }
  const testsupport::TImage oImage = Draw();
  EXPECT_NE(oImage.At(320, 240), kTargetSky) << "the car stands in the middle";
  EXPECT_TRUE(testsupport::MatchesReference("units_car_chase_car", oImage));
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(ATargetUnitModelsDrawingTest, TheGolfBallInTheAirAfterAStrike)
{
  ASSERT_TRUE(StartImage(kTargetSky));
  PlaceCamera(TVector4(0.0f, -0.6f, -1.2f, 1.0f), TVector4(0.0f, 0.3f, 1.0f, 1.0f));
  ASSERT_NE(Place("golfball", TVector4(0.0f, -0.35f, 0.6f, 1.0f), TVector4(0.0f, 0.0f, 1.0f, 1.0f)), nullptr);
  ASSERT_NE(Place("golfgopher", TVector4(-0.5f, 0.0f, 1.0f, 1.0f), TVector4(1.0f, 0.0f, 0.0f, 1.0f)), nullptr);
  const testsupport::TImage oImage = Draw();
  EXPECT_TRUE(testsupport::MatchesReference("units_golf_ball_strike", oImage));
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(ATargetUnitModelsDrawingTest, TheGopherWithTheSodsItThrowsUpWhileTunnelling)
{
  ASSERT_TRUE(StartImage(kTargetSky));
  PlaceCamera(TVector4(0.0f, -1.2f, -2.0f, 1.0f), TVector4(0.0f, 0.5f, 1.0f, 1.0f));
  ASSERT_NE(Place("golfgopher", TVector4(0.0f, 0.0f, 1.0f, 1.0f), TVector4(0.0f, 0.0f, -1.0f, 1.0f)), nullptr);
  const float afSods[3][2] = {{-0.8f, 1.6f}, {0.8f, 1.4f}, {0.45f, 0.3f}};
  for (int i = 0; i < 3; i++)
  {
    const std::string oSod = "sod_" + std::to_string(i + 1);
    ASSERT_NE(Place(oSod.c_str(), TVector4(afSods[i][0], 0.0f, afSods[i][1], 1.0f), TVector4(0.0f, 0.0f, -1.0f, 1.0f)), nullptr) << oSod;
  }
  const testsupport::TImage oImage = Draw();
  EXPECT_TRUE(testsupport::MatchesReference("units_golf_gopher_tunnel", oImage));
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}
