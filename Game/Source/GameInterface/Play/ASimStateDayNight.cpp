// The play state's day and night: the date-change listener, the farmer's
// arrival and departure, the truck, the week-day banner, the daily offer of
// "sefton", the grave's music, the scarecrows, the barn-party sound and the
// developer time scale.
#include "GameInterface/Play/ASimState.h"

#include <math.h>

#include "ARandom.h"
#include "Assets/AModelInstance.h"
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "GameInterface/Play/ASSeqState.h"
#include "Helpers/ABikeManager.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Helpers/AGateManager.h"
#include "Helpers/ASimPersistData.h"
#include "Helpers/ASimTruck.h"
#include "Locale/ALocale.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSimProfile.h"
#include "Quests/AQuest.h"
#include "Quests/AQuestManager.h"
#include "Services/AReplayService.h"
#include "Services/ASoundService.h"
#include "Services/AStateStackService.h"
#include "Sound/AMultiplexStreamPlayer.h"
#include "Sound/AMusicManager.h"
#include "Sound/AVoiceOverStreamer.h"
#include "Locale/ALocaleManager.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Population/AAnimalPopulationManager.h"
#include "Units/Requirements/ABarnOpenRequirement.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Vorlen/TUtil.h"
#include "World/AGopherShopPurchases.h"

using namespace Vorlen;

// These four are static, so the scale and the logging state outlast a single play state and are
// shared by all of them.
TFLOAT ASimState::ms_fGameTimeScale = 1.0f;
TBOOL ASimState::ms_bLastStopped = TFALSE;
TFLOAT ASimState::ms_fDevTimeAccumulator = 0.0f;
TINT32 ASimState::ms_iLastReportedPhase = -1;


namespace {

// Static storage keeps the text valid after ChooseDailyOffer returns, since its address is handed
// to the profile's pending item. The next offer overwrites it.
TWCHAR s_awcSimStateOfferText[128];

// The cursor goes back to 0 before the write, so a new index replaces the previous one instead of
// following it. Without a save buffer nothing is written.
void SimStateWriteOffer(TUINT8 a_uiIndex)
{
  AHackedQuickSave::Buffer* pBuffer = AGopherShopPurchases::GetSaveBuffer();
  if (!pBuffer) return;
  pBuffer->SetCursor(0);
  pBuffer->WriteUInt8(a_uiIndex);
  pBuffer->SetFull(TTRUE);
}

}  // namespace

// UpdateDevTime acts only on a scale above 1; a value of 1 or less adds no time.
void ASimState::SetGameTimeScale(TFLOAT a_fScale)
{
  ms_fGameTimeScale = a_fScale;
  TUtil::Log(TUtil::LogType_Info, "[devtime] game time scale %.2f\n", a_fScale);
}

// At 35 units the squared distance is 1225, a quarter of 4900, so the volume is 0.75 to the fourth
// power, about 0.316.
TFLOAT ASimState::GetGraveVolume(TFLOAT a_fDistanceSquared)
{
  // The upper clamp matters because the fourth power is even: unclamped, a squared distance of
  // 9800 would give (-1)^4 and bring the music back at full volume.
  const TFLOAT fDistance = a_fDistanceSquared < 0.0f ? 0.0f : (a_fDistanceSquared > GRAVE_RANGE_SQUARED ? GRAVE_RANGE_SQUARED : a_fDistanceSquared);
  const TFLOAT fNear = 1.0f - fDistance / GRAVE_RANGE_SQUARED;
  return fNear * fNear * fNear * fNear;
}

