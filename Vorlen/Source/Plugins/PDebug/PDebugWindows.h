// Debug windows: named, boxed lists of the last n text lines that code
// appends to, drawn each frame at a screen position or above a world point
// (smaller with the camera's distance). The "debug_window.*" commands show,
// hide, move, print into and list them.
#pragma once

#include "Core/Types.h"
#include "Math/TVector4.h"

constexpr Vorlen::TINT32 PDEBUGWINDOW_LINE_LENGTH = 128;
constexpr Vorlen::TINT32 PDEBUGWINDOW_NAME_LENGTH = 64;

// A ring of lines; line 0 is the oldest.
struct PDebugWindowLines
{
  Vorlen::TINT32 m_iStart = 0;
  Vorlen::TINT32 m_iCount = 0;
  Vorlen::TINT32 m_iCapacity = 0;
  char* m_pText = TNULL;  // capacity x 128 characters
};

void PDebugWindowLines_Init(PDebugWindowLines& a_rLines, Vorlen::TINT32 a_iCapacity);
void PDebugWindowLines_Free(PDebugWindowLines& a_rLines);
const char* PDebugWindowLines_GetLine(const PDebugWindowLines& a_rLines, Vorlen::TINT32 a_iIndex);
// The oldest line goes when the ring is full; the text is cut to 127.
void PDebugWindowLines_Append(PDebugWindowLines& a_rLines, const char* a_szText);

struct PDebugWindow
{
  Vorlen::TINT32 m_iHorizontalAnchor = 1;  // 0 centred, 1 left edge, 2 right edge at x
  Vorlen::TINT32 m_iVerticalAnchor = 1;    // 0 centred, 1 top, 2 bottom at y
  Vorlen::TBOOL m_bVisible = TTRUE;
  Vorlen::TUINT32 m_uiTextColour = 0xFFFFFFFF;
  Vorlen::TUINT32 m_uiBackgroundColour = 0x4C191919;
  Vorlen::TBOOL m_bTitle = TTRUE;
  Vorlen::TBOOL m_bWorldAnchored = TFALSE;
  Vorlen::TFLOAT m_fMaxDistance = 10000.0f;
  Vorlen::TVector4 m_vPosition = Vorlen::TVector4(0.5f, 0.5f, 0.0f, 1.0f);
  Vorlen::TFLOAT m_fFixedWidth = 0.0f;
  Vorlen::TFLOAT m_fFixedHeight = 0.0f;
  PDebugWindowLines m_oLines;
  char m_acName[PDEBUGWINDOW_NAME_LENGTH] = {};
};

void PDebugWindows_Initialise();
void PDebugWindows_Shutdown();
// A new window (capacity at least 1), appended to the list.
PDebugWindow* PDebugWindows_Create(const char* a_szName, Vorlen::TINT32 a_iCapacity);
void PDebugWindows_Destroy(PDebugWindow* a_pWindow);
void PDebugWindows_DestroyAll();
// The first window of that name (case-sensitive).
PDebugWindow* PDebugWindows_Find(const char* a_szName);
Vorlen::TINT32 PDebugWindows_GetCount();
void PDebugWindow_Printf(PDebugWindow* a_pWindow, const char* a_szFormat, ...) __attribute__((format(printf, 2, 3)));
void PDebugWindow_SetVisible(PDebugWindow* a_pWindow, Vorlen::TBOOL a_bVisible);
void PDebugWindow_GetPosition(const PDebugWindow* a_pWindow, Vorlen::TVector4& a_rOut);
void PDebugWindow_SetPosition(PDebugWindow* a_pWindow, const Vorlen::TVector4& a_rPosition);
void PDebugWindow_Draw(PDebugWindow* a_pWindow, const Vorlen::TVector4* a_pCameraPosition);
// Every visible window in list order; the camera position may be null.
void PDebugWindows_DrawAll(const Vorlen::TVector4* a_pCameraPosition);
