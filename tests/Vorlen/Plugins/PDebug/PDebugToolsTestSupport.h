// The debug tools started with a recording renderer before each test and
// stopped after it; frames driven with named debug keys held.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Plugins/PDebug/PDebug.h"
#include "Plugins/PDebug/PDebugKeys.h"
#include "support/TAssertCounter.h"
#include "support/TRecordingDebugRenderer.h"

namespace pdebugtest {

class DebugToolsTest : public ::testing::Test
{
protected:
  void SetUp() override { PDebug_Initialise(&m_oRenderer); }
  void TearDown() override
  {
    PDebug_Shutdown();
    EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
  }

  // One frame of the tools' update with exactly these keys down.
  void Frame(const std::set<std::string>& a_rDown, float a_fDeltaTime = 1.0f / 60.0f)
  {
    for (Vorlen::TINT32 i = 0; i < PDEBUGKEYS_NUM_KEYS; i++) PDebugKeys_SetDown(i, a_rDown.count(PDebugKeys_GetName(i)) != 0);
    PDebug_Update(a_fDeltaTime);
  }
  // Down for one frame, then up for one.
  void Tap(const std::string& a_rKey)
  {
    Frame({a_rKey});
    Frame({});
  }
  // The overlay pass; the glyphs' text.
  std::string Render(const Vorlen::TVector4* a_pCamera = nullptr)
  {
    m_oRenderer.Clear();
    PDebug_Render(a_pCamera);
    return m_oRenderer.GlyphText();
  }

  testsupport::TRecordingDebugRenderer m_oRenderer;
  testsupport::TAssertCounter m_oAsserts;
};

}  // namespace pdebugtest
