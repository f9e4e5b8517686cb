// Buttons press on accept or on a pointer press over them, hold the capture
// and one focus lock while pressed, and activate on release.
#include <vector>

#include "Plugins/PGUI/PGUILayoutManager.h"
#include "Plugins/PGUI/PGUIPushButton.h"
#include "Plugins/PGUI/PGUIToggleButton.h"
#include "PGUITestSupport.h"
#include "TGUI/TGUIWidgetClassInfo.h"

using namespace Vorlen;

namespace pguitest {

namespace {

// Drives push and toggle buttons by calling their handlers directly and reads the results from the
// screen's capture, focus and modal depth, the sound requests and a recording listener. A press
// takes capture and a focus lock; the matching release gives both back and activates the button
// unless the pointer has left it. The size tests load the styles below, where Tile is 16 by 16 and
// Bar is 30 by 10. Because the two differ on both axes, an expected size shows which component
// decided it.
const char* const kButtonStyles =
    "[texturesections]\n\t\"Tile\" \"sheet.tga\" 0 0 16 16 0 false false false;\n\t\"Bar\" \"sheet.tga\" 0 0 30 10 0 false false false;\n"
    "[style]\ntype = TGUIStyle;\nwidget = PGUIPushButton;\nname = Push;\n"
    "component[background] { state { component { type = TGUIIconComponent; element[icon] { texture { name = Tile; } } } } }\n"
    "component[foreground] { state { component { type = TGUITextComponent; element[text] { param = caption; label { font = none; } } } } }\n"
    "[style]\ntype = TGUIStyle;\nwidget = PGUIToggleButton;\nname = Toggle;\n"
    "component[background] { state { component { type = TGUIIconComponent; element[icon] { texture { name = Tile; } } } } }\n"
    "component[foreground] { state { component { type = TGUIIconComponent; element[icon] { texture { name = Bar; } } } } }\n";

// What the activation emitter threw.
struct ButtonActivations
{
  // Static because the emitter is given a plain function and a caller pointer, which is cast back
  // to the recorder here. The event is copied so that the test can read it after the emitter has
  // returned.
  static TBOOL Record(void* a_pCaller, void* a_pOwner, void* a_pData)
  {
    ButtonActivations* pThis = static_cast<ButtonActivations*>(a_pCaller);
    pThis->apOwners.push_back(a_pOwner);
    pThis->aEvents.push_back(*static_cast<PGUIActivateEvent*>(a_pData));
    return TTRUE;
  }
  // Registers this object's address with the emitter, so the recorder has to stay where it is
  // while it is connected.
  void Listen(PGUIButton& a_rButton) { oListener.Connect(a_rButton.GetActivateEmitter(), this, &Record, 0); }

