/*
 * Checks what a render context holds at the start, how it projects and culls, and how its matrix
 * and plane caches follow its setters. Expected numbers are worked out by hand from viewport size,
 * projection centre, focal lengths and clip depths, so a changed sign, plane order or element
 * order shows up. The static projection and frustum functions take those parameters directly,
 * while the cache tests go through TContext, which opens up the dirty flag and the frustum planes.
 * The flag checks depend on call order, since each starts from the bits the lines before it left
 * behind.
 */
#include <gtest/gtest.h>

#include "Math/TMath.h"
#include "Render/TRenderContext.h"
#include "TestRenderer.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;

namespace {

// A context whose protected state tests may reach.
class TContext : public TRenderContext
{
public:
  // Without a renderer the viewport falls back to 640 x 480, on which the perspective numbers
  // below rest.
  explicit TContext(TRenderInterface* a_pRenderer = TNULL) : TRenderContext(a_pRenderer) {}
  void Update() override {}

  using TRenderContext::SetDirty;
  // Hands out the context's own array, so a test can change a view-space plane without a setter
  // and thus without touching the cache bits.
  TPlane* FrustumPlanes() { return m_aFrustumPlanes; }
  // Update is empty in this class, so a test that wants view-space planes has to call this before
  // GetWorldPlanes.
  void ComputeFrustum() { ComputePerspectiveFrustum(m_aFrustumPlanes, m_oViewportParams, m_oProjParams); }
};

// A renderer with a device in an 800 x 600 mode.
class TRendererWithDevice : public rendertest::TTestRenderer
{
public:
  TRendererWithDevice() : m_oAdapter(0) { m_pMode = m_oAdapter.AddMode(800, 600, 32); }
  TRenderAdapter::Mode::Device* GetCurrentDevice() override { return &m_pMode->Hal(); }

  rendertest::TTestAdapter m_oAdapter;
  rendertest::TTestMode* m_pMode;
};

// Reads sixteen floats in memory order from m_f11, so it relies on the elements lying row after
// row without gaps. Element 14, for example, is m_f43.
void RenderContextExpectMatrix(const TMatrix44& a_rMatrix, const float (&a_afExpected)[16])
{
  const float* pf = &a_rMatrix.m_f11;
  for (int i = 0; i < 16; i++) EXPECT_FLOAT_EQ(pf[i], a_afExpected[i]) << "element " << i;
}

}  // namespace

TEST(RenderContext, DefaultsWithoutDevice)
{
  TContext oContext;
  const TRenderContext::VIEWPORTPARAMS& rViewport = oContext.GetViewportParameters();
  EXPECT_EQ(rViewport.fX, 0.0f);
  EXPECT_EQ(rViewport.fY, 0.0f);
  EXPECT_EQ(rViewport.fWidth, 640.0f);
  EXPECT_EQ(rViewport.fHeight, 480.0f);
  EXPECT_EQ(rViewport.fMinZ, 0.0f);
  EXPECT_EQ(rViewport.fMaxZ, 1.0f);

  const TRenderContext::PROJECTIONPARAMS& rProj = oContext.GetProjectionParams();
  EXPECT_EQ(rProj.m_Centre.x, 320.0f);
  EXPECT_EQ(rProj.m_Centre.y, 240.0f);
  // Both focal lengths are half the viewport height, 480 / 2 = 240.
  EXPECT_FLOAT_EQ(rProj.m_Proj.x, 240.0f);
  EXPECT_FLOAT_EQ(rProj.m_Proj.y, 240.0f);
  EXPECT_EQ(rProj.m_fNearClip, 1.0f);
  EXPECT_EQ(rProj.m_fFarClip, 1000.0f);

  EXPECT_EQ(oContext.GetFlags(), 0x301u);
  EXPECT_TRUE(oContext.IsDirty());
  // One bit a plane: 1 + 2 + 4 + 8 + 16 + 32 = 63 switches on all six.
  EXPECT_EQ(oContext.GetClipFlags(), 63u);
  EXPECT_EQ(oContext.GetGuardFlags(), 0u);
  EXPECT_EQ(oContext.GetCameraMode(), 0u);
  EXPECT_EQ(oContext.GetFogDistanceStart(), 10.0f);
  EXPECT_EQ(oContext.GetFogDistanceEnd(), 1000.0f);
  EXPECT_EQ(oContext.GetAlphaBlend(), 1.0f);
  EXPECT_EQ(oContext.GetUnk3AC(), 1.0f);
  EXPECT_EQ(oContext.GetShadeCoeff(), 0.0f);
  const TVector4& rAmbient = oContext.GetAmbientColour();
  EXPECT_TRUE(rAmbient.x == 0.0f && rAmbient.y == 0.0f && rAmbient.z == 0.0f && rAmbient.w == 0.0f);
  const TVector4& rFog = oContext.GetFogColor();
  EXPECT_TRUE(rFog.x == 1.0f && rFog.y == 1.0f && rFog.z == 1.0f && rFog.w == 0.0f);
  EXPECT_EQ(oContext.GetUnk16C().w, 1.0f);
  // -1 marks a free slot.
  for (int i = 0; i < TLightIDList::MAX_NUM_LIGHTS; i++) EXPECT_EQ(oContext.GetLightIDs()[i], -1);
  EXPECT_EQ(oContext.GetLightingBounds(), nullptr);
  EXPECT_EQ(oContext.GetCameraObject(), nullptr);
  EXPECT_EQ(oContext.GetSkeletonInstance(), nullptr);
}

