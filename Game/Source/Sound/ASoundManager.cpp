/*
 * Plays sounds as cues on FMOD channels. PlayCueEx takes a slot of m_aCues and queues one play
 * event for each track it starts; later changes of position, volume and frequency mostly travel as
 * further events to the cue's channel refs. OnUpdate advances the clock m_fTime, runs fades,
 * events and streams, and then resets the cues that have nothing left to play. Cues of a category
 * are chained in a list so that its volume can reach them. A cue index names a slot and not a
 * sound, so after a reset the same index can stand for another cue.
 */
#include "Sound/ASoundManager.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "FMOD/FMOD.h"
#include "FSM/AMethodPointerNArgsRT.h"
#include "Quests/AQuestManager.h"
#include "Sound/AAmbientSoundManager.h"
#include "Tasks/ARootTask.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"
#include "Vorlen/TUtil.h"
#include "Win32/Win32.h"

using namespace Vorlen;

const char* const ASoundManager::SOUNDS_BASE_DIRECTORY = "Data/Sound/";
TBOOL ASoundManager::ms_bShouldUpdateLoadingScreen = TFALSE;
// Only 0 and 1 occur through PauseAllCues, since a pause is taken only at 0. Two pauses in a row
// are therefore ended by one resume.
TINT32 ASoundManager::ms_iNumPauses = 0;
ASoundManager::t_WaveBanks ASoundManager::ms_WaveBanks(AMemory::GetAllocator(AMemory::POOL_Sound));

AFunctionTable ASoundManager::ms_oFunctionTable(&TGetClass(ASoundManager), TNULL);

TDEFINE_CLASS_CREATE(ASoundManager)
TDEFINE_CLASS_RECORD(ASoundManager, TTask, 0, 1)

namespace {

TFLOAT SoundManagerClamp01(TFLOAT a_fValue)
{
  return std::min(std::max(a_fValue, 0.0f), 1.0f);
}

TBOOL SoundManagerCommandLineHas(const char* a_szOption)
{
  const char* szCommandLine = GetCommandLineA();
  return szCommandLine && strstr(szCommandLine, a_szOption) != TNULL;
}

}  // namespace

namespace {

// The script functions' instance: the sound manager.
void* SoundManagerScriptInstance(AFunctionTable*, void*)
{
  return ASoundManager::GetSingletonSafe();
}

}  // namespace

void ASoundManager::InitialiseClass()
{
  typedef ASoundManager C;
  ms_oFunctionTable.Initialise(&SoundManagerScriptInstance);
  ms_oFunctionTable.AddFunction(new AMethodPointerNArgsRT<TINT32, C, TINT32>("Play", &C::PlayCue));
  ms_oFunctionTable.AddFunction(new AMethodPointerNArgsRT<TINT32, C, TINT32, AUnit*>("Play3DFromUnit", &C::PlayCueAtUnit));
  ms_oFunctionTable.AddFunction(new AMethodPointerNArgsRT<void, C, TINT32&>("Stop", &C::StopCue));
  ms_oFunctionTable.AddFunction(new AMethodPointerNArgsRT<void, C, TINT32, TFLOAT>("SetVolume", &C::SetCueVolume));
  ms_oFunctionTable.AddFunction(new AMethodPointerNArgsRT<void, C, TINT32, TBOOL>("SetPaused", &C::PauseCue));
}

void ASoundManager::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

ASoundManager::ASoundManager()
    : m_CategoryIndices(AMemory::GetAllocator(AMemory::POOL_Sound)), m_Sounds(AMemory::GetAllocator(AMemory::POOL_Sound)),
      m_StreamedVOs(AMemory::GetAllocator(AMemory::POOL_Sound)), m_pStreamRefs(TNULL), m_iLastCueIndex(-1), m_pQueuedCues(TNULL), m_fTime(0.0f),
      m_bUseHardwareChannels(TTRUE), m_iNumHardwareChannels(32), m_iNumSoftwareChannels(32), m_iDefaultFrequency(22050), m_pFades(TNULL),
      m_pFreeFades(TNULL), m_pActiveFades(TNULL)
{
}

// Reset comes first because ResetCue reaches through each channel ref's sample to its wave bank;
// sound banks and wave banks may go only when no cue refers to them. OnDestroy may have freed the
// fades already, which the null pointer shows.
ASoundManager::~ASoundManager()
{
  Reset();
  while (!m_SoundBanks.IsEmpty()) RemoveSoundBank(m_SoundBanks.Back().Get());
  m_CategoryIndices.DeleteAll();
  DestroyWaveBanks();
  FSOUND_Close();
  m_PauseListener.Disconnect();
  if (m_pFades) AMemory::GetAllocator(AMemory::POOL_Sound)->Free(m_pFades);
  m_pFades = TNULL;
}

