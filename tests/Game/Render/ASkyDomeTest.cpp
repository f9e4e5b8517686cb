// The sky dome: its shape and materials, cross-fades of its colours, the
// turning clouds, what each pass queues, the star model, and its picture.
#include <gtest/gtest.h>

#include <cmath>

#include "Assets/AModelInstance.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Game/Render/EffectsTestSupport.h"
#include "Render/ASkyDome.h"
#include "Render/ASysMaterial.h"
#include "Render/TMesh.h"
#include "Render/TSceneObject.h"
#include "support/TDrawingCapture.h"
#include "support/TGameServices.h"

using namespace effectstest;

namespace {

// A colour matrix of four colours (rows: top front, top back, horizon
// front, horizon back).
TMatrix44 Colours(const TVector4& a_rTopFront, const TVector4& a_rTopBack, const TVector4& a_rHorizonFront, const TVector4& a_rHorizonBack)
{
  TMatrix44 oMatrix;
  oMatrix.SetBasisVector4(0, a_rTopFront);
  oMatrix.SetBasisVector4(1, a_rTopBack);
  oMatrix.SetBasisVector4(2, a_rHorizonFront);
  oMatrix.SetBasisVector4(3, a_rHorizonBack);
  return oMatrix;
}

const TMatrix44 kDay = Colours(TVector4(0.2f, 0.4f, 0.9f, 1), TVector4(0.3f, 0.5f, 0.9f, 1), TVector4(0.8f, 0.9f, 1.0f, 1), TVector4(0.7f, 0.8f, 1.0f, 1));
const TMatrix44 kDusk =
    Colours(TVector4(0.1f, 0.1f, 0.4f, 1), TVector4(0.15f, 0.1f, 0.35f, 1), TVector4(1.0f, 0.5f, 0.2f, 1), TVector4(0.5f, 0.3f, 0.4f, 1));
const TMatrix44 kWhite = Colours(TVector4(1, 1, 1, 1), TVector4(1, 1, 1, 1), TVector4(1, 1, 1, 1), TVector4(1, 1, 1, 1));

bool SameMatrix(const TMatrix44& a_rA, const TMatrix44& a_rB, float a_fTolerance = 1e-5f)
{
  const float* pA = &a_rA.m_f11;
  const float* pB = &a_rB.m_f11;
  for (int i = 0; i < 16; i++)
    if (std::fabs(pA[i] - pB[i]) > a_fTolerance) return false;
  return true;
}

class SkyDome : public EffectsTest
{
protected:
  void SetUp() override
  {
    EffectsTest::SetUp();
    m_pSky = std::make_unique<ASkyDome>();
    m_pSky->Create(180.0f, 75.0f, 14, 6);
    testsupport::TGameServices::Set();
  }
  void TearDown() override
  {
    testsupport::TGameServices::Clear();
    if (m_pSky && m_pSky->GetStars()) m_pSky->UnloadStars();
    m_pSky.reset();
    EffectsTest::TearDown();
  }

  std::unique_ptr<ASkyDome> m_pSky;
};

}  // namespace

