// Chasing chicks' HUD: the yard's mini-map with the players, chicks and
// hot-spot icons, the players' portraits with their scores, the human's
// milk bar on its wood plank, the throw prompt, the target arrows; and the
// hot spots' drawing in the render passes.
#include "MiniGame/ChasingChicks/AChasingChicksMiniGame.h"

#include "GUI/AGUI2Sections.h"
#include "FX/AMilkParticleManager.h"
#include "Services/AGameMode.h"
#include "Services/ALoadScreenService.h"
#include "Units/Core/AUnit.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

// Two places of the yard and where the map shows them.
const TVector4 kChicksMapWorldA(25.433218f, -10.1f, 0.346945f, 1.0f);
const TVector4 kChicksMapWorldB(-5.546019f, -10.1f, -4.653247f, 1.0f);
const TVector2 kChicksMapPixelA(309.0f, 228.0f);
const TVector2 kChicksMapPixelB(161.0f, 249.0f);

}  // namespace

void AChasingChicksMiniGame::CreateMiniMap()
{
  T2GUIElement& rParent = GetHudLayer();
  const AGUI2MiniMap::ScreenRect oRect = {0, 0, TINT32(rParent.GetWidth()), TINT32(rParent.GetHeight())};
  m_oMiniMap.Reset();
  m_oMiniMap.Create("Map_Chasing_Chicks", 0.3f, 0.3f, oRect, &kChicksMapWorldA, &kChicksMapPixelA, &kChicksMapWorldB, &kChicksMapPixelB, TTRUE, TNULL,
                    TTRUE, 50u);
  m_oMiniMap.SetAttachment(T2GUIATTACHMENT(6), T2GUIATTACHMENT(6));
  rParent.AddChildTail(m_oMiniMap);
  m_oMiniMap.SetZoom(0.5f);
  m_bMiniMapMade = TTRUE;
}

void AChasingChicksMiniGame::CreatePortrait(TINT32 a_iPlayer, const char* a_szPicture, TINT32 a_iFlags, TINT32 a_iCorner)
{
  AGUI2Portrait& rPortrait = m_aPortraits[a_iPlayer];
  if (m_abPortraitMade[a_iPlayer]) return;
  rPortrait.Create(a_szPicture ? a_szPicture : "", a_iFlags);
  rPortrait.SetAttachment(T2GUIATTACHMENT(a_iCorner), T2GUIATTACHMENT(a_iCorner));
  rPortrait.SetScore(0);
  GetHudLayer().AddChildTail(rPortrait);
  m_abPortraitMade[a_iPlayer] = TTRUE;
}

// The human's milk bar on a plank of wood under his portrait. The plank is
// centred on the bar, which hangs from the portrait's foot: a plank taller
// than the bar reaches up behind the portrait, drawn before it, so that it
// covers none of the portrait.
void AChasingChicksMiniGame::CreateScoreFrame()
{
  m_oMilkBar.Create(32.5f, 1.625f, 0.3f);
  m_oMilkBar.SetAttachment(T2GUIATTACHMENT(4), T2GUIATTACHMENT(4));
  T2GUITextureSection* pWood = AGUI2Sections::Find("Score_Wood_Thin");
  m_oWood.SetTextureSection(pWood);
  m_oWood.SetDimensions(m_oMilkBar.GetWidth() + 52.0f, AGUI2Sections::Height(pWood));
  m_oWood.SetAttachment(T2GUIATTACHMENT(4), T2GUIATTACHMENT(4));
  m_oWood.AddChildTail(m_oMilkBar);
  m_oScoreFrame.SetDimensions(m_oWood.GetWidth(), m_oMilkBar.GetHeight());
  m_oScoreFrame.SetAttachment(T2GUIATTACHMENT(7), T2GUIATTACHMENT(1));
  m_oScoreFrame.AddChildTail(m_oWood);
  if (m_abPortraitMade[0])
    m_aPortraits[0].AddChildHead(m_oScoreFrame);
  else
    GetHudLayer().AddChildTail(m_oScoreFrame);
  m_bScoreFrameMade = TTRUE;
}

