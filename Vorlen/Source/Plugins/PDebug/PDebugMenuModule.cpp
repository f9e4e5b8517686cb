/*
 * Owns the one debug menu and connects it to the keyboard, the screen and the console.
 * PDebugMenu_Initialise creates two variables, the menu, its default entries and the console
 * commands; PDebugMenu_Shutdown takes them down again, commands before menu and menu before
 * variables. PDebugMenu_Update toggles the menu on Home, collects typed digits in a shared buffer,
 * hands that text to the selected entry and then acts on the navigation keys. PDebugMenu_Render
 * draws the frame and title, then lets the menu draw its entries below. Both do nothing until
 * initialisation has run.
 */
#include <cstring>
#include <initializer_list>

#include "Plugins/PDebug/PDebugKeys.h"
#include "Plugins/PDebug/PDebugMenu.h"
#include "Plugins/PDebug/PDebugRenderer.h"
#include "Plugins/PDebug/PDebugText.h"
#include "Plugins/PDebug/crExecutor.h"

using namespace Vorlen;

namespace PDebugMenuModule {

constexpr TINT32 kMaxTyped = 16;

TBOOL s_bInitialised = TFALSE;
TBOOL s_bVisible = TFALSE;
TBOOL s_bEnabled = TTRUE;
PDebugMenu* s_pMenu = TNULL;
// Kept terminated after every change, because it is passed on as a C string; the extra byte holds
// the terminator when all 16 characters are used.
char s_acTyped[kMaxTyped + 1] = {};
TINT32 s_iTypedLength = 0;
// Seconds the current activate or adjust key has been held. The nodes take a hold time equal to
// the frame's delta time as the first frame of a press.
TFLOAT s_fHoldTime = 0.0f;
crCVar s_oTextSize, s_oTransparency;
crCFunc s_oAddSubmenu, s_oAddLabel, s_oAddVar, s_oAddCommandLine, s_oRemove, s_oReset;

void ClearTyped()
{
  s_acTyped[0] = '\0';
  s_iTypedLength = 0;
}

// The index is read only if the lookup succeeds, so an unknown key name counts as not pressed.
// KeyReleased and KeyDown follow the same pattern.
TBOOL KeyPressed(const char* a_szName)
{
  TINT32 iIndex;
  return PDebugKeys_FindByName(&iIndex, a_szName) && PDebugKeys_WasPressed(iIndex);
}

TBOOL KeyReleased(const char* a_szName)
{
  TINT32 iIndex;
  return PDebugKeys_FindByName(&iIndex, a_szName) && PDebugKeys_WasReleased(iIndex);
}

TBOOL KeyDown(const char* a_szName)
{
  TINT32 iIndex;
  return PDebugKeys_FindByName(&iIndex, a_szName) && PDebugKeys_IsDown(iIndex);
}

// Digits and the point from the keys pressed this frame; the last found
// wins.
void ReadTypedCharacter()
{
  // A full buffer ignores further keys until ClearTyped runs.
  if (s_iTypedLength > kMaxTyped - 1) return;
  char cTyped = '\0';
  char acName[8];
  for (char c = '0'; c <= '9'; c++)
  {
    const char acKey[2] = {c, '\0'};
    if (KeyPressed(acKey)) cTyped = c;
  }
  for (char c = '0'; c <= '9'; c++)
  {
    // Builds "Numpad0" to "Numpad9". The six letters are copied without a terminator, and the
    // digit and terminator then fill the eight bytes exactly.
    memcpy(acName, "Numpad", 6);
    acName[6] = c;
    acName[7] = '\0';
    if (KeyPressed(acName)) cTyped = c;
  }
  // Tested last, so the point wins over a digit pressed in the same frame. At most one character
  // is added per update: 3 and 7 together add only the 7.
  if (KeyPressed("Period") || KeyPressed("Decimal")) cTyped = '.';
  if (cTyped && s_iTypedLength < kMaxTyped)
  {
    s_acTyped[s_iTypedLength++] = cTyped;
    s_acTyped[s_iTypedLength] = '\0';
  }
}

// Performs at most one action per frame, the first match in the chain, and returns whether a menu
// key acted so that PDebugMenu_Update can drop the typed text. Return has two roles: while down it
// activates the selected entry, and on release it enters a submenu.
TBOOL HandleInput(TFLOAT a_fDeltaTime)
{
  if (KeyPressed("Up"))
    s_pMenu->SelectPrevious(TFALSE, TTRUE);
  else if (KeyPressed("Down"))
    s_pMenu->SelectNext(TTRUE);
  else if (KeyReleased("Escape"))
    s_pMenu->LeaveSubmenu();
  else if (KeyReleased("Return"))
    s_pMenu->EnterSubmenu();
  else if (KeyDown("Return") || KeyDown("Right"))
  {
    s_fHoldTime += a_fDeltaTime;
    s_pMenu->Activate(s_fHoldTime, a_fDeltaTime, TFALSE);
  }
  else if (KeyDown("Left"))
  {
    s_fHoldTime += a_fDeltaTime;
    s_pMenu->Adjust(s_fHoldTime, a_fDeltaTime);
  }
  else
  {
    // A frame without a menu key resets the timer, so the next press starts with a hold time of
    // exactly one delta time, as the nodes' first-frame test requires.
    s_fHoldTime = 0.0f;
    return TFALSE;
  }
  return TTRUE;
}

// Shared by both variables and tells them apart by address. A change that arrives while no menu
// exists is accepted without effect; the menu's constructor is given the current values instead.
TBOOL OnVariableChanged(crCVar* a_pVar)
{
  if (!s_pMenu) return TTRUE;
  if (a_pVar == &s_oTextSize) s_pMenu->SetTextSize(a_pVar->GetFloat());
  if (a_pVar == &s_oTransparency) s_pMenu->SetTransparency(a_pVar->GetFloat());
  return TTRUE;
}

// The arguments start at a_ppArgv[1], so a count of 3 means a parent and a name. The result tells
// only whether the count matched, not what the menu did with the entry. The handlers use s_pMenu
// unchecked, which relies on the commands existing only while the menu does.
TBOOL AddSubmenuCommand(TINT32 a_iArgc, char** a_ppArgv, crCFunc*)
{
  if (a_iArgc != 3) return TFALSE;
  s_pMenu->AddSubmenu(a_ppArgv[1], a_ppArgv[2]);
  return TTRUE;
}

TBOOL AddLabelCommand(TINT32 a_iArgc, char** a_ppArgv, crCFunc*)
{
  if (a_iArgc != 3) return TFALSE;
  // Labels added from the console carry no callback; PDebugLabelNode::Activate tests for one
  // before calling it.
  s_pMenu->AddLabel(a_ppArgv[1], a_ppArgv[2], TNULL, 0);
  return TTRUE;
}

TBOOL AddVarCommand(TINT32 a_iArgc, char** a_ppArgv, crCFunc*)
{
  if (a_iArgc != 3) return TFALSE;
  s_pMenu->AddVar(a_ppArgv[1], a_ppArgv[2]);
  return TTRUE;
}

TBOOL AddCommandLineCommand(TINT32 a_iArgc, char** a_ppArgv, crCFunc*)
{
  if (a_iArgc != 4) return TFALSE;
  s_pMenu->AddCommandLine(a_ppArgv[1], a_ppArgv[2], a_ppArgv[3]);
  return TTRUE;
}

TBOOL RemoveCommand(TINT32 a_iArgc, char** a_ppArgv, crCFunc*)
{
  if (a_iArgc != 2) return TFALSE;
  // Unlike the add commands, this passes the menu's own result back.
  return s_pMenu->Remove(a_ppArgv[1]);
}

TBOOL ResetCommand(TINT32 a_iArgc, char**, crCFunc*)
{
  if (a_iArgc != 1) return TFALSE;
  PDebugMenu_Reset(TTRUE);
  return TTRUE;
}

// The submenu has to be added first because the variables name it as their parent. Both variables
// are looked up by name, so they must have been created before this runs.
void AddDefaultEntries()
{
  s_pMenu->AddSubmenu(".", "debug");
  s_pMenu->AddVar("./debug", "debug.text_size");
  s_pMenu->AddVar("./debug", "debug.transparency");
}

void FillRect(PDebugRenderer* a_pRenderer, TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fWidth, TFLOAT a_fHeight, TUINT32 a_uiColour)
{
  if (a_pRenderer) a_pRenderer->FillRect(a_fX, a_fY, a_fWidth, a_fHeight, a_uiColour);
}

}  // namespace PDebugMenuModule

