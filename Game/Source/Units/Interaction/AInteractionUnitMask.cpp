/*
 * Combines requirement verdicts on a unit list and turns the result into a slot assignment. A mask
 * typically starts from InitForList, is narrowed by Intersect or widened by Union, and AssignUnits
 * then reads the bits. Bit numbers are indices into the unit list, so a mask is meaningful only
 * with the list it was made for.
 */
#include "Units/Interaction/AInteractionUnitMask.h"

#include "Units/Interaction/AInteractionUnitList.h"
#include "Vorlen/TDebug.h"

using namespace Vorlen;

// Weight 0 with clear masks is the neutral start for Union, given weights of 0 or more.
AInteractionUnitMask::AInteractionUnitMask() : m_fWeight(0.0f)
{
  for (TINT32 k = 0; k < NUM_MASKS; k++)
    for (TINT32 w = 0; w < NUM_WORDS; w++) m_aMasks[k][w] = 0;
}

void AInteractionUnitMask::SetAll()
{
  // Weight 1 with full masks is the neutral start for Intersect.
  m_fWeight = 1.0f;
  for (TINT32 k = 0; k < NUM_MASKS; k++)
    for (TINT32 w = 0; w < NUM_WORDS; w++) m_aMasks[k][w] = 0xFFFFFFFFu;
}

void AInteractionUnitMask::Clear()
{
  m_fWeight = 1.0f;
  for (TINT32 k = 0; k < NUM_MASKS; k++)
    for (TINT32 w = 0; w < NUM_WORDS; w++) m_aMasks[k][w] = 0;
}

void AInteractionUnitMask::InitForList(const AInteractionUnitList& a_rUnits)
{
  SetAll();
  const TINT32 iPrimary = a_rUnits.m_iPrimaryIndex;
  // With -1 any unit may take slot 0. Another index outside 0 to 127 leaves mask 0 empty, and
  // AssignUnits then fills no slot.
  if (iPrimary == -1) return;
  for (TINT32 w = 0; w < NUM_WORDS; w++) m_aMasks[0][w] = 0;
  if (iPrimary >= 0 && iPrimary < NUM_BITS) Set(0, iPrimary, TTRUE);
}

void AInteractionUnitMask::Intersect(const AInteractionUnitMask& a_rOther)
{
  m_fWeight *= a_rOther.m_fWeight;
  for (TINT32 k = 0; k < NUM_MASKS; k++)
    for (TINT32 w = 0; w < NUM_WORDS; w++) m_aMasks[k][w] &= a_rOther.m_aMasks[k][w];
}

void AInteractionUnitMask::Union(const AInteractionUnitMask& a_rOther)
{
  if (a_rOther.m_fWeight > m_fWeight) m_fWeight = a_rOther.m_fWeight;
  for (TINT32 k = 0; k < NUM_MASKS; k++)
    for (TINT32 w = 0; w < NUM_WORDS; w++) m_aMasks[k][w] |= a_rOther.m_aMasks[k][w];
}

void AInteractionUnitMask::ExcludeUnit(TINT32 a_iUnitIndex)
{
  for (TINT32 k = 0; k < NUM_MASKS; k++) Set(k, a_iUnitIndex, TFALSE);
}

TBOOL AInteractionUnitMask::IsSet(TINT32 a_iMask, TINT32 a_iUnitIndex) const
{
  if (a_iMask < 0 || a_iMask >= NUM_MASKS || a_iUnitIndex < 0 || a_iUnitIndex >= NUM_BITS) return TFALSE;
  return (m_aMasks[a_iMask][a_iUnitIndex / 32] & (1u << (a_iUnitIndex % 32))) != 0;
}

void AInteractionUnitMask::Set(TINT32 a_iMask, TINT32 a_iUnitIndex, TBOOL a_bValue)
{
  TASSERT(a_iUnitIndex >= 0 && a_iUnitIndex < NUM_BITS);
  if (a_iMask < 0 || a_iMask >= NUM_MASKS || a_iUnitIndex < 0 || a_iUnitIndex >= NUM_BITS) return;
  // Unit 70 is bit 6 of word 2.
  const TUINT32 uiBit = 1u << (a_iUnitIndex % 32);
  if (a_bValue)
    m_aMasks[a_iMask][a_iUnitIndex / 32] |= uiBit;
  else
    m_aMasks[a_iMask][a_iUnitIndex / 32] &= ~uiBit;
}

TINT32 AInteractionUnitMask::AssignUnits(TINT32* a_piOutUnitIndices, TINT32 a_iNumUnits, TINT32 a_iNumSlots) const
{
  // Units past the last bit have no verdict, and the limit keeps the word index below 4.
  if (a_iNumUnits > NUM_BITS) a_iNumUnits = NUM_BITS;
  // The masks overlap, so units already placed are tracked apart from them.
  TUINT32 auiUsed[NUM_WORDS] = {0, 0, 0, 0};
  for (TINT32 s = 0; s < a_iNumSlots; s++)
  {
    const TUINT32* puiMask = m_aMasks[s < 2 ? s : 2];
    TINT32 iFound = -1;
    // Earlier choices are not revisited: if mask 0 allows units 0 and 1 and mask 1 only unit 0,
    // slot 0 takes unit 0, slot 1 finds none and the result is 1.
    for (TINT32 u = 0; u < a_iNumUnits; u++)
    {
      const TUINT32 uiBit = 1u << (u % 32);
      if ((puiMask[u / 32] & uiBit) && !(auiUsed[u / 32] & uiBit))
      {
        iFound = u;
        break;
      }
    }
    // The count is also the index of the first unfilled slot; output entries from there on are not
    // written.
    if (iFound < 0) return s;
    a_piOutUnitIndices[s] = iFound;
    auiUsed[iFound / 32] |= 1u << (iFound % 32);
  }
  return a_iNumSlots < 0 ? 0 : a_iNumSlots;
}
