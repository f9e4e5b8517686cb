// The screen: routing presses along the focus chain, pointer-button focus,
// direction navigation with its sound and auto-repeat, the modal stack,
// pointer movement with acceleration, hover and capture, detaching and
// hiding focused widgets, and the frame with its cursor.
#include <memory>
#include <string>
#include <vector>

#include "Input/TInputDevice.h"
#include "TGUI/TGUIAudioContext.h"
#include "TGUI/TGUITextureSection.h"
#include "TGUITestSupport.h"
#include "support/TRecordingDisplayContext.h"
#include "support/TTestGUIWidgets.h"

using namespace Vorlen;
using namespace tguitest;
using testsupport::TTestGUIButton;
using testsupport::TTestGUIScreen;
using testsupport::TTestGUIWidget;
using testsupport::TTestGUIWindow;

namespace guiscreentest {

// The codes only have to differ from each other; a press means something to the screen through the
// action map filled in SetUp.
constexpr TINT32 kDown = 0x7001;
constexpr TINT32 kUp = 0x7002;
constexpr TINT32 kClick = 0x7003;
constexpr TINT32 kMove = 0x7004;
constexpr TINT32 kKey = 0x7005;

// Keeps the sound numbers in the order they were asked for, so a test can check both which sound
// played and how often.
class TRecordingAudio : public TGUIAudioContext
{
public:
  void PlaySound(TUINT16 a_uiSound) override { aSounds.push_back(a_uiSound); }
  std::vector<TUINT16> aSounds;
};

// A device whose repeats the screen starts; its repeat events are handed
// back to the screen.
class TRepeatDevice : public TInputDevice
{
public:
  TBOOL Acquire() override { return TTRUE; }
  TBOOL Unacquire() override { return TTRUE; }
  void Release() override {}
  void Update(TFLOAT) override {}
  // The base class does the timing; this device has no input of its own to add.
  TINT32 ProcessEvents(t_Emitter& a_rEmitter, TFLOAT a_fDeltaTime) override { return ProcessRepeats(a_rEmitter, a_fDeltaTime); }
  TINT32 GetButtonCount() const override { return 0; }
  TINT32 GetAxisCount() const override { return 0; }
  TBOOL GetDoodadProperties(TINT32, DoodadProperties&) const override { return TFALSE; }
  const char* GetButtonFromDoodad(TINT32) const override { return "UNKNOWN"; }
  TBOOL IsDown(TINT32) const override { return TTRUE; }
  TINT32 GetAxisInt(TINT32, TINT32) const override { return 0; }
  TFLOAT GetAxisFloat(TINT32, TINT32) const override { return 0.0f; }
  TBOOL IsEnabled() const override { return TTRUE; }
};

// In screen coordinates the window covers (100, 100) to (300, 300), buttons a, b and c start at
// (110, 110), (110, 150) and (110, 190), the label at (110, 250) and the loose button at (400,
// 100). The pointer positions in the tests are picked from this layout, so moving a widget here
// changes what they hit.
class TGUIScreenTest : public TGUITest
{
protected:
  void SetUp() override
  {
    TGUITest::SetUp();
    // Registered before the screen is made. The tests expect the screen to report and play this
    // number when it navigates.
    m_oSounds.Add("navigate", 42);
    TGUIActionMap& rMap = Manager().GetActionMap();
    rMap.AddActions(kDown, TGUIScreen::ACTION_DOWN);
    rMap.AddActions(kUp, TGUIScreen::ACTION_UP);
    rMap.AddActions(kClick, TGUIScreen::ACTION_POINTER_BUTTON);
    rMap.AddActions(kMove, TGUIScreen::ACTION_POINTER_MOVE);
    m_pScreen.reset(new TTestGUIScreen);
    m_pScreen->SetSize(800, 600);
    m_pScreen->SetAudioContext(&m_oAudio);
    // A window with a column of buttons a, b, c, a plain label, and a
    // loose button beside it.
    m_pWindow = new TTestGUIWindow("win");
    m_pWindow->SetPosition(100, 100);
    m_pWindow->SetSize(200, 200);
    for (const char* szName : {"a", "b", "c"})
    {
      TTestGUIButton* pButton = new TTestGUIButton(szName, &m_aLog);
      // The count is read before the button is appended, so it runs 0, 1, 2 and gives y = 10, 50,
      // 90 within the window.
      pButton->SetPosition(10, 10 + 40 * TINT32(m_pWindow->GetChildren().Count()));
      pButton->SetSize(100, 30);
      m_pWindow->AppendChild(pButton);
    }
    TTestGUIWidget* pLabel = new TTestGUIWidget("label");
    pLabel->SetPosition(10, 150);
    pLabel->SetSize(100, 30);
    m_pWindow->AppendChild(pLabel);
    // Only the links down from a and from b are set. Button c has no southern neighbour, which is
    // what the tests use as the end of the column.
    m_pWindow->SetNeighbour(Button("a"), TGUIWidget::DIRECTION_SOUTH, Button("b"));
    m_pWindow->SetNeighbour(Button("b"), TGUIWidget::DIRECTION_SOUTH, Button("c"));
    m_pWindow->SetDefaultFocus(Button("a"));
    m_pScreen->AddChild(m_pWindow);
    m_pLoose = new TTestGUIButton("loose", &m_aLog);
    m_pLoose->SetPosition(400, 100);
    m_pLoose->SetSize(50, 50);
    m_pScreen->AddChild(m_pLoose);
  }
  void TearDown() override
  {
    // A screen leaves its children to their owner.
    if (m_pScreen) m_pScreen->DeleteChildren();
    m_pScreen.reset();
    TGUITest::TearDown();
  }