TEST(RenderContext, ViewportTakesTheDeviceMode)
{
  TRendererWithDevice oRenderer;
  TContext oContext(&oRenderer);
  EXPECT_EQ(oContext.GetRenderer(), &oRenderer);
  EXPECT_EQ(oContext.GetWidth(), 800.0f);
  EXPECT_EQ(oContext.GetHeight(), 600.0f);
  EXPECT_EQ(oContext.GetProjectionParams().m_Centre.x, 400.0f);
  // The focal length follows the height, 600 / 2 = 300; the width does not enter into it.
  EXPECT_FLOAT_EQ(oContext.GetProjectionParams().m_Proj.y, 300.0f);
}

TEST(RenderContext, PerspectiveAndOrthographicProjections)
{
  TContext oContext;
  TMatrix44 oProjection;
  TRenderContext::ComputePerspectiveProjection(oProjection, oContext.GetViewportParameters(), oContext.GetProjectionParams());
  // Scale x is 2 * 240 / 640 = 0.75 and scale y is -2 * 240 / 480 = -1, negative because screen y
  // runs downwards. Depth uses far / (far - near) = 1000 / 999 and -near * far / (far - near), and
  // the 1 in element 11 copies view z into w for the divide.
  RenderContextExpectMatrix(oProjection, {0.75f, 0, 0, 0, 0, -1.0f, 0, 0, 0, 0, 1000.0f / 999.0f, 1.0f, 0, 0, -1000.0f / 999.0f, 0});

  // An off-centre orthographic view: 200 x 100, centre (50, 25), 2 pixels a unit, depth 10 to 110.
  TRenderContext::VIEWPORTPARAMS oViewport = {0.0f, 0.0f, 200.0f, 100.0f, 0.0f, 1.0f};
  TRenderContext::PROJECTIONPARAMS oProj;
  oProj.m_Centre.Set(50.0f, 25.0f);
  oProj.m_Proj.Set(2.0f, 2.0f);
  oProj.m_fNearClip = 10.0f;
  oProj.m_fFarClip = 110.0f;
  TRenderContext::ComputeOrthographicProjection(oProjection, oViewport, oProj);
  // Scales are 2 * 2 / 200 = 0.02, -2 * 2 / 100 = -0.04 and 1 / (110 - 10) = 0.01. The offsets
  // come from the centre: 2 * 50 / 200 - 1 = -0.5, 1 - 2 * 25 / 100 = 0.5, and -10 / 100 = -0.1
  // for depth. Element 15 is 1 and element 11 is 0, so there is no perspective divide.
  RenderContextExpectMatrix(oProjection, {0.02f, 0, 0, 0, 0, -0.04f, 0, 0, 0, 0, 0.01f, 0, -0.5f, 0.5f, -0.1f, 1.0f});

  TPlane aPlanes[6];
  TRenderContext::ComputeOrthographicFrustum(aPlanes, oViewport, oProj);
  // Order is left, right, top, bottom, near, far. Normals point out of the view, and a point is
  // inside while normal * point < D. Distances are pixels over focal length: 50 / 2 = 25, (200 -
  // 50) / 2 = 75, 25 / 2 = 12.5 and (100 - 25) / 2 = 37.5.
  const float afPlanes[6][4] = {{-1, 0, 0, 25}, {1, 0, 0, 75}, {0, -1, 0, 12.5f}, {0, 1, 0, 37.5f}, {0, 0, -1, -10}, {0, 0, 1, 110}};
  for (int i = 0; i < 6; i++)
  {
    const TVector4& rPlane = aPlanes[i].AsVector4();
    // Exact comparison works because these values have exact binary forms, and a -0 from a negated
    // zero still equals 0.
    EXPECT_TRUE(rPlane.x == afPlanes[i][0] && rPlane.y == afPlanes[i][1] && rPlane.z == afPlanes[i][2] && rPlane.w == afPlanes[i][3])
        << "plane " << i;
  }

  // A zero focal length is reported; the matrix is made all the same.
  testsupport::TAssertCounter oCounter;
  oProj.m_Proj.x = 0.0f;
  TRenderContext::ComputeOrthographicProjection(oProjection, oViewport, oProj);
  EXPECT_TRUE(oCounter.Saw("a_rProjParams.m_Proj.x != 0.0f"));
}