TBOOL ASoundManager::Initialise()
{
  // FMOD wants the output chosen before FSOUND_Init, so the silent output is set before each of
  // the two starts.
  const TBOOL bSilent = SoundManagerCommandLineHas("-background") || SoundManagerCommandLineHas("-mute");
  if (bSilent) FSOUND_SetOutput(FSOUND_OUTPUT_NOSOUND);
  FSOUND_Init(44100, m_iNumHardwareChannels + m_iNumSoftwareChannels, 0);
  FSOUND_GetNumHWChannels(TNULL, TNULL, TNULL);
  FSOUND_GetMaxChannels();
  FSOUND_Close();
  if (bSilent) FSOUND_SetOutput(FSOUND_OUTPUT_NOSOUND);
  // This setting must also precede FSOUND_Init, hence its place between the close and the second
  // start. The first start asks for 32 + 32 = 64 channels, the second for 32 software channels
  // only.
  FSOUND_SetMinHardwareChannels(m_bUseHardwareChannels ? m_iNumHardwareChannels : 0);
  const TBOOL bResult = FSOUND_Init(44100, m_iNumSoftwareChannels, 0);
  FSOUND_GetNumHWChannels(TNULL, TNULL, TNULL);
  FSOUND_GetMaxChannels();
  FSOUND_Stream_SetBufferSize(2000);
  FSOUND_SetBufferSize(100);
  FSOUND_3D_SetDistanceFactor(1.0f);
  FSOUND_3D_SetRolloffFactor(1.0f);
  FSOUND_3D_SetDopplerFactor(1.0f);
  TUtil::Log(TUtil::LogType_Info, "[sound] output %d (%s)\n", FSOUND_GetOutput(), FSOUND_GetOutput() == FSOUND_OUTPUT_NOSOUND ? "silent" : "device");
  return bResult;
}

TBOOL ASoundManager::OnCreate()
{
  Initialise();
  m_PauseListener.Connect(g_oSystemManager.GetPauseEmitter(), this, &ASoundManager::OnSystemPause, 0);
  if (!m_pFades)
    m_pFades = static_cast<Fade*>(AMemory::GetAllocator(AMemory::POOL_Sound)->Malloc(TUINT32(sizeof(Fade) * MAX_NUM_FADES), alignof(Fade)));
  m_pFreeFades = m_pActiveFades = TNULL;
  // Counting down leaves the free list in array order, with m_pFades[0] at its head. If the
  // allocation failed, the loop is skipped and both lists stay empty.
  for (TINT32 i = MAX_NUM_FADES - 1; m_pFades && i >= 0; i--)
  {
    m_pFades[i] = Fade{m_pFreeFades, -1, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, TFALSE};
    m_pFreeFades = &m_pFades[i];
  }
  for (StreamedVOSlot& rSlot : m_aStreamedVOSlots) rSlot = StreamedVOSlot();
  return TTRUE;
}

void ASoundManager::OnDestroy()
{
  // Cues of endless tracks (ambient loops) are still in use by right.
  TINT32 iEndless = 0;
  for (TINT32 i = 0; i < ASOUNDMANAGER_MAX_NUM_CUE; i++)
  {
    const Cue* pCue = GetCue(i);
    TBOOL bEndless = TFALSE;
    for (TINT32 t = 0; pCue && pCue->bUsed && t < pCue->iNumLoops && t < ASound::MAX_LOOPSTARTS; t++) bEndless = bEndless || pCue->aiLoopsLeft[t] == -1;
    if (bEndless) iEndless++;
  }
  TUtil::Log(TUtil::LogType_Info, "[sound] %d cues in use at the end, %d of them endless\n", GetNumUsedCues(), iEndless);
  // The lists are emptied together with the array they point into, because the destructor still
  // calls Reset, which walks the active fades.
  m_pFreeFades = m_pActiveFades = TNULL;
  if (m_pFades) AMemory::GetAllocator(AMemory::POOL_Sound)->Free(m_pFades);
  m_pFades = TNULL;
  m_PauseListener.Disconnect();
}

TBOOL ASoundManager::OnSystemPause(ASoundManager* a_pThis, TSystemManager*, TBOOL* a_pPaused)
{
  // A null pointer counts as not paused.
  a_pThis->PauseAllCues(a_pPaused && *a_pPaused);
  return TTRUE;
}

TBOOL ASoundManager::OnUpdate(TFLOAT a_fDeltaTime)
{
  m_fTime += a_fDeltaTime;
  ARootTask* pRoot = ARootTask::GetSingleton();
  // While the system itself is paused the root task is not asked, or an unpaused root would undo
  // the pause of OnSystemPause in the next frame. Otherwise the cues follow the root task, and the
  // two tests of ms_iNumPauses keep this to the frames where its state changes.
  if (pRoot && !g_oSystemManager.IsPaused())
  {
    const TBOOL bPaused = pRoot->IsPaused();
    if (bPaused && ms_iNumPauses < 1) PauseAllCues(TTRUE);
    if (!bPaused && ms_iNumPauses > 0) PauseAllCues(TFALSE);
  }
  UpdateFades(a_fDeltaTime);
  DispatchEvents();
  UpdateStreams();
  // Sweeps out finished cues. It runs after events and streams have been handled, so a cue whose
  // last event was just used up is judged by its channels and not by that event.
  for (TINT32 i = 0; i < ASOUNDMANAGER_MAX_NUM_CUE; i++)
    if (m_aCues[i].IsActive() && !IsCuePlaying(i)) ResetCue(m_aCues[i]);
  ReleaseVOSlots();
  UpdateListener();
  FSOUND_Update();
  return TTRUE;
}