  // Searches the window while there is one, otherwise the screen. The cast is unchecked, so only
  // names of TTestGUIButton widgets may be passed; the label is a TTestGUIWidget and is fetched
  // with FindChild instead.
  TTestGUIButton* Button(const char* a_szName) { return static_cast<TTestGUIButton*>(m_pWindow ? m_pWindow->FindChild(a_szName) : m_pScreen->FindChild(a_szName)); }
  // Returns whether the press was taken. Without a device the event carries null, so a test that
  // wants auto-repeat has to pass one.
  TBOOL Send(TINT32 a_iDoodad, TInputInterface::EVENT_TYPE a_eType = TInputInterface::EVENT_TYPE_DOWN, TInputDevice* a_pDevice = nullptr)
  {
    const TInputInterface::InputEvent oEvent(a_pDevice, a_iDoodad, a_eType);
    return m_pScreen->ProcessInputEvent(&oEvent);
  }
  // Sends an absolute position in screen coordinates, unlike the relative EVENT_TYPE_MOTION used
  // in the acceleration test.
  TBOOL MoveTo(TINT32 a_iX, TINT32 a_iY)
  {
    const TInputInterface::InputEvent oEvent(nullptr, kMove, TInputInterface::EVENT_TYPE_POSITION, a_iX, a_iY);
    return m_pScreen->ProcessInputEvent(&oEvent);
  }

  TRecordingAudio m_oAudio;
  std::vector<std::string> m_aLog;
  std::unique_ptr<TTestGUIScreen> m_pScreen;
  // A plain pointer to a widget that goes with the screen's children. A test that takes the window
  // out and deletes it must set this to null, because Button() follows it.
  TTestGUIWindow* m_pWindow = nullptr;
  TTestGUIButton* m_pLoose = nullptr;
};

}  // namespace guiscreentest

using namespace guiscreentest;

TEST_F(TGUIScreenTest, FocusingAWindowPutsTheFocusOnItsInitialWidgetAndMarksTheChain)
{
  EXPECT_EQ(m_pScreen->GetNavigateSound(), 42);
  EXPECT_TRUE(m_pWindow->IsAttached());
  // Undirected, the focus passes through the window to its default widget, here a, since nothing
  // has been remembered yet.
  m_pScreen->SetFocus(m_pWindow, TFALSE);
  EXPECT_EQ(m_pScreen->GetFocus(), Button("a"));
  EXPECT_EQ(m_pScreen->GetFocusWindow(), m_pWindow);
  EXPECT_TRUE(m_pWindow->GetFlags() & TGUIWidget::STATE_FOCUSED);
  // The mark stops below the screen, which is not flagged although it is the root of the chain.
  EXPECT_FALSE(m_pScreen->GetFlags() & TGUIWidget::STATE_FOCUSED);
  // Directed, a window that can take the focus keeps it.
  m_pScreen->SetFocus(m_pWindow, TTRUE);
  EXPECT_EQ(m_pScreen->GetFocus(), m_pWindow);
  EXPECT_FALSE(Button("a")->GetFlags() & TGUIWidget::STATE_FOCUSED);
  // Leaving the window remembers where the focus was.
  m_pScreen->SetFocus(Button("b"), TTRUE);
  m_pScreen->SetFocus(m_pLoose, TTRUE);
  EXPECT_EQ(m_pWindow->GetRememberedFocus(), Button("b"));
  // Only buttons given the log appear in it, so the window's own turn with the focus shows up
  // merely as "a lose" with no gain after it.
  EXPECT_EQ(m_aLog, (std::vector<std::string>{"a gain", "a lose", "b gain", "b lose", "loose gain"}));
  m_pScreen->SetFocus(m_pWindow, TFALSE);
  // The remembered widget now wins over the default focus, which is still a.
  EXPECT_EQ(m_pScreen->GetFocus(), Button("b"));
}

