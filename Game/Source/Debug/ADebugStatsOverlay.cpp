/*
 * Collects text lines during a frame and draws them with unit labels and a frame time. PrintfV
 * fills m_aLines; once a frame Render calls TakeFrameLines, which copies them to m_aShownLines and
 * empties the first list, so reporting and drawing never share an array. The debug text comes from
 * the render interface on first use and is given back through it in the destructor. Render adds
 * the lines, the labels and the total to that text and draws it last.
 */
#include "Debug/ADebugStatsOverlay.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Debug/APrimeDebug.h"
#include "Debug/AWorldDebugDraw.h"
#include "FSM/AFSMState.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Render/ARenderer.h"
#include "Render/TDebugText.h"
#include "Services/AGameMode.h"
#include "Tasks/ARootTask.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitNameManager.h"
#include "Units/Core/AUnitType.h"
#include "Units/Core/AVisibleUnit.h"
#include "Units/Drives/AUnitBehaviour.h"

using namespace Vorlen;

ADebugStatsOverlay::~ADebugStatsOverlay()
{
  if (!m_pDebugText) return;
  // The interface destroys its own debug text, so here the pointer is only dropped; with the
  // interface gone there is nothing to call.
  if (TRenderD3DInterface* pInterface = TRenderD3DInterface::Interface()) pInterface->DestroyDebugText();
  m_pDebugText = TNULL;
}

void ADebugStatsOverlay::SetEnabled(TBOOL a_bEnabled)
{
  m_bEnabled = a_bEnabled;
  m_iLineCount = 0;
  m_iShownCount = 0;
}

void ADebugStatsOverlay::Printf(TINT32 a_iCategory, TUINT32 a_uiColour, const char* a_szFormat, ...)
{
  va_list oArgs;
  va_start(oArgs, a_szFormat);
  PrintfV(a_iCategory, a_uiColour, a_szFormat, oArgs);
  va_end(oArgs);
}

void ADebugStatsOverlay::PrintfV(TINT32 a_iCategory, TUINT32 a_uiColour, const char* a_szFormat, va_list a_oArgs)
{
  // Text past the limit is lost for this frame; TakeFrameLines makes room again.
  if (m_iLineCount >= MAX_LINES || !a_szFormat) return;
  ADebugStatsOverlayLine& rLine = m_aLines[m_iLineCount];
  rLine.uiCategory = TUINT8(a_iCategory);
  rLine.uiColour = a_uiColour;
  // Formatted into the free slot before it is known to be kept. If the loop below finds the same
  // category and text, the count stays as it is and the next line overwrites the slot. The colour
  // takes no part in the comparison, so the first colour wins.
  vsnprintf(rLine.acText, sizeof(rLine.acText), a_szFormat, a_oArgs);
  for (TINT32 i = 0; i < m_iLineCount; i++)
    if (m_aLines[i].uiCategory == rLine.uiCategory && strcmp(m_aLines[i].acText, rLine.acText) == 0) return;
  m_iLineCount++;
}

TDebugText* ADebugStatsOverlay::GetDebugText()
{
  // Null is not remembered as a failure: creation is tried again on the next call.
  if (!m_pDebugText)
    if (TRenderD3DInterface* pInterface = TRenderD3DInterface::Interface()) m_pDebugText = pInterface->CreateDebugText();
  return m_pDebugText;
}

TBOOL ADebugStatsOverlay::ProjectOnScreen(const ACamera* a_pCamera, const TVector4& a_rPoint, TINT32& a_riX, TINT32& a_riY)
{
  ARenderer* pRenderer = ARenderer::GetSingleton();
  TRenderD3DInterface* pInterface = TRenderD3DInterface::Interface();
  if (!pRenderer || !pInterface || !a_pCamera) return TFALSE;
  TVector2 vScreen;
  if (!pRenderer->ProjectToScreen(a_pCamera, a_rPoint, vScreen)) return TFALSE;
  const TFLOAT fWidth = TFLOAT(pInterface->GetCurrentDisplayParams()->uiWidth);
  const TFLOAT fHeight = TFLOAT(pInterface->GetCurrentDisplayParams()->uiHeight);
  // Written as a negated test so that a NaN coordinate, which fails every comparison, is rejected
  // as well. On a screen 800 wide, x = 799.5 passes and becomes pixel 799, while 800.0 is off it.
  if (!(vScreen.x >= 0.0f && vScreen.x < fWidth && vScreen.y >= 0.0f && vScreen.y < fHeight)) return TFALSE;
  a_riX = TINT32(vScreen.x);
  a_riY = TINT32(vScreen.y);
  return TTRUE;
}

TBOOL ADebugStatsOverlay::PrintAtWorld(const ACamera* a_pCamera, const TVector4& a_rPoint, const char* a_szText, TUINT32 a_uiColour)
{
  TDebugText* pText = GetDebugText();
  if (!pText) return TFALSE;
  TINT32 iX, iY;
  // A point off the screen is skipped but still counts as success.
  if (ProjectOnScreen(a_pCamera, a_rPoint, iX, iY)) pText->PrintString(iX, iY, a_szText, a_uiColour, TDebugText::FLAGS_CENTRE);
  return TTRUE;
}

void ADebugStatsOverlay::TakeFrameLines()
{
  // While paused, the last lines shown before the pause stay up and the new ones are thrown away.
  if (!AGameMode::IsPaused())
  {
    memcpy(m_aShownLines, m_aLines, sizeof(ADebugStatsOverlayLine) * size_t(m_iLineCount));
    m_iShownCount = m_iLineCount;
  }
  // Reset in both cases, or the list would fill up during a pause and refuse lines afterwards.
  m_iLineCount = 0;
}

