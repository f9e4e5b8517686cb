// The main window: its creation, pausing and resuming the system on focus
// changes, closing, swallowed system commands, sticky keys, and the
// "-nopause" and "-background" modes (run in processes of their own).
#include <cstring>
#include <string>
#include <vector>

#include "../DX8TestSupport.h"
#include "Platform/Windows/TMSWindow.h"

using namespace Vorlen;
using namespace dx8test;

namespace {

// The match is a case-sensitive substring search over the whole command line, program path
// included, so the option counts wherever it stands.
bool CommandLineHas(const char* a_szOption)
{
  return strstr(GetCommandLineA(), a_szOption) != nullptr;
}

DWORD StickyKeys()
{
  // The size member has to be filled in before the call; the API uses it to recognise the
  // structure.
  STICKYKEYS oKeys = {sizeof(STICKYKEYS), 0};
  SystemParametersInfoA(SPI_GETSTICKYKEYS, sizeof(oKeys), &oKeys, 0);
  return oKeys.dwFlags;
}

void SetStickyKeys(DWORD a_uiFlags)
{
  STICKYKEYS oKeys = {sizeof(STICKYKEYS), a_uiFlags};
  // The last argument of 0 keeps the change out of the user profile and broadcasts nothing.
  SystemParametersInfoA(SPI_SETSTICKYKEYS, sizeof(oKeys), &oKeys, 0);
}

// None of these flags turns sticky keys on. The value is nonzero, so it can be told apart from the
// 0 expected while the window is active.
constexpr DWORD kUserStickyKeys = SKF_AVAILABLE | SKF_HOTKEYACTIVE | SKF_CONFIRMHOTKEY;

// A render interface with a windowed display, made with the user's
// sticky-keys settings in place.
class TWindowTest : public TDX8Test
{
protected:
  void SetUp() override
  {
    TDX8Test::SetUp();
    // These flags must be set before the window exists, because the tests expect exactly this
    // value back on deactivation and on destruction.
    SetStickyKeys(kUserStickyKeys);
    m_pRenderer = new TRenderD3DInterface;
    ASSERT_TRUE(m_pRenderer->Create("Pastrel"));
    ASSERT_TRUE(m_pRenderer->CreateDisplay(Params(640, 480, 32, 0, m_bWindowed)));
    DrainMessages();
    // This copy of the handle outlives Destroy(), after which GetHWND() returns null, so a test
    // can still ask Windows whether the window exists.
    m_hWnd = Window()->GetHWND();
  }

  void TearDown() override
  {
    // The flag is static and would carry over into the next test. Clearing it can carry out a
    // deferred pause, so it happens while the renderer still exists.
    TMSWindow::SetDevRequestPending(TFALSE);
    delete m_pRenderer;
    TDX8Test::TearDown();
  }

  TMSWindow* Window() const { return m_pRenderer->GetMSWindow(); }
  DWORD Style() const { return DWORD(GetWindowLongA(m_hWnd, GWL_STYLE)); }

  // SetUp() reads this when it creates the display, so changing it in a test body has no effect on
  // the window already made.
  bool m_bWindowed = true;
  TRenderD3DInterface* m_pRenderer = nullptr;
  HWND m_hWnd = nullptr;
};

}  // namespace

TEST(TMSWindowClass, TheWindowIsARunTimeClass)
{
  EXPECT_STREQ(TGetClass(TMSWindow).GetName(), "TMSWindow");
  EXPECT_EQ(TGetClass(TMSWindow).GetParent(), &TGetClass(TObject));
  EXPECT_EQ(TGetClass(TMSWindow).GetVersionMajor(), 0);
  EXPECT_EQ(TGetClass(TMSWindow).GetVersionMinor(), 1);
  // An object made through the run-time class has had no window created yet, hence the null handle
  // and owner and the default states below.
  TObject* pObject = TGetClass(TMSWindow).CreateObject();
  ASSERT_NE(pObject, nullptr);
  TMSWindow* pWindow = static_cast<TMSWindow*>(pObject);
  EXPECT_EQ(pWindow->GetHWND(), nullptr);
  EXPECT_EQ(pWindow->GetOwner(), nullptr);
  EXPECT_TRUE(pWindow->IsWindowed());
  EXPECT_FALSE(pWindow->IsClosed());
  pObject->Delete();
}

