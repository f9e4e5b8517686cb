/*
 * Load checks the sound table of a file and keeps a pointer into it; Update then compares each
 * record's position with the listener and its flag bits with the current day phase, and starts or
 * fades out its cue. The records' m_iCue is the state both update paths share: -1 means no cue is
 * held, and a new one starts only from there. Unload has to stop the cues before it closes the
 * file, because the cue numbers live in the file's own memory.
 */
#include "Sound/AAmbientSoundManager.h"

#include "File/TKVZRange.h"
#include "Helpers/AGameTimeManager.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Sound/ASoundManager.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

AAmbientSoundManager::AAmbientSoundManager() : m_iNumSounds(0), m_pSounds(TNULL), m_iLastPhase(NO_PHASE), m_bLoaded(TFALSE), m_bPaused(TFALSE)
{
}

AAmbientSoundManager::~AAmbientSoundManager()
{
  Unload();
}

void AAmbientSoundManager::CreateSingleton()
{
  new AAmbientSoundManager;
}

void AAmbientSoundManager::DestroySingleton()
{
  delete GetSingleton();
}

// A null value or one that is no array returns before Load, so the file already loaded stays. Once
// a string is tried, Load has unloaded that file even if every path fails.
void AAmbientSoundManager::LoadFromProperty(const PBPropertyValue* a_pList)
{
  if (!a_pList || a_pList->GetType() != PBPropertyValue::Type::Array || !a_pList->GetArray()) return;
  const PBPropertyValueArray* pArray = a_pList->GetArray();
  for (TUINT32 i = 0; i < pArray->GetSize(); i++)
  {
    const PBPropertyValue* pValue = pArray->GetValue(i);
    if (pValue && pValue->GetType() == PBPropertyValue::Type::String && Load(pValue->GetString())) return;
  }
}

void AAmbientSoundManager::UnloadFromProperty(const PBPropertyValue*)
{
  Unload();
}

TBOOL AAmbientSoundManager::Load(const char* a_szPath)
{
  Unload();
  m_bPaused = TFALSE;
  if (!a_szPath || TKVZ::Load(TString8(a_szPath), 0) != TKVZ::LOAD_OK) return TFALSE;
  const TINT32* pCount = static_cast<const TINT32*>(GetSymbolAddress("numsounds"));
  AmbientSound* pSounds = static_cast<AmbientSound*>(GetSymbolAddress("sounds"));
  // The count is tested for lying in the file before it is read, and a negative one is refused
  // before the cast to TUINT64 could make it huge. A count of 0 passes without a look at the
  // records.
  const TKVZRange oRange(*this);
  // The records are used in place: the count and every record must lie in
  // the file.
  if (!oRange.ContainsRecords(pCount, 1) || *pCount < 0 || (*pCount > 0 && !oRange.ContainsRecords(pSounds, TUINT64(*pCount))))
  {
    if (pCount || pSounds) TUtil::Log(TUtil::LogType_Warning, "AAmbientSoundManager: \"%s\" has no sound table that fits the file\n", a_szPath);
    Unload();
    return TFALSE;
  }
  m_iNumSounds = *pCount;
  m_pSounds = pSounds;
  // The cue fields are run-time state: nothing plays yet.
  for (TINT32 i = 0; i < m_iNumSounds; i++) m_pSounds[i].m_iCue = -1;
  m_iLastPhase = NO_PHASE;
  m_bLoaded = TTRUE;
  return TTRUE;
}

// Without a sound manager the cues are still forgotten. With nothing loaded the count is 0, so the
// null m_pSounds is not touched.
void AAmbientSoundManager::StopAllCues()
{
  ASoundManager* pSound = ASoundManager::GetSingleton();
  for (TINT32 i = 0; i < m_iNumSounds; i++)
  {
    if (pSound) pSound->StopCue(m_pSounds[i].m_iCue);
    m_pSounds[i].m_iCue = -1;
  }
}

void AAmbientSoundManager::Unload()
{
  StopAllCues();
  m_pSounds = TNULL;
  m_iNumSounds = 0;
  Close();
  m_bLoaded = TFALSE;
}

void AAmbientSoundManager::Reset()
{
  StopAllCues();
  m_iLastPhase = NO_PHASE;
}

