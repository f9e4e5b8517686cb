/*
 * Holds the emitters of one running effect and drives them together. Create builds one from each
 * record of the effect type, Update runs them in entry order and frees those that have finished,
 * and the effect is over once no entry holds one. StopEmitting lets live particles run out, while
 * Release frees everything at once and then calls back.
 */
#include "FX/AParticleInstance.h"

#include <new>

#include "FX/AParticleEmitter.h"
#include "FX/AParticleSystem.h"

using namespace Vorlen;

static_assert(sizeof(AParticleInstance) <= AParticleSystem::GetBlockSize(AParticleSystem::BLOCK_INSTANCE));

AParticleInstance::AParticleInstance() : m_oMatrix(TMatrix44::IDENTITY), m_fnRelease(TNULL), m_pReleaseUserData(TNULL), m_bReleased(TFALSE)
{
  for (Entry& rEntry : m_aEntries) rEntry = Entry{TNULL, 0};
}

AParticleInstance::~AParticleInstance()
{
  for (Entry& rEntry : m_aEntries) FreeEntry(rEntry);
}

AParticleInstance* AParticleInstance::Create(const AParticleLibrary::EffectType& a_rType)
{
  void* pBlock = AParticleSystem::Alloc(AParticleSystem::BLOCK_INSTANCE);
  if (!pBlock) return TNULL;
  AParticleInstance* pInstance = new (pBlock) AParticleInstance();
  // Records beyond the number of entries are left out.
  const TINT32 iCount = a_rType.iNumEmitters < MAX_ENTRIES ? a_rType.iNumEmitters : MAX_ENTRIES;
  for (TINT32 i = 0; i < iCount; i++)
  {
    AParticleEmitter* pEmitter = AParticleEmitter::Create(a_rType.aEmitters[i]);
    if (!pEmitter)
    {
      // The constructor set all entries to null, so Destroy frees just the emitters made so far.
      Destroy(pInstance);
      return TNULL;
    }
    pInstance->m_aEntries[i] = Entry{pEmitter, ENTRY_USED};
  }
  return pInstance;
}

void AParticleInstance::Destroy(AParticleInstance* a_pInstance)
{
  if (!a_pInstance) return;
  a_pInstance->~AParticleInstance();
  AParticleSystem::Free(AParticleSystem::BLOCK_INSTANCE, a_pInstance);
}

void AParticleInstance::FreeEntry(Entry& a_rEntry)
{
  AParticleEmitter::Destroy(a_rEntry.pObject);
  a_rEntry.pObject = TNULL;
  a_rEntry.uiFlags &= ~TUINT32(ENTRY_USED);
}

void AParticleInstance::Update(TFLOAT a_fDeltaTime, const TMatrix44& a_rWorld, TINT32 a_iMaxParticles)
{
  // Counted once before ageing, so places freed in this frame are open only in the next. Earlier
  // entries are served first: with room for 10, emitters asking for 8 and 5 get 8 and 2.
  TINT32 iRoom = a_iMaxParticles - GetNumParticles();
  for (Entry& rEntry : m_aEntries)
  {
    if (!rEntry.pObject) continue;
    rEntry.pObject->Update(a_fDeltaTime, a_rWorld, iRoom);
    if (rEntry.pObject->IsFinished()) FreeEntry(rEntry);
  }
}

TBOOL AParticleInstance::IsEmpty() const
{
  for (const Entry& rEntry : m_aEntries)
    if (rEntry.pObject) return TFALSE;
  return TTRUE;
}

TINT32 AParticleInstance::GetNumParticles() const
{
  TINT32 iCount = 0;
  for (const Entry& rEntry : m_aEntries)
    if (rEntry.pObject) iCount += rEntry.pObject->GetNumParticles();
  return iCount;
}

void AParticleInstance::StopEmitting()
{
  for (Entry& rEntry : m_aEntries)
  {
    if (rEntry.pObject)
    {
      rEntry.pObject->GetFlags() &= ~TUINT32(AParticleEmitter::FLAG_EMITTING | AParticleEmitter::FLAG_REPEAT);
      if (rEntry.pObject->IsFinished()) FreeEntry(rEntry);
    }
    rEntry.uiFlags |= ENTRY_MARKED;
  }
}

void AParticleInstance::Release()
{
  if (m_bReleased) return;
  // Set before the callback runs, so a Release called from inside it returns at once.
  m_bReleased = TTRUE;
  for (Entry& rEntry : m_aEntries) FreeEntry(rEntry);
  t_ReleaseCallback fnRelease = m_fnRelease;
  m_fnRelease = TNULL;
  if (fnRelease) fnRelease(this, m_pReleaseUserData);
}

void AParticleInstance::ResetSlots()
{
  for (Entry& rEntry : m_aEntries)
    if (rEntry.pObject) rEntry.pObject->ClearParticles();
}
