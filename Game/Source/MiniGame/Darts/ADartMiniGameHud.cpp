// Darts' player panels: each side's portrait (score, name, the dart's
// countdown, bright while the side throws) and the pop-up beside it that
// shows the last time bonus and fades; the prompt of the aim's presses.
#include "MiniGame/Darts/ADartMiniGame.h"

#include "GUI/T2GUIFontManager.h"
#include "HUD/AHudManager.h"
#include "Input/AInputCommand.h"
#include "Locale/ALocaleManager.h"
#include "Player/APlayerProfileManager.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"
#include "Vorlen/T2String16.h"

using namespace Vorlen;

namespace {

constexpr TINT32 kDartPortraitFlags[2] = {41, 42};
constexpr TFLOAT kDartNameColours[2][3] = {{1.0f, 0.302f, 0.0275f}, {0.392f, 0.302f, 0.949f}};
constexpr TFLOAT kDartTints[2][3] = {{1.0f, 0.847f, 0.0f}, {0.392f, 0.302f, 0.949f}};
constexpr TFLOAT kDartPopupFade = 0.3f;

TUINT32 DartTintColour(TINT32 a_iPlayer)
{
  const TFLOAT* pTint = kDartTints[a_iPlayer & 1];
  const auto Channel = [](TFLOAT a_fValue) { return TUINT32(a_fValue * 255.0f + 0.5f) & 0xFFu; };
  return 0xFF000000u | (Channel(pTint[0]) << 16) | (Channel(pTint[1]) << 8) | Channel(pTint[2]);
}

}  // namespace

void ADartMiniGame::CreatePortraits()
{
  if (m_bPortraitsMade) return;
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  APlayerSimProfile* pProfile = pProfiles ? pProfiles->GetMainProfile() : TNULL;
  const char* szPicture = pProfile ? pProfile->GetHideTextureName(-1, 2) : TNULL;
  const char* aszPictures[2] = {szPicture ? szPicture : "", "Alwyn_Mug"};
  const TWCHAR* awszNames[2] = {pProfile ? pProfile->GetName().GetString() : u"", ALocaleManager::FindStringOrEmpty(TEXT_BARMAN)};
  T2GUIFont* pFont = T2GUIFontManager::FindFont("Rekord26");
  for (TINT32 p = 0; p < 2; p++)
  {
    AGUI2Portrait& rPortrait = m_aPortraits[p];
    rPortrait.Create(aszPictures[p], kDartPortraitFlags[p]);
    const T2GUIATTACHMENT eCorner = p == 0 ? T2GUIATTACHMENT_TOPLEFT : T2GUIATTACHMENT_TOPRIGHT;
    rPortrait.SetAttachment(eCorner, eCorner);
    rPortrait.SetName(awszNames[p]);
    rPortrait.SetNameColour(kDartNameColours[p][0], kDartNameColours[p][1], kDartNameColours[p][2]);
    // The name hangs under the plank, clear of the drums and the frame's
    // foot: the panel's own offset puts a line of this font over them.
    AGUI2TextBox& rName = rPortrait.GetNameBox();
    rName.SetTranslation(rName.GetTransform().GetTranslation().x, rName.GetHeight());
    rPortrait.SetScore(0);
    GetHudLayer().AddChildTail(rPortrait);
    // The counters hang below the portraits.
    m_aCounters[p].SetPlacement(eCorner, eCorner, 1.7f * rPortrait.GetHeight());
    AGUI2TextBox& rPopup = m_aPopups[p];
    rPopup.Create(pFont, 0.0f);
    // Beside the portrait, clear of the name under it: the pop-up's inner
    // edge on the portrait's outer side, its digits growing away from it.
    const T2GUIATTACHMENT eInner = p == 0 ? T2GUIATTACHMENT_TOPRIGHT : T2GUIATTACHMENT_TOPLEFT;
    rPopup.SetAttachment(eInner, eCorner);
    rPopup.SetTransform((p == 0 ? 0.2f : -0.2f) * rPortrait.GetWidth(), 1.3f * rPortrait.GetHeight(), 0.0f);
    rPopup.SetColour(DartTintColour(p));
    rPopup.SetAlpha(0.0f);
    rPortrait.AddChildTail(rPopup);
  }
  m_bPortraitsMade = TTRUE;
  // The prompt shows under the game's HUD mask, held hidden until asked.
  m_oPrompt.SetDisplayMask(HUD_FLAGS);
  m_oPrompt.SetHidden(TTRUE);
  if (AHudManager* pHud = AHudManager::GetSingleton()) m_bPromptAdded = pHud->AddElement(&m_oPrompt, TFALSE, TTRUE, TFALSE);
  ShowPrompt(-1);
}

void ADartMiniGame::ShowPrompt(TINT32 a_iText)
{
  m_iPromptText = a_iText;
  if (!m_bPromptAdded) return;
  m_oPrompt.SetHidden(a_iText < 0);
  if (a_iText < 0)
  {
    m_oPrompt.Hide();
    return;
  }
  m_oPrompt.SetLine(ALocaleManager::FindStringOrEmpty(a_iText), 0, GetInputMap(), AInputCommand_Interact, 0, 0xFFFFFFFFu, -1.0f);
  m_oPrompt.Show();
}