void ASimState::UpdateDevTime(TFLOAT a_fDeltaTime)
{
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  if (!pTime) return;
  // Logs only when the stopped state changes, not on each update.
  if (pTime->IsUpdateStopped() != ms_bLastStopped)
  {
    ms_bLastStopped = pTime->IsUpdateStopped();
    TUtil::Log(TUtil::LogType_Info, "[devtime] the game time is %s\n", ms_bLastStopped ? "stopped" : "running");
  }
  if (ms_fGameTimeScale <= 1.0f || ms_bLastStopped) return;
  // Hands the clock only the part of the scale above 1: with a scale of 4 and a step of 0.1 it
  // adds 0.3.
  pTime->OnUpdate((ms_fGameTimeScale - 1.0f) * a_fDeltaTime);
  ms_fDevTimeAccumulator += a_fDeltaTime;
  // Reports at once when the phase changes, otherwise after the interval has built up. The
  // accumulator counts the unscaled step, so a higher scale does not log more often.
  if (pTime->GetCurrentDayPhase() == ms_iLastReportedPhase && ms_fDevTimeAccumulator < DEV_TIME_LOG_INTERVAL) return;
  ms_fDevTimeAccumulator = 0.0f;
  ms_iLastReportedPhase = pTime->GetCurrentDayPhase();
  TUtil::Log(TUtil::LogType_Info, "[devtime] %02d:%02d phase %d date %d/%d\n", pTime->GetCurrentHour(), pTime->GetCurrentMinute(),
             pTime->GetCurrentDayPhase(), pTime->GetDay(), pTime->GetMonth());
}

// Works on the squared distance, which GetGraveVolume expects, so no square root is needed. Away
// from the grave it returns early and leaves both channels' volumes alone.
void ASimState::UpdateGraveVolume()
{
  AMusicManager* pMusic = AMusicManager::GetSingleton();
  AUnit* pPlayer = GetPlayer();
  ASteer* pSteer = pPlayer ? pPlayer->GetSteer() : TNULL;
  AMultiplexStreamPlayer* pStreams = AMultiplexStreamPlayer::GetSingleton();
  if (!pMusic || !pMusic->IsNearTovinGrave() || !pSteer || !pStreams) return;
  const TVector4& rGrave = pMusic->GetTovinGravePosition();
  const TVector4& rAt = pSteer->GetPositionRef();
  const TFLOAT fX = rAt.x - rGrave.x, fY = rAt.y - rGrave.y, fZ = rAt.z - rGrave.z;
  const TFLOAT fVolume = GetGraveVolume(fX * fX + fY * fY + fZ * fZ);
  pStreams->SetChannelVolume(fVolume, 0, TTRUE);
  pStreams->SetChannelVolume(fVolume, 1, TTRUE);
}

void ASimState::UpdateCompanionAndBull()
{
  ABikeManager* pBikes = ABikeManager::GetSingleton();
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  // During a ride neither the lookups nor the markers are updated.
  if (pBikes && pBikes->IsActive()) return;
  // The search runs only while no living bull is held. It needs night, whereas the companion below
  // is looked for at any hour.
  if (pTime && pTime->IsItNight() && !GetNightBull()) FindUnitOfType("nb_bull", m_oNightBull);
  AAnimalPopulationManager* pAnimals = AAnimalPopulationManager::GetSingleton();
  AUnit* pBull = GetNightBull();
  if (pBull && !pBull->IsInteracting() && pAnimals) pAnimals->SetMarker(pBull, 2, TTRUE);
  if (!GetCompanion()) FindUnitOfType("tamsin", m_oCompanion);
  UpdateCompanionMarker();
}

void ASimState::UpdateScarecrows()
{
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  if (!m_pDayScarecrow || !m_pNightScarecrow || !pTime || (m_pDayScarecrow->GetFlags() & 0x2)) return;
  const TBOOL bDay = pTime->IsDaytime();
  // When the clock reports neither day nor night, the scarecrow last shown stays.
  if (!bDay && !pTime->IsItNight()) return;
  AModelInstance* pShown = bDay ? m_pDayScarecrow : m_pNightScarecrow;
  AModelInstance* pHidden = bDay ? m_pNightScarecrow : m_pDayScarecrow;
  // Visibility is set only when the pair is not yet right, so most updates change nothing.
  if (pShown->IsVisible() && !pHidden->IsVisible()) return;
  pShown->SetVisible(TTRUE);
  pHidden->SetVisible(TFALSE);
}

void ASimState::PlaceTruck()
{
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  ASimTruck::UpdateForTimeOfDay(pTime && pTime->IsItNight());
  m_uiStateFlags &= ~TUINT32(FLAG_TRUCK_DUE);
}

