/*
 * Keeps a list of named text windows, each with a ring buffer of lines, and draws them through the
 * debug text and the renderer. The debug_window commands find a window by name, while code holds
 * the pointer from PDebugWindows_Create; both add lines through PDebugWindow_Printf.
 * PDebugWindows_DrawAll draws the visible windows, measuring the lines of those without a fixed
 * size to place the box. PDebugWindows_Shutdown destroys the windows before it takes the commands
 * down.
 */
#include "Plugins/PDebug/PDebugWindows.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <new>

#include "Core/TMemory.h"
#include "Plugins/PDebug/PDebugRenderer.h"
#include "Plugins/PDebug/PDebugText.h"
#include "Plugins/PDebug/crExecutor.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace PDebugWindowsState {

constexpr const char* kRule = "===============================";

TBOOL s_bInitialised = TFALSE;
PDebugWindow** s_ppWindows = TNULL;
TINT32 s_iCount = 0;
TINT32 s_iCapacity = 0;
crCFunc s_oShow, s_oHide, s_oSetPosition, s_oPrint, s_oList;

// Serves both show and hide, told apart by the address of the command object that was run. The
// count includes the command's own name. An unknown window still returns true; only a wrong
// argument count is refused.
TBOOL Show(TINT32 a_iArgc, char** a_ppArgv, crCFunc* a_pFunc)
{
  if (a_iArgc != 2) return TFALSE;
  if (PDebugWindow* pWindow = PDebugWindows_Find(a_ppArgv[1])) pWindow->m_bVisible = a_pFunc == &s_oShow;
  return TTRUE;
}

TBOOL SetPosition(TINT32 a_iArgc, char** a_ppArgv, crCFunc*)
{
  if (a_iArgc != 4) return TFALSE;
  const TFLOAT fX = crExecutor_StrToFloat(a_ppArgv[2], TNULL), fY = crExecutor_StrToFloat(a_ppArgv[3], TNULL);
  if (PDebugWindow* pWindow = PDebugWindows_Find(a_ppArgv[1])) pWindow->m_vPosition.Set(fX, fY, 0.0f, 1.0f);
  return TTRUE;
}

TBOOL Print(TINT32 a_iArgc, char** a_ppArgv, crCFunc*)
{
  if (a_iArgc != 3) return TFALSE;
  // Passing the text through "%s" keeps percent signs in it from being read as formats.
  if (PDebugWindow* pWindow = PDebugWindows_Find(a_ppArgv[1])) PDebugWindow_Printf(pWindow, "%s", a_ppArgv[2]);
  return TTRUE;
}

TBOOL List(TINT32 a_iArgc, char**, crCFunc*)
{
  if (a_iArgc != 1) return TFALSE;
  for (TINT32 i = 0; i < s_iCount; i++) TUtil::Log(TUtil::LogType_Info, "%s%s\n", s_ppWindows[i]->m_acName, s_ppWindows[i]->m_bVisible ? "" : " (hidden)");
  return TTRUE;
}

}  // namespace PDebugWindowsState

// The capacity is at least 1 because the ring takes indices modulo it. An earlier buffer is not
// freed, so a record in use must go through PDebugWindowLines_Free first.
void PDebugWindowLines_Init(PDebugWindowLines& a_rLines, TINT32 a_iCapacity)
{
  a_rLines.m_iCapacity = a_iCapacity < 1 ? 1 : a_iCapacity;
  a_rLines.m_iStart = a_rLines.m_iCount = 0;
  a_rLines.m_pText = static_cast<char*>(TMalloc(TUINT32(size_t(a_rLines.m_iCapacity) * PDEBUGWINDOW_LINE_LENGTH)));
}

void PDebugWindowLines_Free(PDebugWindowLines& a_rLines)
{
  if (a_rLines.m_pText) TFree(a_rLines.m_pText);
  a_rLines = PDebugWindowLines();
}

