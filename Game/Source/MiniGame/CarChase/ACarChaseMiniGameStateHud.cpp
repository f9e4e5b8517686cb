// The car chase's HUD: the clock, the speed readout, the direction arrow,
// the lives, the race placing, the flashing light while a cop chases, and
// the message line.
#include "MiniGame/CarChase/ACarChaseMiniGameState.h"

#include <math.h>

#include "GUI/AGUI2FontUse.h"
#include "GUI/AGUI2Sections.h"
#include "GUI/AGUI2.h"
#include "HUD/AHudManager.h"
#include "Units/MiniGameUnits/AUnitCarChaseCar.h"
#include "Terrain/ATerrainInterface.h"
#include "Locale/ALocaleManager.h"
#include "T2Locale/T2Locale.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"

using namespace Vorlen;

namespace {

constexpr TFLOAT kCarChaseTimerScale = 0.75f;
constexpr TUINT32 kCarChasePlacingColour = 0xFF00FF00u;
// The placing stays up longer than the line's other messages.
constexpr TFLOAT kCarChasePlacingHold = 3.0f;
constexpr TFLOAT kCarChaseIconScale = 0.1f;
// Mini-map icon types: the target (and each coin), the player, the rival,
// a cop.
constexpr TINT32 kCarChaseIconTarget = 1;
constexpr TINT32 kCarChaseIconPlayer = 4;
constexpr TINT32 kCarChaseIconRival = 6;
constexpr TINT32 kCarChaseIconCop = 7;

// Returns 0 without a scheduler. The light icon then stays at its plain size, because the sine in
// UpdateHud is 0 at time 0.
TFLOAT CarChaseTotalTime()
{
  TScheduler* pScheduler = g_oSystemManager.GetScheduler();
  return pScheduler ? pScheduler->GetTotalTime() : 0.0f;
}

}  // namespace

// Builds the widgets that last for the whole state; the mini-map is left out because BuildMiniMap
// remakes it for each run. The placing, the light and the lives start hidden, and SetHudVisible or
// ShowLightIcon brings them up later.
void ACarChaseMiniGameState::CreateHud()
{
  T2GUIElement& rParent = GetHudLayer();
  // The clock's face needs the GUI's texture sections.
  if (T2GUITextureSectionManager::IsOpen()) m_oTimer.Create(100.0f, 100.0f);
  m_oTimer.SetAttachment(T2GUIATTACHMENT(0), T2GUIATTACHMENT(0));
  m_oTimer.GetTransform().Scale(kCarChaseTimerScale, kCarChaseTimerScale);
  rParent.AddChildTail(m_oTimer);
  m_oSpeedometer.Create(&rParent);
  rParent.AddChildTail(m_oDirectionArrow);
  m_oDirectionArrow.SetAttachment(T2GUIATTACHMENT(1), T2GUIATTACHMENT(1));
  m_oDirectionArrow.Create(150.0f, 75.0f);
  // The manager's answer is kept so that RemoveHud takes the placing out only if it went in.
  if (AHudManager* pHud = AHudManager::GetSingleton()) m_bPlacingAdded = pHud->AddElement(&m_oPlacingHud, TFALSE, TTRUE, TFALSE);
  m_oPlacingHud.SetHidden(TTRUE);
  if (T2GUITextureSection* pSection = AGUI2Sections::Find("Chase_Icon_Light")) m_oLightIcon.SetTextureSectionAndSize(pSection);
  // The holder takes the icon's size and carries the attachment, the offset and the pulse, so the
  // icon itself is never moved.
  m_oLightIconHolder.SetDimensions(m_oLightIcon.GetWidth(), m_oLightIcon.GetHeight());
  m_oLightIconHolder.SetAttachment(T2GUIATTACHMENT(1), T2GUIATTACHMENT(1));
  m_oLightIconHolder.GetTransform().GetTranslation() = TVector2(0.0f, 60.0f);
  m_oLightIconHolder.AddChildTail(m_oLightIcon);
  rParent.AddChildTail(m_oLightIconHolder);
  m_oLightIconHolder.Hide();
  m_oLivesHud.Create(&rParent, TNULL, 8, "Score_Wood_Thin", T2GUIATTACHMENT(0), T2GUIATTACHMENT(0), 1.0f, TFALSE);
  m_oLivesHud.SetLives(ACarChaseGame::NUM_LIVES);
  m_oLivesHud.GetTransform().GetTranslation() = TVector2(0.0f, 0.8f * m_oTimer.GetHeight());
  m_oLivesHud.SetVisible(TFALSE);
  m_oMessage.Create(TNULL, &rParent, T2GUIATTACHMENT(4), T2GUIATTACHMENT(4));
  m_bHudCreated = TTRUE;
}

