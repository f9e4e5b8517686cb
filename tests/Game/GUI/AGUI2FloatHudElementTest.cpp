// Floating texts under a scripted view (camera at the origin looking down
// +z, far 100, GUI position = centre + world x, y): the pool, the alpha by
// distance and age, the pause, retiring and the draw order.
#include "GUI/AGUI2FloatHudElement.h"
#include "GameGUISupport.h"
#include "Services/AGameMode.h"
#include "Tasks/ARootTask.h"

using namespace guigame;

namespace {

class ScriptedFloatHud : public AGUI2FloatHudElement
{
public:
  float m_fDeltaTime = 0.0f;

protected:
  TBOOL ReadView(View& a_rView) const override
  {
    a_rView.fDeltaTime = m_fDeltaTime;
    a_rView.fFar = 100.0f;
    a_rView.oCamera = TMatrix44::IDENTITY;
    return TTRUE;
  }
  TBOOL Project(const TVector4& a_rPosition, TFLOAT& a_rX, TFLOAT& a_rY) const override
  {
    a_rX = 400.0f + a_rPosition.x;
    a_rY = 300.0f + a_rPosition.y;
    return TTRUE;
  }
};

class AGUI2FloatHudElementTest : public GameGUITest
{
protected:
  AGUI2FloatHudElementTest() { m_oHud.Create(nullptr, "rekord26"); }

  void Frame(float a_fDeltaTime)
  {
    m_oHud.m_fDeltaTime = a_fDeltaTime;
    Draw();
  }

  ScriptedFloatHud m_oHud;
};

const TWCHAR* const kFloatText = u"+10";

}  // namespace

TEST_F(AGUI2FloatHudElementTest, ThePoolHoldsSixtyFour)
{
  EXPECT_EQ(m_oHud.GetParent(), m_pGUI->GetRootElement());
  EXPECT_EQ(m_oHud.GetWidth(), m_pGUI->GetRootElement()->GetWidth());
  for (int i = 0; i < AGUI2FloatHudElement::NUM_FLOATERS; i++)
    ASSERT_TRUE(m_oHud.AddFloater(kFloatText, 0xFFFFC800, TVector4(0.0f, 0.0f, 10.0f + float(i), 1.0f), 3.0f, -0.3f, 1.0f));
  EXPECT_FALSE(m_oHud.AddFloater(kFloatText, 0xFFFFC800, TVector4(0.0f, 0.0f, 5.0f, 1.0f), 3.0f, -0.3f, 1.0f));
  Frame(0.0f);
  EXPECT_EQ(m_oHud.GetNumDrawn(), 64);
  m_oHud.ClearFloaters();
  EXPECT_EQ(m_oHud.GetNumActive(), 0);
  EXPECT_TRUE(m_oHud.AddFloater(kFloatText, 0xFFFFC800, TVector4(0.0f, 0.0f, 5.0f, 1.0f), 3.0f, -0.3f, 1.0f));
}

TEST_F(AGUI2FloatHudElementTest, AlphaFollowsDistanceAndTheFade)
{
  // Half the far distance: three quarters of the alpha; the colour's own
  // alpha is replaced.
  m_oHud.AddFloater(kFloatText, 0x11FF0500, TVector4(0.0f, 0.0f, 50.0f, 1.0f), 10.0f, 0.0f, 1.0f);
  Frame(0.0f);
  ASSERT_EQ(m_oHud.GetDrawCount(), 1);
  EXPECT_EQ(m_oHud.GetDrawn(0)->m_uiColour, 0xBFFF0500u);
  bool bDrawn = false;
  for (const auto& rCall : m_pGUI->Renderer().Calls()) bDrawn |= rCall.eKind == Kind::SetColour && rCall.uiColour == 0xBFFF0500u;
  EXPECT_TRUE(bDrawn);

  // Life 3 with a fade of 4 starts at three quarters; it rises as it goes.
  m_oHud.ClearFloaters();
  m_oHud.AddFloater(kFloatText, 0xFFFFFFFF, TVector4(0.0f, 0.0f, 0.0001f, 1.0f), 3.0f, -2.0f, 4.0f);
  Frame(0.0f);
  EXPECT_EQ(m_oHud.GetDrawn(0)->m_uiColour >> 24, 191u);
  Frame(1.0f);
  EXPECT_EQ(m_oHud.GetDrawn(0)->m_uiColour >> 24, 127u);
  EXPECT_EQ(m_oHud.GetDrawn(0)->m_vPosition.y, -2.0f);
  EXPECT_EQ(m_oHud.GetDrawn(0)->m_fScreenY, 298.0f);
  Frame(2.0f);
  EXPECT_EQ(m_oHud.GetNumActive(), 0) << "retired when its life ran out";
}

TEST_F(AGUI2FloatHudElementTest, PausedFloatersNeitherMoveNorAgeAndHiddenOnesFreeze)
{
  m_oHud.AddFloater(kFloatText, 0xFFFFFFFF, TVector4(0.0f, 0.0f, 20.0f, 1.0f), 1.0f, -2.6f, 1.0f);
  // The root task's pause (the game-mode record it keeps), whatever the
  // frame's time.
  AGameMode::SetRootTaskPresent(TTRUE);
  AGameMode::SetPaused(TTRUE);
  ASSERT_TRUE(ARootTask::IsPaused());
  Frame(0.5f);
  Frame(0.5f);
  AGameMode::SetPaused(TFALSE);
  AGameMode::SetRootTaskPresent(TFALSE);
  ASSERT_EQ(m_oHud.GetDrawCount(), 1);
  EXPECT_EQ(m_oHud.GetDrawn(0)->m_fLifeLeft, 1.0f);
  EXPECT_EQ(m_oHud.GetDrawn(0)->m_vPosition.y, 0.0f);
  m_oHud.Hide();
  Frame(0.5f);
  m_oHud.Show();
  Frame(0.5f);
  EXPECT_EQ(m_oHud.GetDrawn(0)->m_fLifeLeft, 0.5f);
  EXPECT_EQ(m_oHud.GetDrawn(0)->m_vPosition.y, -1.3f);
}

TEST_F(AGUI2FloatHudElementTest, NearestFirstAndEqualDistancesInTheirOrder)
{
  const TVector4 aPositions[] = {{30.0f, 0.0f, 40.0f, 1.0f},  // 50 away
                                 {-30.0f, 0.0f, 40.0f, 1.0f}, // 50 away, later
                                 {0.0f, 0.0f, 20.0f, 1.0f},   // nearest
                                 {0.0f, 0.0f, -20.0f, 1.0f},  // behind the camera
                                 {0.0f, 0.0f, 150.0f, 1.0f},  // beyond the far distance
                                 {900.0f, 0.0f, 30.0f, 1.0f}}; // off the screen
  for (const TVector4& rPosition : aPositions) m_oHud.AddFloater(kFloatText, 0xFFFFFFFF, rPosition, 5.0f, 0.0f, 1.0f);
  Frame(0.1f);
  ASSERT_EQ(m_oHud.GetDrawCount(), 3);
  EXPECT_EQ(m_oHud.GetDrawn(0)->m_vPosition.z, 20.0f);
  EXPECT_EQ(m_oHud.GetDrawn(1)->m_vPosition.x, 30.0f);
  EXPECT_EQ(m_oHud.GetDrawn(2)->m_vPosition.x, -30.0f);
  EXPECT_EQ(m_oHud.GetNumActive(), 6) << "the culled ones keep ageing";
}