TEST_F(TGUIScreenTest, DirectionPressesNavigateWithTheirSoundAndRepeat)
{
  m_pScreen->SetFocus(Button("a"), TTRUE);
  TRepeatDevice oDevice;
  // The event names the device, which is how the screen can start the repeats on it.
  EXPECT_TRUE(Send(kDown, TInputInterface::EVENT_TYPE_DOWN, &oDevice));
  EXPECT_EQ(m_pScreen->GetFocus(), Button("b"));
  EXPECT_EQ(m_oAudio.aSounds, (std::vector<TUINT16>{42}));
  // A release is never offered to the widgets.
  m_aLog.clear();
  EXPECT_FALSE(Send(kDown, TInputInterface::EVENT_TYPE_UP));

  // The held press repeats after 0.5 s, then every 0.25 s.
  std::vector<float> aTimes;
  // The callback below captures nothing, so the screen, the list of times and the current time all
  // reach it through a pointer to this struct. It has to stay alive until the listener is
  // disconnected.
  struct Repeats
  {
    TGUIScreen* pScreen;
    std::vector<float>* pTimes;
    float fNow;
  } oRepeats{m_pScreen.get(), &aTimes, 0.0f};
  TInputDevice::t_Emitter oEmitter(nullptr);
  TGenericListener oListener;
  oListener.Connect(oEmitter, &oRepeats,
                    [](void* a_pRepeats, void*, void* a_pEvent) {
                      Repeats* pRepeats = static_cast<Repeats*>(a_pRepeats);
                      pRepeats->pTimes->push_back(pRepeats->fNow);
                      return pRepeats->pScreen->ProcessInputEvent(static_cast<TInputInterface::InputEvent*>(a_pEvent));
                    },
                    0);
  // Eight steps of 0.125 s make one second. These fractions are exact in binary, so the times can
  // be compared for equality. The time is set before the device runs, so a repeat is recorded at
  // the end of its step.
  for (int i = 1; i <= 8; i++)
  {
    oRepeats.fNow = 0.125f * float(i);
    oDevice.ProcessEvents(oEmitter, 0.125f);
  }
  oListener.Disconnect();
  // The repeats fall on steps 4, 6 and 8.
  EXPECT_EQ(aTimes, (std::vector<float>{0.5f, 0.75f, 1.0f}));
  // b -> c, then no neighbour: no sound, not taken.
  EXPECT_EQ(m_pScreen->GetFocus(), Button("c"));
  // One sound is from the first press, a to b, and one from the repeat at 0.5 s, b to c. The
  // repeats at 0.75 s and 1.0 s find no neighbour and add none.
  EXPECT_EQ(m_oAudio.aSounds, (std::vector<TUINT16>{42, 42}));
  EXPECT_FALSE(Send(kDown));

  // A press the focus takes never reaches the screen's navigation.
  Button("c")->m_iTakes = kUp;
  // The press counts as taken because button c claims this code through m_iTakes; the focus
  // staying on c shows that no navigation followed.
  EXPECT_TRUE(Send(kUp));
  EXPECT_EQ(m_pScreen->GetFocus(), Button("c"));
  // A widget directly under the screen has no window to navigate in.
  m_pScreen->SetFocus(m_pLoose, TTRUE);
  EXPECT_FALSE(m_pScreen->Navigate(TGUIWidget::DIRECTION_SOUTH));
  // Without an audio context navigation plays nothing.
  m_pScreen->SetAudioContext(nullptr);
  m_pScreen->SetFocus(Button("a"), TTRUE);
  EXPECT_TRUE(m_pScreen->Navigate(TGUIWidget::DIRECTION_SOUTH));
  // Still the two sounds from before, although the focus has just moved from a to b.
  EXPECT_EQ(m_oAudio.aSounds.size(), 2u);
}

