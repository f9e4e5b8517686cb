/*
 * Draws the mods' settings window and overlays with Dear ImGui after the game's GUI, and feeds
 * ImGui the game's input. Subscribe hooks the renderer's events; its creation builds the single
 * AImGui, and from then on each GUI render runs RenderFrame, which wraps the mods' drawing in
 * BeginScene and EndScene. Alt with the grave key pushes or pops AImGuiState, which pauses the
 * root task while inserted and, while active, enables the window and holds an input lock. As long
 * as a lock is held, ProcessInput claims the events and turns them into ImGui's key and button
 * states.
 */
#include "Mod/AImGui.h"

#include <backends/imgui_impl_win32.h>
#include <imgui.h>

#include <cstring>
#include <string>

#include "GUI/AGUI2.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "Input/TInputDeviceKeyboard.h"
#include "Input/TInputDeviceMouse.h"
#include "Mod/AModEvents.h"
#include "Mod/AModLoader.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Platform/DX8/imgui_impl_dx8.h"
#include "Win32/Win32File.h"
#include "Platform/Windows/TMSWindow.h"
#include "Tasks/ARootTask.h"

using namespace Vorlen;

TDEFINE_CLASS(AImGuiState, AGameState, 0, 1)

namespace {

typedef TInputDeviceKeyboard K;

// The keys ImGui gets, and the ImGui key each stands for; the modifiers are
// handled apart.
struct KeyEntry
{
  // The key code as the game's input events carry it, compared with GetDoodad in ProcessInput.
  TINT32 iDoodad;
  ImGuiKey eKey;
};

// A key missing from this table can still type its character, but never shows up in KeysDown, so
// ImGui cannot use it for navigation or shortcuts.
const KeyEntry s_aKeys[] = {
    {K::KEY_ESCAPE, ImGuiKey_Escape}, {K::KEY_BACK, ImGuiKey_Backspace}, {K::KEY_TAB, ImGuiKey_Tab},
    {K::KEY_RETURN, ImGuiKey_Enter},  {K::KEY_A, ImGuiKey_A},            {K::KEY_C, ImGuiKey_C},
    {K::KEY_V, ImGuiKey_V},           {K::KEY_X, ImGuiKey_X},            {K::KEY_Y, ImGuiKey_Y},
    {K::KEY_Z, ImGuiKey_Z},           {K::KEY_HOME, ImGuiKey_Home},      {K::KEY_END, ImGuiKey_End},
    {K::KEY_UP, ImGuiKey_UpArrow},    {K::KEY_DOWN, ImGuiKey_DownArrow}, {K::KEY_LEFT, ImGuiKey_LeftArrow},
    {K::KEY_RIGHT, ImGuiKey_RightArrow}, {K::KEY_DELETE, ImGuiKey_Delete},
};

// Where a key map without a platform back end puts the keys (the same
// virtual-key codes the back end uses).
const int s_aDefaultKeyMap[][2] = {
    {ImGuiKey_Escape, 0x1B}, {ImGuiKey_Backspace, 0x08}, {ImGuiKey_Tab, 0x09},   {ImGuiKey_Enter, 0x0D},
    {ImGuiKey_A, 'A'},       {ImGuiKey_C, 'C'},          {ImGuiKey_V, 'V'},      {ImGuiKey_X, 'X'},
    {ImGuiKey_Y, 'Y'},       {ImGuiKey_Z, 'Z'},          {ImGuiKey_Home, 0x24},  {ImGuiKey_End, 0x23},
    {ImGuiKey_UpArrow, 0x26}, {ImGuiKey_DownArrow, 0x28}, {ImGuiKey_LeftArrow, 0x25}, {ImGuiKey_RightArrow, 0x27},
    {ImGuiKey_Delete, 0x2E},    {ImGuiKey_Space, 0x20},     {ImGuiKey_Insert, 0x2D},    {ImGuiKey_PageUp, 0x21},
    {ImGuiKey_PageDown, 0x22},  {ImGuiKey_KeyPadEnter, 0x0D},
};

// One colour and the ImGui entries that share it. Unused slots of aeColours are zero, and zero is
// ImGuiCol_Text, so reading past iNumColours would overwrite the text colour; the count must match
// the entries listed in each row.
struct Colour
{
  float r, g, b, a;
  ImGuiCol aeColours[4];
  int iNumColours;
};

// 1.86 has no TabSelected: its TabActive is the selected tab.
const Colour s_aColours[] = {
    {0.90f, 0.90f, 0.93f, 1.00f, {ImGuiCol_Text}, 1},
    {0.40f, 0.40f, 0.45f, 1.00f, {ImGuiCol_TextDisabled, ImGuiCol_ScrollbarGrabHovered, ImGuiCol_Separator}, 3},
    {0.12f, 0.12f, 0.14f, 1.00f, {ImGuiCol_WindowBg, ImGuiCol_MenuBarBg, ImGuiCol_ScrollbarBg}, 3},
    {0.18f, 0.20f, 0.22f, 0.30f, {ImGuiCol_ChildBg}, 1},
    {0.13f, 0.13f, 0.15f, 1.00f, {ImGuiCol_PopupBg}, 1},
    {0.30f, 0.30f, 0.35f, 1.00f, {ImGuiCol_Border, ImGuiCol_ScrollbarGrab}, 2},
    {0.00f, 0.00f, 0.00f, 0.00f, {ImGuiCol_BorderShadow}, 1},
    {0.18f, 0.18f, 0.20f, 1.00f, {ImGuiCol_FrameBg, ImGuiCol_Button}, 2},
    {0.25f, 0.25f, 0.28f, 1.00f, {ImGuiCol_FrameBgHovered, ImGuiCol_HeaderHovered, ImGuiCol_ResizeGripHovered}, 3},
    {0.30f, 0.30f, 0.34f, 1.00f, {ImGuiCol_FrameBgActive, ImGuiCol_HeaderActive, ImGuiCol_ResizeGripActive, ImGuiCol_TextSelectedBg}, 4},
    {0.15f, 0.15f, 0.17f, 1.00f, {ImGuiCol_TitleBg, ImGuiCol_TitleBgActive}, 2},
    {0.10f, 0.10f, 0.12f, 1.00f, {ImGuiCol_TitleBgCollapsed}, 1},
    {0.50f, 0.50f, 0.55f, 1.00f, {ImGuiCol_ScrollbarGrabActive, ImGuiCol_SeparatorHovered}, 2},
    {0.70f, 0.70f, 0.90f, 1.00f, {ImGuiCol_CheckMark, ImGuiCol_SliderGrab}, 2},
    {0.80f, 0.80f, 0.90f, 1.00f, {ImGuiCol_SliderGrabActive}, 1},
    {0.60f, 0.60f, 0.90f, 1.00f, {ImGuiCol_ButtonHovered, ImGuiCol_TabHovered}, 2},
    {0.28f, 0.56f, 0.96f, 1.00f, {ImGuiCol_ButtonActive, ImGuiCol_TabActive}, 2},
    {0.20f, 0.20f, 0.23f, 1.00f, {ImGuiCol_Header, ImGuiCol_ResizeGrip}, 2},
    {0.60f, 0.60f, 0.65f, 1.00f, {ImGuiCol_SeparatorActive}, 1},
    {0.18f, 0.20f, 0.22f, 1.00f, {ImGuiCol_Tab}, 1},
    {0.61f, 0.61f, 0.64f, 1.00f, {ImGuiCol_PlotLines, ImGuiCol_PlotHistogram}, 2},
    {0.70f, 0.70f, 0.75f, 1.00f, {ImGuiCol_PlotLinesHovered, ImGuiCol_PlotHistogramHovered}, 2},
    {0.10f, 0.10f, 0.12f, 0.80f, {ImGuiCol_ModalWindowDimBg}, 1},
};

// Needs an ImGui context, so the constructor calls it after CreateContext. Colours that the table
// does not name keep the values they had.
void ApplyStyle()
{
  ImGuiStyle& rStyle = ImGui::GetStyle();
  rStyle.WindowPadding = ImVec2(15.0f, 15.0f);
  rStyle.WindowRounding = 10.0f;
  rStyle.ChildRounding = 6.0f;
  rStyle.PopupRounding = 8.0f;
  rStyle.FramePadding = ImVec2(8.0f, 7.0f);
  rStyle.FrameRounding = 8.0f;
  rStyle.ItemSpacing = ImVec2(8.0f, 8.0f);
  rStyle.ItemInnerSpacing = ImVec2(10.0f, 6.0f);
  rStyle.IndentSpacing = 25.0f;
  rStyle.ScrollbarSize = 13.0f;
  rStyle.ScrollbarRounding = 12.0f;
  rStyle.GrabMinSize = 10.0f;
  rStyle.GrabRounding = 6.0f;
  rStyle.WindowTitleAlign = ImVec2(0.5f, 0.5f);
  rStyle.ButtonTextAlign = ImVec2(0.5f, 0.5f);
  for (const Colour& rColour : s_aColours)
    for (int i = 0; i < rColour.iNumColours; i++) rStyle.Colors[rColour.aeColours[i]] = ImVec4(rColour.r, rColour.g, rColour.b, rColour.a);
}

// Gives null when there is no renderer yet or when it is not the Direct3D one; the type is checked
// before the cast.
TRenderD3DInterface* GetRenderer()
{
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  return pRenderer && pRenderer->IsA(&TGetClass(TRenderD3DInterface)) ? static_cast<TRenderD3DInterface*>(pRenderer) : TNULL;
}

}  // namespace

