#include "Render/AGrassMesh.h"

#include "Vorlen/TDebug.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AGrassMesh, TMesh, 0, 1)

AGrassMesh::~AGrassMesh()
{
  AWorldMesh::ReleaseMesh(TNULL, m_oSubMesh, m_pVertexPool);
}

void AGrassMesh::OnDestroy()
{
  AWorldMesh::ReleaseMesh(this, m_oSubMesh, m_pVertexPool);
  TMesh::OnDestroy();
}

AWorldMesh::SubMesh* AGrassMesh::GetSubMesh(TUINT32 a_uiIndex)
{
  if (!TVERIFY_TEXT(a_uiIndex < AWorldMesh::NUM_SUBMESHES, "a_uiIndex < AWorldMesh::NUM_SUBMESHES", "TASSERT")) return TNULL;
  return &m_oSubMesh;
}

TBOOL AGrassMesh::Lock(TVertexPoolResourceInterface::LockBuffer* a_pLockBuffer)
{
  return m_pVertexPool && m_pVertexPool->Lock(a_pLockBuffer);
}

void AGrassMesh::Unlock(TUINT16 a_uiNumVertices)
{
  if (m_pVertexPool) m_pVertexPool->Unlock(a_uiNumVertices);
}