TEST_F(TGUIScreenTest, PointerPressesFocusWhatIsUnderThePointer)
{
  m_pScreen->SetFocus(Button("a"), TTRUE);
  // Over the label, which can't take the focus: the screen takes it and the press is consumed.
  EXPECT_TRUE(MoveTo(130, 260));
  // The point (130, 260) is (30, 160) within the window, inside the label, which spans (10, 150)
  // to (110, 180).
  EXPECT_EQ(m_pScreen->GetPointerWidget(), m_pWindow->FindChild("label"));
  m_aLog.clear();
  EXPECT_TRUE(Send(kClick));
  EXPECT_EQ(m_pScreen->GetFocus(), m_pScreen.get());
  EXPECT_EQ(m_aLog, (std::vector<std::string>{"a lose"}));
  // Over a button: the focus moves there, then the press goes up its chain.
  MoveTo(420, 120);
  EXPECT_EQ(m_pScreen->GetPointerWidget(), m_pLoose);
  m_aLog.clear();
  // False although the focus moves: nothing on the chain of the loose button consumes the press,
  // and the change of focus alone doesn't count as taking it.
  EXPECT_FALSE(Send(kClick));
  EXPECT_EQ(m_pScreen->GetFocus(), m_pLoose);
  EXPECT_EQ(m_aLog, (std::vector<std::string>{"loose gain", "loose down"}));
  EXPECT_TRUE(m_pLoose->GetFlags() & TGUIWidget::STATE_ROLLOVER);
  MoveTo(700, 500);
  // Where no child lies under the pointer, the pointer widget is the screen itself and not null.
  EXPECT_EQ(m_pScreen->GetPointerWidget(), m_pScreen.get());
  EXPECT_FALSE(m_pLoose->GetFlags() & TGUIWidget::STATE_ROLLOVER);
}

TEST_F(TGUIScreenTest, AModalWidgetConfinesFocusAndPointer)
{
  m_pScreen->PushModal(m_pWindow);
  EXPECT_EQ(m_pScreen->GetFocus(), Button("a"));
  EXPECT_EQ(m_pScreen->GetModalDepth(), 1);
  m_pScreen->SetFocus(m_pLoose, TTRUE);
  // A focus request from outside the modal widget is not ignored but redirected to the modal
  // widget, so the focus leaves a for the window. Inside it, as with button c next, requests are
  // followed as usual.
  EXPECT_EQ(m_pScreen->GetFocus(), m_pWindow);
  m_pScreen->SetFocus(Button("c"), TTRUE);
  EXPECT_EQ(m_pScreen->GetFocus(), Button("c"));
  // The pointer over the loose button, or over the window itself, is the screen's.
  MoveTo(420, 120);
  EXPECT_EQ(m_pScreen->GetPointerWidget(), m_pScreen.get());
  // Inside the window's rectangle but on none of its children.
  MoveTo(290, 290);
  EXPECT_EQ(m_pScreen->GetPointerWidget(), m_pScreen.get());
  MoveTo(120, 120);
  EXPECT_EQ(m_pScreen->GetPointerWidget(), Button("a"));
  // A pushed widget takes the focus; the window that lost it leaves the
  // stack. Hiding the top entry drops it too.
  m_pScreen->PushModal(m_pLoose);
  // One and not two: the window's entry went when the loose button took the focus.
  EXPECT_EQ(m_pScreen->GetModalDepth(), 1);
  EXPECT_EQ(m_pScreen->GetModalTop(), m_pLoose);
  EXPECT_EQ(m_pScreen->GetFocus(), m_pLoose);
  m_pLoose->SetVisible(false);
  EXPECT_EQ(m_pScreen->GetModalDepth(), 0);
  EXPECT_EQ(m_pScreen->GetFocus(), m_pScreen.get());
}