// Index 0 is the oldest line. The pointer leads into the ring, so a later append can overwrite the
// text behind it.
const char* PDebugWindowLines_GetLine(const PDebugWindowLines& a_rLines, TINT32 a_iIndex)
{
  if (a_iIndex < 0 || a_iIndex >= a_rLines.m_iCount) return "";
  return a_rLines.m_pText + size_t((a_iIndex + a_rLines.m_iStart) % a_rLines.m_iCapacity) * PDEBUGWINDOW_LINE_LENGTH;
}

void PDebugWindowLines_Append(PDebugWindowLines& a_rLines, const char* a_szText)
{
  if (!a_rLines.m_pText) return;
  // A full ring drops its oldest line by moving the start. With capacity 3, the fourth append sets
  // the start to 1 and writes slot (3 - 1 + 1) % 3 = 0, where the oldest line was.
  if (a_rLines.m_iCount == a_rLines.m_iCapacity)
    a_rLines.m_iStart = (a_rLines.m_iStart + 1) % a_rLines.m_iCapacity;
  else
    a_rLines.m_iCount++;
  char* pLine = a_rLines.m_pText + size_t((a_rLines.m_iCount - 1 + a_rLines.m_iStart) % a_rLines.m_iCapacity) * PDEBUGWINDOW_LINE_LENGTH;
  crExecutor_StrCopy(pLine, PDEBUGWINDOW_LINE_LENGTH, a_szText ? a_szText : "");
}

void PDebugWindows_Initialise()
{
  crCFunc_Create(&PDebugWindowsState::s_oShow, "debug_window.show", "Shows debug window.", "debug_window.show window_name", &PDebugWindowsState::Show, 1, 0);
  crCFunc_Create(&PDebugWindowsState::s_oHide, "debug_window.hide", "Hides debug window.", "debug_window.hide window_name", &PDebugWindowsState::Show, 1, 0);
  crCFunc_Create(&PDebugWindowsState::s_oSetPosition, "debug_window.set_position", "Sets position of debug window.", "debug_window.set_position window_name x y",
                 &PDebugWindowsState::SetPosition, 3, 0);
  crCFunc_Create(&PDebugWindowsState::s_oPrint, "debug_window.print", "Appends text to debug window.", "debug_window.print window_name text", &PDebugWindowsState::Print, 2, 0);
  crCFunc_Create(&PDebugWindowsState::s_oList, "debug_window.list", "Lists all debug windows.", "debug_window.list", &PDebugWindowsState::List, 0, 0);
  PDebugWindowsState::s_bInitialised = TTRUE;
}

void PDebugWindows_Shutdown()
{
  if (!PDebugWindowsState::s_bInitialised) return;
  PDebugWindows_DestroyAll();
  for (crCFunc* pFunc : {&PDebugWindowsState::s_oShow, &PDebugWindowsState::s_oHide, &PDebugWindowsState::s_oSetPosition, &PDebugWindowsState::s_oPrint, &PDebugWindowsState::s_oList})
  {
    crCFunc_Destroy(pFunc);
    *pFunc = crCFunc();
  }
  PDebugWindowsState::s_bInitialised = TFALSE;
}

PDebugWindow* PDebugWindows_Create(const char* a_szName, TINT32 a_iCapacity)
{
  // Built in TMalloc memory, so PDebugWindows_Destroy ends it with an explicit destructor call and
  // TFree; delete would not match.
  PDebugWindow* pWindow = new (TMalloc(sizeof(PDebugWindow))) PDebugWindow();
  crExecutor_StrCopy(pWindow->m_acName, PDEBUGWINDOW_NAME_LENGTH, a_szName ? a_szName : "");
  PDebugWindowLines_Init(pWindow->m_oLines, a_iCapacity);
  if (PDebugWindowsState::s_iCount == PDebugWindowsState::s_iCapacity)
  {
    // Room for 8 pointers at first, then doubled: the ninth window moves the list to an array of
    // 16.
    const TINT32 iCapacity = PDebugWindowsState::s_iCapacity ? PDebugWindowsState::s_iCapacity * 2 : 8;
    PDebugWindow** ppWindows = static_cast<PDebugWindow**>(TMalloc(TUINT32(sizeof(PDebugWindow*) * size_t(iCapacity))));
    if (PDebugWindowsState::s_ppWindows)
    {
      memcpy(ppWindows, PDebugWindowsState::s_ppWindows, sizeof(PDebugWindow*) * size_t(PDebugWindowsState::s_iCount));
      TFree(PDebugWindowsState::s_ppWindows);
    }
    PDebugWindowsState::s_ppWindows = ppWindows;
    PDebugWindowsState::s_iCapacity = iCapacity;
  }
  PDebugWindowsState::s_ppWindows[PDebugWindowsState::s_iCount++] = pWindow;
  return pWindow;
}

