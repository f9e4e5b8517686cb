/*
 * Tests the window layer that turns SDL windows, events, displays and clipboard into their Win32
 * counterparts. The fixture registers one window class whose procedure logs each message and then
 * passes it on to default processing. A test creates windows, calls Win32 functions or pushes SDL
 * events, pumps the queue and compares the log with the expected order. The log, the active window
 * and the class are shared by the whole process, so TearDown destroys the windows, drains the
 * queue and clears the log. The tests after the fixture's own cover parameters, message boxes,
 * accelerators, clipboard and cursor without this log.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "Win32/Win32.h"
#include "Win32/Win32Layer.h"
#include "Win32/Win32Window.h"
#include "Win32/Win32WindowLayer.h"

namespace {

// The window layer starts SDL's video on first use: make it the dummy driver.
const bool s_bDummyVideo = (setenv("SDL_VIDEODRIVER", "dummy", 1), true);

// One message as the procedure received it. An lParam that pointed to data, as for WM_CREATE, must
// not be followed later: the data is only there during the call.
struct Seen
{
  HWND hWnd;
  UINT uiMessage;
  WPARAM wParam;
  LPARAM lParam;
};

// Filled by RecordingProc for all windows together, so the order across windows can be checked
// too.
std::vector<Seen> s_aSeen;
bool s_bSwallowClose = false;  // handle WM_CLOSE like the game: no default
LPVOID s_pCreateParam = nullptr;

// Logs before default processing. A message that DefWindowProcA sends from inside therefore stands
// after the one that caused it, such as WM_CLOSE after WM_SYSCOMMAND.
LRESULT CALLBACK RecordingProc(HWND a_hWnd, UINT a_uiMessage, WPARAM a_wParam, LPARAM a_lParam)
{
  // The creation data must be read now, while the pointer in lParam is still valid.
  if (a_uiMessage == WM_CREATE) s_pCreateParam = reinterpret_cast<CREATESTRUCTA*>(a_lParam)->lpCreateParams;
  s_aSeen.push_back({a_hWnd, a_uiMessage, a_wParam, a_lParam});
  // Without the default, WM_CLOSE does not destroy the window.
  if (a_uiMessage == WM_CLOSE && s_bSwallowClose) return 0;
  return DefWindowProcA(a_hWnd, a_uiMessage, a_wParam, a_lParam);
}

// Leaves out WM_SETCURSOR, which accompanies mouse input. Indexes into the result match s_aSeen
// only when none was logged.
std::vector<UINT> Messages()
{
  std::vector<UINT> aMessages;
  for (const Seen& rSeen : s_aSeen)
    if (rSeen.uiMessage != WM_SETCURSOR) aMessages.push_back(rSeen.uiMessage);
  return aMessages;
}

// Returns the first match, or null if there is none. The pointer leads into s_aSeen, so it is
// stale once the log grows or is cleared.
const Seen* Win32WindowFind(UINT a_uiMessage)
{
  for (const Seen& rSeen : s_aSeen)
    if (rSeen.uiMessage == a_uiMessage) return &rSeen;
  return nullptr;
}

// Pumps like the game's main window: take, translate, dispatch.
int PumpAll()
{
  MSG oMsg;
  int iCount = 0;
  while (PeekMessageA(&oMsg, nullptr, 0, 0, PM_REMOVE))
  {
    // WM_QUIT has been taken off the queue by now, but is neither dispatched nor counted; messages
    // behind it stay queued.
    if (oMsg.message == WM_QUIT) break;
    TranslateMessage(&oMsg);
    DispatchMessageA(&oMsg);
    iCount++;
  }
  return iCount;
}

const char* const kClassName = "TRenderD3DInterface";

class Win32WindowTest : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    WNDCLASSA oClass = {};
    oClass.style = CS_HREDRAW | CS_VREDRAW;
    oClass.lpfnWndProc = RecordingProc;
    // Room for exactly one LONG; WindowLongsIconsAndText tests the limits of these four bytes.
    oClass.cbWndExtra = 4;
    oClass.hInstance = GetModuleHandleA(nullptr);
    oClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    oClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    oClass.lpszClassName = kClassName;
    ASSERT_NE(RegisterClassA(&oClass), 0);
  }

  // A class cannot be unregistered while one of its windows exists, so this also checks that the
  // tests left none behind.
  static void TearDownTestSuite() { EXPECT_TRUE(UnregisterClassA(kClassName, GetModuleHandleA(nullptr))); }

  void TearDown() override
  {
    // The list may hold windows a test has already destroyed; for those DestroyWindow just returns
    // FALSE.
    for (HWND hWnd : m_aWindows) DestroyWindow(hWnd);
    PumpAll();
    MSG oMsg;
    // PumpAll stops at WM_QUIT, so whatever is left is thrown away here without being dispatched.
    while (PeekMessageA(&oMsg, nullptr, 0, 0, PM_REMOVE)) {}
    // Cleared last, because destroying the windows writes to the log as well.
    s_aSeen.clear();
    s_bSwallowClose = false;
  }

  // The size of 0 by 0 is that of the whole window. The fixture itself goes along as the creation
  // parameter, and only windows that were really created are kept for TearDown.
  HWND Create(DWORD a_uiStyle = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION, DWORD a_uiExStyle = 0)
  {
    HWND hWnd = CreateWindowExA(a_uiExStyle, kClassName, "Pastrel", a_uiStyle, 100, 100, 0, 0, nullptr, nullptr,
                                GetModuleHandleA(nullptr), this);
    if (hWnd) m_aWindows.push_back(hWnd);
    return hWnd;
  }

  // A window shown and active, with the log cleared.
  HWND CreateActive()
  {
    HWND hWnd = Create();
    ShowWindow(hWnd, SW_SHOWNORMAL);
    PumpAll();
    // Drops the creation and activation messages, so a test sees only what it causes itself.
    s_aSeen.clear();
    return hWnd;
  }

  std::vector<HWND> m_aWindows;
};

TEST_F(Win32WindowTest, CreationSendsCreateSizeMoveAndShowingActivates)
{
  HWND hWnd = Create();
  ASSERT_NE(hWnd, nullptr);
  EXPECT_EQ(s_pCreateParam, this);
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}));
  // The window stands at 100,100. The side frame adds 3, and the top frame with the caption adds
  // 26, giving 103,126.
  EXPECT_EQ(Win32WindowFind(WM_MOVE)->lParam, MAKELPARAM(103, 126));  // client origin inside the caption frame
  ASSERT_NE(Win32Layer::GetSDLWindow(hWnd), nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(Win32Layer::GetSDLWindow(hWnd)), "Pastrel");
  // The class was registered in mixed case, so class names are compared without regard to case.
  EXPECT_EQ(FindWindowA("trenderd3dinterface", nullptr), hWnd);
  EXPECT_EQ(FindWindowA(nullptr, "Other"), nullptr);
  // Creating a window without showing it does not activate it.
  EXPECT_EQ(GetActiveWindow(), nullptr);

  s_aSeen.clear();
  // ShowWindow returns whether the window was visible before, hence FALSE and then TRUE. The
  // second call must add nothing to the list below.
  EXPECT_FALSE(ShowWindow(hWnd, SW_SHOWNORMAL));
  EXPECT_TRUE(ShowWindow(hWnd, SW_SHOWNORMAL));  // already visible: nothing more
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_SHOWWINDOW, WM_ACTIVATEAPP, WM_ACTIVATE, WM_SETFOCUS}));
  EXPECT_EQ(Win32WindowFind(WM_ACTIVATEAPP)->wParam, WPARAM(TRUE));
  EXPECT_EQ(Win32WindowFind(WM_ACTIVATE)->wParam, WPARAM(WA_ACTIVE));
  EXPECT_EQ(GetActiveWindow(), hWnd);
  EXPECT_EQ(GetForegroundWindow(), hWnd);
  EXPECT_EQ(GetFocus(), hWnd);
  EXPECT_TRUE(UpdateWindow(hWnd));
  EXPECT_FALSE(UnregisterClassA(kClassName, GetModuleHandleA(nullptr)));  // a window still uses it
}

TEST_F(Win32WindowTest, InjectedSystemEventsReachTheProcedureInOrder)
{
  HWND hWnd = CreateActive();
  // Otherwise the simulated close would destroy the window and the later events would have no
  // target.
  s_bSwallowClose = true;
  Win32Layer::SimulateClose(hWnd);
  Win32Layer::SimulateFocusLoss();
  Win32Layer::PostSystemMessage(hWnd, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
  Win32Layer::PostSystemMessage(hWnd, WM_SYSCOMMAND, SC_MONITORPOWER, 2);
  Win32Layer::SimulateFocusGain(hWnd);
  PumpAll();

  // Close gives the first two messages, the focus loss the next three, the two posted commands one
  // each, and the focus gain the last three. Gain reports the application before the window, loss
  // the other way round.
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS,
                                           WM_SYSCOMMAND, WM_SYSCOMMAND, WM_ACTIVATEAPP, WM_ACTIVATE, WM_SETFOCUS}));
  // The whole log is as long as the filtered list, so no WM_SETCURSOR shifts the indexes used
  // below.
  ASSERT_EQ(s_aSeen.size(), 10u);
  EXPECT_EQ(s_aSeen[0].wParam, WPARAM(SC_CLOSE));
  EXPECT_EQ(s_aSeen[2].wParam, WPARAM(WA_INACTIVE));
  EXPECT_EQ(s_aSeen[3].wParam, WPARAM(FALSE));
  EXPECT_EQ(s_aSeen[5].wParam, WPARAM(SC_SCREENSAVE));
  EXPECT_EQ(s_aSeen[6].wParam, WPARAM(SC_MONITORPOWER));
  EXPECT_EQ(s_aSeen[7].wParam, WPARAM(TRUE));
  EXPECT_EQ(s_aSeen[8].wParam, WPARAM(WA_ACTIVE));
  EXPECT_TRUE(IsWindow(hWnd));  // the procedure kept the window
  EXPECT_EQ(GetActiveWindow(), hWnd);

  // While the application is inactive there is no active window.
  s_aSeen.clear();
  Win32Layer::SimulateFocusLoss();
  // The second loss finds the application already inactive and must send nothing.
  Win32Layer::SimulateFocusLoss();
  PumpAll();
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS}));
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(GetForegroundWindow(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(Win32WindowTest, DefaultProcessingClosesDestroysAndHandlesSystemKeys)
{
  HWND hWnd = CreateActive();
  // Alt+F4 reaches WM_SYSCOMMAND SC_CLOSE, then WM_CLOSE, which destroys.
  PostMessageA(hWnd, WM_SYSKEYDOWN, VK_F4, MAKELPARAM(1, 0x3E | KF_ALTDOWN));
  PumpAll();
  // The nested defaults show in the order: the key leads to the command, the command to the close,
  // and the window loses activation and focus before WM_DESTROY.
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE, WM_ACTIVATE, WM_ACTIVATEAPP,
                                           WM_KILLFOCUS, WM_DESTROY, WM_NCDESTROY}));
  EXPECT_FALSE(IsWindow(hWnd));
  EXPECT_EQ(GetActiveWindow(), nullptr);
  // A destroyed handle fails quietly: destroying and posting return FALSE, sending returns 0.
  EXPECT_FALSE(DestroyWindow(hWnd));
  EXPECT_FALSE(PostMessageA(hWnd, WM_USER, 0, 0));
  EXPECT_EQ(SendMessageA(hWnd, WM_USER, 0, 0), 0);

  // A lone Alt press asks for the menu; screen saver and menu commands do nothing.
  HWND hOther = CreateActive();
  // The low word holds the repeat count 1; the high word holds the scan code with the flags for
  // "was down before" and "is being released".
  PostMessageA(hOther, WM_SYSKEYUP, VK_MENU, MAKELPARAM(1, 0x38 | KF_REPEAT | KF_UP));
  PumpAll();
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_SYSKEYUP, WM_SYSCOMMAND}));
  EXPECT_EQ(s_aSeen[1].wParam, WPARAM(SC_KEYMENU));
  EXPECT_EQ(DefWindowProcA(hOther, WM_SYSCOMMAND, SC_SCREENSAVE, 0), 0);
  EXPECT_TRUE(IsWindow(hOther));

  // WM_SETCURSOR over the client area sets the class cursor.
  SetCursor(nullptr);
  EXPECT_EQ(DefWindowProcA(hOther, WM_SETCURSOR, WPARAM(hOther), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), TRUE);
  // SetCursor returns the cursor it replaces, which is the only way used here to see what
  // WM_SETCURSOR set.
  EXPECT_EQ(SetCursor(nullptr), LoadCursorA(nullptr, IDC_ARROW));
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
}

TEST_F(Win32WindowTest, QueueFiltersAndQuit)
{
  HWND hWnd = Create();
  s_aSeen.clear();
  PostMessageA(hWnd, WM_USER + 1, 1, 0);
  PostMessageA(nullptr, WM_USER + 2, 2, 0);
  PostQuitMessage(7);
  PostMessageA(hWnd, WM_APP, 3, 0);

  MSG oMsg;
  // This filter takes only messages posted without a window, so the older WM_USER + 1 is passed
  // over. PM_NOREMOVE leaves the message for the later GetMessageA.
  ASSERT_TRUE(PeekMessageA(&oMsg, HWND(INT_PTR(-1)), 0, 0, PM_NOREMOVE));  // thread messages only
  EXPECT_EQ(oMsg.message, UINT(WM_USER + 2));
  // The message range picks WM_APP out of the queue although it was posted last.
  ASSERT_TRUE(PeekMessageA(&oMsg, hWnd, WM_APP, WM_APP, PM_REMOVE));
  EXPECT_EQ(oMsg.wParam, 3u);
  // With no filter the oldest message comes first, and the pending quit still waits behind it.
  ASSERT_TRUE(GetMessageA(&oMsg, nullptr, 0, 0));
  EXPECT_EQ(oMsg.message, UINT(WM_USER + 1));
  EXPECT_EQ(DispatchMessageA(&oMsg), 0);
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_USER + 1}));
  ASSERT_TRUE(GetMessageA(&oMsg, nullptr, 0, 0));
  EXPECT_EQ(oMsg.message, UINT(WM_USER + 2));
  EXPECT_EQ(oMsg.hwnd, nullptr);

  // The quit message comes once everything else is taken, whatever the filter.
  ASSERT_TRUE(PeekMessageA(&oMsg, hWnd, WM_USER, WM_USER, PM_NOREMOVE));
  EXPECT_EQ(oMsg.message, UINT(WM_QUIT));
  // GetMessageA returns FALSE for WM_QUIT and removes it, with the exit code 7 in wParam; the next
  // peek finds nothing.
  EXPECT_FALSE(GetMessageA(&oMsg, nullptr, 0, 0));
  EXPECT_EQ(oMsg.wParam, 7u);
  EXPECT_FALSE(PeekMessageA(&oMsg, nullptr, 0, 0, PM_REMOVE));
  // An unknown window gives -1, not FALSE, so a loop that only tests for non-zero would take this
  // error for a message.
  EXPECT_EQ(GetMessageA(&oMsg, HWND(0x1000), 0, 0), -1);

  // Messages still queued for a destroyed window are dropped with it.
  PostMessageA(hWnd, WM_USER, 0, 0);
  DestroyWindow(hWnd);
  EXPECT_FALSE(PeekMessageA(&oMsg, nullptr, 0, 0, PM_REMOVE));
}

// Builds a key event by hand. The window id decides which window gets it, and fields not set here,
// such as the repeat flag, stay zero.
SDL_Event KeyEvent(SDL_Window* a_pWindow, Uint32 a_uiType, SDL_Scancode a_eScancode, SDL_Keycode a_iKey, Uint16 a_uiMod)
{
  SDL_Event oEvent = {};
  oEvent.type = a_uiType;
  oEvent.key.windowID = SDL_GetWindowID(a_pWindow);
  oEvent.key.state = a_uiType == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  oEvent.key.keysym.scancode = a_eScancode;
  oEvent.key.keysym.sym = a_iKey;
  oEvent.key.keysym.mod = a_uiMod;
  return oEvent;
}

TEST_F(Win32WindowTest, SDLKeysBecomeKeyAndCharacterMessages)
{
  HWND hWnd = CreateActive();
  SDL_Window* pWindow = Win32Layer::GetSDLWindow(hWnd);
  SDL_Event oDown = KeyEvent(pWindow, SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a, KMOD_NONE);
  SDL_Event oText = {};
  oText.type = SDL_TEXTINPUT;
  oText.text.windowID = SDL_GetWindowID(pWindow);
  // Two bytes of UTF-8 must arrive as one WM_CHAR with the code 0xE9.
  strcpy(oText.text.text, "\xC3\xA9");  // é
  SDL_Event oUp = KeyEvent(pWindow, SDL_KEYUP, SDL_SCANCODE_A, SDLK_a, KMOD_NONE);
  SDL_Event oEnter = KeyEvent(pWindow, SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE);
  SDL_Event oRight = KeyEvent(pWindow, SDL_KEYDOWN, SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NONE);
  for (SDL_Event* pEvent : {&oDown, &oText, &oUp, &oEnter, &oRight}) ASSERT_EQ(SDL_PushEvent(pEvent), 1);
  PumpAll();

  // The letter's WM_CHAR comes from the text event, while Return makes its own '\r' without one.
  // The arrow key gives no character at all.
  ASSERT_EQ(Messages(), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_KEYDOWN, WM_CHAR, WM_KEYDOWN}));
  EXPECT_EQ(s_aSeen[0].wParam, WPARAM('A'));
  EXPECT_EQ(s_aSeen[0].lParam, MAKELPARAM(1, 0x1E));
  EXPECT_EQ(s_aSeen[1].wParam, WPARAM(0xE9));
  // A release reports that the key was down before (KF_REPEAT) and is now going up (KF_UP).
  EXPECT_EQ(s_aSeen[2].lParam, MAKELPARAM(1, 0x1E | KF_REPEAT | KF_UP));
  EXPECT_EQ(s_aSeen[4].wParam, WPARAM('\r'));
  EXPECT_EQ(s_aSeen[5].wParam, WPARAM(VK_RIGHT));
  // The extended flag tells the arrow key from the number pad key with the same scan code.
  EXPECT_EQ(s_aSeen[5].lParam, MAKELPARAM(1, 0x4D | KF_EXTENDED));

  // Without TranslateMessage no characters come.
  s_aSeen.clear();
  ASSERT_EQ(SDL_PushEvent(&oDown), 1);
  // The text event is pushed as well, yet must vanish, as nobody translates the key press.
  ASSERT_EQ(SDL_PushEvent(&oText), 1);
  MSG oMsg;
  while (PeekMessageA(&oMsg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&oMsg);
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_KEYDOWN}));

  // Alt+F4 from the keyboard closes the window through the defaults.
  s_aSeen.clear();
  SDL_Event oAlt = KeyEvent(pWindow, SDL_KEYDOWN, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT);
  SDL_Event oF4 = KeyEvent(pWindow, SDL_KEYDOWN, SDL_SCANCODE_F4, SDLK_F4, KMOD_LALT);
  ASSERT_EQ(SDL_PushEvent(&oAlt), 1);
  ASSERT_EQ(SDL_PushEvent(&oF4), 1);
  PumpAll();
  // The messages of the destruction follow, so only the first four are looked at.
  ASSERT_GE(s_aSeen.size(), 4u);
  EXPECT_EQ(s_aSeen[0].uiMessage, UINT(WM_SYSKEYDOWN));
  EXPECT_EQ(s_aSeen[0].wParam, WPARAM(VK_MENU));
  EXPECT_EQ(s_aSeen[1].uiMessage, UINT(WM_SYSKEYDOWN));
  // The Alt state travels in the flags of the F4 press itself.
  EXPECT_EQ(s_aSeen[1].lParam, MAKELPARAM(1, 0x3E | KF_ALTDOWN));
  EXPECT_EQ(s_aSeen[2].uiMessage, UINT(WM_SYSCOMMAND));
  EXPECT_EQ(s_aSeen[3].uiMessage, UINT(WM_CLOSE));
  EXPECT_FALSE(IsWindow(hWnd));
}

TEST_F(Win32WindowTest, SDLMouseAndWindowEventsBecomeMessages)
{
  HWND hWnd = CreateActive();
  SDL_Window* pWindow = Win32Layer::GetSDLWindow(hWnd);
  SDL_Event oMove = {};
  oMove.type = SDL_MOUSEMOTION;
  oMove.motion.windowID = SDL_GetWindowID(pWindow);
  oMove.motion.x = 40;
  oMove.motion.y = 30;
  SDL_Event oClick = {};
  oClick.type = SDL_MOUSEBUTTONDOWN;
  oClick.button.windowID = SDL_GetWindowID(pWindow);
  oClick.button.button = SDL_BUTTON_RIGHT;
  oClick.button.x = 41;
  oClick.button.y = 31;
  SDL_Event oWheel = {};
  oWheel.type = SDL_MOUSEWHEEL;
  oWheel.wheel.windowID = SDL_GetWindowID(pWindow);
  // Both the whole and the precise amount are set to one notch down, so they agree whichever is
  // read.
  oWheel.wheel.y = -1;
  oWheel.wheel.preciseY = -1.0f;
  SDL_Event oClose = {};
  oClose.type = SDL_WINDOWEVENT;
  oClose.window.windowID = SDL_GetWindowID(pWindow);
  oClose.window.event = SDL_WINDOWEVENT_CLOSE;
  // The window must survive the close event, since its coordinates are converted at the end.
  s_bSwallowClose = true;
  for (SDL_Event* pEvent : {&oMove, &oClick, &oWheel, &oClose}) ASSERT_EQ(SDL_PushEvent(pEvent), 1);
  PumpAll();

  // Motion and click each bring a WM_SETCURSOR in front, the wheel gives one message and the close
  // two: 2 + 2 + 1 + 2 = 7.
  ASSERT_EQ(s_aSeen.size(), 7u);
  EXPECT_EQ(s_aSeen[0].uiMessage, UINT(WM_SETCURSOR));
  EXPECT_EQ(s_aSeen[0].lParam, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(s_aSeen[1].uiMessage, UINT(WM_MOUSEMOVE));
  EXPECT_EQ(GET_X_LPARAM(s_aSeen[1].lParam), 40);
  EXPECT_EQ(GET_Y_LPARAM(s_aSeen[1].lParam), 30);
  EXPECT_EQ(s_aSeen[2].uiMessage, UINT(WM_SETCURSOR));
  EXPECT_EQ(s_aSeen[3].uiMessage, UINT(WM_RBUTTONDOWN));
  // Masked, because wParam can carry other key and button bits too.
  EXPECT_EQ(s_aSeen[3].wParam & MK_RBUTTON, WPARAM(MK_RBUTTON));
  EXPECT_EQ(s_aSeen[4].uiMessage, UINT(WM_MOUSEWHEEL));
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(s_aSeen[4].wParam), -WHEEL_DELTA);
  EXPECT_EQ(s_aSeen[5].uiMessage, UINT(WM_SYSCOMMAND));
  EXPECT_EQ(s_aSeen[5].wParam, WPARAM(SC_CLOSE));
  EXPECT_EQ(s_aSeen[6].uiMessage, UINT(WM_CLOSE));

  POINT oCursor;
  ASSERT_TRUE(GetCursorPos(&oCursor));
  // The click was the last event with a position. The cursor must be at its client point 41,31,
  // converted to the screen.
  POINT oClient = {41, 31};
  ClientToScreen(hWnd, &oClient);
  EXPECT_EQ(oCursor.x, oClient.x);
  EXPECT_EQ(oCursor.y, oClient.y);
  ScreenToClient(hWnd, &oClient);
  EXPECT_EQ(oClient.x, 41);
}

TEST_F(Win32WindowTest, PlacementGrowsByTheFrameAndMovesTheSDLWindow)
{
  const DWORD uiStyle = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION;
  // Starts as the wanted client area and becomes the window around it, so left and top turn
  // negative.
  RECT oRect = {0, 0, 800, 600};
  ASSERT_TRUE(AdjustWindowRectEx(&oRect, uiStyle, FALSE, 0));
  EXPECT_EQ(oRect.left, -GetSystemMetrics(SM_CXFIXEDFRAME));
  EXPECT_EQ(oRect.top, -GetSystemMetrics(SM_CYFIXEDFRAME) - GetSystemMetrics(SM_CYCAPTION));
  EXPECT_EQ(oRect.right, 800 + GetSystemMetrics(SM_CXFIXEDFRAME));
  RECT oPlain = {10, 10, 20, 20};
  // A popup without a caption has no frame, so the rectangle stays as it was.
  AdjustWindowRect(&oPlain, WS_POPUP, FALSE);
  EXPECT_EQ(oPlain.left, 10);

  HWND hWnd = CreateActive();
  // Width and height are those of the grown rectangle, which leaves a client area of exactly 800
  // by 600.
  ASSERT_TRUE(SetWindowPos(hWnd, nullptr, 112, 84, oRect.right - oRect.left, oRect.bottom - oRect.top, 0));
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_MOVE, WM_SIZE}));
  EXPECT_EQ(Win32WindowFind(WM_SIZE)->lParam, MAKELPARAM(800, 600));
  RECT oClient, oWindow;
  GetClientRect(hWnd, &oClient);
  GetWindowRect(hWnd, &oWindow);
  EXPECT_EQ(oClient.right, 800);
  EXPECT_EQ(oClient.bottom, 600);
  EXPECT_EQ(oWindow.left, 112);
  EXPECT_EQ(oWindow.top, 84);
  int iX, iY, iW, iH;
  SDL_GetWindowPosition(Win32Layer::GetSDLWindow(hWnd), &iX, &iY);
  SDL_GetWindowSize(Win32Layer::GetSDLWindow(hWnd), &iW, &iH);
  // SDL's window covers only the client area. Subtracting the negative left and top moves inwards
  // by the frame.
  EXPECT_EQ(iX, 112 - oRect.left);
  EXPECT_EQ(iY, 84 - oRect.top);
  EXPECT_EQ(iW, 800);
  EXPECT_EQ(iH, 600);

  // SDL's echo of our own placement changes nothing; a move by the user does.
  s_aSeen.clear();
  PumpAll();
  EXPECT_TRUE(s_aSeen.empty());
  SDL_Event oMoved = {};
  oMoved.type = SDL_WINDOWEVENT;
  oMoved.window.windowID = SDL_GetWindowID(Win32Layer::GetSDLWindow(hWnd));
  oMoved.window.event = SDL_WINDOWEVENT_MOVED;
  oMoved.window.data1 = 300;
  oMoved.window.data2 = 200;
  ASSERT_EQ(SDL_PushEvent(&oMoved), 1);
  PumpAll();
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_MOVE}));
  GetWindowRect(hWnd, &oWindow);
  // SDL reports the client origin, so the outer edge lies one frame width left of 300; oRect.left
  // is negative.
  EXPECT_EQ(oWindow.left, 300 + oRect.left);
  s_aSeen.clear();
  SDL_Event oSized = oMoved;
  oSized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  oSized.window.data1 = 800;  // what we asked for: no news
  oSized.window.data2 = 600;
  ASSERT_EQ(SDL_PushEvent(&oSized), 1);
  // SDL_PushEvent copies the event, so the same variable can be changed and pushed again.
  oSized.window.data1 = 640;
  oSized.window.data2 = 480;
  ASSERT_EQ(SDL_PushEvent(&oSized), 1);
  PumpAll();
  // Only the second event counts: 800 by 600 is the size the window already has.
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_SIZE}));
  EXPECT_EQ(Win32WindowFind(WM_SIZE)->lParam, MAKELPARAM(640, 480));
  GetWindowRect(hWnd, &oWindow);
  EXPECT_EQ(oWindow.right - oWindow.left, 640 + GetSystemMetrics(SM_CXFIXEDFRAME) * 2);

  // Unchanged placement sends nothing; MoveWindow places too.
  s_aSeen.clear();
  // The flags make the call ignore the zeros for position and size.
  SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_TRUE(s_aSeen.empty());
  ASSERT_TRUE(MoveWindow(hWnd, 5, 6, 100, 50, TRUE));
  GetWindowRect(hWnd, &oWindow);
  // MoveWindow takes the outer rectangle, so the edges are 5 + 100 and 6 + 50.
  EXPECT_EQ(oWindow.right, 105);
  EXPECT_EQ(oWindow.bottom, 56);
}

TEST_F(Win32WindowTest, BackgroundWindowIsNeverActivated)
{
  HWND hWnd = Create(WS_POPUP | WS_CAPTION, WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW);
  s_aSeen.clear();
  // Well outside all monitors. If the virtual screen starts at 0 this is -4096, so the coordinates
  // must keep their sign on the way through the messages.
  int iX = GetSystemMetrics(SM_XVIRTUALSCREEN) - 4096, iY = GetSystemMetrics(SM_YVIRTUALSCREEN) - 4096;
  ASSERT_TRUE(SetWindowPos(hWnd, HWND_BOTTOM, iX, iY, 0, 0, SWP_NOACTIVATE | SWP_NOSIZE));
  ShowWindow(hWnd, SW_SHOWNOACTIVATE);
  // A focus gain for a window with WS_EX_NOACTIVATE must have no effect: only the move and the
  // showing are logged.
  Win32Layer::SimulateFocusGain(hWnd);
  PumpAll();
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_MOVE, WM_SHOWWINDOW}));
  EXPECT_EQ(GetActiveWindow(), nullptr);
  RECT oWindow;
  GetWindowRect(hWnd, &oWindow);
  EXPECT_EQ(oWindow.left, iX);
  // GET_X_LPARAM extends the sign of the 16-bit half; LOWORD would turn a negative position into a
  // large positive one.
  EXPECT_EQ(GET_X_LPARAM(Win32WindowFind(WM_MOVE)->lParam), iX + GetSystemMetrics(SM_CXFIXEDFRAME));
}

TEST_F(Win32WindowTest, ActivationMovesBetweenOurWindows)
{
  HWND hFirst = CreateActive();
  HWND hSecond = Create();
  // Shown without activation, so the first window stays active until the call below.
  ShowWindow(hSecond, SW_SHOWNOACTIVATE);
  s_aSeen.clear();
  EXPECT_EQ(SetActiveWindow(hSecond), hFirst);
  // Both windows belong to this application, so no WM_ACTIVATEAPP is sent and four messages
  // remain.
  ASSERT_EQ(s_aSeen.size(), 4u);
  EXPECT_EQ(s_aSeen[0].hWnd, hFirst);
  EXPECT_EQ(s_aSeen[0].uiMessage, UINT(WM_ACTIVATE));
  EXPECT_EQ(LOWORD(s_aSeen[0].wParam), WA_INACTIVE);
  EXPECT_EQ(s_aSeen[1].hWnd, hSecond);
  EXPECT_EQ(s_aSeen[1].uiMessage, UINT(WM_ACTIVATE));
  // The lParam of WM_ACTIVATE names the other window taking part in the change.
  EXPECT_EQ(HWND(s_aSeen[1].lParam), hFirst);
  EXPECT_EQ(s_aSeen[2].uiMessage, UINT(WM_KILLFOCUS));
  EXPECT_EQ(s_aSeen[3].uiMessage, UINT(WM_SETFOCUS));

  // Destroying the active window hands the activation to the other one.
  s_aSeen.clear();
  DestroyWindow(hSecond);
  EXPECT_EQ(GetActiveWindow(), hFirst);
  EXPECT_EQ(GetFocus(), hFirst);
  EXPECT_EQ(Win32WindowFind(WM_ACTIVATEAPP), nullptr);

  // Minimising and restoring through the system commands.
  s_aSeen.clear();
  // RecordingProc passes the command on, so it is default processing that minimises the window.
  SendMessageA(hFirst, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(hFirst));
  EXPECT_EQ(Win32WindowFind(WM_SIZE)->wParam, WPARAM(SIZE_MINIMIZED));
  SendMessageA(hFirst, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsIconic(hFirst));
}

TEST_F(Win32WindowTest, WindowLongsIconsAndText)
{
  HWND hWnd = Create();
  // The setters return the former value, which is 0 on a new window.
  EXPECT_EQ(SetWindowLongPtrA(hWnd, GWLP_USERDATA, LONG_PTR(this)), 0);
  EXPECT_EQ(GetWindowLongPtrA(hWnd, GWLP_USERDATA), LONG_PTR(this));
  LONG iStyle = GetWindowLongA(hWnd, GWL_STYLE);
  EXPECT_EQ(DWORD(iStyle), WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION);
  // Reads the style first and adds one bit, because the call replaces the whole value.
  SetWindowLongA(hWnd, GWL_STYLE, iStyle | LONG(WS_SYSMENU));
  EXPECT_TRUE(DWORD(GetWindowLongA(hWnd, GWL_STYLE)) & WS_SYSMENU);
  EXPECT_EQ(GetWindowLongA(hWnd, GWL_EXSTYLE), 0);
  EXPECT_EQ(GetWindowLongPtrA(hWnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&RecordingProc));

  // Four extra bytes: a LONG fits at 0, a pointer does not, nothing past the end.
  EXPECT_EQ(SetWindowLongA(hWnd, 0, 0x12345678), 0);
  EXPECT_EQ(GetWindowLongA(hWnd, 0), 0x12345678);
  // A pointer needs eight bytes. Success would return the bytes stored before, so 0 here means
  // refusal, and the LONG must still be intact two checks later.
  EXPECT_EQ(SetWindowLongPtrA(hWnd, 0, 1), 0);
  // A LONG at offset 1 would cover bytes 1 to 4, one past the end of the four.
  EXPECT_EQ(GetWindowLongA(hWnd, 1), 0);
  EXPECT_EQ(GetWindowLongA(hWnd, 0), 0x12345678);
  EXPECT_EQ(GetWindowLongA(HWND(0x1000), GWL_STYLE), 0);

  HICON hIcon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(101));
  ASSERT_NE(hIcon, nullptr);
  EXPECT_EQ(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(101)), hIcon);
  // WM_SETICON returns the icon it replaces: none at first, then hIcon when 0 takes it away.
  EXPECT_EQ(SendMessageA(hWnd, WM_SETICON, ICON_BIG, LPARAM(hIcon)), 0);
  EXPECT_EQ(SendMessageA(hWnd, WM_SETICON, ICON_BIG, 0), LPARAM(hIcon));

  // The single byte 0xE9 must reach SDL as the two UTF-8 bytes C3 A9, while FindWindowA still
  // matches the title in its one-byte form.
  ASSERT_TRUE(SetWindowTextA(hWnd, "Caf\xE9"));
  EXPECT_STREQ(SDL_GetWindowTitle(Win32Layer::GetSDLWindow(hWnd)), "Caf\xC3\xA9");
  EXPECT_EQ(FindWindowA(kClassName, "caf\xE9"), hWnd);

  // EnableWindow returns whether the window was disabled before the call, not whether it
  // succeeded.
  EXPECT_FALSE(EnableWindow(hWnd, FALSE));
  EXPECT_TRUE(EnableWindow(hWnd, TRUE));
  EXPECT_EQ(Win32WindowFind(WM_ENABLE)->wParam, WPARAM(FALSE));
}

TEST_F(Win32WindowTest, HandlesOfOtherWindowsKeepTheirOldMeaning)
{
  // No window was created for this value. Such handles can still be made active, but they get no
  // messages.
  HWND hDialog = reinterpret_cast<HWND>(0x1000);
  EXPECT_EQ(SetActiveWindow(hDialog), nullptr);
  EXPECT_EQ(GetActiveWindow(), hDialog);
  EXPECT_TRUE(SetForegroundWindow(hDialog));
  EXPECT_TRUE(SetWindowPos(hDialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_FALSE(SetWindowPos(nullptr, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  // TearDown destroys only windows from m_aWindows, so this handle would otherwise stay active for
  // later tests.
  Win32Layer::SetActiveWindow(nullptr);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_TRUE(s_aSeen.empty());
}

TEST_F(Win32WindowTest, DesktopAndMonitorsComeFromSDLDisplays)
{
  int iScreenWidth = GetSystemMetrics(SM_CXSCREEN);  // starts the video
  SDL_Rect oBounds;
  ASSERT_EQ(SDL_GetDisplayBounds(0, &oBounds), 0);
  EXPECT_EQ(iScreenWidth, oBounds.w);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), oBounds.h);
  EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), SDL_GetNumVideoDisplays());
  EXPECT_EQ(GetSystemMetrics(SM_XVIRTUALSCREEN), oBounds.x);
  EXPECT_GE(GetSystemMetrics(SM_CXVIRTUALSCREEN), oBounds.w);

  RECT oDesktop;
  ASSERT_TRUE(GetClientRect(GetDesktopWindow(), &oDesktop));
  EXPECT_EQ(oDesktop.right, oBounds.w);
  EXPECT_EQ(oDesktop.bottom, oBounds.h);

  HWND hWnd = Create();
  HMONITOR hMonitor = MonitorFromWindow(hWnd, MONITOR_DEFAULTTONULL);
  ASSERT_NE(hMonitor, nullptr);
  EXPECT_EQ(Win32Layer::GetDisplayOfMonitor(hMonitor), 0);
  // A handle without a window has no monitor; the flag alone decides between null and the primary
  // one.
  EXPECT_EQ(MonitorFromWindow(HWND(0x1000), MONITOR_DEFAULTTONULL), nullptr);
  EXPECT_EQ(MonitorFromWindow(HWND(0x1000), MONITOR_DEFAULTTOPRIMARY), hMonitor);

  MONITORINFOEXA oInfo = {};
  // The size tells the call which of the two structures it was given; only the longer one has room
  // for szDevice.
  oInfo.cbSize = sizeof(oInfo);
  ASSERT_TRUE(GetMonitorInfoA(hMonitor, &oInfo));
  EXPECT_EQ(oInfo.rcMonitor.right - oInfo.rcMonitor.left, oBounds.w);
  EXPECT_EQ(oInfo.dwFlags, MONITORINFOF_PRIMARY);
  EXPECT_STREQ(oInfo.szDevice, "\\\\.\\DISPLAY1");
  MONITORINFO oShort = {};
  oShort.cbSize = 12;
  EXPECT_FALSE(GetMonitorInfoA(hMonitor, &oShort));
  oShort.cbSize = sizeof(MONITORINFO);
  // The size is valid this time, so the failure comes from the monitor, which does not exist.
  EXPECT_FALSE(GetMonitorInfoA(Win32Layer::GetMonitorOfDisplay(9), &oShort));

  DEVMODEA oMode = {};
  oMode.dmSize = sizeof(oMode);
  SDL_DisplayMode oCurrent;
  ASSERT_EQ(SDL_GetCurrentDisplayMode(0, &oCurrent), 0);
  ASSERT_TRUE(EnumDisplaySettingsA(oInfo.szDevice, ENUM_CURRENT_SETTINGS, &oMode));
  EXPECT_EQ(oMode.dmPelsWidth, DWORD(oCurrent.w));
  EXPECT_EQ(oMode.dmPelsHeight, DWORD(oCurrent.h));
  EXPECT_EQ(oMode.dmSize, sizeof(oMode));
  EXPECT_TRUE(EnumDisplaySettingsA(nullptr, 0, &oMode));
  // An index past the last mode returns FALSE, which is how a caller listing the modes finds the
  // end.
  EXPECT_FALSE(EnumDisplaySettingsA(nullptr, 100000, &oMode));
  EXPECT_FALSE(EnumDisplaySettingsA("\\\\.\\DISPLAY9", ENUM_CURRENT_SETTINGS, &oMode));
}

TEST(Win32SystemParameters, StickyKeysAreKeptInMemory)
{
  // The setting is kept for the process, so it is saved here and written back before the bad
  // calls.
  STICKYKEYS oSaved = {sizeof(STICKYKEYS), 0};
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETSTICKYKEYS, sizeof(STICKYKEYS), &oSaved, 0));
  EXPECT_TRUE(oSaved.dwFlags & SKF_HOTKEYACTIVE);
  STICKYKEYS oOff = {sizeof(STICKYKEYS), 0};
  ASSERT_TRUE(SystemParametersInfoA(SPI_SETSTICKYKEYS, sizeof(STICKYKEYS), &oOff, 0));
  // Starts at 123, so reading 0 proves that the call filled the field.
  STICKYKEYS oRead = {sizeof(STICKYKEYS), 123};
  SystemParametersInfoA(SPI_GETSTICKYKEYS, sizeof(STICKYKEYS), &oRead, 0);
  EXPECT_EQ(oRead.dwFlags, 0u);
  ASSERT_TRUE(SystemParametersInfoA(SPI_SETSTICKYKEYS, sizeof(STICKYKEYS), &oSaved, 0));

  // The size inside the structure is wrong while the size argument is right; both are checked.
  STICKYKEYS oBad = {4, 0};
  EXPECT_FALSE(SystemParametersInfoA(SPI_GETSTICKYKEYS, sizeof(STICKYKEYS), &oBad, 0));
  EXPECT_FALSE(SystemParametersInfoA(SPI_GETSTICKYKEYS, 0, nullptr, 0));
  EXPECT_FALSE(SystemParametersInfoA(0x1234, 0, &oSaved, 0));
}

TEST(Win32MessageBox, RecordsAnswersAndPrintsWithoutAResponder)
{
  // Boxes from earlier tests would spoil the count of four below.
  Win32Layer::ClearMessageBoxes();
  Win32Layer::SetMessageBoxResponder(
      [](const Win32Layer::MessageBoxRecord& a_rBox, void*) { return a_rBox.oCaption == "Ask" ? IDNO : IDOK; }, nullptr);
  EXPECT_EQ(MessageBoxA(nullptr, "Quit?", "Ask", MB_YESNO | MB_ICONQUESTION), IDNO);
  Win32Layer::SetMessageBoxResponder(nullptr, nullptr);

  ::testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBoxA(nullptr, "Game is already running", "Pastrel", MB_OK), IDOK);
  // Without a responder the default button answers, here the third, Cancel. A missing caption is
  // printed as "Error".
  EXPECT_EQ(MessageBoxA(nullptr, "text", nullptr, MB_YESNOCANCEL | MB_DEFBUTTON3), IDCANCEL);
  // This box has only two buttons, so the request for the third falls back to the first, Retry.
  EXPECT_EQ(MessageBoxA(nullptr, "text", "c", MB_RETRYCANCEL | MB_DEFBUTTON3), IDRETRY);  // no third button
  std::string oPrinted = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(oPrinted.find("Pastrel: Game is already running\n"), std::string::npos);
  EXPECT_NE(oPrinted.find("Error: text\n"), std::string::npos);

  const std::vector<Win32Layer::MessageBoxRecord>& rBoxes = Win32Layer::GetMessageBoxes();
  // One box was answered by the responder and three by default; both kinds are recorded.
  ASSERT_EQ(rBoxes.size(), 4u);
  EXPECT_EQ(rBoxes[0].oText, "Quit?");
  EXPECT_EQ(rBoxes[0].uiType, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(rBoxes[0].iAnswer, IDNO);
  EXPECT_EQ(rBoxes[1].oCaption, "Pastrel");

  // Only the most recent boxes are kept.
  Win32Layer::SetMessageBoxResponder([](const Win32Layer::MessageBoxRecord&, void*) { return IDOK; }, nullptr);
  for (int i = 0; i < 300; i++) MessageBoxA(nullptr, std::to_string(i).c_str(), "n", MB_OK);
  Win32Layer::SetMessageBoxResponder(nullptr, nullptr);
  // 4 + 300 boxes were shown; the oldest 48 have gone and the last one, "299", is still there.
  EXPECT_EQ(Win32Layer::GetMessageBoxes().size(), 256u);
  EXPECT_EQ(Win32Layer::GetMessageBoxes().back().oText, "299");
  Win32Layer::ClearMessageBoxes();
}

TEST(Win32Accelerators, TableKeepsItsEntries)
{
  ACCEL aEntries[2] = {{FVIRTKEY, 27, 0}, {FALT, 13, 0}};
  HACCEL hTable = CreateAcceleratorTableA(aEntries, 2);
  ASSERT_NE(hTable, nullptr);
  // With a null buffer the call only returns the number of entries, so a caller can size its
  // array.
  EXPECT_EQ(CopyAcceleratorTableA(hTable, nullptr, 0), 2);
  ACCEL aCopy[2] = {};
  EXPECT_EQ(CopyAcceleratorTableA(hTable, aCopy, 2), 2);
  EXPECT_EQ(aCopy[1].fVirt, FALT);
  EXPECT_EQ(aCopy[1].key, 13);
  EXPECT_TRUE(DestroyAcceleratorTable(hTable));
  EXPECT_FALSE(DestroyAcceleratorTable(hTable));
  // A table without entries is refused even though the array itself is valid.
  EXPECT_EQ(CreateAcceleratorTableA(aEntries, 0), nullptr);
}

TEST(Win32Clipboard, TextGoesThroughSDLsClipboard)
{
  EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr);  // not open
  ASSERT_TRUE(OpenClipboard(nullptr));
  // The clipboard is already open, so a second opening fails even from the same caller.
  EXPECT_FALSE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  const char* szText = "player.teleport 1.00 2.00 3.00 90 \xE9";
  HGLOBAL hMem = GlobalAlloc(GMEM_MOVEABLE, strlen(szText) + 1);
  ASSERT_NE(hMem, nullptr);
  memcpy(GlobalLock(hMem), szText, strlen(szText) + 1);
  // GlobalUnlock returns FALSE once the last lock is gone, so FALSE is the good result here.
  EXPECT_FALSE(GlobalUnlock(hMem));
  EXPECT_EQ(SetClipboardData(CF_TEXT, hMem), hMem);
  // GlobalFree returns the handle when it fails and null when it succeeds.
  EXPECT_EQ(GlobalFree(hMem), hMem);  // the clipboard owns it now
  HGLOBAL hOther = GlobalAlloc(GHND, 4);
  EXPECT_EQ(SetClipboardData(2, hOther), nullptr);  // only text
  // The refused block still belongs to the caller, who must free it.
  EXPECT_EQ(GlobalFree(hOther), nullptr);
  ASSERT_TRUE(CloseClipboard());
  EXPECT_FALSE(CloseClipboard());

  char* szSDL = SDL_GetClipboardText();
  EXPECT_STREQ(szSDL, "player.teleport 1.00 2.00 3.00 90 \xC3\xA9");
  // SDL returns a copy that the caller has to release with SDL_free.
  SDL_free(szSDL);

  // Set behind the back of the Win32 calls: GetClipboardData must deliver SDL's present text, not
  // the block stored before.
  SDL_SetClipboardText("from elsewhere");
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE hData = GetClipboardData(CF_TEXT);
  ASSERT_NE(hData, nullptr);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(hData)), "from elsewhere");
  // Only unlocked and not freed, because the memory belongs to the clipboard.
  GlobalUnlock(hData);
  CloseClipboard();
}

TEST(Win32Cursor, DisplayCountPositionAndClipping)
{
  // The count is shared by the process, so the checks are relative to its present value.
  // ShowCursor returns the new count.
  int iCount = Win32Layer::GetCursorDisplayCount();
  EXPECT_EQ(ShowCursor(FALSE), iCount - 1);
  EXPECT_EQ(ShowCursor(TRUE), iCount);

  HCURSOR hArrow = LoadCursorA(nullptr, IDC_ARROW);
  ASSERT_NE(hArrow, nullptr);
  EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
  // System cursors are loaded with a null module; the same id in the program's module finds
  // nothing.
  EXPECT_EQ(LoadCursorA(GetModuleHandleA(nullptr), IDC_ARROW), nullptr);
  HCURSOR hPrevious = SetCursor(LoadCursorA(nullptr, IDC_HAND));
  // Puts the earlier cursor back and shows through the return value that the hand was set.
  EXPECT_EQ(SetCursor(hPrevious), LoadCursorA(nullptr, IDC_HAND));

  POINT oPoint;
  ASSERT_TRUE(SetCursorPos(500, 400));
  GetCursorPos(&oPoint);
  EXPECT_EQ(oPoint.x, 500);
  EXPECT_EQ(oPoint.y, 400);
  RECT oClip = {0, 0, 320, 240};
  // Setting the area moves the cursor into it at once. Right and bottom are exclusive, so 500,400
  // becomes 319,239.
  ASSERT_TRUE(ClipCursor(&oClip));
  GetCursorPos(&oPoint);
  EXPECT_EQ(oPoint.x, 319);
  EXPECT_EQ(oPoint.y, 239);
  SetCursorPos(-5, 10);
  GetCursorPos(&oPoint);
  EXPECT_EQ(oPoint.x, 0);
  ASSERT_TRUE(ClipCursor(nullptr));
  // Outside the former area, so reaching it proves that the limit is gone.
  SetCursorPos(1000, 700);
  GetCursorPos(&oPoint);
  EXPECT_EQ(oPoint.x, 1000);
}

}  // namespace