void ASoundManager::UpdateListener()
{
  ARootTask* pRoot = ARootTask::GetSingleton();
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  // Before the game system exists, or while the quest timer is paused, FMOD keeps the listener it
  // was last given.
  if (!pRoot || !pRoot->IsGameSystemCreated() || (pQuests && pQuests->IsTimerPaused())) return;
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL;
  // Without a camera the values stored in m_CameraData by an earlier frame are sent again.
  if (pCamera)
  {
    const TMatrix44& rMatrix = pCamera->GetMatrix();
    m_CameraData.vPosition = rMatrix.AsBasisVector4(3);
    m_CameraData.vForward = rMatrix.AsBasisVector4(2);
    m_CameraData.vForward.w = 1.0f;
    const TVector4& rUp = rMatrix.AsBasisVector4(1);
    m_CameraData.vUp = TVector4(-rUp.x, -rUp.y, -rUp.z, 1.0f);
  }
  const CameraData& rData = m_CameraData;
  // z changes sign for position, velocity and both axes, just as SetCuePosition does for cues.
  // Both sides must keep the same rule, or sounds would be heard mirrored between front and back.
  const float afPosition[3] = {rData.vPosition.x, rData.vPosition.y, -rData.vPosition.z};
  const float afVelocity[3] = {rData.vVelocity.x, rData.vVelocity.y, -rData.vVelocity.z};
  FSOUND_3D_Listener_SetAttributes(afPosition, afVelocity, rData.vForward.x, rData.vForward.y, -rData.vForward.z, rData.vUp.x, rData.vUp.y,
                                   -rData.vUp.z);
}

