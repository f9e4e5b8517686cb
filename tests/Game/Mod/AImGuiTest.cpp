// The mods window without a renderer: the toggle key, the input it takes
// while open, its window and style, and when it draws at all.
#include "Game/Input/GameInputSupport.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "GUI/AGUI2.h"
#include "Mod/AImGui.h"

using namespace gameinput;

namespace {

typedef TInputDeviceKeyboard K;
typedef TInputInterface::InputEvent Event;

// The members are built before SetUp makes the AImGui and outlive its deletion in TearDown, so the
// world and the GUI exist for the window's whole life.
class AImGuiTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_pImGui = new AImGui;
    // The sizes and cursor positions expected further down are worked out from this 1920 by 1080
    // display.
    TRenderInterface::DISPLAYPARAMS oParams;
    oParams.uiWidth = 1920;
    oParams.uiHeight = 1080;
    oParams.bWindowed = TTRUE;
    m_pImGui->SetDisplayParams(oParams);
  }

  void TearDown() override
  {
    // Deleted before the count is read, so an assertion raised while the window is destroyed fails
    // the test too.
    delete m_pImGui;
    EXPECT_EQ(m_oAsserts.Count(), 0);
  }

  // A key of the world's keyboard reaching the window through the game.
  void Send(TINT32 a_iDoodad, TInputInterface::EVENT_TYPE a_eType, TInputDevice* a_pSource = nullptr)
  {
    // Without a source the event is given the world's keyboard. It goes in through the world, not
    // straight to ProcessInput, so the path by which the game hands input to the window is tested
    // as well.
    m_oWorld.Throw(Event(a_pSource ? a_pSource : m_oWorld.m_pHandler->GetKeyboardDevice(), a_iDoodad, a_eType));
  }

  // KeysDown is indexed by the key codes of the program, and KeyMap turns an ImGuiKey into such a
  // code. A key therefore needs an entry in KeyMap before it can be asked for here.
  static bool KeyDown(ImGuiKey a_eKey) { return ImGui::GetIO().KeysDown[ImGui::GetIO().KeyMap[a_eKey]]; }

  testsupport::TAssertCounter m_oAsserts;
  GameInputWorld m_oWorld;
  CreatedGUI m_oGUI;
  AImGui* m_pImGui = nullptr;
};

}  // namespace

TEST_F(AImGuiTest, AltAndGraveOpenAndCloseTheWindow)
{
  // The later counts build on this: one state while the window is closed, two while it is open.
  ASSERT_EQ(m_oWorld.m_pStates->GetNumStates(), 1);
  // The grave key alone goes to the game.
  EXPECT_FALSE(m_pImGui->ProcessInput(Event(m_oWorld.m_pHandler->GetKeyboardDevice(), K::KEY_GRAVE, TInputInterface::EVENT_TYPE_DOWN)));
  // Press and release are both sent, so the grave key is up again when Alt joins in below.
  m_oWorld.Key(DIK_GRAVE, true);
  m_oWorld.Key(DIK_GRAVE, false);
  EXPECT_EQ(m_oWorld.m_pStates->GetNumStates(), 1);

  // Alt is held from here on. The second press of grave, after its release, therefore closes the
  // window without Alt being pressed again.
  m_oWorld.Key(DIK_LMENU, true);
  m_oWorld.Key(DIK_GRAVE, true);
  ASSERT_EQ(m_oWorld.m_pStates->GetNumStates(), 2);
  EXPECT_TRUE(m_oWorld.m_pStates->GetCurrentState()->IsExactly(&TGetClass(AImGuiState)));
  EXPECT_TRUE(m_pImGui->IsEnabled());
  // The open window holds one input lock, and closing it must give back exactly that one.
  EXPECT_EQ(m_pImGui->GetInputLockCount(), 1);
  EXPECT_TRUE(m_oGUI.IsCursorVisible());
  m_oWorld.Key(DIK_GRAVE, false);
  m_oWorld.Key(DIK_GRAVE, true);
  EXPECT_EQ(m_oWorld.m_pStates->GetNumStates(), 1);
  EXPECT_FALSE(m_pImGui->IsEnabled());
  EXPECT_EQ(m_pImGui->GetInputLockCount(), 0);
  EXPECT_FALSE(m_oGUI.IsCursorVisible());

  // A state pushed over the window closes it; its return opens it again.
  AImGui::Toggle();
  // The window's state stays on the stack under the new one, but its lock is released. Popping the
  // new state must take the lock again.
  m_oWorld.m_pStates->PushState(new AGameState);
  EXPECT_FALSE(m_pImGui->IsEnabled());
  EXPECT_EQ(m_pImGui->GetInputLockCount(), 0);
  m_oWorld.m_pStates->PopCurrentGameState();
  EXPECT_TRUE(m_pImGui->IsEnabled());
  // Two unlocks against one lock: the count stops at 0 and doesn't go negative, which would
  // swallow a later lock.
  m_pImGui->UnlockInput();
  m_pImGui->UnlockInput();
  EXPECT_EQ(m_pImGui->GetInputLockCount(), 0);
}