// Undoes CreateHud once: the flag drops first, so a second call, or a call before CreateHud, does
// nothing. The mini-map and the placing have flags of their own because either may not have been
// added.
void ACarChaseMiniGameState::RemoveHud()
{
  if (!m_bHudCreated) return;
  m_bHudCreated = TFALSE;
  m_oTimer.StopSound();
  m_oTimer.RemoveSelf();
  m_oLightIcon.RemoveSelf();
  m_oLightIconHolder.RemoveSelf();
  if (m_bMiniMapAdded) m_oMiniMap.RemoveSelf();
  m_bMiniMapAdded = TFALSE;
  m_oDirectionArrow.RemoveSelf();
  m_oLivesHud.RemoveSelf();
  if (m_bPlacingAdded) m_oPlacingHud.RemoveFromHud();
  m_bPlacingAdded = TFALSE;
}

// Draws from the game's record rather than from the cars, so it shows the positions as ReadScene
// or PlaceCar last left them. StartRun calls it with a step of 0 to fill the widgets before the
// first frame.
void ACarChaseMiniGameState::UpdateHud(TFLOAT a_fDeltaTime)
{
  m_oMessage.Update(a_fDeltaTime);
  T2Locale* pLocale = T2Locale::GetSingleton();
  const TINT32 iLanguage = pLocale ? pLocale->GetLanguage() : 0;
  m_oSpeedometer.SetSpeed(TFLOAT(ACarChaseRules::SpeedReadout(m_oGame.Player().m_fSpeed, iLanguage)));
  m_oSpeedometer.Update(a_fDeltaTime);
  const TBOOL bKids = m_oGame.m_iLevel == ACarChaseRules::LEVEL_KIDS;
  // The clock shows the limit less the time raced: with a limit of 90 and 30 raced it gets 60. The
  // kids' run has no countdown and passes 0.
  m_oTimer.SetTimeLeft(bKids ? 0.0f : m_oGame.m_fTimeLimit - m_oGame.m_fRaceTime);
  const TVector4& rPlayer = m_oGame.Player().m_vPosition;
  TVector4 vAim;
  if (bKids)
    vAim = m_oGame.m_aKids[1].m_vPosition;
  else
    m_oGame.m_oTrack.GetPosition(ACarChaseRules::Clamp01(m_oGame.Player().m_fParameter + 0.1f), vAim);
  // In the kids' run the arrow aims at kid 1, while the map's target icon below follows kid 0.
  // Elsewhere it aims a tenth of the track ahead, held at the end: from parameter 0.5 it points at
  // 0.6, from 0.95 at 1.0.
  m_oDirectionArrow.SetDirectionFromPositions(rPlayer, vAim);
  m_oMiniMap.SetCentre(rPlayer, m_oGame.Player().m_vForward);
  if (bKids)
    m_oMiniMap.SetIconTransform(m_iTargetIcon, m_oGame.m_aKids[0].m_vPosition, m_oGame.m_aKids[0].m_vForward);
  else if (m_oGame.m_iLevel != ACarChaseRules::LEVEL_COINS)
  {
    TVector4 vToFinish = m_oGame.m_vFinishPosition - rPlayer;
    // The height difference is dropped before normalising, so the target icon's heading is a flat
    // direction from the player to the finish.
    vToFinish.y = 0.0f;
    vToFinish.NormaliseMag();
    m_oMiniMap.SetIconTransform(m_iTargetIcon, m_oGame.m_vFinishPosition, vToFinish);
  }
  // The loop starts after the player, whose own place is given by SetCentre. A car whose icon
  // index is -1 has nothing on the map and is passed over.
  for (TINT32 i = ACarChaseGame::SLOT_COP1; i < ACarChaseGame::NUM_CARS; i++)
    if (m_apCars[i] && m_apCars[i]->GetMapIcon() >= 0)
      m_oMiniMap.SetIconTransform(m_apCars[i]->GetMapIcon(), m_oGame.m_aCars[i].m_vPosition, m_oGame.m_aCars[i].m_vForward);
  if (m_oLightIconHolder.IsVisible())
  {
    // One sine wave per unit of total time: the scale is 1.2 at 0.25, back to 1.0 at 0.5 and 0.8
    // at 0.75.
    const TFLOAT fScale = 1.0f + 0.2f * sinf(TMath::TWO_PI * CarChaseTotalTime());
    // The transform is rebuilt from identity each frame, so one frame's scale is not carried into
    // the next. That also clears the offset, which is why it is set again.
    m_oLightIconHolder.GetTransform().SetIdentity();
    m_oLightIconHolder.GetTransform().GetTranslation() = TVector2(0.0f, 60.0f);
    m_oLightIconHolder.GetTransform().Scale(fScale, fScale);
  }
  if (!m_oPlacingHud.IsHidden()) m_oPlacingHud.SetPlacing(TUINT32(ACarChaseRules::RivalsAhead(m_oGame)));
}

