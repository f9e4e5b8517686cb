/*
 * Keeps a few progress values and an array of plants that exists only between CreatePlants and
 * DestroyPlants. Save and Load go through the same fields in the same order, so a change to one
 * needs the same change in the other. Plant heights are not stored: UpdatePlantHeights works them
 * out from the stage, after a load as after a reset. Without the array the plant bytes are written
 * as zeros and read past, which keeps the record's size fixed.
 */
#include "Helpers/ASimPersistData.h"

#include "Helpers/ALadderBeansGame.h"

#include <string.h>

using namespace Vorlen;

TDEFINE_CLASS(ASimPersistData, TObject, 0, 1)

ASimPersistData::ASimPersistData()
    : m_iPlayerSectionIndex(-1),
      m_uiFlags(0),
      m_pPlants(TNULL),
      m_bCarryingTamsin(TFALSE),
      m_iQuestTier(1),
      m_iDepartureDate(0),
      m_iArrivalDate(0),
      m_iChampionRank(-1),
      m_iAct(0)
{
  // Must come before the strings are set, as it clears the whole block.
  memset(&m_oItemCountHud, 0, sizeof(m_oItemCountHud));
  strcpy(m_oItemCountHud.m_szText, "none");
  strcpy(m_oItemCountHud.m_szItemName, "none");
}

ASimPersistData::~ASimPersistData()
{
  DestroyPlants();
}

// Dates take 8 bytes, flags 1, eight plants 2 each, rank and tier 8: 33 in all, which is
// RECORD_SIZE.
TBOOL ASimPersistData::Save(AHackedQuickSave::Buffer* a_pBuffer)
{
  if (!TVERIFY(a_pBuffer != TNULL)) return TTRUE;
  a_pBuffer->WriteInt32(m_iDepartureDate);
  a_pBuffer->WriteInt32(m_iArrivalDate);
  a_pBuffer->WriteUInt8(m_uiFlags);
  for (TINT32 i = 0; i < NUM_PLANTS; i++)
  {
    a_pBuffer->WriteUInt8(m_pPlants ? TUINT8(m_pPlants[i].m_iStage) : 0);
    a_pBuffer->WriteUInt8(m_pPlants ? m_pPlants[i].m_uiFlags : 0);
  }
  a_pBuffer->WriteInt32(m_iChampionRank);
  a_pBuffer->WriteInt32(m_iQuestTier);
  return TTRUE;
}

TBOOL ASimPersistData::Load(AHackedQuickSave::Buffer* a_pBuffer)
{
  if (!TVERIFY(a_pBuffer != TNULL)) return TTRUE;
  m_iDepartureDate = TINT32(a_pBuffer->ReadUInt32());
  m_iArrivalDate = TINT32(a_pBuffer->ReadUInt32());
  m_uiFlags = a_pBuffer->ReadUInt8();
  for (TINT32 i = 0; i < NUM_PLANTS; i++)
  {
    // Read back as signed, so a stored 255 becomes stage -1.
    TINT8 iStage = TINT8(a_pBuffer->ReadUInt8());
    const TUINT8 uiFlags = a_pBuffer->ReadUInt8();
    // A stage past the table's nine heights would be read beyond its row.
    if (iStage > 8) iStage = 8;
    if (iStage < -1) iStage = -1;
    if (m_pPlants)
    {
      m_pPlants[i].m_iStage = iStage;
      m_pPlants[i].m_uiFlags = uiFlags;
      UpdatePlantHeights(m_pPlants[i], i, TTRUE);
    }
  }
  m_iChampionRank = TINT32(a_pBuffer->ReadUInt32());
  m_iQuestTier = TINT32(a_pBuffer->ReadUInt32());
  return TTRUE;
}

TBOOL ASimPersistData::CreatePlants()
{
  // An existing array is reused. A new one has unset fields, so ResetPlants has to follow.
  if (!m_pPlants) m_pPlants = new Plant[NUM_PLANTS];
  ResetPlants();
  return TTRUE;
}

void ASimPersistData::DestroyPlants()
{
  delete[] m_pPlants;
  m_pPlants = TNULL;
}

void ASimPersistData::ResetPlants()
{
  if (!m_pPlants) return;
  for (TINT32 i = 0; i < NUM_PLANTS; i++)
  {
    m_pPlants[i].m_iStage = 0;
    m_pPlants[i].m_uiFlags = 0;
    UpdatePlantHeights(m_pPlants[i], i, TFALSE);
  }
}

void ASimPersistData::UpdatePlantHeights(Plant& a_rPlant, TINT32 a_iRow, TBOOL a_bKeepStage)
{
  const TFLOAT* pHeights = ALadderBeansGame::ms_aPlantInfo[a_iRow].m_afHeights;
  TFLOAT fFull = 0.0f;
  for (TINT32 i = 0; i < ALadderBeansGame::NUM_STAGE_HEIGHTS; i++) fFull += pHeights[i];
  a_rPlant.m_fFullHeight = fFull;
  TFLOAT fSum = 0.0f;
  // Stage 2 adds entries 0, 1 and 2 of the row, so stage 0 already has the first entry's height.
  if (!(a_bKeepStage && a_rPlant.m_iStage < 0))
    for (TINT32 i = 0; i <= a_rPlant.m_iStage && i < ALadderBeansGame::NUM_STAGE_HEIGHTS; i++) fSum += pHeights[i];
  a_rPlant.m_fHeightSum = fSum;
  a_rPlant.m_fHeight = fSum;
}

// The act is kept as well, and ResetPlants does nothing if there is no array.
void ASimPersistData::ResetForNewGame()
{
  m_iChampionRank = -1;
  m_iPlayerSectionIndex = -1;
  m_uiFlags = 0;
  ResetPlants();
  m_iQuestTier = 1;
  m_oItemCountHud.m_bWritten = TFALSE;
  m_bCarryingTamsin = TFALSE;
}
