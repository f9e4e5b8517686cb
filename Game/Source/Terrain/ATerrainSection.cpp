#include "Terrain/ATerrainSection.h"

#include "Render/TSceneObject.h"
#include "Vorlen/TDebug.h"

using namespace Vorlen;

ATerrainModelNode::~ATerrainModelNode()
{
  if (m_pSceneObject) m_pSceneObject->Delete();
}

ATerrainSection::ATerrainSection()
    : m_auiLODFlags(), m_aiNumModels(), m_apModelNodes(), m_apModelFlags(), m_apLODMemBlocks(), m_bCollisionPending(TFALSE),
      m_pCollisionMemBlock(TNULL)
{
}

ATerrainSection::~ATerrainSection()
{
  for (TINT32 i = 0; i < ATerrainLODType_NUMOF; i++) DestroyLOD(ATerrainLODType(i));
}

TBOOL ATerrainSection::IsValidType(ATerrainLODType a_eLODType)
{
  return TVERIFY_TEXT(a_eLODType == ATerrainLODType_High || a_eLODType == ATerrainLODType_Low,
                      "a_eLODType == ATerrainLODType_High || a_eLODType == ATerrainLODType_Low", "TASSERT");
}

TBOOL ATerrainSection::HasLODFlag(ATerrainLODType a_eLODType, LODFlags a_eFlag) const
{
  return IsValidType(a_eLODType) && (m_auiLODFlags[a_eLODType] & a_eFlag) != 0;
}

void ATerrainSection::SetLODFlag(ATerrainLODType a_eLODType, LODFlags a_eFlag, TBOOL a_bSet)
{
  if (!IsValidType(a_eLODType)) return;
  if (a_bSet)
    m_auiLODFlags[a_eLODType] |= a_eFlag;
  else
    m_auiLODFlags[a_eLODType] &= TUINT8(~a_eFlag);
}

void ATerrainSection::CreateLODModels(ATerrainLODType a_eLODType, TINT32 a_iNumModels, TMemory::MemBlock* a_pMemBlock)
{
  if (!IsValidType(a_eLODType) || !TVERIFY(a_iNumModels >= 0)) return;
  DestroyLOD(a_eLODType);
  if (a_iNumModels > 0)
  {
    m_apModelNodes[a_eLODType] = new ATerrainModelNode[a_iNumModels];
    m_apModelFlags[a_eLODType] = new TUINT8[a_iNumModels]();
    if (!m_apModelNodes[a_eLODType] || !m_apModelFlags[a_eLODType])
    {
      DestroyLOD(a_eLODType);
      return;
    }
  }
  m_aiNumModels[a_eLODType] = a_iNumModels;
  m_apLODMemBlocks[a_eLODType] = a_pMemBlock;
}

void ATerrainSection::DestroyLOD(ATerrainLODType a_eLODType)
{
  if (!IsValidType(a_eLODType)) return;
  delete[] m_apModelNodes[a_eLODType];
  delete[] m_apModelFlags[a_eLODType];
  m_apModelNodes[a_eLODType] = TNULL;
  m_apModelFlags[a_eLODType] = TNULL;
  m_aiNumModels[a_eLODType] = 0;
  m_apLODMemBlocks[a_eLODType] = TNULL;
}

TINT32 ATerrainSection::GetNumModels(ATerrainLODType a_eLODType) const
{
  return IsValidType(a_eLODType) ? m_aiNumModels[a_eLODType] : 0;
}

ATerrainModelNode* ATerrainSection::GetModelNode(ATerrainLODType a_eLODType, TINT32 a_iIndex) const
{
  if (!IsValidType(a_eLODType) || !TVERIFY(a_iIndex >= 0 && a_iIndex < m_aiNumModels[a_eLODType])) return TNULL;
  return &m_apModelNodes[a_eLODType][a_iIndex];
}

TUINT8 ATerrainSection::GetModelFlags(ATerrainLODType a_eLODType, TINT32 a_iIndex) const
{
  if (!IsValidType(a_eLODType) || !TVERIFY(a_iIndex >= 0 && a_iIndex < m_aiNumModels[a_eLODType])) return 0;
  return m_apModelFlags[a_eLODType][a_iIndex];
}

void ATerrainSection::SetModelFlags(ATerrainLODType a_eLODType, TINT32 a_iIndex, TUINT8 a_uiFlags)
{
  if (!IsValidType(a_eLODType) || !TVERIFY(a_iIndex >= 0 && a_iIndex < m_aiNumModels[a_eLODType])) return;
  m_apModelFlags[a_eLODType][a_iIndex] = a_uiFlags;
}

TMemory::MemBlock* ATerrainSection::GetLODMemBlock(ATerrainLODType a_eLODType) const
{
  return IsValidType(a_eLODType) ? m_apLODMemBlocks[a_eLODType] : TNULL;
}
