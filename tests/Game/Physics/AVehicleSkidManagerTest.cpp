// Skid marks: the ring of segments and its oldest, ageing, expiry, the
// culling planes, the quads drawn, and a picture of marks and a blob shadow
// on the ground.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Assets/AMaterialLibraryManager.h"
#include "FX/AParticleEffect.h"
#include "FX/AParticleEffectManager.h"
#include "FX/AParticleLibrary.h"
#include "Fixtures/AssetWriter.h"
#include "Game/Render/EffectsTestSupport.h"
#include "Physics/AVehicleSkidManager.h"
#include "Render/ASysMaterial.h"
#include "Render/ASysMesh.h"
#include "support/TDrawingCapture.h"
#include "support/TGameServices.h"

using namespace effectstest;

namespace {

// Tests skid marks from laying a segment to the quad that reaches the draw list. Set-up writes a
// small texture library and creates a skid manager with a ring of 200 segments. Tests lay segments
// by hand, advance time with OnUpdate, call Render and count or inspect the draws that Flush
// returns. Two things must come first or nothing appears: LoadTexture, without which no segment is
// given out, and a particle library, whose planes cull the marks. Ground lies at y = 2 with y
// growing downwards, so the up vector is (0, -1, 0).
class SkidMarks : public EffectsTest
{
protected:
  void SetUp() override
  {
    EffectsTest::SetUp();
    // The track texture in a library of its own, and a blob for shadows.
    fixtures::WriteMaterialLibrary(
        "Data/Particles.mlq",
        {fixtures::LibraryTexture{"Particles\\tyretrack.tga",
                                  PatternDDS(16, [](uint32_t x, uint32_t y) { return ((x / 3 + y / 4) % 2 ? 0xE0000000u : 0x90000000u) | 0x201810; })},
         fixtures::LibraryTexture{"shadow.tga", PatternDDS(16, [](uint32_t x, uint32_t y) {
                                    // Distance from the texture's centre, scaled so that 1 lies at
                                    // the edge of the blob.
                                    const float fX = (float(x) - 7.5f) / 8.0f, fY = (float(y) - 7.5f) / 8.0f;
                                    const float fD = std::sqrt(fX * fX + fY * fY);
                                    // Black with alpha falling linearly to the rim: a texel beside
                                    // the centre has distance 0.088 and alpha 182, while the
                                    // corners lie beyond 1 and are fully transparent.
                                    return (fD >= 1.0f ? 0u : uint32_t((1.0f - fD) * 200.0f) << 24) | 0x000000u;
                                  })}});
    m_pLibrary = AMaterialLibraryManager::List::GetSingleton()->CreateLibrary("Data\\Particles.mlq", TNULL);
    ASSERT_NE(m_pLibrary, nullptr);
    m_pMatLibs->CreateTextures(m_pLibrary);
    m_pEffects = new AParticleEffectManager;
    m_pSkids = new AVehicleSkidManager;
    m_pSkids->Create(200);
    testsupport::TGameServices::Set();
  }
  void TearDown() override
  {
    testsupport::TGameServices::Clear();
    // Both managers go before the textures and the library, since their materials and effects may
    // still refer to them.
    delete m_pSkids;
    delete m_pEffects;
    m_pMatLibs->DestroyTextures(m_pLibrary);
    AMaterialLibraryManager::List::GetSingleton()->DestroyLibrary(m_pLibrary);
    EffectsTest::TearDown();
  }

  // A particle library whose only culling plane keeps z >= a_fZ.
  void CullBehind(float a_fZ)
  {
    // Loading comes first because it sets up g_pParticleLibrary, used just below. A far plane such
    // as -100 hides nothing these tests lay but still provides the library that drawing needs.
    m_pEffects->LoadParticleLibrary("fx");
    const TPlane oPlane(0.0f, 0.0f, 1.0f, a_fZ);
    g_pParticleLibrary->SetCullPlanes(&oPlane, 1);
  }

  // Returns null when the manager gives out no segment, as before LoadTexture. Texture offset, age
  // and lifetime are left as NewSegment set them.
  AVehicleSkidManager::Segment* Lay(const TVector4& a_rPosition, const TVector4& a_rForward, float a_fLength, float a_fWidth = 0.5f)
  {
    AVehicleSkidManager::Segment* pSegment = m_pSkids->NewSegment();
    if (!pSegment) return nullptr;
    pSegment->m_vPosition = a_rPosition;
    pSegment->m_vUp = TVector4(0, -1, 0, 0);
    pSegment->m_vForward = a_rForward;
    pSegment->m_fLength = a_fLength;
    pSegment->m_fWidth = a_fWidth;
    pSegment->m_uiColour = 0xFFFFFFFFu;
    return pSegment;
  }

