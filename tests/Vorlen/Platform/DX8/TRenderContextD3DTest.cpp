/*
 * Checks how render contexts and viewports turn their settings into Direct3D 8 calls, reading back
 * both the device's state and the recorded call list. Changing a viewport value marks its render
 * context dirty and reports an event number through ChangeSKU. A dirty context computes its
 * projection and frustum planes on Update and sends the matrices to the device, while Begin on a
 * viewport sets the device viewport and clears. Tests that count calls empty the call list right
 * before the step they measure.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Platform/DX8/TRenderContextD3D.h"
#include "Platform/DX8/TViewportHAL.h"
#include "TDisplayFixture.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;

namespace {

class ContextD3D : public dx8test::TDisplayTest
{
protected:
  // Reads the matrix the device holds, not the one the context keeps, so the tests see what was
  // really sent.
  D3DMATRIX Transform(D3DTRANSFORMSTATETYPE a_eState)
  {
    D3DMATRIX oMatrix;
    EXPECT_EQ(Device()->GetTransform(a_eState, &oMatrix), D3D_OK);
    return oMatrix;
  }

  DWORD RenderState(D3DRENDERSTATETYPE a_eState)
  {
    DWORD uiValue = 0;
    EXPECT_EQ(Device()->GetRenderState(a_eState, &uiValue), D3D_OK);
    return uiValue;
  }
};

// A viewport that records what it tells its platform part.
template <class TBase>
class TRecordingViewport : public TBase
{
public:
  TRecordingViewport() : TBase(TFALSE) {}
  // Records the event before passing it on, so the viewport still behaves as usual. Calls made
  // while the base constructor runs don't arrive here, by the rules of C++, so the record starts
  // empty.
  void ChangeSKU(TUINT32 a_uiEvent) override
  {
    m_aEvents.push_back(a_uiEvent);
    TBase::ChangeSKU(a_uiEvent);
  }
  std::vector<TUINT32> m_aEvents;
};

}  // namespace

TEST_F(ContextD3D, TheRendererMakesDirect3DContexts)
{
  TRenderContext* pContext = m_pRenderer->CreateRenderContext();
  ASSERT_NE(pContext, nullptr);
  // A new context starts with 1 in this place; the real projection is only computed by Update.
  EXPECT_EQ(TRenderContextD3D::Upcast(pContext)->GetProjectionMatrix().m_f11, 1.0f);
  // The size of the display's mode.
  EXPECT_EQ(pContext->GetWidth(), 640.0f);
  EXPECT_EQ(pContext->GetHeight(), 480.0f);
  EXPECT_TRUE(pContext->IsDirty());
  // The context belongs to the caller, who has to delete it.
  delete pContext;
}

TEST_F(ContextD3D, UpdateSendsTheProjectionWhileDirty)
{
  TRenderContextD3D oContext(m_pRenderer);
  D3DMATRIX oJunk;
  memset(&oJunk, 0, sizeof(oJunk));
  oJunk._11 = 5.0f;
  // A wrong view matrix is put on the device first, so that the 1.0 found after Update proves that
  // Update sent a view matrix as well.
  Device()->SetTransform(D3DTS_VIEW, &oJunk);

  oContext.Update();
  const TMatrix44& rProjection = oContext.GetProjectionMatrix();
  // Height over width: 480 / 640 = 0.75. The depth scale 1000 / 999 is far / (far - near) for a
  // near plane at 1 and a far plane at 1000.
  EXPECT_FLOAT_EQ(rProjection.m_f11, 0.75f);
  EXPECT_FLOAT_EQ(rProjection.m_f33, 1000.0f / 999.0f);
  EXPECT_EQ(rProjection.m_f34, 1.0f);
  const D3DMATRIX oProjection = Transform(D3DTS_PROJECTION);
  EXPECT_EQ(memcmp(&oProjection, &rProjection, 64), 0);
  EXPECT_EQ(Transform(D3DTS_VIEW)._11, 1.0f);
  EXPECT_EQ(Transform(D3DTS_VIEW)._22, 1.0f);
  // The frustum, and its copy as guard planes.
  EXPECT_FLOAT_EQ(oContext.GetFrustumPlanes()[0].GetNormal().x, -0.6f);
  EXPECT_EQ(oContext.GetFrustumPlanes()[5].GetD(), 1000.0f);
  EXPECT_EQ(memcmp(oContext.GetGuardPlanes(), oContext.GetFrustumPlanes(), 6 * sizeof(TPlane)), 0);
  // Still dirty: the next update sends again.
  EXPECT_TRUE(oContext.IsDirty());
  D3D8Layer::ClearCalls();
  oContext.Update();
  EXPECT_EQ(D3D8Layer::CountCalls("SetTransform"), 2u);

  // A clean context sends nothing.
  oContext.SetFlag(TRenderContext::FLAG_DIRTY, TFALSE);
  D3D8Layer::ClearCalls();
  oContext.Update();
  EXPECT_EQ(D3D8Layer::GetCalls().size(), 0u);

  // Orthographic mode.
  oContext.SetCameraMode(1);
  oContext.Update();
  // Without perspective, w no longer depends on depth: m_f34 is 0 and m_f44 is 1, and the side
  // planes run parallel to the view axis, giving a normal of exactly -1.
  EXPECT_EQ(oContext.GetProjectionMatrix().m_f44, 1.0f);
  EXPECT_EQ(oContext.GetProjectionMatrix().m_f34, 0.0f);
  EXPECT_EQ(oContext.GetFrustumPlanes()[0].GetNormal().x, -1.0f);
  EXPECT_EQ(Transform(D3DTS_PROJECTION)._44, 1.0f);
}

TEST_F(ContextD3D, FogStates)
{
  TRenderContextD3D oContext(m_pRenderer);
  oContext.SetFogColor(1.0f, 0.5f, 0.25f);
  oContext.SetFogDistance(12.5f, 300.0f);
  oContext.EnableFogHAL();
  EXPECT_EQ(RenderState(D3DRS_FOGENABLE), 1u);
  EXPECT_EQ(RenderState(D3DRS_FOGTABLEMODE), DWORD(D3DFOG_LINEAR));
  // Components are multiplied by 255 and cut off, not rounded: 0.5 gives 127 (0x7F) and 0.25 gives
  // 63 (0x3F).
  EXPECT_EQ(RenderState(D3DRS_FOGCOLOR), 0x00FF7F3Fu);
  // Render states are DWORDs, so the fog distances are passed as the bit patterns of the floats
  // and compared that way.
  const float fStart = 12.5f, fEnd = 300.0f;
  DWORD uiStart, uiEnd;
  memcpy(&uiStart, &fStart, 4);
  memcpy(&uiEnd, &fEnd, 4);
  EXPECT_EQ(RenderState(D3DRS_FOGSTART), uiStart);
  EXPECT_EQ(RenderState(D3DRS_FOGEND), uiEnd);
  const std::vector<D3D8Layer::Call> aStates = D3D8Layer::FindCalls("SetRenderState");
  ASSERT_EQ(aStates.size(), 5u);
  // Fog is enabled first, then comes the linear table mode, then the colour; 16744255 is 0xFF7F3F
  // in decimal.
  EXPECT_EQ(aStates[0].oArguments, "28, 1");
  EXPECT_EQ(aStates[1].oArguments, "35, 3");
  EXPECT_EQ(aStates[2].oArguments, "34, 16744255");

  // Components beyond one keep their low eight bits.
  oContext.SetFogColor(2.0f, 0.0f, 0.0f);
  oContext.EnableFogHAL();
  EXPECT_EQ(RenderState(D3DRS_FOGCOLOR), 0x00FE0000u);

  oContext.DisableFogHAL();
  EXPECT_EQ(RenderState(D3DRS_FOGENABLE), 0u);
}

TEST_F(ContextD3D, ViewportsTellEveryChange)
{
  TRecordingViewport<TViewport> oViewport;
  EXPECT_EQ(oViewport.GetWidth(), -1.0f);
  EXPECT_EQ(oViewport.GetHeight(), -1.0f);
  ASSERT_NE(oViewport.GetRenderContext(), nullptr);
  EXPECT_TRUE(oViewport.GetRenderContext()->IsDirty());
  EXPECT_TRUE(oViewport.IsBackgroundClearAllowed());
  EXPECT_TRUE(oViewport.IsDepthClearAllowed());
  EXPECT_TRUE(oViewport.IsEnabled());
  EXPECT_FALSE(oViewport.IsInViewport());

  oViewport.GetRenderContext()->SetFlag(TRenderContext::FLAG_DIRTY, TFALSE);
  // Zero is already the value of x, so nothing is reported and the context stays clean.
  oViewport.SetX(0.0f);
  EXPECT_TRUE(oViewport.m_aEvents.empty());
  EXPECT_FALSE(oViewport.GetRenderContext()->IsDirty());
  oViewport.SetX(10.9f);
  EXPECT_TRUE(oViewport.GetRenderContext()->IsDirty());
  oViewport.SetY(2.0f);
  oViewport.SetWidth(300.0f);
  oViewport.SetHeight(200.0f);
  oViewport.SetMinZ(0.1f);
  oViewport.SetMaxZ(0.9f);
  // One number per setter, in the order of the calls above: x 5, y 6, width 4, height 3, nearest z
  // 2, farthest z 1.
  EXPECT_EQ(oViewport.m_aEvents, (std::vector<TUINT32>{5, 6, 4, 3, 2, 1}));
  EXPECT_EQ(oViewport.GetRenderContext()->GetViewportParameters().fMaxZ, 0.9f);

  oViewport.m_aEvents.clear();
  oViewport.SetBackgroundColor(0, 0, 0, 0);
  oViewport.SetBackgroundColor(10, 20, 30, 40);
  // The Allow and Enable methods return the previous setting, and this one reports its event even
  // though the value stays the same.
  EXPECT_TRUE(oViewport.AllowDepthClear(TTRUE));
  EXPECT_TRUE(oViewport.AllowBackgroundClear(TFALSE));
  EXPECT_FALSE(oViewport.AllowBackgroundClear(TTRUE));
  oViewport.SetMemoryAllocatorBlock(TNULL);
  // Six calls but five events: the two colour calls give a single 0, since setting all zeros
  // changes nothing at the start.
  EXPECT_EQ(oViewport.m_aEvents, (std::vector<TUINT32>{0, 9, 8, 8, 7}));
  TUINT8 r, g, b, a;
  oViewport.GetBackgroundColor(r, g, b, a);
  EXPECT_EQ(r + g + b + a, 100);
  EXPECT_TRUE(oViewport.EnableDefaultBeginRender(TFALSE));
  EXPECT_FALSE(oViewport.EnableDefaultBeginRender(TTRUE));
}

TEST_F(ContextD3D, BeginSetsTheDeviceViewportAndClears)
{
  // The plain viewport and the Direct3D one must make the same device calls, so both go through
  // the same steps.
  for (int iKind = 0; iKind < 2; iKind++)
  {
    TViewport* pViewport = iKind == 0 ? new TViewport(TFALSE) : new TViewportHAL(TFALSE);
    pViewport->SetX(10.9f);
    pViewport->SetY(20.2f);
    pViewport->SetWidth(100.7f);
    pViewport->SetHeight(50.0f);
    pViewport->SetMinZ(0.5f);
    pViewport->SetBackgroundColor(10, 20, 30, 40);

    D3D8Layer::ClearCalls();
    pViewport->Begin();
    EXPECT_TRUE(pViewport->IsInViewport());
    D3DVIEWPORT8 oDevice;
    Device()->GetViewport(&oDevice);
    // Fractions are cut off and not rounded: 10.9 becomes 10 and 100.7 becomes 100.
    EXPECT_EQ(oDevice.X, 10u) << iKind;
    EXPECT_EQ(oDevice.Y, 20u);
    EXPECT_EQ(oDevice.Width, 100u);
    EXPECT_EQ(oDevice.Height, 50u);
    // The nearest z of 0.5 set above does not reach the device viewport, which keeps the full
    // range from 0 to 1.
    EXPECT_EQ(oDevice.MinZ, 0.0f);
    EXPECT_EQ(oDevice.MaxZ, 1.0f);
    const std::vector<D3D8Layer::Call> aClears = D3D8Layer::FindCalls("Clear");
    ASSERT_EQ(aClears.size(), 1u);
    // Target and depth, opaque (10, 20, 30).
    EXPECT_EQ(aClears[0].oArguments, "0, 0x3, 0xff0a141e, 1, 0") << iKind;
    pViewport->End();
    EXPECT_FALSE(pViewport->IsInViewport());

    // Nothing to clear: the viewport only.
    pViewport->AllowBackgroundClear(TFALSE);
    pViewport->AllowDepthClear(TFALSE);
    D3D8Layer::ClearCalls();
    pViewport->Begin();
    EXPECT_EQ(D3D8Layer::CountCalls("SetViewport"), 1u);
    EXPECT_EQ(D3D8Layer::CountCalls("Clear"), 0u);
    pViewport->End();

    pViewport->AllowDepthClear(TTRUE);
    D3D8Layer::ClearCalls();
    pViewport->Begin();
    ASSERT_EQ(D3D8Layer::CountCalls("Clear"), 1u);
    // Only the depth flag remains; the colour is still passed along.
    EXPECT_EQ(D3D8Layer::FindCalls("Clear")[0].oArguments, "0, 0x2, 0xff0a141e, 1, 0");
    pViewport->End();
    delete pViewport;
  }
}

TEST_F(ContextD3D, BeginAndEndPairUp)
{
  TViewport oViewport(TFALSE);
  testsupport::TAssertCounter oCounter;
  // End without Begin raises the assertion and leaves the viewport outside.
  oViewport.End();
  EXPECT_TRUE(oCounter.Saw("m_bInViewport == TTRUE"));
  EXPECT_FALSE(oViewport.IsInViewport());
  oViewport.Begin();
  // Begins don't nest: the second one asserts, the viewport stays inside, and a single End closes
  // it.
  oViewport.Begin();
  EXPECT_TRUE(oCounter.Saw("m_bInViewport == TFALSE"));
  EXPECT_TRUE(oViewport.IsInViewport());
  oViewport.End();
}

TEST_F(ContextD3D, IndexPrimitivesUseTheCurrentContext)
{
  TRenderContextD3D* pContext = TRenderContextD3D::Upcast(m_pRenderer->GetCurrentContext());
  ASSERT_NE(pContext, nullptr);
  TMatrix44 oModelView = TMatrix44::IDENTITY;
  // The translation sits in the fourth row, so m_f41 and m_f43 are the shifts along x and z.
  oModelView.m_f41 = 3.0f;
  oModelView.m_f43 = 20.0f;
  pContext->SetModelViewMatrix(oModelView);
  pContext->Update();

  // Four floats per vertex, matching the stride of 16 bytes passed to the draw call.
  const float afVertices[3][4] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}};
  const TUINT16 aIndices[3] = {0, 1, 2};
  ASSERT_TRUE(m_pRenderer->BeginScene());
  D3D8Layer::ClearDraws(Device());
  m_pRenderer->RenderIndexPrimitive(TRenderD3DInterface::PRIMITIVETYPE_TRIANGLELIST, 3, 1, aIndices, afVertices, 16);
  m_pRenderer->EndScene();

  const D3D8Layer::DrawList& rDraws = D3D8Layer::GetDraws(Device());
  ASSERT_EQ(rDraws.size(), 1u);
  EXPECT_EQ(memcmp(&rDraws[0].oProjection, &pContext->GetProjectionMatrix(), 64), 0);
  // The combined model-view matrix is used as the world matrix while the view matrix has no
  // translation; otherwise the shift of 3 would be applied twice.
  EXPECT_EQ(rDraws[0].aWorld[0]._41, 3.0f);
  EXPECT_EQ(rDraws[0].aWorld[0]._43, 20.0f);
  EXPECT_EQ(rDraws[0].oView._41, 0.0f);
}
