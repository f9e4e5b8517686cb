// The slider keeps its value in its range, lays its knob out along the track
// and changes the value by direction commands, step buttons, track presses
// and knob drags, announcing each change the user makes.
#include <memory>
#include <vector>

#include "Plugins/PGUI/PGUISliderBar.h"
#include "PGUITestSupport.h"
#include "TGUI/TGUIStyle.h"

using namespace Vorlen;

namespace pguitest {

namespace {

const char* const kSliderStyles =
    "[texturesections]\n\t\"Step\" \"sheet.tga\" 0 0 10 10 0 false false false;\n\t\"Knob\" \"sheet.tga\" 0 0 10 10 0 false false false;\n"
    "[style]\ntype = TGUIStyle;\nwidget = PGUISliderBar;\nname = Slide;\n"
    "component[preicon] { state { component { type = TGUIIconComponent; element[icon] { texture { name = Step; } } } } }\n"
    "component[posticon] { state { component { type = TGUIIconComponent; element[icon] { texture { name = Step; } } } } }\n"
    "component[knob] { state { component { type = TGUIIconComponent; element[icon] { texture { name = Knob; } } } } }\n"
    "[style]\ntype = TGUIStyle;\nwidget = PGUISliderBar;\nname = Bare;\n"
    "component[preicon] { state { component { type = TGUIIconComponent; element[icon] { texture { name = Step; } } } } }\n";

struct SliderChanges
{
  static TBOOL Record(void* a_pCaller, void*, void* a_pData)
  {
    static_cast<SliderChanges*>(a_pCaller)->aValues.push_back(static_cast<PPropertyValue*>(a_pData)->GetFloat());
    return TTRUE;
  }
  void Listen(PGUISliderBar& a_rSlider)
  {
    apListeners.emplace_back(new TGenericListener);
    apListeners.back()->Connect(a_rSlider.GetValueChangedEmitter(), this, &Record, 0);
  }
  std::vector<std::unique_ptr<TGenericListener>> apListeners;
  std::vector<TFLOAT> aValues;
};

class PGUISliderBarTest : public PGUIScreenTest
{
protected:
  void SetUp() override
  {
    PGUIScreenTest::SetUp();
    ASSERT_TRUE(Load(kSliderStyles));
  }
  // The listeners go before the sliders they listen to.
  void TearDown() override
  {
    m_oChanges.apListeners.clear();
    PGUIScreenTest::TearDown();
  }
  // A slider on the screen at (0, 0), laid out with the style.
  PGUISliderBar* AddSlider(TINT32 a_iWidth, TINT32 a_iHeight, TUINT32 a_uiOrientation = 0, const char* a_szStyle = "Slide")
  {
    PGUISliderBar* pSlider = new PGUISliderBar;
    pSlider->SetOrientation(a_uiOrientation);
    pSlider->SetStyle(m_pManager->FindStyle(TPString8(a_szStyle)));
    pSlider->SetSize(a_iWidth, a_iHeight);
    m_pScreen->AddChild(pSlider);
    pSlider->Layout();
    m_oChanges.Listen(*pSlider);
    return pSlider;
  }
  void Rect(const TGUIWidget* a_pWidget, TINT32 a_iElement, TINT32 a_iX, TINT32 a_iY, TINT32 a_iWidth, TINT32 a_iHeight) const
  {
    TINT32 iX, iY, iWidth, iHeight;
    a_pWidget->GetComponentRect(a_iElement, iX, iY, iWidth, iHeight);
    EXPECT_EQ(iX, a_iX) << "element " << a_iElement;
    EXPECT_EQ(iY, a_iY) << "element " << a_iElement;
    EXPECT_EQ(iWidth, a_iWidth) << "element " << a_iElement;
    EXPECT_EQ(iHeight, a_iHeight) << "element " << a_iElement;
  }
  // Presses the pointer's primary button at (x, y).
  TBOOL PointerPress(PGUISliderBar* a_pSlider, TINT32 a_iX, TINT32 a_iY)
  {
    m_pScreen->SetPointerPosition(a_iX, a_iY);
    return a_pSlider->OnButtonDown(&m_oClick, TGUIScreen::ACTION_POINTER_PRIMARY);
  }
  PGUIRepeatDevice m_oDevice;
  SliderChanges m_oChanges;
  const TInputInterface::InputEvent m_oClick{&m_oDevice, 3, TInputInterface::EVENT_TYPE_DOWN};
};

}  // namespace

TEST_F(PGUISliderBarTest, ValuesStayInTheRangeInTheOrderADefinitionSetsThem)
{
  ASSERT_TRUE(Load("[dialog]\ntype = PGUISliderBar;\nname = S;\nvaluemin = 20;\nvaluemax = 30;\nvaluestep = -1;\norientation = vertical;\n"));
  const PGUISliderBar* pRead = static_cast<const PGUISliderBar*>(m_pManager->FindDialog(TPString8("S"), 0));
  ASSERT_NE(pRead, nullptr);
  EXPECT_EQ(pRead->GetValueMin(), 10.0f);
  EXPECT_EQ(pRead->GetValueMax(), 30.0f);
  EXPECT_EQ(pRead->GetValue(), 10.0f);
  EXPECT_EQ(pRead->GetValueStep(), 0.0f);
  EXPECT_EQ(pRead->GetOrientation(), 1u);

  PGUISliderBar oSlider;
  oSlider.SetValue(50.0f);
  EXPECT_EQ(oSlider.GetValue(), 10.0f);
  oSlider.SetValueMax(-4.0f);
  EXPECT_EQ(oSlider.GetValueMax(), 0.0f);
  EXPECT_EQ(oSlider.GetValue(), 0.0f);
  oSlider.SetRange(5.0f, 2.0f);
  EXPECT_EQ(oSlider.GetValueMax(), 5.0f);
  EXPECT_EQ(oSlider.GetValue(), 5.0f);
  oSlider.SetOrientation(2);
  EXPECT_EQ(oSlider.GetOrientation(), 0u);
  EXPECT_TRUE(m_oChanges.aValues.empty());
}

TEST_F(PGUISliderBarTest, TheKnobSitsAlongTheTrackByTheValue)
{
  PGUISliderBar* pSlider = AddSlider(100, 10);
  Rect(pSlider, PGUISliderBar::ELEMENT_TRACK, 10, 0, 80, 10);
  Rect(pSlider, PGUISliderBar::ELEMENT_KNOB, 45, 0, 10, 10);
  Rect(pSlider, PGUISliderBar::ELEMENT_PRETRACK, 10, 0, 40, 10);
  Rect(pSlider, PGUISliderBar::ELEMENT_POSTTRACK, 50, 0, 40, 10);
  Rect(pSlider, PGUISliderBar::ELEMENT_POSTICON, 90, 0, 10, 10);
  pSlider->SetValue(10.0f);
  Rect(pSlider, PGUISliderBar::ELEMENT_KNOB, 80, 0, 10, 10);
  EXPECT_FALSE(pSlider->GetFlags() & PGUISliderBar::STATE_CAN_INCREMENT);
  EXPECT_TRUE(pSlider->GetFlags() & PGUISliderBar::STATE_CAN_DECREMENT);

  // Vertical: higher values sit higher.
  PGUISliderBar* pVertical = AddSlider(10, 100, 1);
  Rect(pVertical, PGUISliderBar::ELEMENT_POSTICON, 0, 0, 10, 10);
  Rect(pVertical, PGUISliderBar::ELEMENT_PREICON, 0, 90, 10, 10);
  Rect(pVertical, PGUISliderBar::ELEMENT_KNOB, 0, 45, 10, 10);
  pVertical->SetValue(10.0f);
  Rect(pVertical, PGUISliderBar::ELEMENT_KNOB, 0, 10, 10, 10);
  Rect(pVertical, PGUISliderBar::ELEMENT_POSTTRACK, 0, 10, 10, 5);

  // An empty range keeps its value with the knob at the start.
  pSlider->SetRange(3.0f, 3.0f);
  EXPECT_EQ(pSlider->GetValue(), 3.0f);
  Rect(pSlider, PGUISliderBar::ELEMENT_KNOB, 10, 0, 10, 10);

  pVertical->SetSizeModes(TGUIWidget::SIZE_FREE, TGUIWidget::SIZE_FREE);
  pVertical->UpdateSize(0, 0);
  EXPECT_EQ(pVertical->GetWidth(), 10);
  EXPECT_EQ(pVertical->GetHeight(), 30);
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(PGUISliderBarTest, HeldDirectionsStepToTheEndAndStopRepeating)
{
  PGUISliderBar* pSlider = AddSlider(100, 10);
  pSlider->SetRange(0.0f, 1.0f);
  pSlider->SetValue(0.0f);
  pSlider->SetValueStep(0.25f);
  const TINT32 iDepth = m_pScreen->GetModalDepth();
  const TInputInterface::InputEvent oPress(&m_oDevice, 7, TInputInterface::EVENT_TYPE_DOWN);
  const TInputInterface::InputEvent oRepeat(&m_oDevice, 7, TInputInterface::EVENT_TYPE_REPEAT);
  ASSERT_TRUE(pSlider->OnButtonDown(&oPress, TGUIScreen::ACTION_RIGHT));
  EXPECT_EQ(m_oDevice.m_aLog, std::vector<std::string>({"start 7 0.5 0.2"}));
  EXPECT_EQ(m_pScreen->GetModalDepth(), iDepth + 1);
  // The opposite direction is refused while stepping up.
  EXPECT_FALSE(pSlider->OnButtonDown(&oPress, TGUIScreen::ACTION_LEFT));
  for (int i = 0; i < 3; i++) EXPECT_TRUE(pSlider->OnButtonRepeat(&oRepeat, TGUIScreen::ACTION_RIGHT));
  EXPECT_EQ(pSlider->GetValue(), 1.0f);
  EXPECT_EQ(Requests("PGUISliderBar/increment"), 4);
  EXPECT_TRUE(pSlider->OnButtonRepeat(&oRepeat, TGUIScreen::ACTION_RIGHT));
  EXPECT_EQ(Requests("PGUISliderBar/increment_fail"), 1);
  EXPECT_EQ(m_oDevice.m_aLog.back(), "stop 7");
  EXPECT_EQ(m_oChanges.aValues, std::vector<TFLOAT>({0.25f, 0.5f, 0.75f, 1.0f, 1.0f}));

  // A second press of the same kind takes no second lock: one release frees it.
  const TInputInterface::InputEvent oOther(&m_oDevice, 8, TInputInterface::EVENT_TYPE_DOWN);
  EXPECT_TRUE(pSlider->OnButtonDown(&oOther, TGUIScreen::ACTION_RIGHT));
  EXPECT_EQ(m_pScreen->GetModalDepth(), iDepth + 1);
  EXPECT_EQ(Requests("PGUISliderBar/increment_fail"), 2);
  const TInputInterface::InputEvent oRelease(&m_oDevice, 8, TInputInterface::EVENT_TYPE_UP);
  EXPECT_TRUE(pSlider->OnButtonUp(&oRelease, TGUIScreen::ACTION_RIGHT));
  EXPECT_EQ(m_pScreen->GetModalDepth(), iDepth);
  EXPECT_FALSE(pSlider->GetFlags() & PGUISliderBar::STATE_INCREMENTING);
  EXPECT_FALSE(pSlider->OnButtonUp(&oRelease, TGUIScreen::ACTION_RIGHT));

  // A pointer release ends a held step with its lock.
  pSlider->OnButtonDown(&oPress, TGUIScreen::ACTION_LEFT);
  EXPECT_EQ(m_pScreen->GetModalDepth(), iDepth + 1);
  EXPECT_TRUE(pSlider->OnButtonUp(&m_oClick, TGUIScreen::ACTION_POINTER_PRIMARY));
  EXPECT_EQ(m_pScreen->GetModalDepth(), iDepth);
  EXPECT_EQ(pSlider->GetValue(), 0.75f);
}

TEST_F(PGUISliderBarTest, TrackPressesSetTheValueAndAlwaysAnnounceIt)
{
  PGUISliderBar* pSlider = AddSlider(100, 10);
  ASSERT_TRUE(PointerPress(pSlider, 10, 5));
  EXPECT_EQ(pSlider->GetValue(), 0.0f);
  EXPECT_EQ(Requests("PGUISliderBar/decrement"), 1);
  // The last column: 79 / 80 of the range, twice (the knob stays clear of it).
  ASSERT_TRUE(PointerPress(pSlider, 89, 5));
  ASSERT_TRUE(PointerPress(pSlider, 89, 5));
  EXPECT_EQ(Requests("PGUISliderBar/increment"), 1);
  EXPECT_EQ(m_oChanges.aValues, std::vector<TFLOAT>({0.0f, 9.875f, 9.875f}));
  // Every pointer release plays "knobup", pressed or not.
  EXPECT_TRUE(pSlider->OnButtonUp(&m_oClick, TGUIScreen::ACTION_POINTER_PRIMARY));
  EXPECT_TRUE(pSlider->OnButtonUp(&m_oClick, TGUIScreen::ACTION_POINTER_PRIMARY));
  EXPECT_EQ(Requests("PGUISliderBar/knobup"), 2);

  // Vertical: the top row of the track is the maximum, the bottom row one
  // track pixel's share above the minimum.
  PGUISliderBar* pVertical = AddSlider(10, 100, 1);
  pVertical->SetValue(2.0f);
  PointerPress(pVertical, 5, 10);
  EXPECT_EQ(pVertical->GetValue(), 10.0f);
  PointerPress(pVertical, 5, 89);
  EXPECT_FLOAT_EQ(pVertical->GetValue(), 10.0f / 80.0f);

  // Without knob components a press on the track does nothing.
  PGUISliderBar* pBare = AddSlider(100, 10, 0, "Bare");
  const size_t uiChanges = m_oChanges.aValues.size();
  EXPECT_TRUE(PointerPress(pBare, 250, 5));
  EXPECT_EQ(pBare->GetValue(), 5.0f);
  EXPECT_EQ(m_oChanges.aValues.size(), uiChanges);
}

TEST_F(PGUISliderBarTest, StepButtonsRepeatOnlyUnderThePointerAndTheKnobDrags)
{
  PGUISliderBar* pSlider = AddSlider(100, 10);
  ASSERT_TRUE(PointerPress(pSlider, 95, 5));
  EXPECT_EQ(pSlider->GetValue(), 6.0f);
  EXPECT_EQ(m_pScreen->GetCapture(), pSlider);
  const TInputInterface::InputEvent oRepeat(&m_oDevice, 3, TInputInterface::EVENT_TYPE_REPEAT);
  m_pScreen->SetPointerPosition(50, 5);
  EXPECT_TRUE(pSlider->OnButtonRepeat(&oRepeat, TGUIScreen::ACTION_POINTER_PRIMARY));
  EXPECT_EQ(pSlider->GetValue(), 6.0f);
  m_pScreen->SetPointerPosition(92, 2);
  pSlider->OnButtonRepeat(&oRepeat, TGUIScreen::ACTION_POINTER_PRIMARY);
  EXPECT_EQ(pSlider->GetValue(), 7.0f);
  pSlider->OnButtonUp(&m_oClick, TGUIScreen::ACTION_POINTER_PRIMARY);
  EXPECT_EQ(m_pScreen->GetCapture(), nullptr);

  // The knob (centre 10 + 49 + 5 = 64) dragged to the end of the track.
  pSlider->SetValue(5.0f);
  ASSERT_TRUE(PointerPress(pSlider, 52, 6));
  EXPECT_TRUE(pSlider->GetFlags() & PGUISliderBar::STATE_DRAGGING);
  EXPECT_EQ(Requests("PGUISliderBar/knobdown"), 1);
  EXPECT_TRUE(pSlider->OnPointerMoved(200, 0));
  EXPECT_EQ(pSlider->GetValue(), 10.0f);
  EXPECT_TRUE(pSlider->OnPointerMoved(2 + 35 + 15, 0));
  EXPECT_EQ(pSlider->GetValue(), 5.0f);
  pSlider->OnFocusLost(TNULL, pSlider);
  EXPECT_FALSE(pSlider->GetFlags() & PGUISliderBar::STATE_DRAGGING);
  const size_t uiChanges = m_oChanges.aValues.size();
  EXPECT_TRUE(pSlider->OnPointerMoved(80, 0));
  EXPECT_EQ(m_oChanges.aValues.size(), uiChanges);

  // A track no longer than the knob keeps the value while dragged.
  PGUISliderBar* pShort = AddSlider(30, 10);
  ASSERT_TRUE(PointerPress(pShort, 15, 5));
  EXPECT_TRUE(pShort->OnPointerMoved(29, 5));
  EXPECT_EQ(pShort->GetValue(), 5.0f);
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

}  // namespace pguitest