void ADebugStatsOverlay::AddShownLines(TDebugText* a_pText)
{
  // One pass per category keeps the reporting order within each. A line whose category is 8 or
  // more matches no pass and isn't shown.
  for (TINT32 iCategory = 0; iCategory < NUM_CATEGORIES; iCategory++)
    for (TINT32 i = 0; i < m_iShownCount; i++)
      if (m_aShownLines[i].uiCategory == iCategory) a_pText->AddString(m_aShownLines[i].acText, m_aShownLines[i].uiColour);
}

void ADebugStatsOverlay::Render(TFLOAT a_fDeltaTime)
{
  // Done even when the overlay is off, so that the line list is emptied each frame.
  TakeFrameLines();
  if (!m_bEnabled)
  {
    // Other users may have put text in it; it isn't created just for this.
    if (m_pDebugText) m_pDebugText->Render();
    return;
  }
  TDebugText* pText = GetDebugText();
  if (!pText) return;
  AddShownLines(pText);
  ARootTask* pRoot = ARootTask::GetSingleton();
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  // Labels need a created, rendered world and a camera to project with.
  if (pRoot && pRoot->IsGameSystemCreated() && pRoot->IsRenderWorld() && pCameras && pCameras->GetCurrentCamera())
    DrawUnitLabels(pCameras->GetCurrentCamera());
  DrawTotalLine(a_fDeltaTime);
  pText->Render();
}

void ADebugStatsOverlay::DrawTotalLine(TFLOAT a_fDeltaTime)
{
  TRenderD3DInterface* pInterface = TRenderD3DInterface::Interface();
  if (a_fDeltaTime <= 0.0f || !pInterface || !GetDebugText()) return;
  TFLOAT fMilliseconds = a_fDeltaTime * 1000.0f, fRate = 1.0f / a_fDeltaTime;
  // Replaces the two values with averages if there are any; otherwise this frame's own stay, such
  // as 20.000 and 50.0 FPS for 0.02 seconds.
  APrimeDebug::GetAveragedFrameTime(fMilliseconds, fRate);
  char acLine[64];
  snprintf(acLine, sizeof(acLine), "Total = %.3f (%.1f FPS)", double(fMilliseconds), double(fRate));
  const TINT32 iWidth = TINT32(pInterface->GetCurrentDisplayParams()->uiWidth);
  const TINT32 iHeight = TINT32(pInterface->GetCurrentDisplayParams()->uiHeight);
  m_pDebugText->PrintString(iWidth / 2, iHeight - 22, acLine, 0xFFFFFFFF, TDebugText::FLAGS_CENTRE);
}

void ADebugStatsOverlay::DrawUnitLabels(const ACamera* a_pCamera)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  TDebugText* pText = GetDebugText();
  if (!pUnits || !pText || !a_pCamera) return;
  const TVector3& rCamera = a_pCamera->GetMatrix().GetTranslation3();
  AUnitNameManager* pNames = AUnitNameManager::GetSingleton();
  AUnitManager::UnitList& rList = pUnits->GetUnitList();
  for (AUnit* pUnit = rList.Begin(); pUnit != rList.End(); pUnit = pUnit->Next())
  {
    TVector4 vPosition;
    if (!AWorldDebugDraw::GetShownSteer(pUnit, vPosition)) continue;
    const TFLOAT fDX = vPosition.x - rCamera.x, fDY = vPosition.y - rCamera.y, fDZ = vPosition.z - rCamera.z;
    // Squared distances save a root: 40 units becomes a limit of 1600.
    if (fDX * fDX + fDY * fDY + fDZ * fDZ > LABEL_DISTANCE * LABEL_DISTANCE) continue;
    TINT32 iX, iY;
    // The label's anchor is 2 units off the unit's position in y; if it is off the screen, the
    // state name and stack depth are skipped too.
    if (!ProjectOnScreen(a_pCamera, TVector4(vPosition.x, vPosition.y - 2.0f, vPosition.z, 1.0f), iX, iY)) continue;

    TPString8 strName;
    if (pNames) strName = pNames->GetUnitName(pUnit->GetId());
    const char* szLabel = strName.GetString();
    // A unit with no name of its own shows the name of its type.
    if ((!szLabel || !*szLabel) && pUnit->GetUnitType()) szLabel = pUnit->GetUnitType()->GetName().GetString();
    pText->PrintString(iX, iY, szLabel ? szLabel : "", 0xFFFFFFFF, TDebugText::FLAGS_CENTRE);

    AUnitBehaviour* pBehaviour = pUnit->GetComponent<AUnitBehaviour>();
    if (!pBehaviour) continue;
    AFSMInstance& rFSM = pBehaviour->GetFSMInstance();
    // Drawn 11 pixels below the name.
    if (AFSMState* pState = rFSM.GetCurrentState()) pText->PrintString(iX, iY + 11, pState->GetName().GetString(), 0xFFFFFFFF, TDebugText::FLAGS_CENTRE);
    // The unit's own position is its steer's.
    TINT32 iUnitX, iUnitY;
    // Projected separately, since this point can be off the screen while the label's is on it.
    if (!ProjectOnScreen(a_pCamera, vPosition, iUnitX, iUnitY)) continue;
    char acDepth[16];
    snprintf(acDepth, sizeof(acDepth), "%d", rFSM.GetStackDepth());
    pText->PrintString(iUnitX, iUnitY, acDepth, 0xFFFFFFFF, TDebugText::FLAGS_CENTRE);
  }
}