// A pointer that is not in the list, null included, does nothing.
void PDebugWindows_Destroy(PDebugWindow* a_pWindow)
{
  for (TINT32 i = 0; i < PDebugWindowsState::s_iCount; i++)
  {
    if (PDebugWindowsState::s_ppWindows[i] != a_pWindow) continue;
    // The last window fills the gap, which changes the drawing order: A, B, C, D without B becomes
    // A, D, C.
    PDebugWindowsState::s_ppWindows[i] = PDebugWindowsState::s_ppWindows[--PDebugWindowsState::s_iCount];
    if (PDebugWindowsState::s_iCount == 0)
    {
      TFree(PDebugWindowsState::s_ppWindows);
      PDebugWindowsState::s_ppWindows = TNULL;
      PDebugWindowsState::s_iCapacity = 0;
    }
    PDebugWindowLines_Free(a_pWindow->m_oLines);
    a_pWindow->~PDebugWindow();
    TFree(a_pWindow);
    return;
  }
}

// Takes windows from the end, so no other pointer has to move; destroying the last one also frees
// the list.
void PDebugWindows_DestroyAll()
{
  while (PDebugWindowsState::s_iCount > 0) PDebugWindows_Destroy(PDebugWindowsState::s_ppWindows[PDebugWindowsState::s_iCount - 1]);
}

// Names need not be unique; the first match in list order wins.
PDebugWindow* PDebugWindows_Find(const char* a_szName)
{
  if (!a_szName) return TNULL;
  for (TINT32 i = 0; i < PDebugWindowsState::s_iCount; i++)
    if (strcmp(PDebugWindowsState::s_ppWindows[i]->m_acName, a_szName) == 0) return PDebugWindowsState::s_ppWindows[i];
  return TNULL;
}

TINT32 PDebugWindows_GetCount() { return PDebugWindowsState::s_iCount; }

void PDebugWindow_Printf(PDebugWindow* a_pWindow, const char* a_szFormat, ...)
{
  if (!a_pWindow) return;
  char acLine[PDEBUGWINDOW_LINE_LENGTH];
  va_list oArgs;
  va_start(oArgs, a_szFormat);
  vsnprintf(acLine, sizeof(acLine), a_szFormat, oArgs);
  va_end(oArgs);
  PDebugWindowLines_Append(a_pWindow->m_oLines, acLine);
}

void PDebugWindow_SetVisible(PDebugWindow* a_pWindow, TBOOL a_bVisible)
{
  if (a_pWindow) a_pWindow->m_bVisible = a_bVisible;
}

// With no window, a_rOut keeps its old value.
void PDebugWindow_GetPosition(const PDebugWindow* a_pWindow, TVector4& a_rOut)
{
  if (a_pWindow) a_rOut = a_pWindow->m_vPosition;
}

void PDebugWindow_SetPosition(PDebugWindow* a_pWindow, const TVector4& a_rPosition)
{
  if (a_pWindow) a_pWindow->m_vPosition = a_rPosition;
}