// A repeated call returns TTRUE and changes nothing. The variables come first, since the menu's
// constructor takes their values and the default entries refer to them by name.
TBOOL PDebugMenu_Initialise()
{
  if (PDebugMenuModule::s_bInitialised) return TTRUE;
  PDebugMenuModule::s_oTextSize = crCVar();
  PDebugMenuModule::s_oTransparency = crCVar();
  crCVar_CreateFloat(&PDebugMenuModule::s_oTextSize, "debug.text_size", "Text size", CR_CVAR_VALIDATE_RANGE, 1.0f, &PDebugMenuModule::OnVariableChanged, 0, 0.3f, 1.0f, 0.1f);
  crCVar_CreateFloat(&PDebugMenuModule::s_oTransparency, "debug.transparency", "Debug background transparency", CR_CVAR_VALIDATE_RANGE, 0.7f, &PDebugMenuModule::OnVariableChanged, 0,
                     0.3f, 1.0f, 0.1f);
  PDebugMenuModule::s_pMenu = new PDebugMenu(PDebugMenuModule::s_oTextSize.GetFloat(), PDebugMenuModule::s_oTransparency.GetFloat());
  PDebugMenuModule::s_bVisible = TFALSE;
  PDebugMenuModule::s_bInitialised = TTRUE;
  PDebugMenuModule::s_bEnabled = TTRUE;
  PDebugMenuModule::ClearTyped();
  PDebugMenuModule::s_fHoldTime = 0.0f;
  PDebugMenuModule::AddDefaultEntries();
  // Registered after the menu exists, because the handlers dereference s_pMenu without a test.
  crCFunc_Create(&PDebugMenuModule::s_oAddSubmenu, "debug.menu.add_submenu", "Adds submenu to debug menu.", "debug_menu_add_submenu parent_name name",
                 &PDebugMenuModule::AddSubmenuCommand, 2, 0);
  crCFunc_Create(&PDebugMenuModule::s_oAddLabel, "debug.menu.add_label", "Adds label to debug menu.", "debug_menu_add_label parent_name name", &PDebugMenuModule::AddLabelCommand, 2, 0);
  crCFunc_Create(&PDebugMenuModule::s_oAddVar, "debug.menu.add_var", "Adds existing variable to debug menu.", "debug_menu_add_var parent_name name", &PDebugMenuModule::AddVarCommand,
                 2, 0);
  crCFunc_Create(&PDebugMenuModule::s_oAddCommandLine, "debug.menu.add_command_line", "Adds command line to debug menu.",
                 "debug_menu_add_command_line parent_name name command_line", &PDebugMenuModule::AddCommandLineCommand, 3, 0);
  crCFunc_Create(&PDebugMenuModule::s_oRemove, "debug.menu.remove", "Removes element from debug menu.", "debug_menu_remove name", &PDebugMenuModule::RemoveCommand, 1, 0);
  crCFunc_Create(&PDebugMenuModule::s_oReset, "debug.menu.reset", "Resets debug menu to its initial state (removes all elements).", "debug_menu_reset",
                 &PDebugMenuModule::ResetCommand, 0, 0);
  return TTRUE;
}