void ADartMiniGame::RemovePortraits()
{
  if (m_bPromptAdded) m_oPrompt.RemoveFromHud();
  m_bPromptAdded = TFALSE;
  if (!m_bPortraitsMade) return;
  for (TINT32 p = 0; p < 2; p++)
  {
    m_aPopups[p].RemoveSelf();
    m_aPortraits[p].RemoveElements();
    m_aPortraits[p].RemoveSelf();
  }
  m_bPortraitsMade = TFALSE;
}

void ADartMiniGame::HighlightPlayer(TINT32 a_iPlayer, TBOOL a_bOn)
{
  // The counter fades there in half a second.
  if (m_bHudCreated) m_aCounters[a_iPlayer & 1].FadeTo(a_bOn ? 1.0f : 0.5f, 0.5f);
  if (!m_bPortraitsMade) return;
  AGUI2Portrait& rPortrait = m_aPortraits[a_iPlayer & 1];
  rPortrait.SetAlpha(a_bOn ? 1.0f : 0.5f);
  rPortrait.SetNameAlpha(a_bOn ? 1.0f : 0.5f);
}

// A round's start: scores 0, no countdown, player 0 bright.
void ADartMiniGame::ResetPortraits()
{
  for (TINT32 p = 0; p < 2; p++)
  {
    HighlightPlayer(p, TFALSE);
    if (!m_bPortraitsMade) continue;
    m_aPortraits[p].SetScore(0);
    m_aPortraits[p].SetClockVisible(TFALSE);
    m_aPopups[p].SetAlpha(0.0f);
  }
  HighlightPlayer(0, TTRUE);
}

void ADartMiniGame::ShowCountdown(TFLOAT a_fTimeLeft)
{
  if (!m_bPortraitsMade) return;
  AGUI2Portrait& rPortrait = m_aPortraits[m_oGame.m_iCurrentPlayer & 1];
  rPortrait.SetClockVisible(TTRUE);
  rPortrait.SetTime(a_fTimeLeft > 0.0f ? a_fTimeLeft : 0.0f);
}

void ADartMiniGame::FadePopups(TFLOAT a_fDeltaTime)
{
  for (TINT32 p = 0; p < 2; p++)
  {
    ADartsPlayer& rPlayer = m_oGame.m_aPlayers[p];
    rPlayer.m_fPopupAlpha = rPlayer.m_fPopupAlpha - kDartPopupFade * a_fDeltaTime;
    if (rPlayer.m_fPopupAlpha < 0.0f) rPlayer.m_fPopupAlpha = 0.0f;
    if (m_bPortraitsMade) m_aPopups[p].SetAlpha(rPlayer.m_fPopupAlpha);
  }
}

void ADartMiniGame::TintAimHud()
{
  const TFLOAT* pTint = kDartTints[m_oGame.m_iCurrentPlayer & 1];
  if (m_bHudCreated) m_oAimHud.SetAimColour(pTint[0], pTint[1], pTint[2]);
}

// After the rules, which set the spare at a throw.
void ADartMiniGame::FollowSpareDart(TFLOAT a_fDeltaTime)
{
  ADartsRules::TurnWithRing(m_oGame.m_oSpare, m_oBoard, a_fDeltaTime);
  TVector4 vSpare = ADartsRules::PlacedDartPosition(m_oGame.m_oSpare);
  if (m_pSpareDart && m_pSpareDart->GetSteer())
  {
    m_pSpareDart->GetSteer()->SetPosition(vSpare);
    m_pSpareDart->GetSteer()->GetPosition(vSpare);
  }
  if (m_bHudCreated && ADartsRules::IsSpareFollowed(m_oGame)) m_oAimHud.PlaceTargetLock(vSpare);
}

void ADartMiniGame::OnBonus(TINT32 a_iPlayer, TINT32 a_iBonus)
{
  TWCHAR* wszText = m_awszPopups[a_iPlayer & 1];
  T2String16::Format(wszText, 24, u"%d", int(a_iBonus));
  if (!m_bPortraitsMade) return;
  AGUI2TextBox& rPopup = m_aPopups[a_iPlayer & 1];
  rPopup.SetTextAndFitWidth(wszText);
  rPopup.SetColour(DartTintColour(a_iPlayer));
  rPopup.SetAlpha(1.0f);
}

void ADartMiniGame::OnScores()
{
  if (!m_bPortraitsMade) return;
  for (TINT32 p = 0; p < 2; p++) m_aPortraits[p].SetScore(m_oGame.m_aPlayers[p].m_iTotal);
}

void ADartMiniGame::OnTurn(TINT32 a_iPrevious, TINT32 a_iCurrent)
{
  if (m_bPortraitsMade)
  {
    m_aPortraits[a_iPrevious & 1].SetClockVisible(TFALSE);
    m_aPortraits[a_iPrevious & 1].ResetClock(TFALSE);
  }
  HighlightPlayer(a_iPrevious, TFALSE);
  HighlightPlayer(a_iCurrent, TTRUE);
}