TEST_F(AImGuiTest, KeysModifiersAndButtonsReachImGuiWhileOpen)
{
  // The lock alone makes the window take input; no state is pushed and the window isn't enabled.
  m_pImGui->LockInput();
  ImGuiIO& io = ImGui::GetIO();
  // Typed text, and the key events ImGui knows.
  Send(K::KEY_A, TInputInterface::EVENT_TYPE_DOWN);
  EXPECT_TRUE(KeyDown(ImGuiKey_A));
  // One press gives one character, in lower case since no shift is held.
  ASSERT_EQ(io.InputQueueCharacters.Size, 1);
  EXPECT_EQ(io.InputQueueCharacters[0], ImWchar('a'));
  // Released before a frame began: ImGui still sees it held for one frame.
  Send(K::KEY_A, TInputInterface::EVENT_TYPE_UP);
  EXPECT_TRUE(KeyDown(ImGuiKey_A));
  // An empty frame is enough to let the held-back release through.
  m_pImGui->BeginScene();
  m_pImGui->EndScene();
  EXPECT_FALSE(KeyDown(ImGuiKey_A));

  // None of these keys is released, so they are down together when the second list is checked.
  for (TINT32 iDoodad : {K::KEY_C, K::KEY_V, K::KEY_X, K::KEY_Y, K::KEY_Z, K::KEY_RETURN, K::KEY_ESCAPE, K::KEY_TAB, K::KEY_BACK,
                         K::KEY_HOME, K::KEY_END, K::KEY_UP, K::KEY_DOWN, K::KEY_LEFT, K::KEY_RIGHT, K::KEY_DELETE})
    Send(iDoodad, TInputInterface::EVENT_TYPE_DOWN);
  for (ImGuiKey eKey : {ImGuiKey_C, ImGuiKey_V, ImGuiKey_X, ImGuiKey_Y, ImGuiKey_Z, ImGuiKey_Enter, ImGuiKey_Escape, ImGuiKey_Tab,
                        ImGuiKey_Backspace, ImGuiKey_Home, ImGuiKey_End, ImGuiKey_UpArrow, ImGuiKey_DownArrow, ImGuiKey_LeftArrow,
                        ImGuiKey_RightArrow, ImGuiKey_Delete})
    EXPECT_TRUE(KeyDown(eKey)) << eKey;
  // Space was not sent, which shows that the keys above were set one by one.
  EXPECT_FALSE(KeyDown(ImGuiKey_Space));

  // Alt comes as a virtual key, control from the right side and shift from the left; each must set
  // the one flag ImGui has for it.
  Send(K::VIRTKEY_ALT, TInputInterface::EVENT_TYPE_DOWN);
  Send(K::KEY_RCONTROL, TInputInterface::EVENT_TYPE_DOWN);
  Send(K::KEY_LSHIFT, TInputInterface::EVENT_TYPE_DOWN);
  EXPECT_TRUE(io.KeyAlt && io.KeyCtrl && io.KeyShift);
  // With a frame between press and release, the release of shift counts at once, unlike that of A
  // above, which had to wait for a frame.
  m_pImGui->BeginScene();
  m_pImGui->EndScene();
  Send(K::KEY_LSHIFT, TInputInterface::EVENT_TYPE_UP);
  EXPECT_FALSE(io.KeyShift);
  EXPECT_TRUE(io.KeyCtrl);

  // Mouse buttons 1 to 3; the wheel and the pad are taken and ignored.
  TInputDevice* pMouse = m_oWorld.m_pHandler->GetMouseDevice();
  // ImGui counts buttons from 0, so button 3 is index 2. ProcessInput is called directly here
  // because its result is checked.
  EXPECT_TRUE(m_pImGui->ProcessInput(Event(pMouse, TInputDeviceMouse::BUTTON_3, TInputInterface::EVENT_TYPE_DOWN)));
  EXPECT_TRUE(io.MouseDown[2]);
  EXPECT_TRUE(m_pImGui->ProcessInput(Event(pMouse, TInputDeviceMouse::AXIS_WHEEL, TInputInterface::EVENT_TYPE_MOTION, 0.0f, 1.0f)));
  EXPECT_TRUE(m_pImGui->ProcessInput(Event(pMouse, TInputDeviceMouse::BUTTON_WHEEL_FORWARD, TInputInterface::EVENT_TYPE_DOWN)));
  EXPECT_EQ(io.MouseWheel, 0.0f);
  // The wheel arrives as a button press as well, and must not be taken for a fourth mouse button.
  EXPECT_FALSE(io.MouseDown[3]);
  // This event has no source device and must still be taken.
  EXPECT_TRUE(m_pImGui->ProcessInput(Event(nullptr, 0x10006, TInputInterface::EVENT_TYPE_DOWN)));

  // Closed: nothing is taken.
  m_pImGui->UnlockInput();
  EXPECT_FALSE(m_pImGui->ProcessInput(Event(m_oWorld.m_pHandler->GetKeyboardDevice(), K::KEY_B, TInputInterface::EVENT_TYPE_DOWN)));
}