TEST_F(TGUIScreenTest, ThePointerMovesWithSpeedAndAccelerationWithinTheScreen)
{
  // With a threshold of 6, mode 1 doubles a longer move (7 gives 14, while 6 stays 6), mode 2
  // multiplies a move of 7 by four, and mode 0 leaves moves as they are. The length decides and
  // the sign is kept, so -7 gives -14. Speed scales the move and the fraction is lost: 3 * 1.5 =
  // 4.5 gives 4.
  struct Case
  {
    int iMode;
    int iMove;
    float fSpeed;
    int iMoved;
  } aCases[] = {{1, 7, 1.0f, 14}, {1, 6, 1.0f, 6}, {2, 7, 1.0f, 28}, {2, 4, 1.0f, 4}, {0, 9, 1.0f, 9}, {1, 3, 1.5f, 4}, {1, -7, 1.0f, -14}};
  for (const Case& rCase : aCases)
  {
    // Each case starts from the same point, far enough from the edges that even a move of 28 is
    // not clamped.
    m_pScreen->SetPointerPosition(100, 100);
    m_pScreen->SetAcceleration(6, rCase.iMode);
    m_pScreen->SetPointerSpeed(rCase.fSpeed);
    const TInputInterface::InputEvent oEvent(nullptr, kMove, TInputInterface::EVENT_TYPE_MOTION, rCase.iMove, 0);
    m_pScreen->ProcessInputEvent(&oEvent);
    EXPECT_EQ(m_pScreen->GetPointerX(), 100 + rCase.iMoved) << rCase.iMode << " " << rCase.iMove;
  }
  // The position is clamped to the last pixel inside 800 x 600, so x ends at 799 and y at 0. The
  // result tells whether the pointer moved: the next call clamps to the same point and returns
  // false.
  EXPECT_TRUE(m_pScreen->SetPointerPosition(5000, -3));
  EXPECT_EQ(m_pScreen->GetPointerX(), 799);
  EXPECT_EQ(m_pScreen->GetPointerY(), 0);
  EXPECT_FALSE(m_pScreen->SetPointerPosition(900, -1));
  // Showing the cursor when it was hidden puts the pointer in the middle of the screen, (800 / 2,
  // 600 / 2). The second call below finds it already visible and leaves the pointer at (1, 1).
  EXPECT_TRUE(m_pScreen->SetCursorVisible(true));
  EXPECT_EQ(m_pScreen->GetPointerX(), 400);
  EXPECT_EQ(m_pScreen->GetPointerY(), 300);
  m_pScreen->SetPointerPosition(1, 1);
  EXPECT_TRUE(m_pScreen->SetCursorVisible(true));
  EXPECT_EQ(m_pScreen->GetPointerX(), 1);
}

TEST_F(TGUIScreenTest, DetachingOrHidingFocusedWidgetsMovesFocusCaptureAndPointerOut)
{
  m_pScreen->SetFocus(Button("b"), TTRUE);
  // y = 150 is the first row of button b, so the upper edge counts as inside.
  MoveTo(120, 150);
  EXPECT_EQ(m_pScreen->GetPointerWidget(), Button("b"));
  m_pScreen->SetCapture(Button("b"));
  m_pScreen->PushModal(m_pWindow);
  // The focus is set once more after the push, so that the hiding below starts with b focused
  // inside the modal window.
  m_pScreen->SetFocus(Button("b"), TTRUE);

  // Hiding the window moves the focus to its parent, the screen.
  m_pWindow->SetVisible(false);
  EXPECT_EQ(m_pScreen->GetFocus(), m_pScreen.get());
  EXPECT_EQ(m_pScreen->GetModalDepth(), 0);
  // The pointer has not moved; hiding what lay beneath it is enough to change the widget it is
  // over.
  EXPECT_EQ(m_pScreen->GetPointerWidget(), m_pScreen.get());
  m_pWindow->SetVisible(true);
  // Showing the window again doesn't bring the focus back to it.
  EXPECT_EQ(m_pScreen->GetFocus(), m_pScreen.get());

  // Removing the window drops the capture inside it.
  m_pScreen->SetFocus(Button("c"), TTRUE);
  // Removing a child doesn't destroy it, so from here on the test owns the window and has to
  // delete it. The member is cleared first, which leaves Button() with no dead window to search.
  TTestGUIWindow* pWindow = m_pWindow;
  m_pScreen->RemoveChild(pWindow);
  EXPECT_EQ(m_pScreen->GetFocus(), m_pScreen.get());
  EXPECT_EQ(m_pScreen->GetCapture(), nullptr);
  m_pWindow = nullptr;
  pWindow->Delete();
  // The focus is on the screen, so there is no window in which the press could navigate.
  EXPECT_FALSE(Send(kDown));
}

