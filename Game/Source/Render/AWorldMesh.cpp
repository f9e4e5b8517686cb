#include "Render/AWorldMesh.h"

#include "Assets/AModelLoader.h"
#include "Render/TIndexPoolResourceInterface.h"
#include "Render/TRenderInterface.h"
#include "Render/TVertexFactoryResourceInterface.h"
#include "Vorlen/TDebug.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AWorldMesh, TMesh, 0, 1)

AWorldMesh::~AWorldMesh()
{
  ReleaseMesh(TNULL, m_oSubMesh, m_pVertexPool);
}

TVertexPoolResourceInterface* AWorldMesh::CreateVertexPool(TUINT16 a_uiNumVertices)
{
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  TResource* pFactory = pRenderer ? pRenderer->GetSystemResource(TRenderInterface::SYSRESOURCE_VFWORLD) : TNULL;
  if (!a_uiNumVertices || !pFactory || !pFactory->IsA(&TGetClass(TVertexFactoryResourceInterface))) return TNULL;
  return static_cast<TVertexFactoryResourceInterface*>(pFactory)->CreatePoolResource(a_uiNumVertices, TVertexPoolResourceInterface::FLAGS_MANAGED);
}

void AWorldMesh::ReleaseMesh(TMesh* a_pMesh, SubMesh& a_rSubMesh, TVertexPoolResourceInterface*& a_rpVertexPool)
{
  if (a_pMesh)
  {
    AModelLoader::DestroyMaterial(a_pMesh->GetMaterial());
    a_pMesh->SetMaterial(TNULL);
  }
  if (a_rSubMesh.pIndexPool) a_rSubMesh.pIndexPool->DestroyResource();
  a_rSubMesh.pIndexPool = TNULL;
  if (a_rpVertexPool) a_rpVertexPool->DestroyResource();
  a_rpVertexPool = TNULL;
}

TBOOL AWorldMesh::Create(TUINT32, TUINT16 a_uiNumVertices)
{
  ReleaseMesh(TNULL, m_oSubMesh, m_pVertexPool);
  m_pVertexPool = CreateVertexPool(a_uiNumVertices);
  return TMesh::Create();
}

void AWorldMesh::OnDestroy()
{
  ReleaseMesh(this, m_oSubMesh, m_pVertexPool);
  TMesh::OnDestroy();
}

AWorldMesh::SubMesh* AWorldMesh::GetSubMesh(TUINT32 a_uiIndex)
{
  if (!TVERIFY(a_uiIndex < NUM_SUBMESHES)) return TNULL;
  return &m_oSubMesh;
}

TBOOL AWorldMesh::Lock(TVertexPoolResourceInterface::LockBuffer* a_pLockBuffer)
{
  return m_pVertexPool && m_pVertexPool->Lock(a_pLockBuffer);
}

void AWorldMesh::Unlock(TUINT16 a_uiNumVertices)
{
  if (m_pVertexPool) m_pVertexPool->Unlock(a_uiNumVertices);
}