TEST(RenderContext, PerspectiveFrustumAndSphereCulling)
{
  TContext oContext;
  TPlane aPlanes[6];
  TRenderContext::ComputePerspectiveFrustum(aPlanes, oContext.GetViewportParameters(), oContext.GetProjectionParams());

  // Left plane: D x A = (-2, 0, -8/3) normalised; planes pass through the eye.
  EXPECT_FLOAT_EQ(aPlanes[0].GetNormal().x, -0.6f);
  // At depth 1 the left edge lies at x = -320 / 240 = -4/3, and -0.6 * -4/3 - 0.8 * 1 = 0 puts
  // that point on the plane.
  EXPECT_FLOAT_EQ(aPlanes[0].GetNormal().z, -0.8f);
  EXPECT_EQ(aPlanes[0].GetD(), 0.0f);
  // The vertical slope is 240 / 240 = 1, so the top plane leans 45 degrees.
  EXPECT_FLOAT_EQ(aPlanes[2].GetNormal().y, -0.70710677f);
  EXPECT_EQ(aPlanes[4].GetD(), -1.0f);
  EXPECT_EQ(aPlanes[5].GetD(), 1000.0f);

  struct Case
  {
    TSphere oSphere;
    bool bSimple;
    int iResult;
  };
  // The result is -1 when the sphere is wholly outside some plane, otherwise the bits of the
  // planes it still crosses. The last case has distance -0.6 * -700 - 0.8 * 500 = 20 from the left
  // plane, more than its radius. The near case needs radius 0.5: its centre is only about 0.71
  // from the top plane, so a radius of 1 would set further bits.
  const Case aCases[] = {
    {TSphere(0.0f, 0.0f, 500.0f, 1.0f), true, 0},     // inside every plane
    {TSphere(0.0f, 0.0f, 1002.0f, 1.0f), false, -1},  // beyond the far plane
    {TSphere(0.0f, 0.0f, 1.0f, 0.5f), true, 16},      // across the near plane only
    {TSphere(0.0f, 0.0f, 1000.5f, 1.0f), true, 32},   // across the far plane only
    {TSphere(-700.0f, 0.0f, 500.0f, 1.0f), false, -1},  // left of the view
  };
  for (const Case& c : aCases)
  {
    // The simple form takes a plane count, not flags, and also accepts spheres that merely cross a
    // plane.
    EXPECT_EQ(TRenderContext::CullSphereToFrustumSimple(c.oSphere, aPlanes, 6), c.bSimple) << c.oSphere.GetOrigin().z;
    EXPECT_EQ(TRenderContext::CullSphereToFrustum(c.oSphere, aPlanes, 63, -1), c.iResult) << c.oSphere.GetOrigin().z;
  }

  // Planes left out of the flags or the mask are not tested and keep their bits.
  EXPECT_EQ(TRenderContext::CullSphereToFrustum(TSphere(0.0f, 0.0f, 1002.0f, 1.0f), aPlanes, 31, -1), 0);
  // The far plane is bit 5, value 32. Left out of the flags it cannot come back, which gives 0;
  // left out of the mask only, it is returned untested, which gives 32.
  EXPECT_EQ(TRenderContext::CullSphereToFrustum(TSphere(0.0f, 0.0f, 1002.0f, 1.0f), aPlanes, 63, 31), 32);
  // Bits beyond the six planes are never tested (there is no seventh plane to read).
  EXPECT_EQ(TRenderContext::CullSphereToFrustum(TSphere(0.0f, 0.0f, 500.0f, 1.0f), aPlanes, 0xFF, -1), 0xC0);
}