  AMaterialLibrary* m_pLibrary = nullptr;
  AParticleEffectManager* m_pEffects = nullptr;
  AVehicleSkidManager* m_pSkids = nullptr;
};

}  // namespace

TEST_F(SkidMarks, NothingIsLaidOrDrawnWithoutTheTexture)
{
  ASSERT_EQ(m_pSkids->GetNumSegments(), 200);
  ASSERT_NE(m_pSkids->GetMaterial(), nullptr);
  EXPECT_EQ(m_pSkids->GetMaterial()->GetBlendMode(), 1);
  // The mesh shares the manager's material, so the texture that LoadTexture puts there reaches the
  // segment without touching its mesh.
  EXPECT_EQ(m_pSkids->GetSegment(0)->m_pMesh->GetMaterial(), m_pSkids->GetMaterial());
  EXPECT_EQ(m_pSkids->GetNextSegment(), m_pSkids->GetSegment(0));
  EXPECT_EQ(m_pSkids->NewSegment(), nullptr) << "the texture comes with LoadTexture";
  // With a library present, the empty draw list below can only come from there being no live
  // segment.
  CullBehind(-100.0f);
  m_pSkids->Render();
  EXPECT_TRUE(Flush().empty()) << "right after Create no segment is alive";
  m_pSkids->LoadTexture();
  ASSERT_NE(m_pSkids->GetTexture(), nullptr);
  EXPECT_EQ(m_pSkids->GetMaterial()->GetSysTexture(), m_pSkids->GetTexture());
  m_pSkids->ReleaseTexture();
  EXPECT_EQ(m_pSkids->GetTexture(), nullptr);
  EXPECT_EQ(m_pSkids->NewSegment(), nullptr);
}