void AChasingChicksMiniGame::DestroyHud()
{
  if (m_bScoreFrameMade)
  {
    m_oScoreFrame.RemoveSelf();
    m_oMilkBar.RemoveSelf();
    m_oWood.RemoveSelf();
  }
  m_bScoreFrameMade = TFALSE;
  m_oPrompt.Remove();
  if (m_bArrowsMade) m_oTargetArrows.SetEnabled(TFALSE);
  m_bArrowsMade = TFALSE;
  if (m_bMiniMapMade) m_oMiniMap.RemoveSelf();
  m_bMiniMapMade = TFALSE;
  for (TINT32 i = 0; i < MAX_PLAYERS; i++)
  {
    if (m_abPortraitMade[i]) m_aPortraits[i].RemoveSelf();
    m_abPortraitMade[i] = TFALSE;
  }
}

void AChasingChicksMiniGame::ShowPrompt(const TWCHAR* a_wszText)
{
  m_oPrompt.Show(a_wszText, GetInputMap(), COMMAND_INTERACT);
}

void AChasingChicksMiniGame::HidePrompt()
{
  m_oPrompt.Hide();
}

// The spots in play, kind 0 first, hand out the icons in order; the rest
// stay hidden.
void AChasingChicksMiniGame::UpdateHotSpotIcons()
{
  TINT32 j = 0;
  for (TINT32 k = 0; k < NUM_KINDS; k++)
    for (auto it = aHotSpotsInPlay[k].Begin(); it != aHotSpotsInPlay[k].End() && j < m_iIconCount; ++it) it->UpdateMapIcon(0.0f, j++);
  for (; j < m_iIconCount; j++) m_oMiniMap.SetIconVisible(m_piIcons[j], TFALSE);
}

void AChasingChicksMiniGame::UpdateScores()
{
  for (TINT32 i = 0; i < iPlayerCount; i++)
  {
    if (aPlayers[i].iScore != m_aiShownScores[i])
      TUtil::Log(TUtil::LogType_Info, "[minigame] chasing chicks: player %d scores %d\n", int(i), int(aPlayers[i].iScore));
    m_aiShownScores[i] = aPlayers[i].iScore;
    if (m_abPortraitMade[i]) m_aPortraits[i].SetScore(aPlayers[i].iScore);
    if (aPlayers[i].iScore > aPlayers[iLeader].iScore)
    {
      iRunnerUp = iLeader;
      iLeader = i;
    }
  }
}

// Drawing

void AChasingChicksMiniGame::OnRender(TFLOAT a_fDeltaTime)
{
  if (ALoadScreenService::Get().IsLoadScreenShown()) return;
  const TBOOL bCarrying = aPlayers[0].iState == PLAYER_CARRYING;
  for (TINT32 i = 0; i < m_iHotSpotCount; i++)
  {
    AHotSpotMarker& rSpot = m_pHotSpots[i];
    if ((bCarrying && !rSpot.IsInPool()) || rSpot.GetRingMode() != AHotSpotMarker::RING_NORMAL) rSpot.RenderRings(a_fDeltaTime);
  }
  // The arrows over the rivals, and the aimed squirt's target among them.
  if (m_bStarted && m_bArrowsMade) m_oTargetArrows.UpdateRetarget(a_fDeltaTime);
  if (AMilkParticleManager* pParticles = AMilkParticleManager::GetSingleton()) pParticles->Render();
  if (!AGameMode::IsCurrent(AGameMode::MODE_SEQUENCE)) m_oPowerUps.Render();
}

void AChasingChicksMiniGame::OnPostRender(TFLOAT a_fDeltaTime)
{
  if (ALoadScreenService::Get().IsLoadScreenShown()) return;
  const TBOOL bCarrying = aPlayers[0].iState == PLAYER_CARRYING;
  for (TINT32 i = 0; i < m_iHotSpotCount; i++)
  {
    AHotSpotMarker& rSpot = m_pHotSpots[i];
    if ((bCarrying && !rSpot.IsInPool()) || rSpot.GetRingMode() != AHotSpotMarker::RING_NORMAL) rSpot.RenderModel(a_fDeltaTime);
  }
}