TEST(RenderContext, SettersKeepTheCacheBits)
{
  TContext oContext;
  oContext.SetDirty(TFALSE);
  oContext.GetWorldPlanes();
  oContext.GetModelWorldMatrix();
  oContext.GetWorldModelMatrix();
  oContext.GetViewModelMatrix();
  // The getters fill their caches and mark them valid with these bits.
  EXPECT_EQ(oContext.GetFlags(), 0x04u | 0x08u | 0x40u);

  oContext.SetFlag(0x10 | 0x20 | 0x80 | 0x400, TTRUE);
  oContext.SetModelViewMatrix(TMatrix44::IDENTITY);
  // Set beforehand were 0x4FC. A new model-view matrix drops 0x04 and 0x10 and raises 0x100 and
  // 0x200; the other bits survive.
  EXPECT_EQ(oContext.GetFlags(), 0x08u | 0x20u | 0x40u | 0x80u | 0x100u | 0x200u | 0x400u);

  oContext.SetFlag(0xFF, TTRUE);
  oContext.SetFlag(0x300, TFALSE);
  oContext.SetWorldViewMatrix(TMatrix44::IDENTITY);
  // From 0x4FF a new world-view matrix drops 0x04, 0x08, 0x20, 0x40 and 0x80, and raises 0x100 but
  // not 0x200.
  EXPECT_EQ(oContext.GetFlags(), 0x01u | 0x02u | 0x10u | 0x100u | 0x400u);

  oContext.SetFlag(0xFF, TTRUE);
  oContext.SetDirty(TFALSE);
  oContext.SetCameraMode(1);
  // A camera mode change drops the whole 0xF0 group, keeps 0x0F and raises 0x100; the fog distance
  // below does the same.
  EXPECT_EQ(oContext.GetFlags(), 0x0Fu | 0x100u | 0x400u);

  oContext.SetFlag(0xF0, TTRUE);
  oContext.SetDirty(TFALSE);
  oContext.SetFogDistance(5.0f, 50.0f);
  EXPECT_EQ(oContext.GetFlags(), 0x0Fu | 0x100u | 0x400u);
  EXPECT_EQ(oContext.GetFogDistanceStart(), 5.0f);

  oContext.EnableFog(TFALSE);
  EXPECT_FALSE(oContext.IsFogEnabled());
  // Returns the previous flags, so a caller can restore them.
  EXPECT_EQ(oContext.SetClipFlags(1), 63u);
  EXPECT_EQ(oContext.SetClipFlags(7), 1u);

  testsupport::TAssertCounter oCounter;
  TRenderContext::PROJECTIONPARAMS oProj = oContext.GetProjectionParams();
  oProj.m_Proj.y = 0.0f;
  // The square root of -1 is NaN, which has to trip the finite check.
  oProj.m_Centre.x = TMath::Sqrt(-1.0f);
  oContext.SetProjectionParams(oProj);
  EXPECT_TRUE(oCounter.Saw("params.m_Proj.y != 0.0f"));
  EXPECT_TRUE(oCounter.Saw("TMath::IsFinite( params.m_Centre.x ) && ( !TMath::IsNaN( params.m_Centre.x ) )"));
  // The checks only report: the bad parameters are stored all the same.
  EXPECT_EQ(oContext.GetProjectionParams().m_Proj.y, 0.0f);
}