// Shows or hides the widgets that the level uses. Those behind an if are left untouched on other
// levels, so they keep the hidden state they already have; the arrow is always written and is
// forced off in the coin run.
void ACarChaseMiniGameState::SetHudVisible(TBOOL a_bVisible)
{
  const TINT32 iLevel = m_oGame.m_iLevel;
  m_oMessage.SetVisible(a_bVisible);
  if (iLevel != ACarChaseRules::LEVEL_KIDS) m_oTimer.SetClockVisible(a_bVisible);
  m_oDirectionArrow.SetShown(a_bVisible && iLevel != ACarChaseRules::LEVEL_COINS);
  m_oSpeedometer.SetVisible(a_bVisible);
  m_oMiniMap.SetVisible(a_bVisible);
  if (iLevel == ACarChaseRules::LEVEL_COINS) GetPickUpHud().SetHidden(!a_bVisible);
  if (iLevel < ACarChaseRules::LEVEL_KIDS) m_oPlacingHud.SetHidden(!a_bVisible);
  if (iLevel != ACarChaseRules::LEVEL_KIDS && iLevel != ACarChaseRules::LEVEL_COINS) m_oLivesHud.SetVisible(a_bVisible);
}

// Copies the text into the state's own buffer and shows it with a longer hold. ShowMessage sets
// the hold time again for itself, so the longer one does not carry over to later messages.
void ACarChaseMiniGameState::ShowPlacing(TINT32 a_iText)
{
  const TWCHAR* wszText = ALocaleManager::FindStringOrEmpty(a_iText);
  TINT32 i = 0;
  // Copies at most 49 of the buffer's 50 characters, which leaves room for the terminator. A null
  // string gives an empty message.
  for (; wszText && wszText[i] && i < TINT32(sizeof(m_wszMessage) / sizeof(m_wszMessage[0])) - 1; i++) m_wszMessage[i] = wszText[i];
  m_wszMessage[i] = 0;
  m_oMessage.m_fHoldTime = kCarChasePlacingHold;
  m_oMessage.ShowText(m_wszMessage, kCarChasePlacingColour);
}

void ACarChaseMiniGameState::ShowLightIcon(TBOOL a_bShown)
{
  m_oLightIconHolder.SetVisible(a_bShown);
}