TEST_F(TWindowTest, TheWindowIsAPopUpWithACaption)
{
  // Masking first means that these bits must all be set while other style bits are ignored.
  EXPECT_EQ(Style() & (WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VISIBLE),
            WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VISIBLE);
  EXPECT_EQ(Style() & WS_SYSMENU, 0u);
  EXPECT_EQ(DWORD(GetWindowLongA(m_hWnd, GWL_EXSTYLE)) & (WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW), 0u);
  EXPECT_EQ(reinterpret_cast<TMSWindow*>(GetWindowLongPtrA(m_hWnd, GWLP_USERDATA)), Window());
  EXPECT_EQ(Window()->GetOwner(), m_pRenderer);
  EXPECT_EQ(GetActiveWindow(), m_hWnd);

  // Destroying it unregisters the class.
  Window()->Destroy();
  EXPECT_FALSE(IsWindow(m_hWnd));
  EXPECT_EQ(Window()->GetHWND(), nullptr);
  EXPECT_TRUE(Window()->IsClosed());
  WNDCLASSA oClass = {};
  oClass.lpfnWndProc = &DefWindowProcA;
  oClass.hInstance = GetModuleHandleA(nullptr);
  oClass.lpszClassName = "TRenderD3DInterface";
  // Registering a name that the module already holds returns 0, so a nonzero result proves that
  // Destroy() released the class. The name is then freed again for the windows of later tests.
  EXPECT_NE(RegisterClassA(&oClass), 0);
  UnregisterClassA("TRenderD3DInterface", GetModuleHandleA(nullptr));
}

TEST_F(TWindowTest, AFocusLossPausesOnceAndReactivationResumes)
{
  TPauseRecord oPauses;
  Win32Layer::SimulateFocusLoss();
  EXPECT_TRUE(m_pRenderer->Update(0.016f));
  EXPECT_TRUE(g_oSystemManager.IsPaused());
  // A single entry shows that the pause was announced once, however many messages the focus change
  // brought.
  EXPECT_EQ(oPauses.m_aEvents, (std::vector<bool>{true}));
  // A windowed game keeps its device.
  EXPECT_FALSE(m_pRenderer->IsDeviceLost());

  // The next frame shows the system menu and returns; the one after waits.
  EXPECT_TRUE(m_pRenderer->Update(0.016f));
  EXPECT_NE(Style() & WS_SYSMENU, 0u);
  Win32Layer::SimulateFocusGain(m_hWnd);
  // WM_NULL does nothing by itself, but it gives the waiting Update() a message to wake up for.
  PostMessageA(m_hWnd, WM_NULL, 0, 0);
  EXPECT_TRUE(m_pRenderer->Update(0.016f));
  EXPECT_FALSE(g_oSystemManager.IsPaused());
  EXPECT_EQ(oPauses.m_aEvents, (std::vector<bool>{true, false}));
  EXPECT_EQ(Style() & WS_SYSMENU, 0u);
}

