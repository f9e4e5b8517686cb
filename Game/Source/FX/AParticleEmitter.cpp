/*
 * Runs the particles of an emitter from birth to death. Update first ages and moves the live ones,
 * then asks the virtual CountToEmit how many to add, and Emit places each from the effect's world
 * matrix. The particles hang in a chain of small lists, of which only the first takes new ones.
 * Particles, lists and the emitters themselves are blocks of AParticleSystem, so each has to go
 * back under the kind it was taken as. When a block runs out, the particle is left out and the
 * emitter goes on.
 */
#include "FX/AParticleEmitter.h"

#include <new>

#include "FX/AParticleSystem.h"
#include "Math/TMath.h"

using namespace Vorlen;

TArray<void*> AParticleEmitter::ms_aFreeBlocks;
TArray<void*> AParticleEmitter::ms_aFreeGenericBlocks;

// Emitters are constructed in place in blocks of a fixed size, so a member added beyond that size
// has to stop the build.
static_assert(sizeof(AParticleEmitter) <= AParticleSystem::GetBlockSize(AParticleSystem::BLOCK_EMITTER));
static_assert(sizeof(AParticleGenericEmitter) <= AParticleSystem::GetBlockSize(AParticleSystem::BLOCK_GENERIC_EMITTER));

namespace {

// A half-open draw in [a_fMin, a_fMax).
TFLOAT ParticleEmitterDraw(TFLOAT a_fMin, TFLOAT a_fMax)
{
  return AParticleGenericEmitter::Random().GetFloatMinMax(a_fMin, a_fMax);
}

// A unit vector of the matrix row, or a_rFallback for a row of no length.
TVector3 ParticleEmitterAxis(const TMatrix44& a_rWorld, TINT32 a_iRow, const TVector3& a_rFallback)
{
  TVector3 vAxis = a_rWorld.AsBasisVector3(a_iRow);
  const TFLOAT fLength = vAxis.Magnitude();
  // Written as a negation so that a length that is not a number also takes the fallback, and
  // nothing is divided by it.
  if (!(fLength > 1.0e-6f)) return a_rFallback;
  vAxis.Multiply(1.0f / fLength);
  return vAxis;
}

}  // namespace

AParticleEmitter* AParticleEmitter::Create(const AParticleLibrary::EmitterRecord& a_rRecord)
{
  // Only a burst is told apart here; a record of any other kind becomes a continuous emitter.
  // Destroy makes the same choice, and the two must agree.
  if (a_rRecord.iKind == AParticleLibrary::EMITTER_BURST)
  {
    void* pBlock = AParticleSystem::Alloc(AParticleSystem::BLOCK_EMITTER);
    const TUINT32 uiFlags = FLAG_EMITTING | (a_rRecord.iRepeat ? TUINT32(FLAG_REPEAT) : 0u);
    return pBlock ? new (pBlock) AParticleEmitter(a_rRecord, uiFlags) : TNULL;
  }
  void* pBlock = AParticleSystem::Alloc(AParticleSystem::BLOCK_GENERIC_EMITTER);
  return pBlock ? new (pBlock) AParticleGenericEmitter(a_rRecord) : TNULL;
}

void AParticleEmitter::Destroy(AParticleEmitter* a_pEmitter)
{
  if (!a_pEmitter) return;
  // Read from the record before the destructor runs, as the block must return to the kind it came
  // from.
  const AParticleSystem::BlockKind eKind =
      a_pEmitter->m_pRecord->iKind == AParticleLibrary::EMITTER_BURST ? AParticleSystem::BLOCK_EMITTER : AParticleSystem::BLOCK_GENERIC_EMITTER;
  a_pEmitter->~AParticleEmitter();
  AParticleSystem::Free(eKind, a_pEmitter);
}

// Keeps the record's address and no copy of it. The record must outlive the emitter and keep its
// kind, since ageing, emitting and Destroy all read it.
AParticleEmitter::AParticleEmitter(const AParticleLibrary::EmitterRecord& a_rRecord, TUINT32 a_uiFlags)
    : m_pRecord(&a_rRecord), m_pLists(TNULL), m_iNumParticles(0), m_iNumEmitted(0), m_uiFlags(a_uiFlags), m_fTime(0.0f)
{
}

AParticleEmitter::~AParticleEmitter()
{
  ClearParticles();
}