TEST_F(SkyDome, CreateBuildsTheDomeItsMaterialsAndTextures)
{
  ASSERT_TRUE(m_pSky->IsCreated());
  EXPECT_EQ(m_pSky->GetRotationAngle(), 1.0f);
  EXPECT_EQ(m_pSky->GetFlags(), 0x06);
  EXPECT_EQ(m_pSky->GetCurrentSkyIndex(), 0);
  EXPECT_EQ(m_pSky->GetPreviousSkyIndex(), 1);
  auto* pGradient = static_cast<ASysMaterial*>(m_pSky->GetGradientMaterial());
  EXPECT_EQ(pGradient->GetBlendMode(), 8);
  EXPECT_STREQ(pGradient->GetName(), "UntexturedSky");
  for (TINT32 i = 0; i < 2; i++)
  {
    auto* pCloud = static_cast<ASysMaterial*>(m_pSky->GetCloudMaterial(i));
    EXPECT_EQ(pCloud->GetBlendMode(), 9);
    EXPECT_STREQ(pCloud->GetName(), "TexturedSky");
    ASSERT_NE(m_pSky->GetCloudTexture(i), nullptr);
    EXPECT_EQ(pCloud->GetSysTexture(), m_pSky->GetCloudTexture(i));
  }
  EXPECT_NE(m_pSky->GetCloudTexture(0), m_pSky->GetCloudTexture(1));
  // Direction towards the sun, normalised.
  EXPECT_NEAR(m_pSky->GetSunDirection().Magnitude(), 1.0f, 1e-5f);

  // The dome mesh: 6 rings of 15 (with the seam) plus one, 150 indices.
  m_pSky->Render1();
  const D3D8Layer::DrawList& rDraws = Flush();
  ASSERT_EQ(rDraws.size(), 4u) << "two cloud layers and the gradient twice";
  for (const D3D8DrawRecord& rDraw : rDraws)
  {
    EXPECT_EQ(rDraw.ePrimitiveType, D3DPT_TRIANGLESTRIP);
    EXPECT_EQ(rDraw.uiPrimitiveCount, 148u);
  }
  const std::vector<SysVertex> aVertices = Vertices(rDraws[0]);
  ASSERT_GE(aVertices.size(), 90u);
  // Ring 0, segment 0: on the horizon straight ahead; the seam repeats it.
  EXPECT_NEAR(aVertices[0].y, 180.0f, 1e-3f);
  EXPECT_NEAR(aVertices[0].z, 0.0f, 1e-5f);
  EXPECT_NEAR(aVertices[14].x, aVertices[0].x, 1e-5f);
  EXPECT_NEAR(aVertices[14].u, 0.99609375f, 1e-6f);
  EXPECT_NEAR(aVertices[75].z, 75.0f, 1e-3f) << "the top ring";
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(SkyDome, CrossFadesStartFromTheColoursOfTheMoment)
{
  // A duration of 0 switches at once, clouds too.
  m_pSky->SetSkyColors(0.0f, &kDay, &kWhite, 0.5f, 1, 0.0f);
  EXPECT_FALSE(m_pSky->IsFading());
  EXPECT_TRUE(SameMatrix(m_pSky->GetGradientColours(), kDay));
  EXPECT_EQ(m_pSky->GetCurrentValue(), 0.5f);
  EXPECT_EQ(m_pSky->GetCurrentSkyIndex(), 1);
  EXPECT_TRUE(m_pSky->IsDirty());
  m_pSky->Render2();
  EXPECT_FALSE(m_pSky->IsDirty());
  EXPECT_EQ(static_cast<ASysMaterial*>(m_pSky->GetCachedMesh()->GetMaterial())->GetSysTexture(), m_pSky->GetCloudTexture(1));

  // Half way through a fade to dusk another fade starts from half way.
  m_pSky->SetSkyColors(2.0f, &kDusk, &kWhite, 1.0f, 0, 0.0f);
  EXPECT_TRUE(m_pSky->IsFading());
  m_pSky->Update(1.0f);
  EXPECT_TRUE(m_pSky->IsFading());
  m_pSky->SetSkyColors(4.0f, &kDay, &kWhite, 0.0f, 0, 0.0f);
  TMatrix44 oHalfWay;
  oHalfWay.Lerp(kDay, kDusk, 0.5f);
  EXPECT_TRUE(SameMatrix(m_pSky->GetGradientColours(), oHalfWay));
  EXPECT_FLOAT_EQ(m_pSky->GetCurrentValue(), 0.75f);

  // Frozen fades stand still; then the fade completes.
  m_pSky->SetFlags(m_pSky->GetFlags() | 0x01);
  m_pSky->Update(10.0f);
  EXPECT_TRUE(m_pSky->IsFading());
  m_pSky->SetFlags(m_pSky->GetFlags() & ~0x01);
  m_pSky->Update(4.0f);
  EXPECT_FALSE(m_pSky->IsFading());
  EXPECT_TRUE(SameMatrix(m_pSky->GetGradientColours(), kDay));

  // A fade already past its time at the start jumps.
  m_pSky->SetSkyColors(1.0f, &kDusk, &kWhite, 0.0f, 0, 1.5f);
  EXPECT_FALSE(m_pSky->IsFading());
  EXPECT_TRUE(SameMatrix(m_pSky->GetGradientColours(), kDusk));

  // During a fade each pass fills a dome of its own: two cloud layers and
  // the gradient twice.
  m_pSky->SetSkyColors(2.0f, &kDay, &kWhite, 0.0f, 1, 0.0f);
  m_pSky->Update(0.5f);
  m_pSky->Render1();
  const D3D8Layer::DrawList& rDraws = Flush();
  ASSERT_EQ(rDraws.size(), 4u);
  // The gradient's top front colour a quarter of the way to day.
  TVector4 vTop;
  vTop.Lerp4(kDusk.AsBasisVector4(0), kDay.AsBasisVector4(0), 0.25f);
  // The gradient's order table is drawn first.
  const std::vector<SysVertex> aGradient = Vertices(rDraws[0]);
  const uint32_t uiTop = aGradient[75].uiColour;
  EXPECT_EQ(uiTop >> 24, 0xFFu);
  EXPECT_NEAR(float((uiTop >> 16) & 0xFF), vTop.x * 255.0f, 1.0f);
  EXPECT_NEAR(float(uiTop & 0xFF), vTop.z * 255.0f, 1.0f);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(SkyDome, TheCloudsTurnWithinAFullCircleAndOnlyWhenAsked)
{
  m_pSky->SetRotationSpeed(5.0f);
  float fPrevious = m_pSky->GetRotationAngle();
  for (int i = 0; i < 40; i++)
  {
    m_pSky->Update(0.25f);
    EXPECT_GT(m_pSky->GetRotationAngle(), -6.2831855f);
    EXPECT_LT(m_pSky->GetRotationAngle(), 6.2831855f);
    EXPECT_NE(m_pSky->GetRotationAngle(), fPrevious);
    fPrevious = m_pSky->GetRotationAngle();
  }
  m_pSky->SetFlags(0x02);
  m_pSky->Update(1.0f);
  EXPECT_EQ(m_pSky->GetRotationAngle(), fPrevious);
}

TEST_F(SkyDome, WithoutTheDrawFlagNothingIsQueuedOrRebuilt)
{
  m_pSky->SetFlags(0x04);
  m_pSky->SetDirty();
  m_pSky->Render1();
  m_pSky->Render2();
  EXPECT_TRUE(Flush().empty());
  EXPECT_TRUE(m_pSky->IsDirty());
  m_pSky->SetFlags(0x06);
  m_pSky->Render1();
  EXPECT_FALSE(m_pSky->IsDirty());
  EXPECT_EQ(Flush().size(), 4u);
}

TEST_F(SkyDome, TheStarsAreShownOnlyWhileTheSkyIsDrawnAndFollowTheCamera)
{
  m_pSky->LoadStars();
  AModelInstance* pStars = m_pSky->GetStars();
  ASSERT_NE(pStars, nullptr);
  EXPECT_FALSE(pStars->IsVisible());
  m_pSky->SetStarsOpacity(0.4f);
  PlaceCamera(TVector4(10, -3, 20, 1), TVector4(0, 0, 1, 1));
  m_pSky->Render1();
  EXPECT_FALSE(pStars->IsVisible());
  TVector4 vPosition;
  pStars->GetPosition(vPosition);
  EXPECT_NEAR(vPosition.x, 10.0f, 1e-4f);
  EXPECT_NEAR(vPosition.z, 20.0f, 1e-4f);
  EXPECT_FLOAT_EQ(pStars->GetSceneObject()->GetFadeParams().y, 0.4f);
  m_pSky->UnloadStars();
  EXPECT_EQ(m_pSky->GetStars(), nullptr);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(SkyDome, APictureOfTheSkyAtDusk)
{
  ASSERT_TRUE(StartImage(0xFF000000u));
  // Looking a little up, towards the horizon.
  PlaceCamera(TVector4(0, 0, 0, 1), TVector4(0.3f, -0.35f, 1.0f, 1));
  m_pSky->SetSkyColors(0.0f, &kDusk, &kWhite, 0.0f, 0, 0.0f);
  m_pSky->Render1();
  m_pSky->Render2();
  const testsupport::TImage oImage = Capture();
  EXPECT_TRUE(testsupport::MatchesReference("effects_sky_dusk", oImage));
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}