// The run's mini-map: the map's corners from their locators, the target,
// the player and the cars.
void ACarChaseMiniGameState::BuildMiniMap()
{
  const AGUI2MiniMap::ScreenRect oRect = {0, 0, TINT32(AGUI2::GUI_WIDTH), TINT32(AGUI2::GUI_HEIGHT)};
  TVector4 vBottomLeft(0.0f, 0.0f, 0.0f, 1.0f), vTopRight(0.0f, 0.0f, 0.0f, 1.0f);
  if (ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton())
  {
    vBottomLeft = pTerrain->GetLocatorPos("map_bottom_left");
    vTopRight = pTerrain->GetLocatorPos("map_top_right");
  }
  // These are the points on the map picture that match the two locators, and each is passed next
  // to its world corner. The picture's y runs downwards, so the bottom is 253 and the top 14, an
  // area of 298 by 239.
  const TVector2 vMapBottomLeft(49.0f, 253.0f), vMapTopRight(347.0f, 14.0f);
  const TBOOL bCoins = m_oGame.m_iLevel == ACarChaseRules::LEVEL_COINS;
  // The same element serves run after run, so the last run's map is cleared before any icon is
  // added. Icon indices from before this point no longer count.
  m_oMiniMap.Reset();
  m_oMiniMap.Create("Chase_Map_512", 0.3f, 0.3f, oRect, &vBottomLeft, &vMapBottomLeft, &vTopRight, &vMapTopRight, TTRUE, TNULL, TFALSE,
                    bCoins ? 129u : 50u);
  m_oMiniMap.SetZoom(0.25f);
  m_oMiniMap.SetAttachment(T2GUIATTACHMENT(6), T2GUIATTACHMENT(6));
  m_oMiniMap.GetTransform().GetTranslation() = TVector2(TFLOAT(oRect.iX), TFLOAT(oRect.iY));
  // The map joins the HUD layer only on the first run; later runs rebuild it in place.
  if (!m_bMiniMapAdded) GetHudLayer().AddChildTail(m_oMiniMap);
  m_bMiniMapAdded = TTRUE;
  m_iTargetIcon = -1;
  if (!bCoins)
    m_iTargetIcon = m_oMiniMap.AddIconOfType(m_oGame.m_vFinishPosition, TVector4(0.0f, 0.0f, 1.0f, 0.0f), 1, kCarChaseIconTarget, kCarChaseIconScale);
  m_oMiniMap.AddIconOfType(m_oGame.Player().m_vPosition, m_oGame.Player().m_vForward, 0, kCarChaseIconPlayer, kCarChaseIconScale);
  AddCarIcons();
  m_oMiniMap.Hide();
}

// Gives the cops and the rival their icons and stores each index on its car. The old index is set
// to -1 first, so a car that gets no icon is skipped by UpdateHud.
void ACarChaseMiniGameState::AddCarIcons()
{
  for (TINT32 i = ACarChaseGame::SLOT_COP1; i < ACarChaseGame::NUM_CARS; i++)
  {
    AUnitCarChaseCar* pCar = m_apCars[i];
    if (!pCar) continue;
    pCar->SetMapIcon(-1);
    if (m_oGame.m_iRawLevel == ACarChaseRules::LEVEL_COINS) continue;
    const ACarChaseCar& rCar = m_oGame.m_aCars[i];
    const TINT32 iType = i == ACarChaseGame::SLOT_RIVAL ? kCarChaseIconRival : kCarChaseIconCop;
    pCar->SetMapIcon(m_oMiniMap.AddIconOfType(rCar.m_vPosition, rCar.m_vForward, 1, iType, kCarChaseIconScale));
    // The icon starts out as visible as its car. PlaceCops has hidden the cops by now and
    // PlaceRival has shown the rival, so the cars must be placed before the map is built.
    m_oMiniMap.SetIconVisible(pCar->GetMapIcon(), rCar.m_bShown);
  }
}

// Changes only the map. ShowCar does not touch the icon, so hiding a car completely takes both
// calls.
void ACarChaseMiniGameState::ShowCarIcon(TINT32 a_iSlot, TBOOL a_bShown)
{
  if (AUnitCarChaseCar* pCar = m_apCars[a_iSlot]) m_oMiniMap.SetIconVisible(pCar->GetMapIcon(), a_bShown);
}
