// The slider: notches lit by the value, and clicks on the arrows sent as
// arrow keys.
#include "GameGUISupport.h"

#include "GUI/AGUI2Slider.h"
#include "Input/TInputDeviceKeyboard.h"
#include "Input/TInputDeviceMouse.h"
#include "Vorlen/TListener.h"

using namespace guigame;

namespace {

// Records the key and event type of every input event sent to its listener, in order of arrival.
// The handler is static and gets the recorder back through the pointer given to Connect.
struct SliderKeys
{
  std::vector<std::pair<TINT32, TINT32>> aSeen;
  TListener<SliderKeys, TInputInterface, TInputInterface::InputEvent> oListener;
  static TBOOL OnEvent(SliderKeys* a_pThis, TInputInterface*, TInputInterface::InputEvent* a_pEvent)
  {
    a_pThis->aSeen.emplace_back(a_pEvent->GetDoodad(), a_pEvent->GetEventType());
    return TTRUE;
  }
};

// The owner pointer is whatever the test registered, here a TINT32 that receives the tag, so a
// changed number proves the call.
void SliderOnHover(void* a_pOwner, TINT32 a_iTag)
{
  *static_cast<TINT32*>(a_pOwner) = a_iTag;
}

class AGUI2SliderTest : public GameGUITest
{
protected:
  AGUI2SliderTest()
  {
    m_oSlider.Create("left_arrow", "left_arrow2", "Statue_GoldStar", 5);
    m_pGUI->GetRootElement()->AddChildTail(m_oSlider);
  }
  ~AGUI2SliderTest() override { m_oSlider.Destroy(); }
  // The cursor over an element's centre, and a pointer move.
  void PointAt(T2GUIElement& a_rElement)
  {
    T2GUITransform oScreen;
    a_rElement.GetScreenTransform(oScreen);
    TVector2 vCentre;
    // The element's own origin is its centre, so mapping (0, 0) gives its middle on the screen.
    // The cursor counts from the middle of the 800 x 600 screen instead: screen (500, 300) becomes
    // cursor (100, 0).
    oScreen.Transform(vCentre, TVector2(0.0f, 0.0f));
    m_pGUI->GetMouseCursor().SetPosition(TVector2(vCentre.x - 400.0f, vCentre.y - 300.0f));
    m_pGUI->OnUpdate(0.0f);
    const TInputInterface::InputEvent oMove = Event(nullptr, TInputDeviceMouse::AXIS_CURSOR, TInputInterface::EVENT_TYPE_MOTION);
    EXPECT_FALSE(m_oSlider.ProcessInput(&oMove));
  }
  AGUI2Slider m_oSlider;
};

}  // namespace

TEST_F(AGUI2SliderTest, NotchesLightInProportionToTheValue)
{
  EXPECT_EQ(m_oSlider.GetWidth(), 16.0f + 5 * 8.0f + 16.0f);
  EXPECT_EQ(m_oSlider.GetHeight(), 8.0f);
  m_oSlider.SetValue(0.5f);
  for (int i = 0; i < 20; i++) m_oSlider.Tick(0.19f);
  // A value of 0.5 over five notches lights 2.5 of them: two in full, the third at 127 (half of
  // 255, truncated) and the rest dark. The twenty ticks before give the fade 3.8 seconds to get
  // there.
  const TUINT32 aExpected[5] = {255, 255, 127, 0, 0};
  for (int i = 0; i < 5; i++)
  {
    EXPECT_EQ(m_oSlider.GetNotch(i).GetColour() & 0xFF, aExpected[i]) << i;
    EXPECT_EQ(m_oSlider.GetNotch(i).GetColour() >> 24, 0xFFu) << "alpha unchanged";
  }
  m_oSlider.SetValue(1.0f);
  for (int i = 0; i < 20; i++) m_oSlider.Tick(0.19f);
  // Truncated steps stop a level short of a target above.
  EXPECT_GE(m_oSlider.GetNotch(4).GetColour() & 0xFF, 254u);
  // The shift binds before the mask, so this reads the red byte, where the check above reads the
  // blue.
  EXPECT_GE(m_oSlider.GetNotch(3).GetColour() >> 16 & 0xFF, 254u);
}

TEST_F(AGUI2SliderTest, AClickOnAnArrowSendsItsKeyDownAndUp)
{
  SliderKeys oKeys;
  oKeys.oListener.Connect(TInputInterface::GetSingleton()->GetInputEventEmitter(), &oKeys, &SliderKeys::OnEvent, -1);
  TINT32 iHovered = -1;
  m_oSlider.SetHoverCallback(&SliderOnHover);
  m_oSlider.SetHoverOwner(&iHovered);
  m_oSlider.SetHoverTag(7);
  const TInputInterface::InputEvent oClick = Event(nullptr, TInputDeviceMouse::BUTTON_1, TInputInterface::EVENT_TYPE_DOWN);

  PointAt(m_oSlider.GetNotch(2));
  m_oSlider.Tick(0.01f);
  EXPECT_EQ(m_oSlider.GetHoveredArrow(), -1);
  EXPECT_FALSE(m_oSlider.ProcessInput(&oClick)) << "over neither arrow";
  EXPECT_TRUE(oKeys.aSeen.empty());

  PointAt(m_oSlider.GetArrow(1));
  // A pointer move alone does not change the hovered arrow; Tick works it out, so a click is
  // judged by the last tick's result.
  EXPECT_EQ(m_oSlider.GetHoveredArrow(), -1) << "only at the next tick";
  m_oSlider.Tick(0.01f);
  EXPECT_EQ(m_oSlider.GetHoveredArrow(), 1);
  EXPECT_EQ(iHovered, 7);
  // The single button-down event sends both the key's down and its up, with no button release
  // needed.
  EXPECT_TRUE(m_oSlider.ProcessInput(&oClick));
  const std::vector<std::pair<TINT32, TINT32>> aExpected = {{TInputDeviceKeyboard::KEY_RIGHT, TInputInterface::EVENT_TYPE_DOWN},
                                                            {TInputDeviceKeyboard::KEY_RIGHT, TInputInterface::EVENT_TYPE_UP}};
  EXPECT_EQ(oKeys.aSeen, aExpected);
  // The recorder is local to this test, so it leaves the shared emitter before it goes out of
  // scope.
  oKeys.oListener.Disconnect();
}