// Handles one pending matter per update, in the order farmer check, truck, banner. Each branch
// returns, so a later one waits until the flags before it are cleared, even if CheckFarmer was
// held back by its guards.
void ASimState::UpdatePendingFlags()
{
  if (m_uiStateFlags & FLAG_FARMER_CHECK_DUE)
  {
    CheckFarmer();
    return;
  }
  if (m_uiStateFlags & FLAG_TRUCK_DUE)
  {
    PlaceTruck();
    return;
  }
  if (m_uiStateFlags & FLAG_DAY_BANNER_DUE) ShowDayBanner();
}

// Compares what should sound with what does: m_iBarnPartyCue is -1 while no cue is held, so the
// cue starts once when the conditions become true and fades out once when one of them fails.
void ASimState::UpdateBarnPartyCue()
{
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  AGateManager* pGates = AGateManager::GetSingleton();
  // A running quest music cue or the block set for a farmer sequence silences the party, so the
  // two do not sound together.
  const TBOOL bParty = !AGameLoader::IsBarnExploreMiniGame() && pTime && pTime->IsItNight() && ABarnOpenRequirement::IsBarnOpen(-1) &&
                       !IsResultMusicBlocked() && (!pQuests || pQuests->GetQuestMusicCue() == -1);
  ASoundService& rSound = ASoundService::Get();
  if (bParty)
  {
    if (m_iBarnPartyCue != -1) return;
    AGateManager::Gate* pGate = pGates ? pGates->FindGateOfType(8) : TNULL;
    // Without a gate of type 8 the cue plays at the origin.
    const TVector4 vAt = pGate ? pGate->GetPosition() : TVector4(0.0f, 0.0f, 0.0f, 1.0f);
    m_iBarnPartyCue = rSound.PlayCueAtPositionEx(BARN_PARTY_CUE, vAt, 0.0f, TFALSE, 0.0f, -1);
    // If the cue could not start the member stays -1, and the next update tries again.
    if (m_iBarnPartyCue != -1) rSound.FadeCue(m_iBarnPartyCue, 1.0f, 1.0f, 3.0f);
  }
  else if (m_iBarnPartyCue != -1)
  {
    rSound.FadeOutCue(m_iBarnPartyCue, 1.0f, TTRUE, 3.0f);
    // The handle is forgotten as soon as the fade begins, so the fade is not started again on the
    // next update.
    m_iBarnPartyCue = -1;
  }
}

// Prepares the world first and pushes the sequence state last, so the characters, gate, truck,
// music and voice-over have been dealt with before it goes on the stack.
void ASimState::StartFarmerSequence(const char* a_szFile, const char* a_szSequence, const char* a_szCamera)
{
  AGateManager* pGates = AGateManager::GetSingleton();
  ASimTruck::SetCharactersHidden(TTRUE);
  m_uiStateFlags |= FLAG_FARMER_SEQUENCE;
  // The flag is set only if the gate was closed, which records that it was opened here and not by
  // something else.
  if (pGates && !pGates->IsGateOpen(TPString8("barn")))
  {
    m_uiStateFlags |= FLAG_BARN_GATE_OPENED;
    pGates->SetGate(TPString8("barn"), TTRUE);
  }
  ASimTruck::Show();
  if (AMusicManager* pMusic = AMusicManager::GetSingleton()) pMusic->SetEnabled(TFALSE, TTRUE);
  if (AVoiceOverStreamer* pVoice = AVoiceOverStreamer::GetSingleton()) pVoice->Load("data/sound/FSB/ss.fsb", TTRUE, TTRUE);
  m_uiStateFlags |= FLAG_RESULT_MUSIC_BLOCKED;
  ReselectLauncher();
  m_iBarnPartyCue = -1;
  AStateStackService* pStates = AStateStackService::GetStack();
  if (pStates) pStates->PushState(new ASSeqState(a_szFile, a_szSequence, a_szCamera, TVector4(0.0f, 0.0f, 0.0f, 0.0f), 1, 1, 1, 1, 0, 0, 0, 1, 0));
}