void AParticleEmitter::ClearParticles()
{
  while (AParticleList* pList = m_pLists)
  {
    for (TINT32 i = 0; i < pList->iCount; i++) AParticleSystem::Free(AParticleSystem::BLOCK_PARTICLE, pList->apParticles[i]);
    // The next list is taken before this one is freed, because the link lies inside the block.
    m_pLists = pList->pNext;
    AParticleSystem::Free(AParticleSystem::BLOCK_PARTICLE_LIST, pList);
  }
  m_iNumParticles = 0;
  m_fTime = 0.0f;
}

TFLOAT AParticleEmitter::GetSize(const AParticle& a_rParticle) const
{
  // A particle without a life counts as fully aged and gets the end size. From size 1 to 3, an age
  // of 0.5 in a life of 2 gives t = 0.25 and a size of 1.5.
  const TFLOAT t = a_rParticle.fLife > 0.0f ? a_rParticle.fAge / a_rParticle.fLife : 1.0f;
  return m_pRecord->fSizeStart + (m_pRecord->fSizeEnd - m_pRecord->fSizeStart) * t;
}

void AParticleEmitter::Update(TFLOAT a_fDeltaTime, const TMatrix44& a_rWorld, TINT32& a_riRoom)
{
  // Ageing comes first, so a new particle is shown once at its starting place with age 0.
  // CountToEmit sees the time as it stood before this frame.
  AgeParticles(a_fDeltaTime);
  const TINT32 iWanted = CountToEmit(a_fDeltaTime);
  m_fTime += a_fDeltaTime;
  // Room is used up even when Emit finds no free block. Particles that find no room are dropped,
  // not put off to the next frame.
  for (TINT32 i = 0; i < iWanted && a_riRoom > 0; i++, a_riRoom--) Emit(a_rWorld);
}

TINT32 AParticleEmitter::CountToEmit(TFLOAT)
{
  const TFLOAT fDuration = m_pRecord->fDuration;
  if ((m_uiFlags & FLAG_REPEAT) && fDuration > 0.0f && m_fTime >= fDuration)
  {
    // Taking off the duration instead of setting zero keeps the overshoot, so the bursts do not
    // drift: a duration of 2 passed at 2.1 goes on from 0.1.
    m_fTime -= fDuration;
    m_uiFlags |= FLAG_EMITTING;
  }
  if (!(m_uiFlags & FLAG_EMITTING)) return 0;
  m_uiFlags &= ~TUINT32(FLAG_EMITTING);
  // For a burst the rate is the number of particles, cut to a whole number, and not a number per
  // second.
  return TINT32(m_pRecord->fRate);
}

void AParticleEmitter::AgeParticles(TFLOAT a_fDeltaTime)
{
  const t_Motion fnMotion = GetMotion(m_pRecord->iMotion);
  // Walks by the address of the link, so that an emptied list can be taken out without keeping
  // track of the one before it.
  for (AParticleList** ppList = &m_pLists; *ppList;)
  {
    AParticleList* pList = *ppList;
    for (TINT32 i = 0; i < pList->iCount;)
    {
      AParticle* pParticle = pList->apParticles[i];
      pParticle->fAge += a_fDeltaTime;
      if (pParticle->fAge < pParticle->fLife)
      {
        fnMotion(*pParticle, *m_pRecord, a_fDeltaTime);
        i++;
        continue;
      }
      AParticleSystem::Free(AParticleSystem::BLOCK_PARTICLE, pParticle);
      // The last particle moves into the gap and i stays, so that it is aged too. If the second of
      // five dies, the fifth takes its place and is looked at next. The order of particles is
      // therefore not kept.
      pList->apParticles[i] = pList->apParticles[--pList->iCount];
      m_iNumParticles--;
    }
    if (pList->iCount > 0)
    {
      ppList = &pList->pNext;
      continue;
    }
    *ppList = pList->pNext;
    AParticleSystem::Free(AParticleSystem::BLOCK_PARTICLE_LIST, pList);
  }
}

TBOOL AParticleEmitter::AddParticle(AParticle* a_pParticle)
{
  AParticleList* pList = m_pLists;
  // Only the first list is looked at; gaps that deaths leave in later lists are not filled again,
  // and those lists go back once they are empty.
  if (!pList || pList->iCount == AParticleList::CAPACITY)
  {
    pList = static_cast<AParticleList*>(AParticleSystem::Alloc(AParticleSystem::BLOCK_PARTICLE_LIST));
    // The particle still belongs to the caller here, and Emit hands it back.
    if (!pList) return TFALSE;
    pList->pNext = m_pLists;
    pList->iCount = 0;
    pList->iUnused = 0;
    m_pLists = pList;
  }
  pList->apParticles[pList->iCount++] = a_pParticle;
  m_iNumParticles++;
  m_iNumEmitted++;
  return TTRUE;
}

