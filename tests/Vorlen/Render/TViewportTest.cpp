// Viewports hand their platform part to the renderer.
#include <gtest/gtest.h>

#include <vector>

#include "Render/TViewport.h"
#include "TestRenderer.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;
using Call = testsupport::TFakeRenderer::ViewportCall;

TEST(Viewport, BeginEndAndChangesReachTheRenderer)
{
  rendertest::TTestRenderer oRenderer;
  testsupport::TAssertCounter oCounter;
  TViewport oViewport(TFALSE);
  // The constructor's width and height of -1.
  EXPECT_EQ(oRenderer.m_oViewportCalls, (std::vector<Call>{{'C', &oViewport, 4}, {'C', &oViewport, 3}}));
  oRenderer.m_oViewportCalls.clear();

  oViewport.SetX(0.0f);
  oViewport.SetX(10.0f);
  oViewport.AllowDepthClear(TTRUE);
  oViewport.Begin();
  oViewport.End();
  EXPECT_EQ(oRenderer.m_oViewportCalls,
            (std::vector<Call>{{'C', &oViewport, TViewport::ChangeEvent_X}, {'C', &oViewport, TViewport::ChangeEvent_DepthClear},
                               {'B', &oViewport, 0}, {'E', &oViewport, 0}}));
  // The end of a viewport flushes the order tables.
  EXPECT_EQ(oRenderer.m_iFlushes, 1);
  EXPECT_EQ(oCounter.Count(), 0);
}

TEST(Viewport, WithoutARendererNothingIsCalled)
{
  testsupport::TAssertCounter oCounter;
  TViewport* pViewport = TNULL;
  {
    rendertest::TTestRenderer oRenderer;
    oRenderer.m_bGiveContext = false;
    pViewport = new TViewport(TFALSE);
  }
  // No context: the rectangle stays 0 and changes go nowhere.
  EXPECT_EQ(TRenderInterface::GetSingleton(), nullptr);
  pViewport->SetWidth(5.0f);
  EXPECT_EQ(pViewport->GetWidth(), 0.0f);
  pViewport->Begin();
  EXPECT_TRUE(pViewport->IsInViewport());
  pViewport->End();
  delete pViewport;
  // Only the missing context was reported.
  EXPECT_TRUE(oCounter.Saw("m_pRenderContext"));
}
