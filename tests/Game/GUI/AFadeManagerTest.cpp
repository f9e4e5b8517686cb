// Screen fades: the rectangle over the GUI, the colour on the way, the end
// event, eight at most, the pause; and the self-fading rectangle.
#include "Game/GUI/GameGUISupport.h"

#include "GUI/AFadeManager.h"
#include "GUI/AGUI2FadeRectangle.h"
#include "Vorlen/TGenericListener.h"

using namespace guigame;

namespace {

class AFadeManagerTest : public GameGUITest
{
protected:
  // The end events thrown, by fade.
  static TBOOL OnFadeOver(void* a_pReceiver, void* a_pFade, void*)
  {
    static_cast<std::vector<void*>*>(a_pReceiver)->push_back(a_pFade);
    return TTRUE;
  }
  void Listen(AFade* a_pFade, TGenericListener& a_rListener)
  {
    a_rListener.Connect(a_pFade->GetFadeOverEmitter(), &m_aEnded, &OnFadeOver, 0);
  }

  AFadeManager m_oFades;
  std::vector<void*> m_aEnded;
};

const AFade::Colour kBlack(255, 0, 0, 0);
const AFade::Colour kClear(0, 0, 0, 0);

}  // namespace

TEST_F(AFadeManagerTest, AFadeTintsTheWholeGUIAndEndsWithItsEvent)
{
  AFade* pFade = m_oFades.StartFade(kBlack, kClear, 1.0f);
  TGenericListener oListener;
  Listen(pFade, oListener);
  T2GUIRectangle& rRectangle = pFade->GetRectangle();
  EXPECT_EQ(rRectangle.GetParent(), m_pGUI->GetRootElement());
  EXPECT_EQ(rRectangle.GetWidth(), 800.0f);
  EXPECT_EQ(rRectangle.GetHeight(), 600.0f);
  EXPECT_TRUE(rRectangle.IsInFront());
  EXPECT_EQ(rRectangle.GetColour(), 0xFF000000u);

  m_oFades.OnUpdate(0.25f);
  EXPECT_EQ(rRectangle.GetColour(), 0xBF000000u) << "alpha 191 after 0.25 s";
  Draw();
  EXPECT_EQ(m_pGUI->Renderer().CallsOf(Kind::ResetZCoordinate).size(), 1u) << "in front of the others";

  m_oFades.OnUpdate(0.5f);
  EXPECT_TRUE(m_aEnded.empty());
  // At its time: no event from a look without notice, then the update's.
  pFade->Update(0.25f);
  EXPECT_FALSE(m_oFades.HasActiveFades(TFALSE));
  EXPECT_TRUE(m_aEnded.empty());
  m_oFades.OnUpdate(0.0f);
  EXPECT_EQ(m_oFades.GetNumFades(), 0);
  ASSERT_EQ(m_aEnded.size(), 1u);
  EXPECT_EQ(m_aEnded[0], pFade);
  EXPECT_EQ(m_pGUI->GetRootElement()->ChildBegin(), &m_pGUI->GetMouseCursor()) << "the rectangle has left the GUI";
}

TEST_F(AFadeManagerTest, ANinthFadeDropsTheOldestWithoutItsEvent)
{
  TGenericListener aListeners[9];
  AFade* apFades[9];
  for (int i = 0; i < 9; i++)
  {
    apFades[i] = m_oFades.StartFade(kBlack, kClear, 1.0f);
    if (i == 0) Listen(apFades[0], aListeners[0]);
  }
  EXPECT_EQ(m_oFades.GetNumFades(), 8);
  EXPECT_TRUE(m_aEnded.empty());
  EXPECT_EQ(apFades[8], apFades[0]) << "its place is taken";

  // All at their end: a look without notice throws nothing.
  for (int i = 0; i < 8; i++) m_oFades.GetFade(i)->Update(1.0f);
  EXPECT_FALSE(m_oFades.HasActiveFades(TFALSE));
  EXPECT_TRUE(m_aEnded.empty());
  m_oFades.StopAllFades();
  EXPECT_EQ(m_oFades.GetNumFades(), 0);
}