// Draws hidden windows too, as the test of m_bVisible is in PDebugWindows_DrawAll. A
// world-anchored window needs the camera position and is left out without one.
void PDebugWindow_Draw(PDebugWindow* a_pWindow, const TVector4* a_pCameraPosition)
{
  PDebugRenderer* pRenderer = PDebug_GetRenderer();
  if (!pRenderer || !a_pWindow) return;
  PDebugWindow& w = *a_pWindow;
  TFLOAT fX = w.m_vPosition.x, fY = w.m_vPosition.y, fSize = 0.65f;
  if (w.m_bWorldAnchored)
  {
    if (!a_pCameraPosition) return;
    const TFLOAT fDX = w.m_vPosition.x - a_pCameraPosition->x, fDY = w.m_vPosition.y - a_pCameraPosition->y,
                 fDZ = w.m_vPosition.z - a_pCameraPosition->z;
    const TFLOAT fDistance = sqrtf(fDX * fDX + fDY * fDY + fDZ * fDZ);
    if (fDistance > w.m_fMaxDistance) return;
    if (!pRenderer->ProjectToScreen(w.m_vPosition, &fX, &fY)) return;
    // Text shrinks with distance, from size 1 at the camera to 0.5 at the maximum: 5 away with a
    // maximum of 20 gives 15 / 20 * 0.5 + 0.5 = 0.875.
    fSize = (w.m_fMaxDistance - fDistance) / w.m_fMaxDistance * 0.5f + 0.5f;
  }

  TFLOAT fWidth = w.m_fFixedWidth, fHeight = w.m_fFixedHeight;
  // Measured only when both fixed sizes are 0; setting just one leaves the other at 0, and the
  // window is then not drawn.
  if (fWidth == 0.0f && fHeight == 0.0f)
  {
    for (TINT32 i = 0; i < w.m_oLines.m_iCount; i++)
    {
      TFLOAT fLineWidth, fLineHeight;
      PDebugText_Measure(PDebugWindowLines_GetLine(w.m_oLines, i), &fLineWidth, &fLineHeight, fSize);
      if (fLineWidth > fWidth) fWidth = fLineWidth;
      fHeight += fLineHeight;
    }
    if (w.m_bTitle)
    {
      TFLOAT fRuleWidth, fRuleHeight;
      PDebugText_Measure(PDebugWindowsState::kRule, &fRuleWidth, &fRuleHeight, fSize);
      if (fRuleWidth > fWidth) fWidth = fRuleWidth;
      // One line for the title and one for the closing rule.
      fHeight += 2.0f * fRuleHeight;
    }
  }
  if (fWidth <= 0.0f || fHeight <= 0.0f) return;
  // Anchor 1 keeps the position as the left or top edge, 0 centres the box on it and 2 makes it
  // the right or bottom edge. With x 0.5 and width 0.2, the box starts at 0.5, 0.4 or 0.3.
  if (w.m_iHorizontalAnchor != 1 || w.m_iVerticalAnchor != 1)
  {
    if (w.m_iVerticalAnchor == 0) fY -= fHeight / 2.0f;
    if (w.m_iVerticalAnchor == 2) fY -= fHeight;
    if (w.m_iHorizontalAnchor == 0) fX -= fWidth / 2.0f;
    if (w.m_iHorizontalAnchor == 2) fX -= fWidth;
  }
  const TFLOAT fLineHeight = PDEBUGTEXT_LINE_HEIGHT * fSize;
  if (w.m_bTitle)
  {
    char acTitle[PDEBUGWINDOW_LINE_LENGTH];
    snprintf(acTitle, sizeof(acTitle), "=== %s ===", w.m_acName);
    PDebugText_DrawAt(acTitle, fX, fY, 0xFFFF0000, fSize);
    fY += fLineHeight;
  }
  // The rectangle goes to the renderer at once, while the text waits as glyphs for
  // PDebugText_Flush.
  pRenderer->FillRect(fX - 0.005f, fY - 0.015f, fWidth, fHeight, w.m_uiBackgroundColour);
  for (TINT32 i = 0; i < w.m_oLines.m_iCount; i++)
  {
    PDebugText_DrawAt(PDebugWindowLines_GetLine(w.m_oLines, i), fX, fY, w.m_uiTextColour, fSize);
    fY += fLineHeight;
  }
  if (w.m_bTitle) PDebugText_DrawAt(PDebugWindowsState::kRule, fX, fY, 0xFFFF0000, fSize);
}

void PDebugWindows_DrawAll(const TVector4* a_pCameraPosition)
{
  for (TINT32 i = 0; i < PDebugWindowsState::s_iCount; i++)
    if (PDebugWindowsState::s_ppWindows[i]->m_bVisible) PDebugWindow_Draw(PDebugWindowsState::s_ppWindows[i], a_pCameraPosition);
}
