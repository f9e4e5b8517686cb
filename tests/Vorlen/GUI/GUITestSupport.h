// The GUI's tests: a current context with a recording renderer, in a
// temporary folder of their own (the engine of the whole program is made by
// the plug-ins' environment).
#pragma once

#include <gtest/gtest.h>

#include "GUI/T2GUI.h"
#include "GUI/T2GUIContext.h"
#include "GUI/T2GUIElement.h"
#include "support/TAssertCounter.h"
#include "support/TRecordingGUIRenderer.h"
#include "support/TTempFolder.h"

namespace guitest {

using Kind = testsupport::TRecordingGUIRenderer::Kind;

class GUITest : public testing::Test
{
protected:
  void SetUp() override
  {
    m_pContext = Vorlen::T2GUI::CreateContext();
    m_pContext->SetRenderer(&m_oRenderer);
  }
  void TearDown() override
  {
    Vorlen::T2GUI::DestroyContext();
    EXPECT_EQ(m_oRenderer.LiveMaterials(), 0);
  }

  Vorlen::T2GUIElement& Root() { return *m_pContext->GetRootElement(); }

  testsupport::TTempFolder m_oFolder;
  testsupport::TRecordingGUIRenderer m_oRenderer;
  Vorlen::T2GUIContext* m_pContext = nullptr;
};

inline void ExpectSame(const Vorlen::T2GUITransform& a_rA, const Vorlen::T2GUITransform& a_rB, float a_fTolerance = 1e-4f)
{
  EXPECT_NEAR(a_rA.GetXAxis().x, a_rB.GetXAxis().x, a_fTolerance);
  EXPECT_NEAR(a_rA.GetXAxis().y, a_rB.GetXAxis().y, a_fTolerance);
  EXPECT_NEAR(a_rA.GetYAxis().x, a_rB.GetYAxis().x, a_fTolerance);
  EXPECT_NEAR(a_rA.GetYAxis().y, a_rB.GetYAxis().y, a_fTolerance);
  EXPECT_NEAR(a_rA.GetTranslation().x, a_rB.GetTranslation().x, a_fTolerance);
  EXPECT_NEAR(a_rA.GetTranslation().y, a_rB.GetTranslation().y, a_fTolerance);
}

}  // namespace guitest