namespace {

// Starts the next fade from the end event of the one it listens to, as the
// fades' owners do, and listens to that one instead.
struct FadeChain
{
  AFadeManager* pFades;
  TGenericListener oListener;
  AFade* pNext = nullptr;
  int iEnded = 0;

  static TBOOL OnOver(void* a_pChain, void*, void*)
  {
    FadeChain* pThis = static_cast<FadeChain*>(a_pChain);
    pThis->iEnded++;
    pThis->oListener.Disconnect();
    pThis->pNext = pThis->pFades->StartFade(kBlack, kClear, 0.5f);
    pThis->oListener.Connect(pThis->pNext->GetFadeOverEmitter(), pThis, &OnOver, 0);
    return TTRUE;
  }
};

}  // namespace

TEST_F(AFadeManagerTest, AFadeStartedFromAnEndEventRunsToItsOwnEnd)
{
  // With one fade, then with all eight running (the next one takes the
  // ended one's place).
  for (int iOthers : {0, 7})
  {
    FadeChain oChain{&m_oFades};
    AFade* pFirst = m_oFades.StartFade(kBlack, kClear, 0.25f);
    oChain.oListener.Connect(pFirst->GetFadeOverEmitter(), &oChain, &FadeChain::OnOver, 0);
    for (int i = 0; i < iOthers; i++) m_oFades.StartFade(kBlack, kClear, 10.0f);
    m_oFades.OnUpdate(0.25f);
    ASSERT_EQ(oChain.iEnded, 1) << iOthers;
    EXPECT_EQ(m_oFades.GetNumFades(), iOthers + 1) << iOthers;
    EXPECT_EQ(m_oFades.GetFade(iOthers), oChain.pNext) << "the new fade is listed, newest last";
    EXPECT_EQ(oChain.pNext->GetRectangle().GetParent(), m_pGUI->GetRootElement());
    m_oFades.OnUpdate(0.25f);
    EXPECT_EQ(oChain.iEnded, 1) << "half-way through the second";
    m_oFades.OnUpdate(0.25f);
    EXPECT_EQ(oChain.iEnded, 2) << "the second fade's own end event came";
    oChain.oListener.Disconnect();
    m_oFades.StopAllFades();
  }
}

TEST_F(AFadeManagerTest, TheFadeRectangleStaysAtExactlyItsTimeAndGoesAfter)
{
  AGUI2FadeRectangle oRectangle;
  EXPECT_EQ(oRectangle.GetWidth(), 800.0f);
  oRectangle.StartFade(0xFF000000, 0x00FFFFFF, 1.0f);
  EXPECT_EQ(oRectangle.GetParent(), m_pGUI->GetRootElement());
  oRectangle.Tick(0.5f);
  EXPECT_EQ(oRectangle.GetColour(), 0xFF000000u) << "the colour of the time before the tick";
  oRectangle.Tick(0.5f);
  EXPECT_EQ(oRectangle.GetColour(), 0x7F7F7F7Fu);
  EXPECT_EQ(oRectangle.GetElapsed(), 1.0f);
  EXPECT_TRUE(oRectangle.IsActive()) << "1.0 is not past 1.0";
  EXPECT_EQ(oRectangle.GetParent(), m_pGUI->GetRootElement());
  oRectangle.Tick(0.1f);
  EXPECT_EQ(oRectangle.GetColour(), 0x00FFFFFFu);
  EXPECT_FALSE(oRectangle.IsActive());
  EXPECT_EQ(oRectangle.GetParent(), nullptr);

  // Without a duration: the end colour at once.
  for (float fDuration : {0.0f, -1.0f})
  {
    oRectangle.StartFade(0xFF000000, 0x40102030, fDuration);
    oRectangle.Tick(0.0f);
    EXPECT_EQ(oRectangle.GetColour(), 0x40102030u) << fDuration;
    oRectangle.Tick(0.1f);
    EXPECT_EQ(oRectangle.GetParent(), nullptr);
  }
}