TBOOL ASoundManager::Reset()
{
  if (AAmbientSoundManager* pAmbient = AAmbientSoundManager::GetSingleton())
  {
    pAmbient->SetPaused(TTRUE);
    pAmbient->Reset();
  }
  // Pending streams, at most two seconds.
  const auto oEnd = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  // UpdateStreams is what shortens this list, so it has to be polled here; the short sleep keeps
  // the wait from spinning. A stream still pending after the two seconds is dropped further down.
  while (m_pStreamRefs && std::chrono::steady_clock::now() < oEnd)
  {
    UpdateStreams();
    if (m_pStreamRefs) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  StopAllCues();
  for (Cue& rCue : m_aCues) ResetCue(rCue);
  for (StreamedVOSlot& rSlot : m_aStreamedVOSlots) FreeVOSlot(rSlot);
  // By now ResetCue has cleared pCue in the refs that belonged to a cue, so the remaining ones can
  // go back to the pool.
  while (m_pStreamRefs)
  {
    StreamRef* pNext = m_pStreamRefs->pNext;
    m_StreamRefPool.Free(m_pStreamRefs);
    m_pStreamRefs = pNext;
  }
  m_fTime = 0.0f;
  // Every fade is in either the active or the free list. Moving them over one at a time keeps
  // those that were already free.
  while (m_pActiveFades)
  {
    Fade* pFade = m_pActiveFades;
    m_pActiveFades = pFade->pNext;
    pFade->pNext = m_pFreeFades;
    m_pFreeFades = pFade;
  }
  // One update of a thirtieth of a second runs on the emptied state. The clock then stands at
  // about 0.033 and not at 0.
  if (ACameraManager::GetSingleton()) OnUpdate(1.0f / 30.0f);
  return TTRUE;
}

// Cue slots

ASoundManager::Cue* ASoundManager::ValidCue(TINT32 a_iCueIndex)
{
  return (a_iCueIndex >= 0 && a_iCueIndex < ASOUNDMANAGER_MAX_NUM_CUE) ? &m_aCues[a_iCueIndex] : TNULL;
}

const ASoundManager::Cue* ASoundManager::ValidCue(TINT32 a_iCueIndex) const
{
  return (a_iCueIndex >= 0 && a_iCueIndex < ASOUNDMANAGER_MAX_NUM_CUE) ? &m_aCues[a_iCueIndex] : TNULL;
}

const ASoundManager::Cue* ASoundManager::GetCue(TINT32 a_iCueIndex) const
{
  return ValidCue(a_iCueIndex);
}

// The pointer must lie inside m_aCues, as the index is a plain pointer difference. Without a
// manager the result is 0, which is also the index of the first slot.
TUINT32 ASoundManager::GetCueIndex(const Cue* a_pCue)
{
  ASoundManager* pThis = GetSingleton();
  return pThis ? TUINT32(a_pCue - pThis->m_aCues) : 0u;
}

TINT32 ASoundManager::GetNumUsedCues() const
{
  TINT32 iCount = 0;
  for (const Cue& rCue : m_aCues)
    if (rCue.bUsed) iCount++;
  return iCount;
}

// Puts the cue at the head of the category's list, after taking it out of its old one, so it is in
// one list at most. A category out of range leaves it with iCategory -1: it then plays at category
// volume 1 and PauseAllCues does not pause it.
void ASoundManager::LinkCategory(Cue& a_rCue, TINT32 a_iCategory)
{
  UnlinkCategory(a_rCue);
  if (a_iCategory < 0 || a_iCategory >= MAX_NUM_CATEGORIES) return;
  Category& rCategory = m_aCategories[a_iCategory];
  a_rCue.iCategory = a_iCategory;
  a_rCue.pCategoryPrev = TNULL;
  a_rCue.pCategoryNext = rCategory.pCues;
  if (rCategory.pCues) rCategory.pCues->pCategoryPrev = &a_rCue;
  rCategory.pCues = &a_rCue;
}

void ASoundManager::UnlinkCategory(Cue& a_rCue)
{
  // An iCategory below 0 means the cue is in no list, so unlinking twice does nothing.
  if (a_rCue.iCategory < 0) return;
  Category& rCategory = m_aCategories[a_rCue.iCategory];
  if (a_rCue.pCategoryPrev)
    a_rCue.pCategoryPrev->pCategoryNext = a_rCue.pCategoryNext;
  else
    rCategory.pCues = a_rCue.pCategoryNext;
  if (a_rCue.pCategoryNext) a_rCue.pCategoryNext->pCategoryPrev = a_rCue.pCategoryPrev;
  a_rCue.pCategoryPrev = a_rCue.pCategoryNext = TNULL;
  a_rCue.iCategory = -1;
}

void ASoundManager::CallCallbacks(Cue& a_rCue, TINT32 a_iKind)
{
  const TINT32 iIndex = TINT32(&a_rCue - m_aCues);
  for (ChannelRefLegacy* p = a_rCue.apCallbacks[a_iKind]; p;)
  {
    // Read before the call, because a callback may remove its own record with RemoveCueCallback,
    // which frees it.
    ChannelRefLegacy* pNext = p->pNext;
    if (p->pfnCallback) p->pfnCallback(a_iKind, iIndex, p->pUserData);
    p = pNext;
  }
}

// Returns a slot to its idle state. The callbacks of kind 1 run first, while the sound is still
// set, so GetCueSoundId still answers inside them. Channel refs, events and callback records are
// then given back, and the start time of -1 with bUsed cleared makes the slot free for
// GetAvailableCueIndex.
void ASoundManager::ResetCue(Cue& a_rCue)
{
  CallCallbacks(a_rCue, 1);
  a_rCue.bUsed = TFALSE;
  a_rCue.fStartTime = -1.0f;
  a_rCue.fPauseTime = -1.0f;
  a_rCue.pSound = TNULL;
  while (ChannelRef* pRef = a_rCue.pChannels)
  {
    a_rCue.pChannels = pRef->pNext;
    // Needs the sample and its wave bank alive, so cues must be reset before their bank is
    // deleted.
    if (pRef->pSample && pRef->pSample->pWaveBank) pRef->pSample->pWaveBank->UnloadWave(pRef->pSample->iWaveIndex);
    m_ChannelRefPool.Free(pRef);
  }
  FreeCueEvents(a_rCue);
  // Streams still waiting to open for the cue are dropped at their next poll.
  for (StreamRef* p = m_pStreamRefs; p; p = p->pNext)
    if (p->pCue == &a_rCue) p->pCue = TNULL, p->pChannelRef = TNULL;
  for (ChannelRefLegacy*& rpList : a_rCue.apCallbacks)
    while (ChannelRefLegacy* p = rpList)
    {
      rpList = p->pNext;
      m_ChannelRefLegacyPool.Free(p);
    }
  a_rCue.iNumLoops = 0;
  UnlinkCategory(a_rCue);
}

// Searches in a circle from the slot after the last one handed out, so a freed index is not reused
// at once. With 5 as the last index it tries 6, 7 and so on, wraps to 0 and gives up on reaching 5
// again; the result is then -1. The initial -1 makes the first search begin at 0.
TINT32 ASoundManager::GetAvailableCueIndex()
{
  for (TINT32 i = 1; i <= ASOUNDMANAGER_MAX_NUM_CUE; i++)
  {
    const TINT32 iIndex = (m_iLastCueIndex + i) % ASOUNDMANAGER_MAX_NUM_CUE;
    if (iIndex == m_iLastCueIndex) break;
    const Cue& rCue = m_aCues[iIndex];
    if (rCue.fStartTime <= 0.0f && !rCue.bUsed)
    {
      m_iLastCueIndex = iIndex;
      return iIndex;
    }
  }
  return -1;
}

ASound* ASoundManager::FindSound(TINT32 a_iSoundId) const
{
  auto it = m_Sounds.Find(a_iSoundId);
  return m_Sounds.IsValid(it) ? it->second : TNULL;
}

// Claims a slot and queues the play events; no channel is opened directly here. An unknown id, a
// sound without samples or a lack of free slots gives -1. With a_iTrack at 0 or above only that
// track is played, otherwise all of them.
TINT32 ASoundManager::PlayCueEx(TINT32 a_iSoundId, TFLOAT a_fVolume, TBOOL a_bStartPaused, TFLOAT a_fDelay, TINT32 a_iTrack)
{
  if (a_iSoundId == -1) return -1;
  ASound* pSound = FindSound(a_iSoundId);
  if (!pSound || pSound->m_aSamples.empty()) return -1;
  const TINT32 iIndex = GetAvailableCueIndex();
  if (iIndex < 0) return -1;
  Cue& rCue = m_aCues[iIndex];
  // The clock starts at 0: a cue must count as active from its first frame.
  rCue.fStartTime = std::max(m_fTime, 1e-6f);
  LinkCategory(rCue, pSound->m_iCategory);
  TUINT32 uiFlags = pSound->m_uiFlags;
  if (a_bStartPaused)
  {
    uiFlags |= CHANNEL_PAUSED;
    rCue.fPauseTime = std::max(m_fTime, 1e-6f);
  }
  rCue.fVolume = std::min(a_fVolume, 1.0f);
  rCue.pSound = pSound;
  rCue.fFrequency = 1.0f;
  // A cue keeps its own copy of the loop counts, so counting them down leaves the shared sound
  // untouched. A list of 20 entries is cut to 15.
  rCue.iNumLoops = std::min(TINT32(pSound->m_aLoopStarts.size()), ASound::MAX_LOOPSTARTS);
  for (TINT32 i = 0; i < rCue.iNumLoops; i++) rCue.aiLoopsLeft[i] = pSound->m_aLoopStarts[size_t(i)];
  auto PlayTrack = [&](TINT32 a_iPlayTrack, TINT32 a_iFirst) {
    // Looping is decided for each track: the flag is taken out of the sound's flags and put back
    // only where the track loops.
    TUINT32 uiTrackFlags = uiFlags & ~TUINT32(CHANNEL_LOOP);
    if (pSound->IsTrackLooping(a_iPlayTrack)) uiTrackFlags |= CHANNEL_LOOP;
    // The event gets the track's sample range with its end excluded. For track sizes 3 and 2,
    // track 1 is queued as [3, 5).
    CreatePlaySoundEvent(&rCue, a_iPlayTrack, a_iFirst, a_iFirst + pSound->GetTrackSize(a_iPlayTrack), uiTrackFlags, a_fDelay, -1.0f);
  };
  if (a_iTrack >= 0)
  {
    if (a_iTrack < pSound->GetNumTracks()) PlayTrack(a_iTrack, pSound->GetFirstSampleOfTrack(a_iTrack));
  }
  else
  {
    TINT32 iFirst = 0;
    for (TINT32 t = 0; t < pSound->GetNumTracks(); t++)
    {
      PlayTrack(t, iFirst);
      iFirst += pSound->GetTrackSize(t);
    }
  }
  rCue.bUsed = TTRUE;
  return iIndex;
}

TINT32 ASoundManager::PlayCueAtPosition(TINT32 a_iSoundId, const TVector4& a_rPosition)
{
  const TINT32 iIndex = PlayCue(a_iSoundId);
  if (iIndex != -1) SetCuePosition(iIndex, a_rPosition, 0.0f);
  return iIndex;
}

TINT32 ASoundManager::PlayCueAtPositionEx(TINT32 a_iSoundId, const TVector4& a_rPosition, TFLOAT a_fVolume, TBOOL a_bStartPaused, TFLOAT a_fDelay,
                                          TINT32 a_iTrack)
{
  const TINT32 iIndex = PlayCueEx(a_iSoundId, a_fVolume, a_bStartPaused, a_fDelay, a_iTrack);
  if (iIndex != -1) SetCuePosition(iIndex, a_rPosition, a_fDelay);
  return iIndex;
}

namespace {

TVector4 SoundManagerUnitPosition(AUnit* a_pUnit)
{
  // A null unit, or one without a steer, places the sound at the origin.
  return (a_pUnit && a_pUnit->GetSteer()) ? a_pUnit->GetSteer()->GetPositionRef() : TVector4::VEC_ZERO;
}

}  // namespace

TINT32 ASoundManager::PlayCueAtUnit(TINT32 a_iSoundId, AUnit* a_pUnit)
{
  const TINT32 iIndex = PlayCue(a_iSoundId);
  if (iIndex != -1) SetCuePosition(iIndex, SoundManagerUnitPosition(a_pUnit), 0.0f);
  return iIndex;
}

void ASoundManager::SetCuePositionToUnit(TINT32 a_iCueIndex, AUnit* a_pUnit)
{
  SetCuePosition(a_iCueIndex, SoundManagerUnitPosition(a_pUnit), 0.0f);
}

// The position is stored in the cue at once, even when no channel is open yet. Refs that already
// have a channel get it through an event after a_fDelay, with z negated to match the listener.
void ASoundManager::SetCuePosition(TINT32 a_iCueIndex, const TVector4& a_rPosition, TFLOAT a_fDelay)
{
  Cue* pCue = ValidCue(a_iCueIndex);
  if (!pCue || !pCue->IsActive()) return;
  pCue->vPosition = a_rPosition;
  const EventParameters oParameters = {{a_rPosition.x, a_rPosition.y, -a_rPosition.z}};
  for (ChannelRef* pRef = pCue->pChannels; pRef; pRef = pRef->pNext)
    if (pRef->iChannel != -1) CreateSoundEvent(SOUNDEVENT_UPDATEPOSITION, a_fDelay, pCue, pRef->pSample, oParameters, pRef, 0, -1);
}

const TVector4* ASoundManager::GetCuePosition(TINT32 a_iCueIndex) const
{
  const Cue* pCue = ValidCue(a_iCueIndex);
  // Points into the slot itself, so the value changes when the cue moves or the slot is used
  // again.
  return (pCue && pCue->IsActive()) ? &pCue->vPosition : TNULL;
}

// Stops a cue through events and takes the index away from the caller. It is set to -1 before any
// check, so no path leaves the caller holding an index that may soon belong to another cue.
void ASoundManager::StopCueAsync(TINT32& a_riCueIndex, TFLOAT a_fDelay)
{
  const TINT32 iIndex = a_riCueIndex;
  a_riCueIndex = -1;
  if (iIndex == -1) return;
  if (!TVERIFY_TEXT(iIndex >= 0 && iIndex < ASOUNDMANAGER_MAX_NUM_CUE, "a_rCueIndex >= 0 && a_rCueIndex < ASOUNDMANAGER_MAX_NUM_CUE", "TASSERT")) return;
  Cue& rCue = m_aCues[iIndex];
  if (!rCue.IsActive()) return;
  // A paused cue counts as playing: stopped, it is no longer held by its
  // pause, so that it is released once its channels have stopped.
  if (rCue.IsPaused())
  {
    rCue.fPauseTime = -1.0f;
    // PauseCue took the cue's events out of the queue; they go back in here so that what remains
    // can be dispatched.
    if (rCue.pEvents) QueueInsert(rCue);
  }
  CancelOpeningStreams(rCue);
  // With no channel to stop and no delay there is nothing to wait for, so the slot is released
  // now.
  if (!rCue.pChannels && a_fDelay == 0.0f)
  {
    ResetCue(rCue);
    return;
  }
  // A stop already pending stands, and a second call neither repeats nor moves it.
  if (HasPendingEvent(&rCue, SOUNDEVENT_STOPAUDIO)) return;
  // Play events still waiting are cancelled at once, even for a delayed stop, so no new sample
  // starts in the meantime.
  CancelCueEvents(&rCue, SOUNDEVENT_PLAYSOUND);
  const EventParameters oNone = {};
  for (ChannelRef* pRef = rCue.pChannels; pRef; pRef = pRef->pNext)
    if (pRef->iChannel != -1) CreateSoundEvent(SOUNDEVENT_STOPAUDIO, a_fDelay, &rCue, pRef->pSample, oNone, pRef, 0, -1);
}

void ASoundManager::PauseCue(TINT32 a_iCueIndex, TBOOL a_bPause)
{
  if (a_iCueIndex == -1) return;
  if (!TVERIFY_TEXT(a_iCueIndex >= 0 && a_iCueIndex < ASOUNDMANAGER_MAX_NUM_CUE, "a_iCueIndex >= 0 && a_iCueIndex < ASOUNDMANAGER_MAX_NUM_CUE", "TASSERT"))
    return;
  Cue& rCue = m_aCues[a_iCueIndex];
  if (!rCue.IsActive()) return;
  if (a_bPause)
  {
    if (rCue.IsPaused()) return;
    // Kept above 0 for the same reason as the start time, as the clock may still stand at 0.
    rCue.fPauseTime = std::max(m_fTime, 1e-6f);
    QueueRemove(rCue);
    for (ChannelRef* pRef = rCue.pChannels; pRef; pRef = pRef->pNext)
    {
      // This flag marks a channel as paused by its own cue. PauseAllCues skips such channels, so
      // ending a general pause does not start them.
      pRef->uiFlags |= CHANNEL_PAUSED;
      if (pRef->iChannel != -1) FSOUND_SetPaused(pRef->iChannel, TTRUE);
    }
    return;
  }
  if (!rCue.IsPaused()) return;
  // Moves the start on by the length of the pause, since m_fTime keeps running. Started at 10,
  // paused at 12 and resumed at 15, the cue gets 13 as its start, and its played time is still 2.
  rCue.fStartTime += m_fTime - rCue.fPauseTime;
  rCue.fPauseTime = -1.0f;
  if (rCue.pEvents) QueueInsert(rCue);
  for (ChannelRef* pRef = rCue.pChannels; pRef; pRef = pRef->pNext)
  {
    pRef->uiFlags &= ~TUINT32(CHANNEL_PAUSED);
    if (pRef->iChannel != -1) FSOUND_SetPaused(pRef->iChannel, TFALSE);
  }
}

void ASoundManager::PauseAllCues(TBOOL a_bPause)
{
  if (a_bPause)
  {
    if (ms_iNumPauses != 0) return;
    for (Cue& rCue : m_aCues)
    {
      // Only categories with bPause take part; cues of other categories, or of none, play on.
      if (!rCue.pSound || rCue.iCategory < 0 || !m_aCategories[rCue.iCategory].bPause) continue;
      for (ChannelRef* pRef = rCue.pChannels; pRef; pRef = pRef->pNext)
        if (!(pRef->uiFlags & CHANNEL_PAUSED)) FSOUND_SetPaused(pRef->iChannel, TTRUE);
    }
    ms_iNumPauses = 1;
    return;
  }
  if (ms_iNumPauses <= 0) return;
  if (--ms_iNumPauses > 0) return;
  // Resuming does not ask for bPause again, so a channel is released even if its category's
  // setting changed during the pause.
  for (Cue& rCue : m_aCues)
  {
    if (!rCue.pSound) continue;
    for (ChannelRef* pRef = rCue.pChannels; pRef; pRef = pRef->pNext)
      if (!(pRef->uiFlags & CHANNEL_PAUSED)) FSOUND_SetPaused(pRef->iChannel, TFALSE);
  }
}

TBOOL ASoundManager::IsCueUsed(TINT32 a_iCueIndex) const
{
  const Cue* pCue = ValidCue(a_iCueIndex);
  return pCue && pCue->bUsed;
}

// Decides whether OnUpdate keeps a cue. A paused cue, or one with events pending, counts as
// playing even without a channel; otherwise one sounding channel is enough.
TBOOL ASoundManager::IsCuePlaying(TINT32 a_iCueIndex) const
{
  if (a_iCueIndex == -1) return TFALSE;
  if (!TVERIFY_TEXT(a_iCueIndex >= 0 && a_iCueIndex < ASOUNDMANAGER_MAX_NUM_CUE, "a_iCueIndex < ASOUNDMANAGER_MAX_NUM_CUE", "TASSERT")) return TFALSE;
  const Cue& rCue = m_aCues[a_iCueIndex];
  if (rCue.IsPaused() || rCue.pEvents) return TTRUE;
  if (!rCue.IsActive() || !rCue.pSound) return TFALSE;
  const TBOOL bStreamed = (rCue.pSound->m_uiFlags & ASound::FLAGS_STREAMED) != 0;
  for (const ChannelRef* pRef = rCue.pChannels; pRef; pRef = pRef->pNext)
  {
    // A streamed ref that has not started yet may still be opening. Were it not counted, the sweep
    // in OnUpdate would reset the cue before it was heard.
    if (bStreamed && !(pRef->uiFlags & CHANNEL_STARTED)) return TTRUE;
    if (FSOUND_IsPlaying(pRef->iChannel)) return TTRUE;
  }
  return TFALSE;
}

TBOOL ASoundManager::IsCueFading(TINT32 a_iCueIndex) const
{
  if (a_iCueIndex == -1) return TFALSE;
  for (const Fade* p = m_pActiveFades; p; p = p->pNext)
    if (p->iCueIndex == a_iCueIndex) return TTRUE;
  return TFALSE;
}

TINT32 ASoundManager::FindPlayingCue(TINT32 a_iSoundId) const
{
  for (TINT32 i = 1; i < ASOUNDMANAGER_MAX_NUM_CUE; i++)
    if (m_aCues[i].IsActive() && m_aCues[i].pSound && m_aCues[i].pSound->m_iId == a_iSoundId) return i;
  return -1;
}

TINT32 ASoundManager::GetCueSoundId(TINT32 a_iCueIndex) const
{
  const Cue* pCue = ValidCue(a_iCueIndex);
  return (pCue && pCue->pSound) ? pCue->pSound->m_iId : -1;
}

TFLOAT ASoundManager::GetCueVolume(TINT32 a_iCueIndex) const
{
  const Cue* pCue = ValidCue(a_iCueIndex);
  // An inactive cue gives 0, the same as a muted one.
  return (pCue && pCue->IsActive()) ? pCue->fVolume : 0.0f;
}

TFLOAT ASoundManager::GetCueFrequency(TINT32 a_iCueIndex) const
{
  const Cue* pCue = ValidCue(a_iCueIndex);
  return (pCue && pCue->IsActive()) ? pCue->fFrequency : 0.0f;
}

// The volume is held to 0 to 1. A ref without a channel has the value stored in the cue directly,
// while an open channel gets it as an event after a_fDelay.
void ASoundManager::SetCueVolume(TINT32 a_iCueIndex, TFLOAT a_fVolume, TFLOAT a_fDelay)
{
  Cue* pCue = ValidCue(a_iCueIndex);
  if (a_fVolume <= 0.0f) a_fVolume = 0.0f;
  if (!pCue || !pCue->IsActive()) return;
  if (a_fVolume > 1.0f) a_fVolume = 1.0f;
  const EventParameters oParameters = {{a_fVolume, 0.0f, 0.0f}};
  for (ChannelRef* pRef = pCue->pChannels; pRef; pRef = pRef->pNext)
  {
    if (pRef->iChannel == -1)
      pCue->fVolume = a_fVolume;
    else
      CreateSoundEvent(SOUNDEVENT_UPDATECHANNELVOLUME, a_fDelay, pCue, pRef->pSample, oParameters, pRef, 0, -1);
  }
}

void ASoundManager::SetAllCuesVolume(TFLOAT a_fVolume)
{
  for (TINT32 i = 0; i < ASOUNDMANAGER_MAX_NUM_CUE; i++) SetCueVolume(i, a_fVolume, 0.0f);
}

void ASoundManager::RestoreAllCuesVolume()
{
  // SetGlobalVolume leaves the cue's own volume alone, so sending that volume again brings the
  // channels back to their normal level.
  for (TINT32 i = 0; i < ASOUNDMANAGER_MAX_NUM_CUE; i++) SetCueVolume(i, GetCueVolume(i), 0.0f);
}

void ASoundManager::SetCueFrequency(TINT32 a_iCueIndex, TFLOAT a_fMultiplier, TFLOAT a_fDelay)
{
  Cue* pCue = ValidCue(a_iCueIndex);
  // Setting the same multiplier again queues nothing, so this can be called every frame.
  if (!pCue || !pCue->IsActive() || pCue->fFrequency == a_fMultiplier) return;
  pCue->fFrequency = a_fMultiplier;
  // The event carries just 1; the new multiplier is left in the cue's fFrequency.
  const EventParameters oParameters = {{1.0f, 0.0f, 0.0f}};
  for (ChannelRef* pRef = pCue->pChannels; pRef; pRef = pRef->pNext)
  {
    if (pRef->iChannel == -1)
    {
      // Worked out from the sample's own frequency, so a multiplier replaces the one before it. At
      // 44100 Hz, 0.5 gives 22050, and a following 2 gives 88200 and not 44100.
      if (pRef->pSample) pRef->iFrequency = ASound::ToFrequency(TFLOAT(pRef->pSample->iFrequency) * a_fMultiplier);
    }
    else
      CreateSoundEvent(SOUNDEVENT_UPDATECHANNELFREQUENCY, a_fDelay, pCue, pRef->pSample, oParameters, pRef, 0, -1);
  }
}

// Multiplies category, sample and cue volume, limits the product to 0 to 1 and scales it to FMOD's
// 0 to 255, cutting the fraction. Category 0.5, sample 0.5 and cue 1 give 0.25, which is 63. The
// cue keeps a_fCueVolume itself and not the product.
void ASoundManager::ApplyChannelVolume(Cue& a_rCue, ChannelRef& a_rRef, TFLOAT a_fCueVolume)
{
  const TFLOAT fCategory = a_rCue.iCategory >= 0 ? m_aCategories[a_rCue.iCategory].fVolume : 1.0f;
  const TFLOAT fSample = a_rRef.pSample ? a_rRef.pSample->fVolume : 1.0f;
  a_rRef.fVolume = SoundManagerClamp01(fCategory * fSample * a_fCueVolume);
  a_rCue.fVolume = a_fCueVolume;
  FSOUND_SetVolume(a_rRef.iChannel, TINT32(a_rRef.fVolume * 255.0f));
}

// Writes scaled volumes straight to the channels and stores nothing, so the factor lasts only
// until a channel's volume is next set. RestoreAllCuesVolume relies on the cue volumes staying as
// they were.
void ASoundManager::SetGlobalVolume(TFLOAT a_fFactor)
{
  for (Cue& rCue : m_aCues)
  {
    if (!rCue.pSound) continue;
    const TFLOAT fVolume = (rCue.IsActive() ? rCue.fVolume : 0.0f) * a_fFactor;
    const TFLOAT fCategory = rCue.iCategory >= 0 ? m_aCategories[rCue.iCategory].fVolume : 1.0f;
    for (ChannelRef* pRef = rCue.pChannels; pRef; pRef = pRef->pNext)
    {
      if (pRef->iChannel == -1) continue;
      const TFLOAT fSample = pRef->pSample ? pRef->pSample->fVolume : 1.0f;
      FSOUND_SetVolume(pRef->iChannel, TINT32(SoundManagerClamp01(fCategory * fSample * fVolume) * 255.0f));
    }
  }
}

TINT32 ASoundManager::GetCategoryIndex(const char* a_szName) const
{
  auto it = m_CategoryIndices.Find(TString8(a_szName ? a_szName : ""));
  return m_CategoryIndices.IsValid(it) ? it->second : -1;
}

void ASoundManager::SetCategoryVolume(const char* a_szName, TFLOAT a_fVolume, TFLOAT a_fDelay)
{
  TINT32 iIndex = GetCategoryIndex(a_szName);
  if (iIndex == -1)
  {
    // Only 16 categories exist: a further name is refused.
    if (!TVERIFY_TEXT(TINT32(m_CategoryIndices.GetNumElements()) < MAX_NUM_CATEGORIES, "m_CategoryIndices.GetNumElements() < MAX_NUM_CATEGORIES",
                      "TASSERT"))
      return;
    // A new name gets the current count as its index: with three names known, the fourth gets 3.
    // The indices so run from 0 without gaps, which holds only while names are not removed one by
    // one.
    iIndex = TINT32(m_CategoryIndices.GetNumElements());
    m_CategoryIndices.Insert(TString8(a_szName ? a_szName : ""), iIndex);
  }
  SetCategoryVolume(iIndex, a_fVolume, a_fDelay);
}

void ASoundManager::SetCategoryVolume(TINT32 a_iCategory, TFLOAT a_fVolume, TFLOAT a_fDelay)
{
  if (a_iCategory < 0 || a_iCategory >= MAX_NUM_CATEGORIES) return;
  // Stored before the cues are visited, because ApplyChannelVolume reads it from here.
  m_aCategories[a_iCategory].fVolume = a_fVolume;
  for (Cue* pCue = m_aCategories[a_iCategory].pCues; pCue; pCue = pCue->pCategoryNext)
  {
    // Events of a paused cue are outside the queue until it resumes, so its channels are set
    // directly. Other cues are sent their unchanged cue volume again, which makes the new category
    // volume count.
    if (!pCue->pSound || !pCue->IsPaused())
      SetCueVolume(TINT32(pCue - m_aCues), pCue->fVolume, a_fDelay);
    else
      for (ChannelRef* pRef = pCue->pChannels; pRef; pRef = pRef->pNext) ApplyChannelVolume(*pCue, *pRef, pCue->fVolume);
  }
}

TFLOAT ASoundManager::GetCategoryVolume(const char* a_szName) const
{
  const TINT32 iIndex = GetCategoryIndex(a_szName);
  // Asking for an unknown name gives 0 and does not create it, unlike setting its volume.
  return iIndex >= 0 && iIndex < MAX_NUM_CATEGORIES ? m_aCategories[iIndex].fVolume : 0.0f;
}

// Appends the record to the cue's list for the kind, so callbacks run in the order they were
// added. ResetCue calls those of kind 1 and then frees the records of both kinds, so they must be
// added anew for each cue played. An inactive cue, another kind or an empty pool leaves the call
// without effect.
void ASoundManager::AddCueCallback(TINT32 a_iCueIndex, TINT32 a_iKind, t_CueCallback a_pfnCallback, void* a_pUserData)
{
  Cue* pCue = ValidCue(a_iCueIndex);
  if (!pCue || !pCue->IsActive() || a_iKind < 0 || a_iKind > 1) return;
  ChannelRefLegacy* pRecord = m_ChannelRefLegacyPool.Allocate();
  if (!pRecord) return;
  pRecord->pfnCallback = a_pfnCallback;
  pRecord->pUserData = a_pUserData;
  ChannelRefLegacy** ppEnd = &pCue->apCallbacks[a_iKind];
  while (*ppEnd) ppEnd = &(*ppEnd)->pNext;
  *ppEnd = pRecord;
}

void ASoundManager::RemoveCueCallback(TINT32 a_iCueIndex, TINT32 a_iKind, t_CueCallback a_pfnCallback)
{
  Cue* pCue = ValidCue(a_iCueIndex);
  if (!pCue || !pCue->bUsed || a_iKind < 0 || a_iKind > 1) return;
  // Matches by function alone and removes the first record found. A function added twice, even
  // with different user data, needs two calls.
  for (ChannelRefLegacy** pp = &pCue->apCallbacks[a_iKind]; *pp; pp = &(*pp)->pNext)
    if ((*pp)->pfnCallback == a_pfnCallback)
    {
      ChannelRefLegacy* pRecord = *pp;
      *pp = pRecord->pNext;
      m_ChannelRefLegacyPool.Free(pRecord);
      return;
    }
}

void ASoundManager::GetMemoryStats(MemoryStats* a_pStats) const
{
  if (!a_pStats) return;
  *a_pStats = MemoryStats{0, 0, 0};
  // FMOD writes into locals, and just two fields are filled from them; the remaining one stays 0.
  unsigned int uiCurrent = 0, uiMax = 0;
  FSOUND_GetMemoryStats(&uiCurrent, &uiMax);
  a_pStats->uiCurrentAlloced = uiCurrent;
  a_pStats->uiMaxAlloced = uiMax;
}