void PDebugMenu_Shutdown()
{
  if (!PDebugMenuModule::s_bInitialised) return;
  // Clears the entries while the menu and the variables still exist, as variable nodes hold
  // pointers to their variables. TFALSE keeps the defaults from being added back.
  PDebugMenu_Reset(TFALSE);
  // Commands go before the menu, so none of their handlers can run with a deleted s_pMenu.
  for (crCFunc* pFunc : {&PDebugMenuModule::s_oAddSubmenu, &PDebugMenuModule::s_oAddLabel, &PDebugMenuModule::s_oAddVar, &PDebugMenuModule::s_oAddCommandLine, &PDebugMenuModule::s_oRemove, &PDebugMenuModule::s_oReset})
  {
    crCFunc_Destroy(pFunc);
    *pFunc = crCFunc();
  }
  delete PDebugMenuModule::s_pMenu;
  // Cleared before the variables are destroyed, so OnVariableChanged would return early if it were
  // called during that step.
  PDebugMenuModule::s_pMenu = TNULL;
  PDebugMenuModule::s_bInitialised = TFALSE;
  crCVar_Destroy(&PDebugMenuModule::s_oTransparency);
  crCVar_Destroy(&PDebugMenuModule::s_oTextSize);
}

// Empties the menu and the typed text but leaves visibility and hold time as they are. Does
// nothing when there is no menu.
void PDebugMenu_Reset(TBOOL a_bAddDefaults)
{
  if (!PDebugMenuModule::s_pMenu) return;
  PDebugMenuModule::s_pMenu->Reset();
  PDebugMenuModule::ClearTyped();
  if (a_bAddDefaults) PDebugMenuModule::AddDefaultEntries();
}