// Returning false means a guard held the check back; the due flag then stays and a later update
// tries again. Past the guards, a visit is due at dawn or night if today's number differs from the
// one stored for that kind of visit.
TBOOL ASimState::CheckFarmer()
{
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  AUnit* pPlayer = GetPlayer();
  AGateManager* pGates = AGateManager::GetSingleton();
  AStateStackService* pStates = AStateStackService::GetStack();
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  ASimPersistData* pPersist = ASimPersistData::GetSingleton();
  if ((pQuests && pQuests->IsBannerShown()) || (pPlayer && pPlayer->IsInteracting()) || AGameLoader::IsBarnExploreMiniGame()) return TFALSE;
  if (pGates && pGates->IsGateOpening(pGates->FindGateOfType(0))) return TFALSE;
  // The class must match exactly, so the check waits while another state is on top.
  if (!pStates || !pStates->GetCurrentState() || pStates->GetCurrentState()->GetClass() != &TGetClass(ASimState) || !pTime || !pPersist) return TFALSE;
  const TINT32 iMinute = pTime->GetCurrentMinute();
  // Day 12 of month 3 gives 12 + 90 = 102. Once 102 is stored as the departure date, dawn on that
  // day is no longer due, while the arrival at night has its own date.
  const TINT32 iToday = GetVisitDay(*pTime);
  const TBOOL bDawn = pTime->GetCurrentDayPhase() == AGameTimeManager::DAY_PHASE_DAWN;
  const TBOOL bNight = pTime->GetCurrentDayPhase() == AGameTimeManager::DAY_PHASE_NIGHT;
  const TBOOL bDue = (bDawn && pPersist->GetDepartureDate() != iToday) || (bNight && pPersist->GetArrivalDate() != iToday);
  if (bDue)
  {
    m_uiStateFlags &= ~TUINT32(FLAG_FARMER_CHECK_DUE);
    // The date is stored before the player's place is known, so the visit counts for today even
    // when only the voice line is played.
    if (bDawn)
      pPersist->SetDepartureDate(iToday);
    else
      pPersist->SetArrivalDate(iToday);
    ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
    const TINT32 iSection = pTerrain ? pTerrain->GetSectionID() : -1;
    // The test for a section of 0 or more keeps an id of -1 from matching a name lookup that also
    // gives -1.
    const TBOOL bInBarn = pTerrain && iSection >= 0 && (iSection == pTerrain->GetSectionIndex("Barn") || iSection == pTerrain->GetSectionIndex("BarnNorth"));
    const TBOOL bBarnOpen = ABarnOpenRequirement::IsBarnOpen(-1);
    if (bInBarn && bDawn)
      StartFarmerSequence(bBarnOpen ? "SSNBC_main" : "farmer_depart", bBarnOpen ? "SSNBC_main" : "farmer_depart",
                          bBarnOpen ? "SSNBC_CameraB" : "ss_f_inout_camerab");
    else if (bInBarn)
    {
      const TINT32 iTier = pQuests ? pQuests->GetCurAbsQuestTier() : -1;
      // Both ends count: from tier (3, 14) to tier (3, 15) the plain arrival plays even if the
      // barn is open.
      const TBOOL bFinale = pQuests && iTier >= pQuests->GetAbsQuestTier(3, 14) && iTier <= pQuests->GetAbsQuestTier(3, 15);
      const TBOOL bParty = bBarnOpen && !bFinale;
      StartFarmerSequence(bParty ? "SSNBO_main" : "farmer_arive", bParty ? "SSNBO_main" : "farmer_arive", bParty ? "SSNBO_CameraB" : "ss_f_inout_camerab");
    }
    else if (AVoiceOverStreamer* pVoice = AVoiceOverStreamer::GetSingleton())
    {
      ASteer* pSteer = pPlayer ? pPlayer->GetSteer() : TNULL;
      pVoice->PlaySubStreamAt(bDawn ? DAWN_VOICE_LINE : NIGHT_VOICE_LINE, pSteer ? pSteer->GetPositionRef() : TVector4(0.0f, 0.0f, 0.0f, 1.0f));
    }
  }
  m_iLastMinute = iMinute;
  return TTRUE;
}