TEST_F(AImGuiTest, TheSettingsWindowIsCentredOnTheDisplay)
{
  float fX, fY, fWidth, fHeight;
  // Centred, the corner lies at 960 - 290 = 670 and 540 - 370 = 170, the position the real window
  // is checked for below.
  AImGui::GetSettingsWindowRect(1920.0f, 1080.0f, fX, fY, fWidth, fHeight);
  EXPECT_EQ(fWidth, 580.0f);
  EXPECT_EQ(fHeight, 740.0f);
  EXPECT_EQ(fX + fWidth / 2, 960.0f);
  EXPECT_EQ(fY + fHeight / 2, 540.0f);
  // On a small display the window shrinks: 480 is 60% of 800 and 80% of 600. The same shares of
  // 1920 by 1080 would be 1152 and 864, more than the 580 and 740 above.
  AImGui::GetSettingsWindowRect(800.0f, 600.0f, fX, fY, fWidth, fHeight);
  EXPECT_EQ(fWidth, 480.0f);
  EXPECT_EQ(fHeight, 480.0f);

  // Closed and no overlay wanted: no frame at all.
  m_pImGui->RenderFrame();
  EXPECT_EQ(m_pImGui->GetNumFramesBegun(), 0);
  m_pImGui->Enable(TTRUE);
  m_pImGui->RenderFrame();
  m_pImGui->RenderFrame();
  // Each call while enabled begins one frame; the call made while closed is not counted.
  EXPECT_EQ(m_pImGui->GetNumFramesBegun(), 2);
  // ImGui knows a window by name only once it has been submitted, so this lookup has to follow a
  // rendered frame.
  ImGuiWindow* pWindow = ImGui::FindWindowByName("Mods");
  ASSERT_NE(pWindow, nullptr);
  EXPECT_EQ(pWindow->Pos.x, 670.0f);
  EXPECT_EQ(pWindow->Pos.y, 170.0f);
  EXPECT_EQ(pWindow->Size.x, 580.0f);
  EXPECT_EQ(pWindow->Size.y, 740.0f);
  // Compared with both flags, since a test for non-zero would pass with just one of them set.
  EXPECT_EQ(pWindow->Flags & (ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse), ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse);

  // The game's cursor, relative to the GUI root's centre, in display pixels.
  m_oGUI.GetRootElement()->SetDimensions(640.0f, 480.0f);
  // The root spans 640 by 480 from its centre, so the cursor is at 320 + 160 = 480 and 240 - 120 =
  // 120 from the top left. Scaled by 1920 / 640 = 3 and 1080 / 480 = 2.25, that gives 1440 and
  // 270.
  m_oGUI.GetMouseCursor().SetPosition(TVector2(160.0f, -120.0f));
  m_pImGui->RenderFrame();
  EXPECT_EQ(ImGui::GetIO().MousePos.x, 1440.0f);
  EXPECT_EQ(ImGui::GetIO().MousePos.y, 270.0f);
  // The window's right edge is at 670 + 580 = 1250, so a cursor at 1440 is beside it.
  EXPECT_EQ(GImGui->HoveredWindow, nullptr);
  // The frame that starts sees where the cursor is now: over the window.
  m_oGUI.GetMouseCursor().SetPosition(TVector2(0.0f, 0.0f));
  m_pImGui->RenderFrame();
  EXPECT_EQ(GImGui->HoveredWindow, pWindow);
}

TEST_F(AImGuiTest, OptionsAndStyle)
{
  const ImGuiIO& io = ImGui::GetIO();
  // The three lowest bits must be set; the mask leaves the other flags open.
  EXPECT_EQ(io.ConfigFlags & 0x7, 0x7);
  EXPECT_TRUE(io.ConfigWindowsMoveFromTitleBarOnly);
  const ImGuiStyle& rStyle = ImGui::GetStyle();
  EXPECT_EQ(rStyle.WindowRounding, 10.0f);
  EXPECT_EQ(rStyle.FramePadding.x, 8.0f);
  EXPECT_EQ(rStyle.FramePadding.y, 7.0f);
  EXPECT_EQ(rStyle.ScrollbarRounding, 12.0f);
  EXPECT_EQ(rStyle.WindowTitleAlign.x, 0.5f);
  // ImGui keeps a colour as red, green, blue and alpha in x, y, z and w, so red and blue are
  // sampled here and alpha below.
  const ImVec4& rSelected = rStyle.Colors[ImGuiCol_TabActive];
  EXPECT_EQ(rSelected.x, 0.28f);
  EXPECT_EQ(rSelected.z, 0.96f);
  EXPECT_EQ(rStyle.Colors[ImGuiCol_ModalWindowDimBg].w, 0.80f);
  EXPECT_EQ(rStyle.Colors[ImGuiCol_ChildBg].w, 0.30f);
  // Untouched colours keep the default dark set.
  EXPECT_EQ(rStyle.Colors[ImGuiCol_NavHighlight].x, ImGuiStyle().Colors[ImGuiCol_NavHighlight].x);
}