// The window

AImGui::AImGui()
    : m_bEnabled(TFALSE),
      m_iInputLockCount(0),
      m_bRendererBackend(TFALSE),
      m_bPlatformBackend(TFALSE),
      m_bFrameStarted(TFALSE),
      m_iNumFramesBegun(0)
{
  // Zero stands until CopyDisplayParams finds a created display and replaces the whole structure.
  m_oDisplayParams.uiWidth = 0;
  m_oDisplayParams.uiHeight = 0;
  m_oDisplayParams.uiColourDepth = 0;
  m_oDisplayParams.eDepthStencilFormat = 0;
  m_oDisplayParams.bWindowed = TTRUE;
  memset(m_abPressedThisFrame, 0, sizeof(m_abPressedThisFrame));
  memset(m_abReleasePending, 0, sizeof(m_abReleasePending));

  // The check compares the ImGui headers with the library that was built, and the context must
  // exist before GetIO or GetStyle is called.
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  // Keyboard and gamepad navigation, and the mouse moved by navigation;
  // 1.86 has no docking.
  io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_NavEnableGamepad | ImGuiConfigFlags_NavEnableSetMousePos;
  io.ConfigWindowsMoveFromTitleBarOnly = true;
  // Without a file name ImGui neither reads nor writes its settings file, so no window layout is
  // kept between runs.
  io.IniFilename = TNULL;

  std::string oFont;
  // If the font file cannot be resolved none is added here, and ImGui falls back on its built-in
  // font when the atlas is built.
  if (Win32Layer::ResolvePath(FONT_FILE, oFont, false)) io.Fonts->AddFontFromFileTTF(oFont.c_str(), FONT_SIZE);

  ApplyStyle();

  // Each back end starts only if its device or window exists, and the two flags record whether
  // that worked. Later calls into a back end depend on its flag, and BeginScene does the necessary
  // part itself when one is missing.
  if (TRenderD3DInterface* pRenderer = GetRenderer())
  {
    if (pRenderer->GetDirect3DDevice()) m_bRendererBackend = ImGui_ImplDX8_Init(pRenderer->GetDirect3DDevice());
    if (pRenderer->GetMSWindow()->GetHWND()) m_bPlatformBackend = ImGui_ImplWin32_Init(pRenderer->GetMSWindow()->GetHWND());
  }
  // Has to follow the platform back end's start, which fills in the map itself. Only entries still
  // at -1 are set: without that back end ImGuiKey_Tab gets 0x09, otherwise it stays as it is.
  // ProcessInput needs the map to find a key's index.
  for (const auto& rEntry : s_aDefaultKeyMap)
    if (io.KeyMap[rEntry[0]] < 0) io.KeyMap[rEntry[0]] = rEntry[1];
  CopyDisplayParams();
}

