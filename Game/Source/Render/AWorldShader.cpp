#include "Render/AWorldShader.h"

#include "Platform/DX8/AWorldMaterialHAL.h"
#include "Render/AWorldMesh.h"
#include "Vorlen/TDebug.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AWorldShader, TShader, 0, 1)

TMaterial* AWorldShader::CreateMaterial(const char*)
{
  TMaterial* pMaterial = new AWorldMaterialHAL;
  if (pMaterial) pMaterial->SetShader(this);
  return pMaterial;
}

TMesh* AWorldShader::CreateMesh(const char*)
{
  TMesh* pMesh = new AWorldMesh;
  if (pMesh) pMesh->SetOwnerShader(this);
  return pMesh;
}

TOrderTable* AWorldShader::GetOrderTable(TUINT32 a_uiIndex) const
{
  if (!TVERIFY(a_uiIndex < NUM_ORDER_TABLES)) return TNULL;
  return m_apOrderTables[a_uiIndex];
}

void AWorldShader::SetOrderTable(TUINT32 a_uiIndex, TOrderTable* a_pOrderTable)
{
  if (!TVERIFY(a_uiIndex < NUM_ORDER_TABLES)) return;
  m_apOrderTables[a_uiIndex] = a_pOrderTable;
}
