#include "Render/ASkinMesh.h"

#include "Assets/AModelLoader.h"
#include "Render/TIndexPoolResourceInterface.h"
#include "Render/TRenderInterface.h"
#include "Render/TVertexFactoryResourceInterface.h"
#include "Render/TVertexPoolResourceInterface.h"
#include "Vorlen/TDebug.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ASkinMesh, TMesh, 0, 1)

ASkinMesh::ASkinMesh() : m_pSubMeshes(TNULL), m_uiNumSubMeshes(0), m_pVertexPool(TNULL) {}

ASkinMesh::~ASkinMesh()
{
  Release();
}

TBOOL ASkinMesh::Create(TUINT32, TUINT16 a_uiNumVertices, TUINT16 a_uiNumSubMeshes)
{
  Release();
  if (a_uiNumSubMeshes)
  {
    m_pSubMeshes = new SubMesh[a_uiNumSubMeshes];
    if (!m_pSubMeshes) return TFALSE;
    m_uiNumSubMeshes = a_uiNumSubMeshes;
  }
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  TResource* pFactory = pRenderer ? pRenderer->GetSystemResource(TRenderInterface::SYSRESOURCE_VFSKIN) : TNULL;
  if (a_uiNumVertices && pFactory && pFactory->IsA(&TGetClass(TVertexFactoryResourceInterface)))
    m_pVertexPool = static_cast<TVertexFactoryResourceInterface*>(pFactory)->CreatePoolResource(a_uiNumVertices, TVertexPoolResourceInterface::FLAGS_MANAGED);
  return TMesh::Create();
}

void ASkinMesh::OnDestroy()
{
  AModelLoader::DestroyMaterial(GetMaterial());
  SetMaterial(TNULL);
  Release();
  TMesh::OnDestroy();
}

void ASkinMesh::Release()
{
  for (TUINT32 i = 0; i < m_uiNumSubMeshes; i++)
    if (m_pSubMeshes[i].m_pIndexPool) m_pSubMeshes[i].m_pIndexPool->DestroyResource();
  delete[] m_pSubMeshes;
  m_pSubMeshes = TNULL;
  m_uiNumSubMeshes = 0;
  if (m_pVertexPool) m_pVertexPool->DestroyResource();
  m_pVertexPool = TNULL;
}

ASkinMesh::SubMesh* ASkinMesh::GetSubMesh(TUINT32 a_uiIndex)
{
  if (!TVERIFY(a_uiIndex < m_uiNumSubMeshes)) return TNULL;
  return &m_pSubMeshes[a_uiIndex];
}