AImGui::~AImGui()
{
  // The back ends go first, because their shutdown still uses the ImGui context.
  if (m_bPlatformBackend) ImGui_ImplWin32_Shutdown();
  if (m_bRendererBackend) ImGui_ImplDX8_Shutdown();
  ImGui::DestroyContext();
}

void AImGui::CopyDisplayParams()
{
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  // While no display exists the last known parameters stay in place.
  if (pRenderer && pRenderer->IsDisplayCreated()) m_oDisplayParams = *pRenderer->GetCurrentDisplayParams();
}

void AImGui::Subscribe()
{
  // The drawing event is not among these; OnRendererCreated subscribes to it once there is
  // something to draw with.
  AModEvents::Subscribe(AModEventId_ARenderer_Created, &AImGui::OnRendererCreated, TNULL);
  AModEvents::Subscribe(AModEventId_TRenderInterface_DeviceLost, &AImGui::OnDeviceLost, TNULL);
  AModEvents::Subscribe(AModEventId_TRenderInterface_DeviceFound, &AImGui::OnDeviceFound, TNULL);
}

void AImGui::OnRendererCreated(void*, void*)
{
  // A further creation event changes nothing, which also keeps OnPostRender from being subscribed
  // twice and drawing two frames for each GUI render.
  if (GetSingleton()) return;
  new AImGui;
  AModEvents::Subscribe(AModEventId_AGUI2_PostRender, &AImGui::OnPostRender, TNULL);
}

