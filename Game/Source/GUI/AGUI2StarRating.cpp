/*
 * Lays a row of stars over a plank and animates it to match a rating. Create hangs the elements
 * under the GUI root and parks the stars at an exit point past the right edge. SetRating and Rate
 * only store a number and remake the label; the motion itself happens in Update, which has to be
 * called each frame while the row is active. Update moves stars between home and exit and sets the
 * visibility of plank and label from the outcome, so the verdict waits for the last star to land.
 */
#include "GUI/AGUI2StarRating.h"

#include <cmath>

#include "GUI/AGUI2.h"
#include "GUI/AGUI2Sections.h"
#include "GUI/T2GUIFontManager.h"
#include "T2Locale/T2Locale.h"

using namespace Vorlen;

namespace {

// Locale string ids, indexed by rating minus one.
const TINT32 s_aiStarRatingVerdicts[AGUI2StarRating::NUM_STARS] = {700, 701, 702, 703, 326};

T2GUIElement* StarRatingRoot()
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  return pGUI ? pGUI->GetRootElement() : TNULL;
}

}  // namespace

AGUI2StarRating::AGUI2StarRating() : m_vCentre(0.0f, 0.0f), m_vExit(0.0f, 0.0f), m_iRating(0), m_bActive(TFALSE), m_bMoving(TFALSE)
{
  for (TINT32 i = 0; i < NUM_STARS; i++)
  {
    m_avStarHomes[i].Set(0.0f, 0.0f);
    m_avStarPositions[i].Set(0.0f, 0.0f);
    m_apszVerdicts[i] = TNULL;
  }
}

AGUI2StarRating::~AGUI2StarRating()
{
  m_oLabel.RemoveSelf();
  m_oLabelHolder.RemoveSelf();
  for (TINT32 i = NUM_STARS - 1; i >= 0; i--) m_aStars[i].RemoveSelf();
  m_oPlank.RemoveSelf();
}

const TWCHAR* AGUI2StarRating::GetVerdict(TINT32 a_iRating) const
{
  // Ratings up to 1 share the first text and those from 5 up take the last; 3 gives index 2.
  // Callers may therefore pass an unclamped rating.
  const TINT32 iIndex = a_iRating <= 1 ? 0 : (a_iRating >= NUM_STARS ? NUM_STARS - 1 : a_iRating - 1);
  return m_apszVerdicts[iIndex];
}

void AGUI2StarRating::MakeLabel(const TWCHAR* a_wszText)
{
  T2GUIFont* pFont = T2GUIFontManager::FindFont("Rekord26");
  // The width is 0 without a font or a text, and the text is null when Create found no locale.
  m_oLabel.Create(pFont, pFont && a_wszText ? pFont->GetTextWidth(a_wszText, 1.0f) : 0.0f);
  m_oLabel.SetText(a_wszText);
}

TBOOL AGUI2StarRating::Create(TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fSize)
{
  T2GUIElement* pRoot = StarRatingRoot();
  const TFLOAT fW = pRoot ? pRoot->GetWidth() : 0.0f;
  const TFLOAT fH = pRoot ? pRoot->GetHeight() : 0.0f;
  m_vCentre.Set(fW * a_fX, fH * a_fY);
  const TFLOAT fD = (fW < fH ? fW : fH) * a_fSize;
  // For a 1280 x 720 root and size 0.1, fD is 72 and the exit x is 1384. A star centred there has
  // its left edge at 1348, fully off the root.
  m_vExit.Set(fW + fD + 32.0f, m_vCentre.y);

  m_oPlank.SetTextureSection(AGUI2Sections::FindIfOpen("Wood_Thin"));
  m_oPlank.SetDimensions(5.0f * fD, fD);
  m_oPlank.SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_MIDDLECENTER);
  if (pRoot) pRoot->AddChildTail(m_oPlank);
  m_oPlank.SetTranslation(m_vCentre);
  m_oPlank.SetAlpha(0.5f);

  T2GUITextureSection* pStar = AGUI2Sections::FindIfOpen("Statue_GoldStar");
  for (TINT32 i = NUM_STARS - 1; i >= 0; i--)
  {
    // Star 2 sits on the centre; with fD 72 the homes lie at -144, -72, 0, 72 and 144 from it.
    m_avStarHomes[i].Set(m_vCentre.x + TFLOAT(i - 2) * fD, m_vCentre.y);
    m_avStarPositions[i] = m_vExit;
    T2GUIRectangle& rStar = m_aStars[i];
    rStar.SetTextureSection(pStar);
    rStar.SetDimensions(fD, fD);
    rStar.SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_MIDDLECENTER);
    if (pRoot) pRoot->AddChildTail(rStar);
    rStar.SetTranslation(m_avStarPositions[i]);
  }

  T2Locale* pLocale = T2Locale::GetSingleton();
  // Only the pointers are kept, so the locale's strings must stay valid for as long as the label
  // may be remade.
  for (TINT32 i = 0; i < NUM_STARS; i++) m_apszVerdicts[i] = pLocale ? pLocale->GetString(s_aiStarRatingVerdicts[i]) : TNULL;

  MakeLabel(m_apszVerdicts[0]);
  m_oLabel.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
  m_oLabelHolder.AddChildTail(m_oLabel);
  m_oLabelHolder.SetDimensions(10.0f, 10.0f);
  m_oLabelHolder.SetAlpha(0.0f);
  m_oLabelHolder.SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_MIDDLECENTER);
  if (pRoot) pRoot->AddChildTail(m_oLabelHolder);
  T2GUIFont* pFont = m_oLabel.GetFont();
  // Half a line plus half a star down, so the top of the text line meets the lower edge of the
  // stars.
  m_oLabelHolder.SetTranslation(m_vCentre.x, m_vCentre.y + 0.5f * ((pFont ? pFont->GetLineHeight() : 0.0f) + fD));
  SetActive(TFALSE);
  return TTRUE;
}