// Update returns early while paused and leaves m_iLastPhase alone, so a phase that changed during
// the pause is noticed at the first update after it.
void AAmbientSoundManager::SetPaused(TBOOL a_bPaused)
{
  if (ASoundManager* pSound = ASoundManager::GetSingleton())
    for (TINT32 i = 0; i < m_iNumSounds; i++) pSound->PauseCue(m_pSounds[i].m_iCue, a_bPaused);
  m_bPaused = a_bPaused;
}

// Called only by Update, which has already returned if there is no sound manager; hence no test of
// the pointer here.
void AAmbientSoundManager::UpdateSteady(AmbientSound& a_rSound, TBOOL a_bNear)
{
  ASoundManager* pSound = ASoundManager::GetSingleton();
  if (a_rSound.m_iCue == -1 && a_bNear)
  {
    a_rSound.m_iCue = pSound->PlayCueAtPositionEx(a_rSound.m_iSoundId, a_rSound.m_vPosition, 0.0f, TFALSE, 0.0f, -1);
    pSound->FadeCue(a_rSound.m_iCue, 2.0f, a_rSound.m_fVolume, 3.0f);
  }
  else if (a_rSound.m_iCue != -1 && !a_bNear)
  {
    pSound->FadeOutCue(a_rSound.m_iCue, 2.0f, TTRUE, 3.0f);
    // The number is given up at once, so a listener who comes back into range starts a new cue
    // instead of reviving the fading one.
    a_rSound.m_iCue = -1;
  }
}

// Runs for each record in the first update of a new phase. A sound that plays in both the old and
// the new phase matches neither branch and keeps its cue: flags 0x03 play on from phase 0 into
// phase 1.
void AAmbientSoundManager::UpdatePhaseChange(AmbientSound& a_rSound, TBOOL a_bInPhase, TBOOL a_bNear)
{
  ASoundManager* pSound = ASoundManager::GetSingleton();
  if (a_bInPhase && a_rSound.m_iCue == -1 && a_bNear)
  {
    if (a_rSound.m_iFlags & FLAG_FULL_VOLUME)
      a_rSound.m_iCue = pSound->PlayCueAtPositionEx(a_rSound.m_iSoundId, a_rSound.m_vPosition, a_rSound.m_fVolume, TFALSE, 0.0f, -1);
    else
    {
      a_rSound.m_iCue = pSound->PlayCueAtPositionEx(a_rSound.m_iSoundId, a_rSound.m_vPosition, 0.0f, TFALSE, 0.0f, -1);
      pSound->FadeCue(a_rSound.m_iCue, 5.0f, a_rSound.m_fVolume, 3.0f);
    }
  }
  else if (!a_bInPhase && a_rSound.m_iCue != -1)
  {
    pSound->FadeOutCue(a_rSound.m_iCue, a_bNear ? 5.0f : 2.0f, TTRUE, 3.0f);
    a_rSound.m_iCue = -1;
  }
}

void AAmbientSoundManager::Update(TFLOAT)
{
  ASoundManager* pSound = ASoundManager::GetSingleton();
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  if (!m_bLoaded || m_bPaused || !pSound || !pTime) return;
  const TINT32 iPhase = pTime->GetCurrentDayPhase();
  // Phase 2 gives the mask 4, so a record with flags 0x24 plays in phase 2 and, by its 0x20 bit,
  // comes in at full volume.
  const TINT32 iMask = 1 << iPhase;
  const TVector4& rListener = pSound->GetCameraData().vPosition;
  const TBOOL bSteady = iPhase == m_iLastPhase;
  for (TINT32 i = 0; i < m_iNumSounds; i++)
  {
    AmbientSound& rSound = m_pSounds[i];
    const TFLOAT dx = rListener.x - rSound.m_vPosition.x;
    const TFLOAT dy = rListener.y - rSound.m_vPosition.y;
    const TFLOAT dz = rListener.z - rSound.m_vPosition.z;
    // Squares are compared to spare the root. Offsets of 60, 80 and 0 give 3600 + 6400 = 10000,
    // which is not below the limit, so exactly 100 units is out of range.
    const TBOOL bNear = dx * dx + dy * dy + dz * dz < NEAR_DISTANCE_SQUARED;
    const TBOOL bInPhase = (rSound.m_iFlags & iMask) != 0;
    if (bSteady)
    {
      if (bInPhase) UpdateSteady(rSound, bNear);
    }
    else
      UpdatePhaseChange(rSound, bInPhase, bNear);
  }
  m_iLastPhase = iPhase;
}