void AImGui::OnPostRender(void*, void*)
{
  AImGui* pImGui = GetSingleton();
  // Everything that is drawn comes from the loader's mods, so without a loader no frame is begun.
  if (pImGui && AModLoader::GetSingleton()) pImGui->RenderFrame();
}

void AImGui::OnDeviceLost(void*, void*)
{
  AImGui* pImGui = GetSingleton();
  // Direct3D 8 cannot reset a device while default-pool resources are held, so ImGui's are
  // released at the loss and made again in OnDeviceFound.
  if (pImGui && pImGui->m_bRendererBackend) ImGui_ImplDX8_InvalidateDeviceObjects();
}

void AImGui::OnDeviceFound(void*, void*)
{
  AImGui* pImGui = GetSingleton();
  if (pImGui && pImGui->m_bRendererBackend) ImGui_ImplDX8_CreateDeviceObjects();
}

void AImGui::Toggle()
{
  AGameStateController* pStates = AGameStateController::GetSingleton();
  if (!pStates) return;
  AGameState* pState = pStates->GetCurrentState();
  // Only the state on top counts. If another state covers the window's, the shortcut pushes a new
  // window state and does not close the one below.
  if (pState && pState->IsExactly(&TGetClass(AImGuiState)))
    pStates->PopCurrentGameState();
  else
    pStates->PushState(new AImGuiState);
}

void AImGui::LockInput()
{
  // Locks are counted, so several holders can overlap; each call needs its own UnlockInput.
  m_iInputLockCount++;
  if (AGUI2* pGUI = AGUI2::GetSingleton()) pGUI->SetCursorVisible(TTRUE);
}

void AImGui::UnlockInput()
{
  // Only the last unlock hides the cursor: with two locks the first call goes from 2 to 1 and
  // leaves it shown, the second sets 0 and hides it. A surplus call stays at 0, so the count never
  // becomes negative.
  if (m_iInputLockCount <= 1)
  {
    m_iInputLockCount = 0;
    if (AGUI2* pGUI = AGUI2::GetSingleton()) pGUI->SetCursorVisible(TFALSE);
    return;
  }
  m_iInputLockCount--;
}

// Input

void AImGui::ApplyControl(TINT32 a_iControl, TBOOL a_bDown)
{
  ImGuiIO& io = ImGui::GetIO();
  // One number range covers all controls: key indices first, then the mouse buttons, then the
  // three modifiers. CONTROL_MOUSE + 1, for example, sets MouseDown[1].
  if (a_iControl < CONTROL_MOUSE)
    io.KeysDown[a_iControl] = a_bDown;
  else if (a_iControl < CONTROL_CTRL)
    io.MouseDown[a_iControl - CONTROL_MOUSE] = a_bDown;
  else if (a_iControl == CONTROL_CTRL)
    io.KeyCtrl = a_bDown;
  else if (a_iControl == CONTROL_SHIFT)
    io.KeyShift = a_bDown;
  else if (a_iControl == CONTROL_ALT)
    io.KeyAlt = a_bDown;
}

