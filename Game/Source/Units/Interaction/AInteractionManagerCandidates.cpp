/*
 * Holds the weighted entries from which one is drawn at random. Add and Remove keep a running
 * total of the weights, Pick scales a random number to that total, and PickAt walks the entries
 * until their summed weights pass it. An entry's chance is thus its weight over the total. The
 * pointers handed out lead into the vector itself, so use them before the entries change.
 */
#include <cmath>

#include "AMemory.h"
#include "ARandom.h"
#include "Units/Interaction/AInteractionManager.h"

using namespace Vorlen;

// The generator is looked up once, here; without one, m_pRandom stays null and the draws use a raw
// number of 0.
AInteractionManager::Candidates::Candidates()
    : m_pRandom(ARandom::GetSingleton() ? &ARandom::GetSingleton()->m_oRandom : TNULL),
      m_fTotalWeight(0.0f),
      m_aCandidates(AMemory::GetAllocator(AMemory::POOL_Misc))
{
}

AInteractionManager::Candidates::~Candidates()
{
  m_aCandidates.FreeMemory();
}

void AInteractionManager::Candidates::SetSize(TINT32 a_iSize)
{
  m_aCandidates.Resize(a_iSize);
}

void AInteractionManager::Candidates::Add(TINT32 a_iIndex, TFLOAT a_fWeight)
{
  m_fTotalWeight += a_fWeight;
  m_aCandidates.PushBack(Candidate{a_iIndex, a_fWeight});
}

void AInteractionManager::Candidates::Remove(Candidate* a_pEntry)
{
  // Entries are matched by address, not by index or weight, so a pointer from elsewhere changes
  // nothing.
  for (TINT32 i = 0; i < m_aCandidates.Size(); i++)
  {
    if (&m_aCandidates[i] != a_pEntry) continue;
    // The weight is read before Erase, since a_pEntry points into the vector.
    m_fTotalWeight -= a_pEntry->m_fWeight;
    m_aCandidates.Erase(T2DynamicVector<Candidate>::Iterator(&m_aCandidates, i));
    return;
  }
}

TBOOL AInteractionManager::Candidates::IsWeightZero(TFLOAT a_fWeight)
{
  // The small margin also counts rounding left by Remove's subtractions as zero, and so a total
  // slightly below zero.
  return a_fWeight <= 1.1920929e-7f;
}

TBOOL AInteractionManager::Candidates::IsEmpty() const
{
  return m_aCandidates.Size() == 0 || IsWeightZero(m_fTotalWeight);
}

void AInteractionManager::Candidates::Clear()
{
  m_aCandidates.FreeMemory();
}

void AInteractionManager::Candidates::Empty()
{
  m_fTotalWeight = 0.0f;
  m_aCandidates.Clear();
}

TFLOAT AInteractionManager::Candidates::WeightFromRaw(TUINT32 a_uiRaw, TFLOAT a_fTotal)
{
  // The top 31 bits as a fraction below 1, scaled in double precision; a
  // result that rounds up to the total is taken just below it, so that the
  // largest raw number still picks the last entry.
  const TFLOAT fWeight = TFLOAT(double(a_uiRaw >> 1) * (1.0 / 2147483648.0) * double(a_fTotal));
  // With total 4, raw 0x80000000 becomes 0.5 and gives 2.
  if (a_fTotal > 0.0f && fWeight >= a_fTotal) return nextafterf(a_fTotal, 0.0f);
  return fWeight > 0.0f ? fWeight : 0.0f;
}

TFLOAT AInteractionManager::Candidates::GetRandomWeight(TRandom* a_pRandom, TFLOAT a_fTotal)
{
  return WeightFromRaw(a_pRandom ? a_pRandom->RandRaw() : 0, a_fTotal);
}

AInteractionManager::Candidates::Candidate* AInteractionManager::Candidates::PickAt(TFLOAT a_fWeight)
{
  TFLOAT fSum = 0.0f;
  for (TINT32 i = 0; i < m_aCandidates.Size(); i++)
  {
    fSum += m_aCandidates[i].m_fWeight;
    // The strict test passes over entries of weight 0. With weights 1 and 3, a draw of 0.5 picks
    // the first, 1 or 2 the second.
    if (fSum > a_fWeight) return &m_aCandidates[i];
  }
  // Rounding can leave the sum of the weights below the kept total, so a caller must expect null
  // even from a filled list.
  return TNULL;
}

AInteractionManager::Candidates::Candidate* AInteractionManager::Candidates::Pick()
{
  if (IsEmpty()) return TNULL;
  return PickAt(GetRandomWeight(m_pRandom, m_fTotalWeight));
}