// Refused with TFALSE while the menu is disabled, even for hiding. Showing and hiding both discard
// typed text.
TBOOL PDebugMenu_SetVisible(TBOOL a_bVisible)
{
  if (!PDebugMenuModule::s_bEnabled) return TFALSE;
  PDebugMenuModule::s_bVisible = a_bVisible;
  PDebugMenuModule::ClearTyped();
  return TTRUE;
}

void PDebugMenu_SetEnabled(TBOOL a_bEnabled)
{
  // Hiding must come before the flag is cleared, because PDebugMenu_SetVisible refuses to act once
  // s_bEnabled is false and the menu would stay on screen. Enabling again does not bring the menu
  // back.
  if (!a_bEnabled) PDebugMenu_SetVisible(TFALSE);
  PDebugMenuModule::s_bEnabled = a_bEnabled;
}

TBOOL PDebugMenu_IsInitialised() { return PDebugMenuModule::s_bInitialised; }
TBOOL PDebugMenu_IsVisible() { return PDebugMenuModule::s_bVisible; }
PDebugMenu* PDebugMenu_Get() { return PDebugMenuModule::s_pMenu; }
// Points into the live buffer, so the text changes with later updates; copy it to keep it.
const char* PDebugMenu_GetTypedText() { return PDebugMenuModule::s_acTyped; }

// This and the other add functions return -1 when there is no menu.
TINT32 PDebugMenu_AddSubmenu(const char* a_szParent, const char* a_szName) { return PDebugMenuModule::s_pMenu ? PDebugMenuModule::s_pMenu->AddSubmenu(a_szParent, a_szName) : -1; }

TINT32 PDebugMenu_AddLabel(const char* a_szParent, const char* a_szName, PDebugLabelCallback a_pfnCallback, TINT32 a_iUserValue)
{
  return PDebugMenuModule::s_pMenu ? PDebugMenuModule::s_pMenu->AddLabel(a_szParent, a_szName, a_pfnCallback, a_iUserValue) : -1;
}

TINT32 PDebugMenu_AddVar(const char* a_szParent, const char* a_szName) { return PDebugMenuModule::s_pMenu ? PDebugMenuModule::s_pMenu->AddVar(a_szParent, a_szName) : -1; }

TINT32 PDebugMenu_AddCommandLine(const char* a_szParent, const char* a_szName, const char* a_szCommandLine)
{
  return PDebugMenuModule::s_pMenu ? PDebugMenuModule::s_pMenu->AddCommandLine(a_szParent, a_szName, a_szCommandLine) : -1;
}

TBOOL PDebugMenu_Remove(const char* a_szPath) { return PDebugMenuModule::s_pMenu && PDebugMenuModule::s_pMenu->Remove(a_szPath); }

TBOOL PDebugMenu_GetSelectedLabelValue(TINT32* a_pOut) { return PDebugMenuModule::s_pMenu && PDebugMenuModule::s_pMenu->GetSelectedLabelValue(a_pOut); }

void PDebugMenu_Update(TFLOAT a_fDeltaTime)
{
  if (!PDebugMenuModule::s_bInitialised) return;
  if (PDebugMenuModule::KeyPressed("Home"))
  {
    // Home is checked before visibility so that it can also open a hidden menu. The return leaves
    // the other keys of that frame unread.
    PDebugMenu_SetVisible(!PDebugMenuModule::s_bVisible);
    return;
  }
  if (!PDebugMenuModule::s_bVisible) return;
  PDebugMenuModule::ReadTypedCharacter();
  // Handed over on every update, since PDebugVarNode::Render drops its text pointer after drawing.
  // It also has to precede HandleInput, so that an activation in the same frame finds the text to
  // apply.
  if (PDebugMenuModule::s_iTypedLength > 0) PDebugMenuModule::s_pMenu->SetSelectedText(PDebugMenuModule::s_acTyped);
  if (PDebugMenuModule::HandleInput(a_fDeltaTime)) PDebugMenuModule::ClearTyped();
}