// ImGui looks at these states once a frame, so a key pressed and released between two frames would
// go unnoticed. The press is applied at once; a release in the same frame is only marked, and
// BeginScene applies it after NewFrame has seen the key down. Numbers outside the controls are
// ignored.
void AImGui::SetControl(TINT32 a_iControl, TBOOL a_bDown)
{
  if (a_iControl < 0 || a_iControl >= NUM_CONTROLS) return;
  if (a_bDown)
  {
    m_abPressedThisFrame[a_iControl] = TTRUE;
    // A new press cancels a release still waiting, so down, up, down within one frame ends with
    // the key held.
    m_abReleasePending[a_iControl] = TFALSE;
    ApplyControl(a_iControl, TTRUE);
    return;
  }
  if (m_abPressedThisFrame[a_iControl])
  {
    m_abReleasePending[a_iControl] = TTRUE;
    return;
  }
  ApplyControl(a_iControl, TFALSE);
}

TBOOL AImGui::ProcessInput(const TInputInterface::InputEvent& a_rEvent)
{
  TInputDevice* pSource = a_rEvent.GetSource();
  const TBOOL bDown = a_rEvent.GetEventType() == TInputInterface::EVENT_TYPE_DOWN;
  const TBOOL bKeyboard = pSource && pSource->IsA(&TGetClass(TInputDeviceKeyboard));
  // Tested before the lock, since the shortcut must also open the window while the game has the
  // input.
  if (bKeyboard && bDown && a_rEvent.GetDoodad() == K::KEY_GRAVE && static_cast<TInputDeviceKeyboard*>(pSource)->IsAltDown())
  {
    Toggle();
    return TTRUE;
  }
  // Without a lock the event is left to the game, whether or not overlays are being drawn.
  if (m_iInputLockCount == 0) return TFALSE;

  ImGuiIO& io = ImGui::GetIO();
  if (bKeyboard)
  {
    const TINT32 iDoodad = a_rEvent.GetDoodad();
    if (bDown)
    {
      const TWCHAR* wszText = static_cast<TInputDeviceKeyboard*>(pSource)->GetKeyText(iDoodad);
      // Only the first UTF-16 unit of the key's text is passed on; keys without text add nothing.
      if (wszText && wszText[0]) io.AddInputCharacterUTF16(ImWchar16(wszText[0]));
    }
    if (iDoodad == K::VIRTKEY_ALT)
      SetControl(CONTROL_ALT, bDown);
    else if (iDoodad == K::KEY_LCONTROL || iDoodad == K::KEY_RCONTROL)
      SetControl(CONTROL_CTRL, bDown);
    else if (iDoodad == K::KEY_LSHIFT || iDoodad == K::KEY_RSHIFT)
      SetControl(CONTROL_SHIFT, bDown);
    else
      for (const KeyEntry& rKey : s_aKeys)
        if (rKey.iDoodad == iDoodad)
        {
          // Two steps lead from the game's key to ImGui's state: the table gives the ImGui key,
          // and KeyMap gives its index in KeysDown. The test drops unmapped keys, which hold -1,
          // and keeps an index from running into the mouse controls.
          const int iIndex = io.KeyMap[rKey.eKey];
          if (iIndex >= 0 && iIndex < CONTROL_MOUSE) SetControl(iIndex, bDown);
          break;
        }
    // While locked, every keyboard event is claimed, also for keys that the table does not know,
    // so typing in the window does not reach the game.
    return TTRUE;
  }
  if (pSource && pSource->IsA(&TGetClass(TInputDeviceMouse)))
  {
    // Counted from BUTTON_1, so that button is 0. Anything outside the first three is claimed
    // below but sets nothing.
    const TINT32 iButton = a_rEvent.GetDoodad() - TInputDeviceMouse::BUTTON_1;
    if (iButton >= 0 && iButton < 3) SetControl(CONTROL_MOUSE + iButton, bDown);
  }
  return TTRUE;
}

// Drawing

void AImGui::RenderFrame()
{
  TBOOL bOverlay = TFALSE;
  if (AModLoader* pLoader = AModLoader::GetSingleton())
    for (AModLoader::t_Mods::Iterator it = pLoader->GetMods().Begin(); it != pLoader->GetMods().End(); ++it)
      if (it->HasOverlay())
      {
        bOverlay = TTRUE;
        break;
      }
  // An overlay is drawn even with the window closed; if neither is wanted, no ImGui frame is begun
  // at all.
  if (!m_bEnabled && !bOverlay) return;
  BeginScene();
  if (m_bEnabled) RenderSettings();
  if (bOverlay) RenderOverlay();
  EndScene();
}

