/*
 * Runs screen fades out of a fixed pool held in the manager itself. StartFade moves a fade from
 * the free stack to the list of running ones and FreeFade moves it back, so m_iNumFree plus
 * m_iNumFades stays at MAX_FADES between calls. OnUpdate advances the listed fades, recolours
 * their rectangles and frees those that have ended. End events can call back into the manager
 * during that pass, so it works from a snapshot and checks each entry again.
 */
#include "GUI/AFadeManager.h"

#include <new>

#include "GUI/AGUI2.h"
#include "Tasks/ARootTask.h"

using namespace Vorlen;

TDEFINE_CLASS(AFadeManager, TTask, 0, 1)

AFadeManager::AFadeManager() : m_iNumFree(MAX_FADES), m_iNumFades(0), m_auiStarts()
{
  // Filled backwards because fades are taken from the top of the stack: the first start gets
  // m_aFades[0], the next m_aFades[1].
  for (TINT32 i = 0; i < MAX_FADES; i++) m_apFree[i] = &m_aFades[MAX_FADES - 1 - i];
}

AFadeManager::~AFadeManager()
{
  StopAllFades();
}

void AFadeManager::FreeFade(TINT32 a_iIndex)
{
  AFade* pFade = m_apActive[a_iIndex];
  // Closing the gap keeps the list in start order, so index 0 stays the oldest fade, the one
  // StartFade gives up when the pool is full.
  for (TINT32 i = a_iIndex; i + 1 < m_iNumFades; i++) m_apActive[i] = m_apActive[i + 1];
  m_iNumFades--;
  // A fade goes back fresh: its listeners are dropped with its emitter.
  pFade->~AFade();
  new (pFade) AFade;
  m_apFree[m_iNumFree++] = pFade;
}

AFade* AFadeManager::StartFade(const AFade::Colour& a_rFrom, const AFade::Colour& a_rTo, TFLOAT a_fSeconds)
{
  if (m_iNumFades == MAX_FADES) FreeFade(0);
  TASSERT_TEXT(m_iNumFree > 0, "m_Fades.GetUsedSize() != m_Fades.GetCapacity()", "TASSERT");
  if (m_iNumFree == 0) return TNULL;
  AFade* pFade = m_apFree[--m_iNumFree];
  m_apActive[m_iNumFades++] = pFade;
  // The pointer difference is the fade's index in the pool. The count lies outside the fade, so it
  // survives the rebuild in FreeFade.
  m_auiStarts[pFade - m_aFades]++;
  pFade->SetDuration(a_fSeconds);
  pFade->SetFromColour(a_rFrom);
  pFade->SetToColour(a_rTo);

  // Over the whole GUI, in front of everything.
  AGUI2* pGUI = AGUI2::GetSingleton();
  TFLOAT fWidth = 0.0f, fHeight = 0.0f;
  if (pGUI) pGUI->GetDimensions(fWidth, fHeight);
  T2GUIRectangle& rRectangle = pFade->GetRectangle();
  rRectangle.SetDimensions(fWidth, fHeight);
  rRectangle.SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
  rRectangle.SetColour(a_rFrom.GetARGB());
  rRectangle.SetInFront();
  rRectangle.RemoveSelf();
  if (T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL) pRoot->AddChildTail(rRectangle);
  rRectangle.Show();
  return pFade;
}

void AFadeManager::StopAllFades()
{
  while (m_iNumFades > 0) FreeFade(m_iNumFades - 1);
}

TBOOL AFadeManager::HasActiveFades(TBOOL a_bNotify)
{
  for (TINT32 i = 0; i < m_iNumFades; i++)
    if (m_apActive[i]->IsRunning(a_bNotify)) return TTRUE;
  return TFALSE;
}

TBOOL AFadeManager::OnUpdate(TFLOAT a_fDeltaTime)
{
  ARootTask* pRoot = ARootTask::GetSingleton();
  if (pRoot && pRoot->IsPaused()) return TFALSE;
  for (TINT32 i = 0; i < m_iNumFades; i++) m_apActive[i]->Update(a_fDeltaTime);
  // An end event may start new fades; those wait for the next update. A
  // fade started there may take the place of the one that ended (or of any
  // other already freed): it is known by its start count, not its place.
  const TINT32 iCount = m_iNumFades;
  AFade* apFades[MAX_FADES];
  TUINT32 auiStarts[MAX_FADES];
  for (TINT32 i = 0; i < iCount; i++)
  {
    apFades[i] = m_apActive[i];
    auiStarts[i] = m_auiStarts[apFades[i] - m_aFades];
  }
  for (TINT32 i = 0; i < iCount; i++)
  {
    // An earlier end event in this pass may have freed or restarted this fade. If its count was 3
    // and it has been started again, it now stands at 4 and is skipped.
    if (!IsStartOf(apFades[i], auiStarts[i])) continue;
    if (apFades[i]->IsRunning(TTRUE))
    {
      AFade::Colour oColour;
      apFades[i]->GetCurrentColour(oColour);
      apFades[i]->GetRectangle().SetColour(oColour.GetARGB());
      continue;
    }
    // The call above may have thrown this fade's own end event, and a listener may have freed or
    // restarted it.
    if (!IsStartOf(apFades[i], auiStarts[i])) continue;
    // Searched afresh, since each free shifts the list and a snapshot index may no longer fit.
    for (TINT32 j = 0; j < m_iNumFades; j++)
    {
      if (m_apActive[j] != apFades[i]) continue;
      FreeFade(j);
      break;
    }
  }
  return TTRUE;
}

TBOOL AFadeManager::IsStartOf(const AFade* a_pFade, TUINT32 a_uiStart) const
{
  if (m_auiStarts[a_pFade - m_aFades] != a_uiStart) return TFALSE;
  for (TINT32 i = 0; i < m_iNumFades; i++)
    if (m_apActive[i] == a_pFade) return TTRUE;
  return TFALSE;
}
