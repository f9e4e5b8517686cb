// Input with the game window: the machine's keyboard and mouse read from
// SDL events while the window has the focus, the mouse cursor kept inside
// the display, and the devices reset when a full-screen device is lost.
#include <SDL.h>

#include <vector>

#include "../DX8TestSupport.h"
#include "DInput8/DInput8Layer.h"
#include "Platform/Windows/TInputDXDeviceKeyboard.h"
#include "Platform/Windows/TInputDXDeviceMouse.h"
#include "Platform/Windows/TInputDXInterface.h"
#include "Platform/Windows/TMSWindow.h"
#include "XInput/XInputLayer.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;
using namespace dx8test;

namespace {

// One input event reduced to what the tests compare: the key, button or axis, and what happened to
// it.
struct Seen
{
  TINT32 iDoodad;
  TInputInterface::EVENT_TYPE eType;
};

// The input interface is not made in SetUp: each test first chooses scripted or real devices and
// creates its display, then calls CreateInput.
class TInputWindowTest : public TDX8Test
{
protected:
  void SetUp() override
  {
    TDX8Test::SetUp();
    m_pRenderer = new TRenderD3DInterface;
    ASSERT_TRUE(m_pRenderer->Create("Pastrel"));
  }

  void TearDown() override
  {
    // The listener is connected to an emitter of m_pInput, so it lets go first, and the input goes
    // before the renderer whose window it reads. The assertion count is checked last, so that it
    // covers the teardown too.
    m_oListener.Disconnect();
    delete m_pInput;
    delete m_pRenderer;
    DInput8Layer::SetScripted(false);
    XInputLayer::SetScripted(false);
    TDX8Test::TearDown();
    EXPECT_EQ(m_oAsserts.Count(), 0);
  }

  void CreateInput()
  {
    m_pInput = new TInputDXInterface;
    ASSERT_TRUE(m_pInput->Initialise());
    m_oListener.Connect(m_pInput->GetInputEventEmitter(), this, &TInputWindowTest::OnEvent, 0);
  }

  // Runs one input frame and returns only that frame's events. Devices are acquired again each
  // time because they drop out when the focus goes.
  std::vector<Seen> Frame()
  {
    m_aSeen.clear();
    m_pInput->AcquireAll();
    m_pInput->ProcessEvents(1.0f / 60.0f);
    return m_aSeen;
  }

  HWND Window() const { return m_pRenderer->GetMSWindow()->GetHWND(); }

  static TBOOL OnEvent(TInputWindowTest* a_pThis, TInputInterface*, TInputInterface::InputEvent* a_pEvent)
  {
    // Position events are left out so that tests can expect exact numbers of events; mouse motion
    // still shows as an event of the cursor axis.
    if (a_pEvent->GetEventType() != TInputInterface::EVENT_TYPE_POSITION)
      a_pThis->m_aSeen.push_back(Seen{a_pEvent->GetDoodad(), a_pEvent->GetEventType()});
    return TTRUE;
  }

  testsupport::TAssertCounter m_oAsserts;
  TRenderD3DInterface* m_pRenderer = nullptr;
  TInputDXInterface* m_pInput = nullptr;
  std::vector<Seen> m_aSeen;
  TListener<TInputWindowTest, TInputInterface, TInputInterface::InputEvent> m_oListener;
};

// Queues a key event as if the window had received it. SDL copies the event, so the local may go.
// It reaches the input code once the renderer's Update has pumped the queue.
void PushKey(SDL_Window* a_pWindow, SDL_Scancode a_eKey, bool a_bDown)
{
  SDL_Event oEvent = {};
  oEvent.type = a_bDown ? SDL_KEYDOWN : SDL_KEYUP;
  oEvent.key.windowID = SDL_GetWindowID(a_pWindow);
  oEvent.key.state = a_bDown ? SDL_PRESSED : SDL_RELEASED;
  oEvent.key.keysym.scancode = a_eKey;
  SDL_PushEvent(&oEvent);
}

}  // namespace