void AImGui::BeginScene()
{
  ImGuiIO& io = ImGui::GetIO();
  // The frame sees this frame's display and cursor.
  CopyDisplayParams();

  // The game's cursor, relative to the centre of the GUI root, in pixels.
  AGUI2* pGUI = AGUI2::GetSingleton();
  if (pGUI)
  {
    TFLOAT fRootWidth = 0.0f, fRootHeight = 0.0f;
    pGUI->GetRootElement()->GetDimensions(fRootWidth, fRootHeight);
    const TVector2& rCursor = pGUI->GetMouseCursor().GetPosition();
    // Avoids dividing by zero; with an empty root the mouse keeps its previous position.
    if (fRootWidth > 0.0f && fRootHeight > 0.0f)
    {
      // The cursor is measured from the centre, so half the root's size is added before scaling to
      // the display. With a root 800 wide and a display 1024 wide, x = 0 gives 512 and x = -400
      // gives 0.
      const TFLOAT fX = (fRootWidth * 0.5f + rCursor.x) / fRootWidth * TFLOAT(m_oDisplayParams.uiWidth);
      const TFLOAT fY = (fRootHeight * 0.5f + rCursor.y) / fRootHeight * TFLOAT(m_oDisplayParams.uiHeight);
      io.MousePos = ImVec2(fX, fY);
    }
  }
  if (m_bRendererBackend)
    ImGui_ImplDX8_NewFrame();
  else if (!io.Fonts->IsBuilt())
  {
    unsigned char* pPixels;
    int iWidth, iHeight;
    // NewFrame requires a built font atlas, which the renderer back end would otherwise provide.
    // Asking for the pixels builds it; the pixels themselves are not used.
    io.Fonts->GetTexDataAsRGBA32(&pPixels, &iWidth, &iHeight);
  }
  if (m_bPlatformBackend)
    ImGui_ImplWin32_NewFrame();
  else
  {
    // Stands in for the platform back end, which would supply the size and the time step. ImGui
    // needs a step above zero, so a sixtieth of a second is used if there is none.
    io.DisplaySize = ImVec2(TFLOAT(m_oDisplayParams.uiWidth), TFLOAT(m_oDisplayParams.uiHeight));
    if (io.DeltaTime <= 0.0f) io.DeltaTime = 1.0f / 60.0f;
  }
  ImGui::NewFrame();
  m_bFrameStarted = TTRUE;
  m_iNumFramesBegun++;

  // The presses of the last frame are seen: their releases may follow.
  for (TINT32 i = 0; i < NUM_CONTROLS; i++)
  {
    if (m_abReleasePending[i]) ApplyControl(i, TFALSE);
    m_abReleasePending[i] = TFALSE;
    // Cleared for every control, held or not, so a key kept down into a later frame is released at
    // once by SetControl.
    m_abPressedThisFrame[i] = TFALSE;
  }
}

void AImGui::EndScene()
{
  if (!m_bFrameStarted) return;
  // Called even without a renderer back end, because it also closes the frame that NewFrame
  // opened; only the drawing is left out then.
  ImGui::Render();
  if (m_bRendererBackend) ImGui_ImplDX8_RenderDrawData(ImGui::GetDrawData());
  m_bFrameStarted = TFALSE;
}

// Takes 60% of the width and 80% of the height, capped at the two maxima, and centres the result.
// For 800 x 600, if neither cap applies, that is 480 x 480 at x = 400 - 240 = 160 and y = 300 -
// 240 = 60.
void AImGui::GetSettingsWindowRect(TFLOAT a_fDisplayWidth, TFLOAT a_fDisplayHeight, TFLOAT& a_rX, TFLOAT& a_rY, TFLOAT& a_rWidth,
                                   TFLOAT& a_rHeight)
{
  // In double, so that 800 x 0.6 is 480 exactly.
  const TFLOAT fWidth = TFLOAT(double(a_fDisplayWidth) * 0.6);
  const TFLOAT fHeight = TFLOAT(double(a_fDisplayHeight) * 0.8);
  a_rWidth = fWidth < WINDOW_MAX_WIDTH ? fWidth : WINDOW_MAX_WIDTH;
  a_rHeight = fHeight < WINDOW_MAX_HEIGHT ? fHeight : WINDOW_MAX_HEIGHT;
  // The centre is cut to a whole pixel first: a width of 1023 gives 511, not 511.5.
  a_rX = TFLOAT(TINT32(a_fDisplayWidth * 0.5f)) - a_rWidth * 0.5f;
  a_rY = TFLOAT(TINT32(a_fDisplayHeight * 0.5f)) - a_rHeight * 0.5f;
}