TEST_F(SkidMarks, TheOldestSegmentIsReusedAndExpiredOnesAreNotDrawn)
{
  m_pSkids->LoadTexture();
  CullBehind(-100.0f);
  AVehicleSkidManager::Segment* pFirst = Lay(TVector4(0, 2, 5, 1), TVector4(0, 0, 1, 0), 1.0f);
  ASSERT_EQ(pFirst, m_pSkids->GetSegment(0));
  for (int i = 1; i < 200; i++)
  {
    // The gap between segments gives each a different age, so exactly one is the oldest.
    m_pSkids->OnUpdate(0.1f);
    ASSERT_NE(Lay(TVector4(0, 2, 5, 1), TVector4(0, 0, 1, 0), 1.0f), nullptr);
  }
  m_pSkids->OnUpdate(0.1f);
  EXPECT_EQ(m_pSkids->NewSegment(), pFirst) << "the 201st reuses the segment laid first";
  m_pSkids->Render();
  // Reusing the first segment keeps the count at 200. The second one laid is now about 19.9 s old
  // and is still drawn, so its lifetime has not run out.
  EXPECT_EQ(Flush().size(), 200u);

  // Ages stop at most one frame past the lifetime.
  for (int i = 0; i < 70; i++) m_pSkids->OnUpdate(1.0f);
  // Ageing stops once the lifetime is passed. With frames of 1 s the last addition can overshoot
  // by up to 1 s, hence the range.
  EXPECT_LE(pFirst->m_fAge, pFirst->m_fLifetime + 1.0f);
  EXPECT_GE(pFirst->m_fAge, pFirst->m_fLifetime);

  m_pSkids->ExpireAll();
  ClearDraws();
  m_pSkids->Render();
  EXPECT_TRUE(Flush().empty());
  // Expiry leaves the ring usable: a new segment is drawn alone, without bringing back the old
  // ones.
  ASSERT_NE(Lay(TVector4(0, 2, 5, 1), TVector4(0, 0, 1, 0), 1.0f), nullptr);
  m_pSkids->Render();
  EXPECT_EQ(Flush().size(), 1u);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(SkidMarks, SegmentsBehindACullingPlaneOrWithoutParticlesAreHidden)
{
  m_pSkids->LoadTexture();
  // Half a unit behind the plane at z = 0 but one unit long, so it is kept; the next, five units
  // behind, is hidden.
  Lay(TVector4(0, 2, -0.5f, 1), TVector4(0, 0, 1, 0), 1.0f);
  Lay(TVector4(0, 2, -5.0f, 1), TVector4(0, 0, 1, 0), 1.0f);
  m_pSkids->Render();
  EXPECT_TRUE(Flush().empty()) << "no particle library";
  CullBehind(0.0f);
  m_pSkids->Render();
  EXPECT_EQ(Flush().size(), 1u) << "the one within its length of the plane";
}

TEST_F(SkidMarks, ASegmentIsAQuadAlongItsForwardOnItsSurface)
{
  m_pSkids->LoadTexture();
  CullBehind(-100.0f);
  AVehicleSkidManager::Segment* pSegment = Lay(TVector4(1, 2, 3, 1), TVector4(0, 0, 1, 0), 2.0f, 0.5f);
  pSegment->m_fTexOffset = 0.25f;
  pSegment->m_uiColour = 0x80102030u;
  m_pSkids->Render();
  const D3D8Layer::DrawList& rDraws = Flush();
  ASSERT_EQ(rDraws.size(), 1u);
  EXPECT_EQ(rDraws[0].ePrimitiveType, D3DPT_TRIANGLESTRIP);
  const std::vector<SysVertex> aVertices = Vertices(rDraws[0]);
  ASSERT_EQ(aVertices.size(), 4u);
  // The side axis is up x forward = -x: the left edge lies at +x.
  const float afX[4] = {1.25f, 1.25f, 0.75f, 0.75f}, afZ[4] = {3.0f, 5.0f, 3.0f, 5.0f};
  // The texture repeats once per width of length. The far end has the offset itself, 0.25, and the
  // near end adds 2 / 0.5 = 4, giving 4.25.
  const float afU[4] = {1.0f, 1.0f, 0.0f, 0.0f}, afV[4] = {4.25f, 0.25f, 4.25f, 0.25f};
  for (int k = 0; k < 4; k++)
  {
    EXPECT_NEAR(aVertices[k].x, afX[k], 1e-5f) << k;
    EXPECT_NEAR(aVertices[k].y, 1.95f, 1e-5f) << k;
    EXPECT_NEAR(aVertices[k].z, afZ[k], 1e-5f) << k;
    EXPECT_EQ(aVertices[k].u, afU[k]) << k;
    EXPECT_FLOAT_EQ(aVertices[k].v, afV[k]) << k;
    EXPECT_EQ(aVertices[k].uiColour, 0x80102030u);
  }
}

TEST_F(SkidMarks, APictureOfTyreTracksAndABlobShadowOnTheGround)
{
  ASSERT_TRUE(StartImage(0xFF4E7A34u));
  PlaceCamera(TVector4(0, -4, -2, 1), TVector4(0, 0.6f, 1, 1));
  m_pSkids->LoadTexture();
  CullBehind(-100.0f);
  // Two tracks curving to the right.
  for (int iWheel = 0; iWheel < 2; iWheel++)
  {
    float fV = 0.0f;
    for (int i = 0; i < 8; i++)
    {
      // Steps of 0.08 radians on a circle of radius 6 advance about 0.48, a little less than the
      // segment length of 0.5, so neighbours overlap and leave no gaps.
      const float fAngle = 0.08f * float(i);
      const float fX = -1.0f + 1.4f * float(iWheel) + 6.0f * (1.0f - std::cos(fAngle)), fZ = 2.0f + 6.0f * std::sin(fAngle);
      // Half a step is added to the angle so that each segment points along the chord to the next
      // position.
      TVector4 vForward(std::sin(fAngle + 0.04f), 0.0f, std::cos(fAngle + 0.04f), 0.0f);
      AVehicleSkidManager::Segment* pSegment = Lay(TVector4(fX, 2, fZ, 1), vForward, 0.5f, 0.35f);
      ASSERT_NE(pSegment, nullptr);
      pSegment->m_fTexOffset = fV;
      // Advances by length over width, about 1.43, and keeps the fraction: 0, 0.43, 0.86, 0.29 and
      // so on.
      fV = std::fmod(fV + 0.5f / 0.35f, 1.0f);
    }
  }
  // A blob shadow between them.
  const TINT32 iShadow = g_pParticleLibrary->AddEffectType("shadow", m_pMatLibs->FindTexture("shadow.tga"));
  // Placed 0.05 above the ground at y = 2, the same height at which the skid quads are drawn.
  AParticleEffect* pShadow = m_pEffects->CreateEffect(iShadow, TVector4(-0.2f, 1.95f, 3.6f, 1), TVector4(0, -1, 0, 1));
  pShadow->GetModelInstance()->GetMatrix().Scale(1.2f, 1.0f, 2.2f);
  m_pSkids->Render();
  m_pEffects->Render();
  const testsupport::TImage oImage = Capture();
  EXPECT_TRUE(testsupport::MatchesReference("effects_skids_and_shadow", oImage));
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}