TEST_F(TGUIScreenTest, AFrameSuspendedByAWidgetEndsWithTheCursorAfterItContinues)
{
  testsupport::TRecordingDisplayContext oContext;
  m_pScreen->SetDisplayContext(&oContext);
  TGUITextureSection* pCursor = AddSection("Cursor", 16, 16);
  m_pScreen->SetCursor(pCursor, 2, 3);
  // Showing the cursor centres the pointer at (400, 300), from which the drawn position is checked
  // below.
  m_pScreen->SetCursorVisible(true);
  std::vector<intptr_t> aFrames;
  TGenericListener oListener;
  oListener.Connect(m_pScreen->GetFrameEmitter(), &aFrames,
                    [](void* a_pFrames, void*, void* a_pData) {
                      static_cast<std::vector<intptr_t>*>(a_pFrames)->push_back(reinterpret_cast<intptr_t>(a_pData));
                      return TTRUE;
                    },
                    0);
  // Button c interrupts the frame while it is being drawn, so Render returns before the frame is
  // finished.
  Button("c")->m_bSuspend = true;
  m_pScreen->Render();
  // The emitter sends 0 at the start of a frame and 1 at its end. Until the end no section has
  // been drawn, because the cursor comes last.
  EXPECT_EQ(aFrames, (std::vector<intptr_t>{0}));
  EXPECT_TRUE(oContext.Calls(testsupport::TRecordingDisplayContext::Kind::Section).empty());
  m_pScreen->ContinueRender();
  EXPECT_EQ(aFrames, (std::vector<intptr_t>{0, 1}));
  const auto aSections = oContext.Calls(testsupport::TRecordingDisplayContext::Kind::Section);
  ASSERT_EQ(aSections.size(), 1u);
  // The cursor is offset by its hot spot (2, 3) from the pointer: 400 - 2 = 398 and 300 - 3 = 297.
  EXPECT_EQ(aSections[0].oRect.x, 398);
  EXPECT_EQ(aSections[0].oRect.y, 297);
  // Back at zero, so the interrupted frame left no clip region behind.
  EXPECT_EQ(oContext.GetRegionIndex(), 0);
  // The callback writes to aFrames, so it is disconnected while the vector still exists.
  oListener.Disconnect();
}

// Uses the base fixture and not the screen one, because its screen must be made after the sound
// factory has been removed.
TEST_F(TGUITest, ScreensWithoutSoundsPlayNothingAndDeepTreesStopAtTheChainLength)
{
  Manager().SetSoundFactory(nullptr);
  TTestGUIScreen oScreen;
  EXPECT_EQ(oScreen.GetNavigateSound(), TGUIScreen::NO_SOUND);
  EXPECT_EQ(oScreen.GetNavigateFailSound(), TGUIScreen::NO_SOUND);

  // A chain of 40 widgets: the transitions follow only 32 of them.
  TTestGUIWindow* pWindow = new TTestGUIWindow("deep");
  oScreen.AddChild(pWindow);
  TGUIWidget* pParent = pWindow;
  std::vector<TTestGUIButton*> aChain;
  for (int i = 0; i < 40; i++)
  {
    aChain.push_back(new TTestGUIButton(("w" + std::to_string(i)).c_str()));
    pParent->AppendChild(aChain.back());
    pParent = aChain.back();
  }
  // aChain[38] is the direct parent of aChain[39], yet at this depth the capped chains give no
  // common ancestor. Near the top, as in the next line, the ancestor is found, and a widget counts
  // as its own ancestor.
  EXPECT_EQ(TGUIScreen::FindCommonAncestor(aChain[39], aChain[38]), nullptr);
  EXPECT_EQ(TGUIScreen::FindCommonAncestor(aChain[5], aChain[3]), aChain[3]);
  EXPECT_EQ(TGUIScreen::FindCommonAncestor(aChain[3], aChain[3]), aChain[3]);
  // Nothing is checked afterwards; the call only has to get through a path longer than the cap.
  TGUIScreen::TransitionPointer(aChain[39], pWindow, &TGUIWidget::OnPointerLeave, &TGUIWidget::OnPointerEnter);
  oScreen.SetFocus(aChain[39], TTRUE);
  EXPECT_EQ(oScreen.GetFocus(), aChain[39]);
  oScreen.SetFocus(aChain[2], TTRUE);
  EXPECT_EQ(oScreen.GetFocus(), aChain[2]);
  // The deep widget must lose its mark even though its chain to the window is longer than the
  // transitions follow.
  EXPECT_FALSE(aChain[39]->GetFlags() & TGUIWidget::STATE_FOCUSED);
  EXPECT_FALSE(oScreen.Navigate(TGUIWidget::DIRECTION_NORTH));
  // The screen is a local object and doesn't delete its children, so this has to come before the
  // end of the test.
  oScreen.DeleteChildren();
}