void ASimState::ChooseDailyOffer()
{
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  const TINT32 iLimit = pQuests ? pQuests->GetAbsQuestTier(1, 13) : 0;
  // Writing "no offer" first means that each early return below leaves the day without one; only
  // the last line replaces it.
  SimStateWriteOffer(AGopherShopPurchases::NO_OFFER);
  const TPString8 oSefton("sefton");
  // If a quest of the current tier involves "sefton" there is no offer, and the return comes
  // before the profile's item is released. The loop is bounded by the tier's count and by the
  // array size.
  if (AQuestManager::QuestTier* pTier = pQuests ? pQuests->GetCurrentQuestTier() : TNULL)
    for (TINT32 i = 0; i < pTier->m_uiCount && i < AQuestManager::MAX_NUM_TIER_QUESTS; i++)
      if (AQuest* pQuest = pQuests->GetQuest(pTier->m_auiQuests[i]); pQuest && pQuest->IsUnitInvolved(oSefton)) return;
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  APlayerSimProfile* pProfile = pProfiles ? pProfiles->GetMainProfile() : TNULL;
  // The earlier item is released before the conditions and the draw, so it goes even on a day that
  // brings no new offer.
  if (pProfile) pProfile->ReleaseItem(oSefton);
  // The tier must lie beyond (1, 13), not on it, unless the named quest is already complete.
  if (!pQuests || !(iLimit < pQuests->GetCurAbsQuestTier() || pQuests->IsQuestComplete(TPString8("Sefton Supply And Demand"), 1))) return;
  ARandom* pRandom = ARandom::GetSingleton();
  if (!pRandom) return;
  const TUINT32 uiRaw = pRandom->m_oRandom.RandRaw() >> 1;
  // The shift leaves 31 bits, and the factor is 2 to the power -31, so the draw runs from 0 to 1.
  // A shifted value of 1073741824 gives 0.5 and no offer; about four draws in ten pass.
  if (TFLOAT(double(uiRaw) * 4.656612873077393e-10) > 0.4f) return;
  const TINT32 iOffer = pRandom->m_oRandom.GetInt(AGopherShopPurchases::NUM_OFFERS);
  const AGopherShopPurchases::Offer oOffer = AGopherShopPurchases::GetOffer(TUINT8(iOffer));
  const TWCHAR* wszText = ALocaleManager::FindString(oOffer.m_iTextId);
  const TWCHAR* wszName = pProfile ? pProfile->GetName().GetString() : u"";
  ALocale::FormatTags(s_awcSimStateOfferText, 128, wszText ? wszText : u"", PPropertyValue(wszName));
  if (pProfile) pProfile->AddPendingItem(s_awcSimStateOfferText, oSefton, oOffer.m_iKey);
  // The index replaces the "no offer" byte only after the item has been handed to the profile.
  SimStateWriteOffer(TUINT8(iOffer));
}

// Mostly sets flags instead of acting at once, because the event may come while another state is
// on top; UpdatePendingFlags works them off later.
TBOOL ASimState::OnDateChanged(ASimState* a_pState, AGameTimeManager*, AGameTimeManager::DateChangeEvent* a_pEvent)
{
  AReplayService::Get().OnDayPhaseChanged(a_pEvent->m_iNewPhase);
  AReplayService::Get().HideReplayMarkers();
  const TBOOL bPhase = a_pEvent->m_iKind == 1;
  // The banner needs only the new phase to be dawn, whatever the event's kind; the offer and the
  // farmer's visit also require kind 1.
  if (a_pEvent->m_iNewPhase == AGameTimeManager::DAY_PHASE_DAWN) a_pState->m_uiStateFlags |= FLAG_DAY_BANNER_DUE;
  if (bPhase && a_pEvent->m_iNewPhase == AGameTimeManager::DAY_PHASE_DAWN) ChooseDailyOffer();
  if (bPhase && (a_pEvent->m_iNewPhase == AGameTimeManager::DAY_PHASE_NIGHT || a_pEvent->m_iNewPhase == AGameTimeManager::DAY_PHASE_DAWN))
  {
    AStateStackService* pStates = AStateStackService::GetStack();
    AGameState* pCurrent = pStates ? pStates->GetCurrentState() : TNULL;
    // The farmer check is asked for only if the play state is on top at the change, while the
    // truck is marked due in either case.
    if (pCurrent && pCurrent->GetClass() == &TGetClass(ASimState)) a_pState->m_uiStateFlags |= FLAG_FARMER_CHECK_DUE;
    a_pState->m_uiStateFlags |= FLAG_TRUCK_DUE;
  }
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  if (!AGameLoader::IsBarnExploreMiniGame() && pTime && pTime->IsItNight()) FindUnitOfType("nb_bull", a_pState->m_oNightBull);
  return TTRUE;
}