TEST_F(TInputWindowTest, TheMachinesKeyboardAndMouseAreReadWhileTheWindowHasTheFocus)
{
  DInput8Layer::SetScripted(false);
  XInputLayer::SetScripted(false);
  ASSERT_TRUE(m_pRenderer->CreateDisplay(Params(640, 480, 32, 0, true)));
  // The focus change takes effect through the window's messages, hence the Update before the
  // check.
  Win32Layer::SimulateFocusGain(Window());
  m_pRenderer->Update(0.016f);
  ASSERT_EQ(GetForegroundWindow(), Window());
  CreateInput();
  EXPECT_EQ(m_pInput->GetMainWindow(), Window());
  ASSERT_NE(m_pInput->GetDeviceByIndex<TInputDXDeviceKeyboard>(0), nullptr);
  ASSERT_NE(m_pInput->GetDeviceByIndex<TInputDXDeviceMouse>(0), nullptr);
  // Discards whatever the first acquisition reports, so that the next frame holds only the events
  // pushed below.
  Frame();

  SDL_Window* pWindow = Win32Layer::GetSDLWindow(Window());
  PushKey(pWindow, SDL_SCANCODE_SPACE, true);
  SDL_Event oEvent = {};
  oEvent.type = SDL_MOUSEBUTTONDOWN;
  oEvent.button.windowID = SDL_GetWindowID(pWindow);
  oEvent.button.button = SDL_BUTTON_LEFT;
  oEvent.button.state = SDL_PRESSED;
  SDL_PushEvent(&oEvent);
  // The event is a union, so it is cleared before the button fields are reused for motion.
  oEvent = {};
  oEvent.type = SDL_MOUSEMOTION;
  oEvent.motion.windowID = SDL_GetWindowID(pWindow);
  oEvent.motion.xrel = 3;
  oEvent.motion.yrel = 4;
  SDL_PushEvent(&oEvent);
  // The window layer pumps SDL's queue as it always does.
  m_pRenderer->Update(0.016f);

  std::vector<Seen> aSeen = Frame();
  // Three events in device order: the keyboard's space bar, then the mouse's button and its
  // movement.
  ASSERT_EQ(aSeen.size(), 3u);
  EXPECT_EQ(aSeen[0].iDoodad, TInputDeviceKeyboard::KEY_SPACE);
  EXPECT_EQ(aSeen[0].eType, TInputInterface::EVENT_TYPE_DOWN);
  EXPECT_EQ(aSeen[1].iDoodad, TInputDeviceMouse::BUTTON_1);
  EXPECT_EQ(aSeen[2].iDoodad, TInputDeviceMouse::AXIS_CURSOR);

  // Without the focus nothing is read; the key released meanwhile is
  // reported when the focus returns.
  Win32Layer::SimulateFocusLoss();
  m_pRenderer->Update(0.016f);
  // Clears a pause left by the focus loss, so that the missing focus alone accounts for the empty
  // frame.
  g_oSystemManager.Pause(TFALSE);
  PushKey(pWindow, SDL_SCANCODE_SPACE, false);
  EXPECT_TRUE(Frame().empty());
  EXPECT_FALSE(m_pInput->GetDeviceByIndex<TInputDXDeviceKeyboard>(0)->IsAcquired());
  Win32Layer::SimulateFocusGain(Window());
  // WM_NULL does nothing itself; it gives the following Update a message to handle.
  PostMessageA(Window(), WM_NULL, 0, 0);
  m_pRenderer->Update(0.016f);
  aSeen = Frame();
  // Only the change since the last read is reported: space was down then and is up now, so there
  // is one event.
  ASSERT_EQ(aSeen.size(), 1u);
  EXPECT_EQ(aSeen[0].iDoodad, TInputDeviceKeyboard::KEY_SPACE);
  EXPECT_EQ(aSeen[0].eType, TInputInterface::EVENT_TYPE_UP);
}