void AParticleEmitter::Emit(const TMatrix44& a_rWorld)
{
  AParticle* pParticle = static_cast<AParticle*>(AParticleSystem::Alloc(AParticleSystem::BLOCK_PARTICLE));
  if (!pParticle) return;
  // The particle joins the list before its fields are set, so from here on every one of them must
  // be filled before returning.
  if (!AddParticle(pParticle))
  {
    AParticleSystem::Free(AParticleSystem::BLOCK_PARTICLE, pParticle);
    return;
  }
  const AParticleLibrary::EmitterRecord& r = *m_pRecord;
  const TFLOAT j = r.fJitter;
  // The jitter is added before the transform, so it turns and scales with the effect.
  TVector3 vStart(r.afOffset[0] + ParticleEmitterDraw(-j, j), r.afOffset[1] + ParticleEmitterDraw(-j, j), r.afOffset[2] + ParticleEmitterDraw(-j, j));
  TMatrix44::TransformVector(pParticle->vPosition, a_rWorld, vStart);

  // Within the spread of the direction (the matrix's -Y axis).
  const TVector3 vSide = ParticleEmitterAxis(a_rWorld, 0, TVector3(1.0f, 0.0f, 0.0f));
  const TVector3 vUp = ParticleEmitterAxis(a_rWorld, 1, TVector3(0.0f, -1.0f, 0.0f));
  const TVector3 vFront = ParticleEmitterAxis(a_rWorld, 2, TVector3(0.0f, 0.0f, 1.0f));
  const TFLOAT fAround = ParticleEmitterDraw(0.0f, 6.2831855f);
  // The square root spreads the directions evenly over the cone instead of crowding them at its
  // middle: a draw of 0.25 gives half the spread.
  const TFLOAT fOff = r.fSpread * TMath::Sqrt(ParticleEmitterDraw(0.0f, 1.0f));
  const TFLOAT fCos = TMath::Cos(fOff) * r.fSpeed;
  const TFLOAT fSin = TMath::Sin(fOff) * r.fSpeed;
  const TFLOAT fX = TMath::Cos(fAround) * fSin, fZ = TMath::Sin(fAround) * fSin;
  pParticle->vVelocity = TVector3(-vUp.x * fCos + vSide.x * fX + vFront.x * fZ, -vUp.y * fCos + vSide.y * fX + vFront.y * fZ,
                                  -vUp.z * fCos + vSide.z * fX + vFront.z * fZ);
  pParticle->fAge = 0.0f;
  pParticle->fLife = r.fLife;
}

// Continuous emitters

TRandom AParticleGenericEmitter::ms_oRandom;

TRandom& AParticleGenericEmitter::Random()
{
  return ms_oRandom;
}

AParticleGenericEmitter::AParticleGenericEmitter(const AParticleLibrary::EmitterRecord& a_rRecord)
    : AParticleEmitter(a_rRecord, FLAG_EMITTING | (a_rRecord.iRepeat ? TUINT32(FLAG_REPEAT) : 0u)), m_fAccumulator(0.0f)
{
}

TINT32 AParticleGenericEmitter::CountToEmit(TFLOAT a_fDeltaTime)
{
  const AParticleLibrary::EmitterRecord& r = GetRecord();
  TUINT32& ruiFlags = GetFlags();
  // A duration of 0 skips this test, so such an emitter goes on until it is stopped.
  if ((ruiFlags & FLAG_EMITTING) && r.fDuration > 0.0f && GetTime() >= r.fDuration)
  {
    if (ruiFlags & FLAG_REPEAT)
      RewindTime(r.fDuration);
    else
      ruiFlags &= ~TUINT32(FLAG_EMITTING);
  }
  if (!(ruiFlags & FLAG_EMITTING)) return 0;
  // Carries the fraction of a particle over to later frames: a rate of 20 at 60 frames a second
  // adds a third each time and lets one go every third frame.
  m_fAccumulator += r.fRate * a_fDeltaTime;
  // A rate times a frame that should come out whole may fall a little
  // short in single precision.
  const TINT32 iCount = TINT32(m_fAccumulator + 1.0e-4f);
  m_fAccumulator -= TFLOAT(iCount);
  // The small allowance can count a particle slightly early: 0.99995 gives 1 and leaves -0.00005,
  // which is set back to zero.
  if (m_fAccumulator < 0.0f) m_fAccumulator = 0.0f;
  return iCount;
}