  TGenericListener oListener;
  // Filled together with aEvents, so the same index in both describes one activation.
  std::vector<void*> apOwners;
  std::vector<PGUIActivateEvent> aEvents;
};

class PGUIButtonTest : public PGUIScreenTest
{
protected:
  void SetUp() override
  {
    PGUIScreenTest::SetUp();
    // Only "down" gets a sound number. A request for "up" is still recorded by the sound source
    // but adds nothing to what the audio context played.
    m_oSounds.Add("down", 168);
  }
  template <class TBUTTON>
  TBUTTON* AddButton()
  {
    TBUTTON* pButton = new TBUTTON;
    // Gives the button a size without a style, so the press tests need no style sheet.
    pButton->SetSize(40, 20);
    m_pScreen->AddChild(pButton);
    return pButton;
  }
  const TInputInterface::InputEvent m_oPress{TNULL, 7, TInputInterface::EVENT_TYPE_DOWN};
  const TInputInterface::InputEvent m_oRelease{TNULL, 7, TInputInterface::EVENT_TYPE_UP};
};

}  // namespace

TEST_F(PGUIButtonTest, AnAcceptPressAndReleaseActivatesWithOneFocusLock)
{
  PGUIPushButton* pButton = AddButton<PGUIPushButton>();
  ButtonActivations oActivations;
  oActivations.Listen(*pButton);
  // The lock checks are relative to this depth, whatever the screen starts with.
  const TINT32 iDepth = m_pScreen->GetModalDepth();
  // An action that is neither accept nor the primary pointer is left for others to handle.
  EXPECT_FALSE(pButton->OnButtonDown(&m_oPress, TGUIScreen::ACTION_UP));
  ASSERT_TRUE(pButton->OnButtonDown(&m_oPress, TGUIScreen::ACTION_ACCEPT));
  EXPECT_TRUE(pButton->IsPressed());
  EXPECT_EQ(m_pScreen->GetCapture(), pButton);
  EXPECT_EQ(m_pScreen->GetFocus(), pButton);
  EXPECT_EQ(m_oAudio.Played(), std::vector<TUINT16>({168}));
  // A second press while held takes no second lock.
  EXPECT_TRUE(pButton->OnButtonDown(&m_oPress, TGUIScreen::ACTION_ACCEPT | TGUIScreen::ACTION_POINTER_PRIMARY));
  EXPECT_EQ(m_pScreen->GetModalDepth(), iDepth + 1);
  // Pressing alone tells the listener nothing; the activation belongs to the release.
  EXPECT_TRUE(oActivations.aEvents.empty());

  EXPECT_TRUE(pButton->OnButtonUp(&m_oRelease, TGUIScreen::ACTION_ACCEPT));
  EXPECT_FALSE(pButton->IsPressed());
  EXPECT_EQ(m_pScreen->GetModalDepth(), iDepth);
  EXPECT_EQ(m_pScreen->GetCapture(), nullptr);
  // The sound is asked for under PGUIButton although the widget is a PGUIPushButton.
  EXPECT_EQ(Requests("PGUIButton/up"), 1);
  ASSERT_EQ(oActivations.aEvents.size(), 1u);
  EXPECT_EQ(oActivations.apOwners[0], pButton);
  // A release that finds the button not pressed is taken and does nothing.
  EXPECT_TRUE(pButton->OnButtonUp(&m_oRelease, TGUIScreen::ACTION_ACCEPT));
  EXPECT_EQ(oActivations.aEvents.size(), 1u);
}

TEST_F(PGUIButtonTest, APointerPressReleasedAwayFromTheButtonDoesNotActivate)
{
  PGUIPushButton* pButton = AddButton<PGUIPushButton>();
  ButtonActivations oActivations;
  oActivations.Listen(*pButton);
  const TINT32 iDepth = m_pScreen->GetModalDepth();
  // The button must know that the pointer is over it before the press. Without this call the press
  // would activate at once instead of being held, as the end of this test shows.
  pButton->OnPointerEnter();
  ASSERT_TRUE(pButton->OnButtonDown(&m_oPress, TGUIScreen::ACTION_POINTER_PRIMARY));
  EXPECT_TRUE(pButton->IsPressed());
  // Leaving does not end the press. The release below still drops capture and lock and asks for
  // the "up" sound, but it no longer activates.
  pButton->OnPointerLeave();
  EXPECT_TRUE(pButton->OnButtonUp(&m_oRelease, TGUIScreen::ACTION_POINTER_PRIMARY));
  EXPECT_FALSE(pButton->IsPressed());
  EXPECT_EQ(Requests("PGUIButton/up"), 1);
  EXPECT_EQ(m_pScreen->GetCapture(), nullptr);
  EXPECT_EQ(m_pScreen->GetModalDepth(), iDepth);
  EXPECT_TRUE(oActivations.aEvents.empty());

  // A pointer press that reaches the button away from it activates at once.
  EXPECT_TRUE(pButton->OnButtonDown(&m_oPress, TGUIScreen::ACTION_POINTER_PRIMARY));
  EXPECT_FALSE(pButton->IsPressed());
  // The single request is the one from the first press; the immediate activation asks for no
  // "down" sound.
  EXPECT_EQ(Requests("PGUIButton/down"), 1);
  EXPECT_EQ(oActivations.aEvents.size(), 1u);
}

TEST_F(PGUIButtonTest, AToggleFlipsOncePerActivation)
{
  ASSERT_TRUE(Load(kButtonStyles));
  PGUIToggleButton* pToggle = AddButton<PGUIToggleButton>();
  pToggle->SetStyle(m_pManager->FindStyle(TPString8("Toggle")));
  ButtonActivations oActivations;
  oActivations.Listen(*pToggle);
  // Starts untoggled, so three press and release pairs give on, off, on.
  for (bool bToggled : {true, false, true})
  {
    pToggle->OnButtonDown(&m_oPress, TGUIScreen::ACTION_ACCEPT);
    pToggle->OnButtonUp(&m_oRelease, TGUIScreen::ACTION_ACCEPT);
    EXPECT_EQ(pToggle->IsToggled(), bToggled);
  }
  ASSERT_EQ(oActivations.aEvents.size(), 3u);
  // The toggle is on after the third round, yet the event carries 0 and a false flag, so listeners
  // have to ask the button for its state.
  EXPECT_EQ(oActivations.aEvents[2].iValue, 0);
  EXPECT_FALSE(oActivations.aEvents[2].bFlag);

  // Empty icons: the foreground covers the whole button.
  pToggle->SetSizeModes(TGUIWidget::SIZE_PREFERRED, TGUIWidget::SIZE_PREFERRED);
  // Each axis takes the larger of the two icons: width max(16, 30) = 30 and height max(16, 10) =
  // 16.
  pToggle->UpdateSize(0, 0);
  EXPECT_EQ(pToggle->GetWidth(), 30);
  EXPECT_EQ(pToggle->GetHeight(), 16);
  pToggle->Layout();
  TINT32 iX, iY, iWidth, iHeight;
  // Component 1 is the foreground. It is given the full height of 16, not the 10 of its own
  // texture.
  pToggle->GetComponentRect(1, iX, iY, iWidth, iHeight);
  EXPECT_EQ(iX, 0);
  EXPECT_EQ(iWidth, 30);
  EXPECT_EQ(iHeight, 16);
  // A clone must not share the original's listeners, or they would hear activations of a button
  // they did not connect to. Its emitter must also name the clone as owner.
  PGUIToggleButton* pCopy = static_cast<PGUIToggleButton*>(pToggle->Clone());
  EXPECT_TRUE(pCopy->GetActivateEmitter().GetListeners().IsEmpty());
  EXPECT_EQ(pCopy->GetActivateEmitter().GetOwner(), pCopy);
  // The copy was not added to the screen, so the test has to dispose of it.
  pCopy->Delete();
}

TEST_F(PGUIButtonTest, APushButtonWhoseForegroundDoesNotFitSizesByItsBackground)
{
  ASSERT_TRUE(Load(kButtonStyles));
  PGUIPushButton* pButton = AddButton<PGUIPushButton>();
  pButton->SetStyle(m_pManager->FindStyle(TPString8("Push")));
  pButton->SetSizeModes(TGUIWidget::SIZE_FREE, TGUIWidget::SIZE_FREE);
  pButton->UpdateSize(0xFFFF, 0xFFFF);
  // The size is reported as not valid, yet the button still gets a usable one from its background,
  // the 16 by 16 Tile.
  EXPECT_FALSE(pButton->IsSizeValid());
  EXPECT_EQ(pButton->GetWidth(), 16);
  EXPECT_EQ(pButton->GetHeight(), 16);
  // With an explicit size the same measuring call is satisfied and keeps 50 by 20, which the
  // layout then passes to all three components.
  pButton->SetSize(50, 20);
  pButton->UpdateSize(0xFFFF, 0xFFFF);
  EXPECT_TRUE(pButton->IsSizeValid());
  pButton->Layout();
  for (TINT32 i = 0; i < 3; i++)
  {
    TINT32 iX, iY, iWidth, iHeight;
    pButton->GetComponentRect(i, iX, iY, iWidth, iHeight);
    EXPECT_EQ(iWidth, 50) << i;
    EXPECT_EQ(iHeight, 20) << i;
  }
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(PGUITest, AbstractButtonsAndLayoutsCannotBeMadeByClass)
{
  for (TClass* pClass : {&TGetClass(PGUIButton), &TGetClass(PGUILayoutManager)})
  {
    // Cleared for each class, so the message found below comes from this attempt and not from the
    // previous one.
    m_oAsserts.Clear();
    EXPECT_EQ(pClass->CreateObject(), nullptr);
    EXPECT_TRUE(m_oAsserts.Saw("This class cannot be created at runtime!")) << m_oAsserts.Describe();
  }
  // Discards the asserts provoked on purpose, so the final count covers just the class queries and
  // the dialog load.
  m_oAsserts.Clear();
  const TGUIWidgetClassInfo* pButton = PGUIButton::GetButtonClassInfo();
  EXPECT_FALSE(pButton->IsConcrete());
  EXPECT_EQ(pButton->GetStateVarBit(TPString8("Pressed")), 0x20u);
  ASSERT_TRUE(Load("[dialog]\ntype = PGUIToggleButton;\nname = T;\nToggled = true;\ntest = false;\n"));
  TGUIWidget* pToggle = m_pManager->FindDialog(TPString8("T"), 0);
  ASSERT_NE(pToggle, nullptr);
  EXPECT_TRUE(static_cast<PGUIToggleButton*>(pToggle)->IsToggled());
  const TGUIWidgetClassInfo* pInfo = pToggle->GetWidgetClassInfo();
  EXPECT_STREQ(pInfo->GetDisplayName().GetString(), "Toggle Button");
  EXPECT_EQ(pInfo->GetNumComponentSlots(), 4);
  // The same bit as in the abstract button's class info: the derived class keeps the inherited
  // state variable where it was.
  EXPECT_EQ(pInfo->GetStateVarBit(TPString8("Pressed")), 0x20u);
  PPropertyValue oValue;
  TBOOL bFound = TFALSE;
  pToggle->GetProperty(TPString8("test"), oValue, bFound);
  EXPECT_TRUE(bFound);
  EXPECT_TRUE(oValue.GetBoolean());
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

}  // namespace pguitest