void AImGui::RenderSettings()
{
  TFLOAT fX, fY, fWidth, fHeight;
  GetSettingsWindowRect(TFLOAT(m_oDisplayParams.uiWidth), TFLOAT(m_oDisplayParams.uiHeight), fX, fY, fWidth, fHeight);
  // Size and position apply to the next Begin, so they must precede it. They are set anew each
  // frame, so the window follows a change of resolution and does not stay where it might be
  // dragged.
  ImGui::SetNextWindowSize(ImVec2(fWidth, fHeight));
  ImGui::SetNextWindowPos(ImVec2(fX, fY));
  ImGui::SetNextWindowBgAlpha(WINDOW_BACKGROUND_ALPHA);
  ImGui::Begin("Mods", TNULL, WINDOW_FLAGS);
  TBOOL bAnySettings = TFALSE;
  if (ImGui::BeginTabBar("ModSettingsTabs"))
  {
    if (AModLoader* pLoader = AModLoader::GetSingleton())
      for (AModLoader::t_Mods::Iterator it = pLoader->GetMods().Begin(); it != pLoader->GetMods().End(); ++it)
      {
        if (!it->HasSettings()) continue;
        // Set for each mod with settings, before its tab is asked about, so the notice below
        // depends on the mods and not on which tab is open.
        bAnySettings = TTRUE;
        // True only for the selected tab, so just one mod draws its settings in a frame.
        // EndTabItem and EndTabBar belong to a successful begin, whereas End below is due whatever
        // Begin returned.
        if (ImGui::BeginTabItem(it->GetName()))
        {
          it->OnRenderSettings(this);
          ImGui::EndTabItem();
        }
      }
    ImGui::EndTabBar();
  }
  if (!bAnySettings) ImGui::TextDisabled("None of the loaded mods have settings");
  ImGui::End();
}

void AImGui::RenderOverlay()
{
  if (AModLoader* pLoader = AModLoader::GetSingleton())
    for (AModLoader::t_Mods::Iterator it = pLoader->GetMods().Begin(); it != pLoader->GetMods().End(); ++it)
      if (it->HasOverlay()) it->OnRenderOverlay(this);
}

// The window's game state

void AImGuiState::OnInsertion()
{
  ARootTask* pRoot = ARootTask::GetSingleton();
  // Remembers a pause that was already there, so that closing the window does not resume a game
  // paused by something else.
  m_bWasPaused = pRoot && pRoot->IsPaused();
  if (pRoot) pRoot->SetPaused(TTRUE);
  AGameState::OnInsertion();
}

void AImGuiState::OnRemoval()
{
  ARootTask* pRoot = ARootTask::GetSingleton();
  // Undoes only the pause that OnInsertion itself brought about.
  if (pRoot && !m_bWasPaused) pRoot->SetPaused(TFALSE);
  AGameState::OnRemoval();
}

void AImGuiState::OnActivate()
{
  // The window and its lock follow activation, while the pause lasts from insertion to removal. A
  // deactivated window state thus gives back the input and stops drawing settings, but the root
  // task stays paused.
  if (AImGui* pImGui = AImGui::GetSingleton())
  {
    pImGui->Enable(TTRUE);
    pImGui->LockInput();
  }
  AGameState::OnActivate();
}

void AImGuiState::OnDeactivate()
{
  if (AImGui* pImGui = AImGui::GetSingleton())
  {
    pImGui->Enable(TFALSE);
    // Gives back the one lock taken in OnActivate; the cursor is hidden only if no other lock
    // remains.
    pImGui->UnlockInput();
  }
  AGameState::OnDeactivate();
}
