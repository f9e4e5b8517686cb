/*
 * Turns the terrain section under player 0 into a name label that fades in, holds and fades out.
 * Each Update first looks up the section, which may pass a new name to SetText, and then moves the
 * label's alpha, so a new name starts to fade in the same frame. SetText sets only the text,
 * visibility, hold time and fade direction. After Initialise the alpha changes in Fade alone, so a
 * text that arrives during a fade-out rises from the alpha reached.
 */
#include "HUD/ATerrainSectionHudElement.h"

#include "GUI/AGUI2.h"
#include "GUI/T2GUIFontManager.h"
#include "Player/APlayerManager.h"
#include "Terrain/ATerrainInterface.h"
#include "Terrain/ATerrainSection.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"
#include "Vorlen/T2String16.h"

using namespace Vorlen;

TDEFINE_CLASS(ATerrainSectionHudElement, AHudElement, 0, 1)

namespace {

AUnit* TerrainSectionLabelPlayer()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  return pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL;
}

}  // namespace

ATerrainSectionHudElement::~ATerrainSectionHudElement()
{
  Deinitialise();
}

TBOOL ATerrainSectionHudElement::Initialise()
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL;
  // Without a game GUI there is nothing to look up or draw on.
  if (!m_pFont && pRoot) m_pFont = T2GUIFontManager::FindFont("Rekord26");
  m_oLabel.Create(m_pFont, 0.0f);
  m_oLabel.Hide();
  m_oLabel.SetAlpha(0.0f);
  m_oLabel.SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
  if (pRoot)
  {
    m_oLabel.SetTranslation(0.0f, 0.25f * pRoot->GetHeight());
    pRoot->AddChildTail(m_oLabel);
  }
  return TTRUE;
}

void ATerrainSectionHudElement::Deinitialise()
{
  m_oLabel.RemoveSelf();
  T2GUIFontManager::ReleaseFont(m_pFont);
  // Cleared so that a later Initialise looks the font up again.
  m_pFont = TNULL;
}

void ATerrainSectionHudElement::Show()
{
  if (m_bHasText) m_oLabel.Show();
  AHudElement::Show();
}

void ATerrainSectionHudElement::Hide()
{
  m_oLabel.Hide();
  AHudElement::Hide();
}

void ATerrainSectionHudElement::SetText(const TWCHAR* a_wszText)
{
  AUnit* pPlayer = TerrainSectionLabelPlayer();
  // The test comes before the null case, so during an interaction even a null text leaves the
  // label as it is.
  if (pPlayer && pPlayer->IsInteracting()) return;
  if (!a_wszText)
  {
    m_oLabel.Hide();
    m_bHasText = TFALSE;
    return;
  }
  m_oLabel.SetTextAndFitWidth(a_wszText);
  m_oLabel.Show();
  m_bFadingIn = TTRUE;
  m_bHasText = TTRUE;
  m_fHoldTime = HOLD_TIME;
}

void ATerrainSectionHudElement::FollowPlayer()
{
  AUnit* pPlayer = TerrainSectionLabelPlayer();
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (!pPlayer || !pPlayer->GetSteer() || !pTerrain) return;
  TVector4 vPoint;
  pPlayer->GetSteer()->GetPosition(vPoint);
  vPoint.y -= 1.0f;
  ATerrainSection* pSection = pTerrain->FindSectionAtPoint(vPoint, TTRUE);
  if (pSection && pSection != m_pCurrentSection)
  {
    const TWCHAR* wszName = ATerrainInterface::GetSectionLocalisedName(pSection->GetName());
    if (m_pCurrentSection && wszName)
    {
      // A section of the same name as the last one is not announced again.
      const TWCHAR* wszOld = ATerrainInterface::GetSectionLocalisedName(m_pCurrentSection->GetName());
      if (!wszOld || T2String16::Compare(wszOld, wszName) != 0) SetText(wszName);
    }
    else
    {
      SetText(wszName);
    }
  }
  // Stored even when null, so walking back into a section after a spot with none announces it
  // again.
  m_pCurrentSection = pSection;
}

// With a rate of 2 a label takes 0.5 s from alpha 0 to 1, holds for 2 s and takes 0.5 s to vanish.
// The hold time runs down only after the alpha has reached 1.
void ATerrainSectionHudElement::Fade(TFLOAT a_fDeltaTime)
{
  if (!m_oLabel.IsVisible()) return;
  TFLOAT fAlpha = m_oLabel.GetAlpha();
  if (fAlpha < 1.0f && m_bFadingIn)
  {
    fAlpha += FADE_RATE * a_fDeltaTime;
    if (fAlpha >= 1.0f)
    {
      fAlpha = 1.0f;
      m_bFadingIn = TFALSE;
    }
    if (fAlpha < 0.0f) fAlpha = 0.0f;
  }
  else
  {
    m_fHoldTime -= a_fDeltaTime;
    if (m_fHoldTime > 0.0f) return;
    m_fHoldTime = 0.0f;
    fAlpha -= FADE_RATE * a_fDeltaTime;
    if (fAlpha < 0.0f)
    {
      // Hidden, it keeps its last alpha.
      m_oLabel.Hide();
      return;
    }
  }
  m_oLabel.SetAlpha(fAlpha);
}

void ATerrainSectionHudElement::Update(TFLOAT a_fDeltaTime)
{
  FollowPlayer();
  Fade(a_fDeltaTime);
}