TEST(RenderContext, DerivedMatricesAndWorldPlanes)
{
  TContext oContext;
  oContext.ComputeFrustum();

  // The camera sits at (0, 0, -100) looking along +z: world to view moves by +100.
  TMatrix44 oWorldView = TMatrix44::IDENTITY;
  oWorldView.m_f43 = 100.0f;
  oContext.SetWorldViewMatrix(oWorldView);
  EXPECT_EQ(oContext.GetViewWorldMatrix().m_f43, -100.0f);

  // The model sits at view (1, 2, 3): at world (1, 2, -97).
  TMatrix44 oModelView = TMatrix44::IDENTITY;
  oModelView.m_f41 = 1.0f;
  oModelView.m_f42 = 2.0f;
  oModelView.m_f43 = 3.0f;
  oContext.SetModelViewMatrix(oModelView);
  // Model to view, then view to world: 3 + (-100) = -97. The inverse below moves by +97.
  const TMatrix44& rModelWorld = oContext.GetModelWorldMatrix();
  EXPECT_EQ(rModelWorld.m_f41, 1.0f);
  EXPECT_EQ(rModelWorld.m_f42, 2.0f);
  EXPECT_EQ(rModelWorld.m_f43, -97.0f);
  EXPECT_EQ(oContext.GetWorldModelMatrix().m_f43, 97.0f);
  EXPECT_EQ(oContext.GetViewModelMatrix().m_f41, -1.0f);

  // The far plane in world space lies 1000 in front of the camera.
  const TPlane* pWorld = oContext.GetWorldPlanes();
  EXPECT_FLOAT_EQ(pWorld[5].GetD(), 900.0f);

  // A second call without a setter does not recompute: a change of the view
  // planes shows only after the world-view matrix is set again.
  oContext.FrustumPlanes()[5].SetD(2000.0f);
  EXPECT_FLOAT_EQ(oContext.GetWorldPlanes()[5].GetD(), 900.0f);
  oContext.SetWorldViewMatrix(oWorldView);
  // 2000 in front of a camera at z = -100 is 1900.
  EXPECT_FLOAT_EQ(oContext.GetWorldPlanes()[5].GetD(), 1900.0f);

  TPlane aOut[7];
  // A marker in the seventh slot, to show later that a refused request writes nothing there.
  aOut[6].Set(9.0f, 9.0f, 9.0f, 9.0f);
  oContext.GetWorldPlanes(aOut, 2);
  EXPECT_FLOAT_EQ(aOut[1].GetNormal().x, pWorld[1].GetNormal().x);

  // More than six planes are not there to copy.
  testsupport::TAssertCounter oCounter;
  oContext.GetWorldPlanes(aOut, 7);
  EXPECT_EQ(oCounter.Count(), 1);
  EXPECT_EQ(aOut[6].GetD(), 9.0f);
}

TEST(RenderContext, LightsAndLightingBounds)
{
  TContext oContext;
  // The list has four slots, so the fifth light is dropped and overwrites nothing.
  for (TINT8 i = 1; i <= 5; i++) oContext.AddLight(i);
  for (int i = 0; i < 4; i++) EXPECT_EQ(oContext.GetLightIDs()[i], i + 1);

  oContext.SetLightingBounds(TSphere(1.0f, 2.0f, 3.0f, 4.0f));
  ASSERT_NE(oContext.GetLightingBounds(), nullptr);
  EXPECT_EQ(oContext.GetLightingBounds()->GetRadius(), 4.0f);

  // Clearing the lights also drops the lighting bounds.
  oContext.ClearLightIDs();
  EXPECT_EQ(oContext.GetLightingBounds(), nullptr);
  EXPECT_EQ(oContext.GetLightIDs()[0], -1);
  oContext.AddLight(9);
  EXPECT_EQ(oContext.GetLightIDs()[0], 9);

  // Outside the list: reported, read as -1, written nowhere.
  testsupport::TAssertCounter oCounter;
  TLightIDList oList;
  // The cast picks the const operator, which only reads; the two writes below use the other one.
  // Each access reports once, three in all.
  EXPECT_EQ(static_cast<const TLightIDList&>(oList)[4], -1);
  oList[4] = 7;
  oList[-1] = 7;
  EXPECT_EQ(oCounter.Count(), 3);
  EXPECT_TRUE(oCounter.Saw("a_iIndex < MAX_NUM_LIGHTS"));
  for (int i = 0; i < 4; i++) EXPECT_EQ(oList[i], -1);
}

TEST(RenderContext, CopiesMemberByMember)
{
  TContext oContext;
  oContext.SetAlphaBlend(0.5f);
  oContext.AddLight(3);
  TContext oCopy(oContext);
  EXPECT_EQ(oCopy.GetAlphaBlend(), 0.5f);
  EXPECT_EQ(oCopy.GetLightIDs()[0], 3);
  // A fresh context has alpha 1, so 0.5 can only come from the assignment.
  TContext oOther;
  oOther = oContext;
  EXPECT_EQ(oOther.GetAlphaBlend(), 0.5f);
}
