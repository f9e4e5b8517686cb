/*
 * Hands out target arrows from a fixed array of slots and runs the marker and star rating that
 * present a shot. The manager owns these objects: callers hold plain arrow pointers, which end
 * with DestroyTargetArrow or DestroyAimingElements. StartShotDisplay has to come first for the
 * shot display, as the other shot methods skip a marker or rating that does not exist yet.
 * High-score requests are passed on to the score manager.
 */
#include "HUD/AHudManager.h"

#include "GUI/AGUI2.h"
#include "GUI/AGUI2DistanceMarker.h"
#include "GUI/AGUI2StarRating.h"
#include "GUI/AGUI2TargetArrow.h"
#include "Helpers/AHighScoreRecord.h"
#include "Presentation/Screens/AHighScoreManager.h"

using namespace Vorlen;

// The aimed launchers' target arrows and the longest shot's display.

TFLOAT AHudManager::GetScreenWidth() const
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL;
  return pRoot ? pRoot->GetWidth() : 0.0f;
}

AGUI2TargetArrow* AHudManager::CreateTargetArrow()
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  // Checked before a slot is filled, so without a root element nothing is allocated.
  if (!pGUI || !pGUI->GetRootElement()) return TNULL;
  // The loop variable is a reference to the slot, so assigning it stores the arrow in the array.
  // With slots 0 and 1 taken, the new arrow goes into slot 2.
  for (AGUI2TargetArrow*& rpArrow : m_apTargetArrows)
  {
    if (rpArrow) continue;
    rpArrow = new AGUI2TargetArrow;
    rpArrow->Create(TNULL);
    return rpArrow;
  }
  return TNULL;
}

void AHudManager::DestroyTargetArrow(AGUI2TargetArrow* a_pArrow)
{
  // The null test keeps a null argument from matching the empty slots. A pointer that is in no
  // slot is not deleted.
  for (AGUI2TargetArrow*& rpArrow : m_apTargetArrows)
    if (a_pArrow && rpArrow == a_pArrow)
    {
      delete rpArrow;
      rpArrow = TNULL;
    }
}

void AHudManager::ShowTargetArrow(AGUI2TargetArrow* a_pArrow, TBOOL a_bEnabled, TBOOL a_bSetSpread, TFLOAT a_fSpread)
{
  if (a_pArrow) a_pArrow->SetVisible(a_bEnabled, a_bSetSpread, a_fSpread);
}

void AHudManager::PlaceTargetArrow(AGUI2TargetArrow* a_pArrow, const TVector2& a_rScreen)
{
  if (a_pArrow) a_pArrow->SetCentre(a_rScreen);
}

void AHudManager::UpdateTargetArrow(AGUI2TargetArrow* a_pArrow, TFLOAT a_fDeltaTime)
{
  if (a_pArrow) a_pArrow->Update(a_fDeltaTime);
}

void AHudManager::StartShotDisplay()
{
  // Later starts reuse the marker and the rating and just hide them again.
  if (!m_pShotMarker)
  {
    m_pShotMarker = new AGUI2DistanceMarker;
    m_pShotMarker->Create(TNULL);
  }
  if (!m_pShotRating)
  {
    m_pShotRating = new AGUI2StarRating;
    m_pShotRating->Create(0.5f, 0.2f, 0.1f);
  }
  HideShotDisplay();
}

void AHudManager::HideShotDisplay()
{
  if (m_pShotMarker) m_pShotMarker->SetVisible(TFALSE);
  if (m_pShotRating) m_pShotRating->SetActive(TFALSE);
}

void AHudManager::ShowShotDistance(const TVector4& a_rPoint, TFLOAT a_fDistance, TBOOL a_bVisible)
{
  if (!m_pShotMarker) return;
  // The distance is set before the marker is made visible, so it does not appear with the previous
  // shot's value.
  m_pShotMarker->SetDistance(a_rPoint, a_fDistance);
  m_pShotMarker->SetVisible(a_bVisible);
}

TBOOL AHudManager::RateShot(TFLOAT a_fDistance, TFLOAT& a_rfRecord, TINT32& a_riStars)
{
  // Set first, so the caller has a defined star count even when there is no rating.
  a_riStars = 0;
  if (!m_pShotRating) return TFALSE;
  const TBOOL bRecord = m_pShotRating->Rate(a_fDistance, a_rfRecord);
  // Read after Rate, so that the stars belong to this shot.
  a_riStars = m_pShotRating->GetRating();
  m_pShotRating->SetActive(TTRUE);
  return bRecord;
}

void AHudManager::ClearShotDisplay()
{
  if (m_pShotMarker) m_pShotMarker->SetVisible(TFALSE);
  // Unlike HideShotDisplay, this sets the rating to 0 and leaves its active state as it was.
  if (m_pShotRating) m_pShotRating->SetRating(0);
}

void AHudManager::UpdateShotDisplay(TFLOAT a_fDeltaTime)
{
  if (m_pShotMarker) m_pShotMarker->Update(a_fDeltaTime);
  if (m_pShotRating) m_pShotRating->Update(a_fDeltaTime);
}

TFLOAT AHudManager::GetBestHighScore(TINT32 a_iRecord, TFLOAT a_fDefault) const
{
  const AHighScoreRecord* pRecord = AHighScoreManager::GetRecord(a_iRecord);
  return pRecord ? pRecord->m_afScores[0] : a_fDefault;
}

void AHudManager::SetPendingHighScore(TINT32 a_iRecord, TFLOAT a_fScore, TINT32 a_iPlayer)
{
  if (AHighScoreManager* pHighScores = AHighScoreManager::GetSingleton()) pHighScores->SetPendingScore(a_iRecord, a_fScore, a_iPlayer);
}

void AHudManager::DestroyAimingElements()
{
  for (AGUI2TargetArrow*& rpArrow : m_apTargetArrows)
  {
    // Deleting an empty slot does nothing, and the reset to null lets OnDestroy and the destructor
    // both call this.
    delete rpArrow;
    rpArrow = TNULL;
  }
  delete m_pShotMarker;
  m_pShotMarker = TNULL;
  delete m_pShotRating;
  m_pShotRating = TNULL;
}