TEST_F(TInputWindowTest, TheMouseCursorStaysOnTheDisplay)
{
  // The scripted mouse is added before CreateInput, so that it is there when the devices are
  // looked up.
  DInput8Layer::SetScripted(true);
  XInputLayer::SetScripted(true);
  DInput8Layer::DeviceDesc oMouse;
  oMouse.eKind = DInput8Layer::DeviceKind::Mouse;
  const int iMouse = DInput8Layer::AddDevice(oMouse);
  ASSERT_TRUE(m_pRenderer->CreateDisplay(Params(640, 480, 32, 0, true)));
  CreateInput();
  TInputDXDeviceMouse* pMouse = m_pInput->GetDeviceByIndex<TInputDXDeviceMouse>(0);
  ASSERT_NE(pMouse, nullptr);
  Frame();

  // Windowed: the cursor may leave the display until the window sees a move.
  DInput8Layer::MouseMotion(iMouse, 5000, -5000);
  Frame();
  EXPECT_GT(pMouse->GetCursorX(), 640);
  EXPECT_LT(pMouse->GetCursorY(), 0);
  // SendMessageA calls the window procedure directly, so no Update is needed. The message's own
  // position (10, 20) is not taken over; it only causes the cursor to be pulled back to the
  // nearest edge, 640 and 0.
  EXPECT_EQ(SendMessageA(Window(), WM_MOUSEMOVE, 0, MAKELPARAM(10, 20)), 1);
  EXPECT_EQ(pMouse->GetCursorX(), 640);
  EXPECT_EQ(pMouse->GetCursorY(), 0);
}

TEST_F(TInputWindowTest, FullScreenKeepsTheCursorInsideAndALostDeviceResetsTheDevices)
{
  DInput8Layer::SetScripted(true);
  XInputLayer::SetScripted(true);
  DInput8Layer::DeviceDesc oDesc;
  oDesc.eKind = DInput8Layer::DeviceKind::Mouse;
  const int iMouse = DInput8Layer::AddDevice(oDesc);
  oDesc.eKind = DInput8Layer::DeviceKind::Keyboard;
  const int iKeyboard = DInput8Layer::AddDevice(oDesc);
  ASSERT_TRUE(m_pRenderer->CreateDisplay(Params(800, 600, 32, 0, false)));
  Win32Layer::SimulateFocusGain(Window());
  m_pRenderer->Update(0.016f);
  CreateInput();
  TInputDXDeviceMouse* pMouse = m_pInput->GetDeviceByIndex<TInputDXDeviceMouse>(0);
  TInputDXDeviceKeyboard* pKeyboard = m_pInput->GetDeviceByIndex<TInputDXDeviceKeyboard>(0);
  ASSERT_TRUE(pMouse && pKeyboard);
  Frame();
  // Full screen needs no window message: the cursor is inside after each frame. Horizontally, 3000
  // stops at the right edge, 800; -9000 stops at 0; and 200 then ends at exactly 200. Motion
  // beyond an edge is thus dropped and not stored up.
  for (LONG iStep : {3000, -9000, 200})
  {
    DInput8Layer::MouseMotion(iMouse, iStep, iStep);
    Frame();
    EXPECT_GE(pMouse->GetCursorX(), 0);
    EXPECT_LE(pMouse->GetCursorX(), 800);
    EXPECT_GE(pMouse->GetCursorY(), 0);
    EXPECT_LE(pMouse->GetCursorY(), 600);
  }
  EXPECT_EQ(pMouse->GetCursorX(), 200);

  DInput8Layer::Key(iKeyboard, DIK_A, true);
  Frame();
  // Gives the reset a running repeat to clear, with its key still held.
  pKeyboard->StartRepeat(TInputDeviceKeyboard::KEY_A, 1.0f, 1.0f);
  // Losing the focus in full screen loses the device, which Update notices. Both devices must then
  // be released and the repeat gone, or the key would go on repeating without its release being
  // seen.
  Win32Layer::SimulateFocusLoss();
  m_pRenderer->Update(0.016f);
  EXPECT_TRUE(m_pRenderer->IsDeviceLost());
  EXPECT_FALSE(pKeyboard->IsAcquired());
  EXPECT_FALSE(pMouse->IsAcquired());
  EXPECT_EQ(pKeyboard->GetNumRepeats(), 0);
}