void PDebugMenu_Render()
{
  if (!PDebugMenuModule::s_bInitialised || !PDebugMenuModule::s_bVisible) return;
  PDebugRenderer* pRenderer = PDebug_GetRenderer();
  const TFLOAT cw = PDEBUGTEXT_CHAR_WIDTH, lh = PDEBUGTEXT_LINE_HEIGHT;
  const TFLOAT s = PDebugMenuModule::s_oTextSize.GetFloat();
  // The fraction becomes the top byte of the colour, truncated: 0.7 * 255 is about 178.5, giving
  // 178 and 0xB2000000.
  const TUINT32 uiAlpha = TUINT32(TINT32(PDebugMenuModule::s_oTransparency.GetFloat() * 255.0f)) << 24;
  // Stand in for the screen size when there is no renderer, so the divisions below stay valid;
  // FillRect then draws nothing.
  TFLOAT fScreenWidth = 640.0f, fScreenHeight = 480.0f;
  if (pRenderer)
  {
    fScreenWidth = TFLOAT(pRenderer->GetScreenWidth());
    fScreenHeight = TFLOAT(pRenderer->GetScreenHeight());
  }

  // The box is five lines taller than the entry list to leave room for title and margins: two
  // entries give seven line heights, scaled by the text size.
  const TFLOAT W = 54.0f * cw * s, H = TFLOAT(PDebugMenuModule::s_pMenu->GetCurrentCount() + 5) * lh * s;
  const TFLOAT fX = 5.0f * cw, fY = lh;
  // Positions are fractions of the screen, so the aspect ratio makes horizontal and vertical edges
  // equally thick in pixels. At 640x480, a tx of 0.003 gives a ty of 0.004, both 1.92 pixels. The
  // two tests below keep each edge at least one pixel thick.
  TFLOAT tx = 0.125f * cw * s * s, ty = 0.125f * cw * s * s * (fScreenWidth / fScreenHeight);
  if (tx < 1.0f / fScreenWidth) tx = 1.0f / fScreenWidth;
  if (ty < 1.0f / fScreenHeight) ty = 1.0f / fScreenHeight;
  const TUINT32 uiBorder = uiAlpha | 0xC0C0C0;
  PDebugMenuModule::FillRect(pRenderer, fX, fY, W, ty, uiBorder);
  PDebugMenuModule::FillRect(pRenderer, fX, fY + H - ty, W, ty, uiBorder);
  // The side edges fit between the top and bottom ones, and the background fits inside all four.
  // Overlaps would show, because the colours are translucent.
  PDebugMenuModule::FillRect(pRenderer, fX, fY + ty, tx, H - 2.0f * ty, uiBorder);
  PDebugMenuModule::FillRect(pRenderer, fX + W - tx, fY + ty, tx, H - 2.0f * ty, uiBorder);
  PDebugMenuModule::FillRect(pRenderer, fX + tx, fY + ty, W - 2.0f * tx, H - 2.0f * ty, uiAlpha | 0x696969);

  PDebugText_SetCursorX(7.0f * cw);
  PDebugText_SetCursorY(3.0f * lh);
  PDebugText_Print("Prime Debug Menu", 0xFFF5F5F5, s);
  // A wide tab lines up the values, which variable rows separate from their names with a tab. It
  // is set to 7 after the entries so that later text does not inherit the 40.
  PDebugText_SetTabWidth(40);
  TFLOAT fHeight = 0.0f;
  PDebugMenuModule::s_pMenu->Render(PDebugText_GetCursorX(), PDebugText_GetCursorY(), &fHeight);
  // Moves the cursor past the entries, so text printed next starts below them.
  PDebugText_SetCursorY(PDebugText_GetCursorY() + fHeight);
  PDebugText_SetTabWidth(7);
}
