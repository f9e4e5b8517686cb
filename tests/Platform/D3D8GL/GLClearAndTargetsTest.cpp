// Clears, viewports, render targets and reading drawn pixels back.
#include "GLSceneFixture.h"

namespace {

using testsupport::MatchesReference;

TEST_F(GLScene, ClearedFrame)
{
  ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF336699u, 1.0f, 0), D3D_OK);
  // A clear of part of the frame: a rectangle, limited by the viewport.
  D3DVIEWPORT8 oViewport = {16, 8, 48, 40, 0.0f, 1.0f};
  ASSERT_EQ(m_pDevice->SetViewport(&oViewport), D3D_OK);
  D3DRECT oRect = {8, 16, 40, 60};
  ASSERT_EQ(m_pDevice->Clear(1, &oRect, D3DCLEAR_TARGET, 0xFFCC3300u, 1.0f, 0), D3D_OK);
  testsupport::TImage oImage = Capture();
  EXPECT_EQ(oImage.At(0, 0), 0xFF336699u);
  EXPECT_EQ(oImage.At(16, 16), 0xFFCC3300u);
  EXPECT_EQ(oImage.At(39, 47), 0xFFCC3300u);
  EXPECT_EQ(oImage.At(15, 16), 0xFF336699u);  // left of the viewport
  EXPECT_EQ(oImage.At(39, 48), 0xFF336699u);  // below the viewport
  EXPECT_TRUE(MatchesReference("gl_cleared_frame", oImage));
}

}  // namespace