void AGUI2StarRating::SetActive(TBOOL a_bActive)
{
  m_bActive = a_bActive;
  for (T2GUIRectangle& rStar : m_aStars) rStar.SetVisible(a_bActive);
  m_oLabelHolder.SetVisible(a_bActive);
  // Hidden on activation too; the next Update shows it again if there is a rating.
  m_oPlank.Hide();
  m_oLabel.SetVisible(a_bActive && m_iRating > 0);
}

TBOOL AGUI2StarRating::SetRating(TINT32 a_iRating)
{
  if (a_iRating == m_iRating) return TFALSE;
  m_iRating = a_iRating;
  MakeLabel(GetVerdict(a_iRating));
  m_oLabel.SetVisible(a_iRating > 0 && m_bActive);
  return TTRUE;
}

TBOOL AGUI2StarRating::Rate(TFLOAT a_fDistance, TFLOAT& a_rfBest)
{
  // Tested before the thresholds, so a short throw still earns five stars if it beats the best.
  // Equalling the best is no record and falls through, where exactly 45 gives three stars.
  if (a_fDistance > a_rfBest)
  {
    a_rfBest = a_fDistance;
    SetRating(5);
    return TTRUE;
  }
  TINT32 iRating = 0;
  if (a_fDistance > 45.0f)
    iRating = 4;
  else if (a_fDistance > 40.0f)
    iRating = 3;
  else if (a_fDistance > 35.0f)
    iRating = 2;
  else if (a_fDistance > 30.0f)
    iRating = 1;
  SetRating(iRating);
  return TFALSE;
}

TBOOL AGUI2StarRating::MoveStar(TINT32 a_iStar, const TVector2& a_rTo, TFLOAT a_fStep)
{
  TVector2& rPosition = m_avStarPositions[a_iStar];
  if (rPosition.x == a_rTo.x && rPosition.y == a_rTo.y) return TFALSE;
  const TFLOAT fDX = a_rTo.x - rPosition.x;
  const TFLOAT fDY = a_rTo.y - rPosition.y;
  const TFLOAT fDistance = sqrtf(fDX * fDX + fDY * fDY);
  // Landing exactly on the target is what lets the equality test above report a finished star on
  // the next call.
  if (fDistance <= a_fStep)
    rPosition = a_rTo;
  else
    rPosition.Set(rPosition.x + fDX / fDistance * a_fStep, rPosition.y + fDY / fDistance * a_fStep);
  m_aStars[a_iStar].SetTranslation(rPosition);
  return TTRUE;
}

TBOOL AGUI2StarRating::Update(TFLOAT a_fDeltaTime)
{
  if (!m_bActive) return TFALSE;
  m_bMoving = TFALSE;
  const TINT32 iRating = m_iRating < 0 ? 0 : (m_iRating > NUM_STARS ? NUM_STARS : m_iRating);
  // The loop ends at the first star that moved, so star 1 stays put until star 0 is home. At 60
  // frames per second a step is 25 units.
  for (TINT32 i = 0; i < iRating && !m_bMoving; i++) m_bMoving = MoveStar(i, m_avStarHomes[i], FLY_IN_SPEED * a_fDeltaTime);
  // Surplus stars leave all together, and their motion does not count as moving.
  for (TINT32 i = iRating; i < NUM_STARS; i++) MoveStar(i, m_vExit, FLY_OUT_SPEED * a_fDeltaTime);
  m_oPlank.SetVisible(m_bMoving || m_iRating > 0);
  m_oLabel.SetVisible(!m_bMoving && m_iRating > 0);
  return m_bMoving;
}