TEST_F(TWindowTest, APausedWindowWaitsUntilTheQuitMessage)
{
  g_oSystemManager.Pause(TTRUE);
  // The first paused update returns after showing the system menu; the second one waits. The quit
  // message must therefore be queued before that second call.
  Window()->Update();
  PostQuitMessage(0);
  Window()->Update();
  EXPECT_TRUE(Window()->IsClosed());
  // A closed window pumps nothing more.
  PostMessageA(m_hWnd, WM_NULL, 0, 0);
  Window()->Update();
  MSG oMsg;
  // Peeking without removal finds the WM_NULL still queued. Had Update() pumped messages after
  // closing, it would be gone.
  EXPECT_TRUE(PeekMessageA(&oMsg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_TRUE(IsWindow(m_hWnd));
}

TEST_F(TWindowTest, ClosingAsksTheRendererToExitAndEndsTheProgram)
{
  // The close box.
  Win32Layer::SimulateClose(m_hWnd);
  EXPECT_FALSE(m_pRenderer->Update(0.016f));
  EXPECT_TRUE(TSystemManager::Quitted());
  EXPECT_TRUE(IsWindow(m_hWnd));

  // The close message itself.
  TSystemManager::ms_bQuitted = TFALSE;
  // Default handling of WM_CLOSE would destroy the window, so the window surviving shows that the
  // message was handled here.
  EXPECT_EQ(SendMessageA(m_hWnd, WM_CLOSE, 0, 0), 0);
  EXPECT_TRUE(TSystemManager::Quitted());
  EXPECT_TRUE(IsWindow(m_hWnd));
}

TEST_F(TWindowTest, ScreenSaverAndMonitorPowerCommandsAreSwallowed)
{
  EXPECT_EQ(SendMessageA(m_hWnd, WM_SYSCOMMAND, SC_SCREENSAVE, 0), 0);
  EXPECT_EQ(SendMessageA(m_hWnd, WM_SYSCOMMAND, SC_MONITORPOWER, 2), 0);
  EXPECT_FALSE(IsIconic(m_hWnd));
  EXPECT_FALSE(TSystemManager::Quitted());
  // Other commands get the default handling.
  SendMessageA(m_hWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(m_hWnd));
}

TEST_F(TWindowTest, MouseAndCursorMessages)
{
  EXPECT_EQ(SendMessageA(m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(10, 20)), 1);
  D3D8Layer::ClearCalls();
  // Hiding the cursor first makes the later check meaningful: it can be visible again only if
  // WM_SETCURSOR showed it.
  m_pRenderer->GetDirect3DDevice()->ShowCursor(FALSE);
  SendMessageA(m_hWnd, WM_SETCURSOR, WPARAM(m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_TRUE(D3D8Layer::IsCursorVisible(m_pRenderer->GetDirect3DDevice()));
}

TEST_F(TWindowTest, StickyKeysAreOffWhileTheGameIsActive)
{
  // Creating the window already activated it, so the shortcut flags are cleared before any message
  // is sent here.
  EXPECT_EQ(StickyKeys(), 0u);
  SendMessageA(m_hWnd, WM_ACTIVATE, WA_INACTIVE, 0);
  EXPECT_EQ(StickyKeys(), kUserStickyKeys);
  SendMessageA(m_hWnd, WM_ACTIVATE, WA_CLICKACTIVE, 0);
  EXPECT_EQ(StickyKeys(), 0u);
  // Destroying the window gives the user's settings back.
  Window()->Destroy();
  // The window was last told it is active, so this restore comes from Destroy() and not from a
  // deactivation.
  EXPECT_EQ(StickyKeys(), kUserStickyKeys);
}

TEST_F(TWindowTest, APendingDevRequestDefersThePause)
{
  TPauseRecord oPauses;
  TMSWindow::SetDevRequestPending(TTRUE);
  SendMessageA(m_hWnd, WM_ACTIVATEAPP, FALSE, 0);
  EXPECT_FALSE(g_oSystemManager.IsPaused());
  TMSWindow::SetDevRequestPending(TFALSE);
  // Clearing the flag carries out the pause that was held back; no further window message is
  // needed.
  EXPECT_TRUE(g_oSystemManager.IsPaused());
  EXPECT_EQ(oPauses.m_aEvents, (std::vector<bool>{true}));

  // A reactivation before the request ends cancels the pending pause.
  g_oSystemManager.Pause(TFALSE);
  oPauses.m_aEvents.clear();
  TMSWindow::SetDevRequestPending(TTRUE);
  SendMessageA(m_hWnd, WM_ACTIVATEAPP, FALSE, 0);
  SendMessageA(m_hWnd, WM_ACTIVATEAPP, TRUE, 0);
  TMSWindow::SetDevRequestPending(TFALSE);
  EXPECT_FALSE(g_oSystemManager.IsPaused());
  // The single false is the resume from the reactivation. A pause still pending would have added a
  // true when the flag was cleared.
  EXPECT_EQ(oPauses.m_aEvents, (std::vector<bool>{false}));
}

TEST_F(TWindowTest, AWindowedSizeGrowsByTheFrame)
{
  Window()->SetPosition(30, 40, 320, 200);
  RECT oWindow, oClient;
  GetWindowRect(m_hWnd, &oWindow);
  GetClientRect(m_hWnd, &oClient);
  EXPECT_EQ(oWindow.left, 30);
  EXPECT_EQ(oWindow.top, 40);
  EXPECT_EQ(oClient.right, 320);
  EXPECT_EQ(oClient.bottom, 200);
  RECT oFrame = {0, 0, 320, 200};
  // This turns the 320 by 200 client area into the outer size for the current styles, which is the
  // width the window must have.
  AdjustWindowRectEx(&oFrame, Style(), FALSE, DWORD(GetWindowLongA(m_hWnd, GWL_EXSTYLE)));
  EXPECT_EQ(oWindow.right - oWindow.left, oFrame.right - oFrame.left);

  // Full screen: the size as given.
  Window()->SetFullscreen();
  Window()->SetPosition(0, 0, 320, 200);
  GetWindowRect(m_hWnd, &oWindow);
  EXPECT_EQ(oWindow.right - oWindow.left, 320);
}

// Command-line modes

TEST_F(TWindowTest, CommandLineWithoutModes)
{
  // Each mode depends on the process's command line, so tests for other modes skip themselves in
  // this process.
  if (CommandLineHas("-nopause") || CommandLineHas("-background")) GTEST_SKIP();
  EXPECT_FALSE(TMSWindow::IsNoPauseMode());
  EXPECT_FALSE(TMSWindow::IsBackgroundMode());
}

TEST_F(TWindowTest, CommandLineNoPauseKeepsTheEngineRunning)
{
  if (!CommandLineHas("-nopause")) GTEST_SKIP();
  EXPECT_TRUE(TMSWindow::IsNoPauseMode());
  TPauseRecord oPauses;
  Win32Layer::SimulateFocusLoss();
  m_pRenderer->Update(0.016f);
  EXPECT_FALSE(g_oSystemManager.IsPaused());
  EXPECT_TRUE(oPauses.m_aEvents.empty());
  // The sticky-keys shortcut is still given back on deactivation.
  EXPECT_EQ(StickyKeys(), kUserStickyKeys);
}

// This uses the base fixture because the window's place has to be checked between Create() and
// CreateDisplay(), which the window fixture runs together.
TEST_F(TDX8Test, CommandLineBackgroundKeepsTheWindowOutOfSight)
{
  if (!CommandLineHas("-background")) GTEST_SKIP();
  EXPECT_TRUE(TMSWindow::IsBackgroundMode());
  SetStickyKeys(kUserStickyKeys);
  POINT oCursorBefore = {123, 45};
  SetCursorPos(oCursorBefore.x, oCursorBefore.y);

  TPauseRecord oPauses;
  {
    TRenderD3DInterface oRenderer;
    ASSERT_TRUE(oRenderer.Create("Pastrel"));
    HWND hWnd = oRenderer.GetMSWindow()->GetHWND();
    EXPECT_EQ(DWORD(GetWindowLongA(hWnd, GWL_EXSTYLE)) & (WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW), WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW);
    EXPECT_NE(GetActiveWindow(), hWnd);
    RECT oWindow;
    GetWindowRect(hWnd, &oWindow);
    EXPECT_EQ(oWindow.left, GetSystemMetrics(SM_XVIRTUALSCREEN) - 4096);
    EXPECT_EQ(oWindow.top, GetSystemMetrics(SM_YVIRTUALSCREEN) - 4096);

    // Placing it for a display keeps it off the virtual screen; the cursor
    // stays where it was.
    ASSERT_TRUE(oRenderer.CreateDisplay(Params(640, 480, 32, 0, false)));
    GetWindowRect(hWnd, &oWindow);
    // With the virtual screen starting at 0, a 640 by 480 window goes to x = -896 and y = -736.
    // Its right edge is then at -256, clear of the screen.
    EXPECT_EQ(oWindow.left, GetSystemMetrics(SM_XVIRTUALSCREEN) - 640 - 256);
    EXPECT_EQ(oWindow.top, GetSystemMetrics(SM_YVIRTUALSCREEN) - 480 - 256);
    POINT oCursor;
    GetCursorPos(&oCursor);
    EXPECT_EQ(oCursor.x, oCursorBefore.x);
    EXPECT_EQ(oCursor.y, oCursorBefore.y);

    // Never paused, even in full screen; the device stays.
    SendMessageA(hWnd, WM_ACTIVATEAPP, FALSE, 0);
    SendMessageA(hWnd, WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_FALSE(g_oSystemManager.IsPaused());
    EXPECT_FALSE(oRenderer.IsDeviceLost());
    EXPECT_TRUE(oPauses.m_aEvents.empty());
    // Sticky keys are never touched.
    SendMessageA(hWnd, WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(StickyKeys(), kUserStickyKeys);
    DrainMessages();
  }
  EXPECT_EQ(StickyKeys(), kUserStickyKeys);
}
