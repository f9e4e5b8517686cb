/*
 * Owns an effect mesh's vertex pool and sub-mesh array from creation to destruction. Create makes
 * both, Lock and Unlock bracket the writing of vertices with a flag that refuses a second lock,
 * and DestroyResource frees them for the destructor, OnDestroy and a repeated or failed Create.
 */
#include "Render/AFXMesh.h"

#include "Assets/AModelLoader.h"
#include "Render/ASkinMesh.h"
#include "Render/AWorldMesh.h"
#include "Vorlen/TDebug.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AFXMesh, TMesh, 0, 1)

AFXMesh::AFXMesh() : m_uiFlags(0), m_uiMaxVertices(0), m_uiNumSubMeshes(0), m_pVertexPool(TNULL), m_pSubMeshes(TNULL) {}

AFXMesh::~AFXMesh()
{
  DestroyResource();
}

TBOOL AFXMesh::CreateResource()
{
  m_pVertexPool = ASkinMesh::CreateSkinVertexPool(m_uiMaxVertices);
  if (!m_pVertexPool) return TFALSE;
  // A mesh without sub-meshes is valid; its array stays null.
  if (m_uiNumSubMeshes == 0) return TTRUE;
  m_pSubMeshes = new ASkinSubMesh[m_uiNumSubMeshes];
  return TTRUE;
}

// Leaves the sub-mesh count alone, so callers that leave the mesh empty must zero it themselves.
void AFXMesh::DestroyResource()
{
  AWorldMesh::DestroyPool(m_pVertexPool);
  m_pVertexPool = TNULL;
  delete[] m_pSubMeshes;
  m_pSubMeshes = TNULL;
  m_uiFlags = 0;
  m_uiMaxVertices = 0;
}

TBOOL AFXMesh::Create(TUINT32 a_uiFlags, TUINT16 a_uiMaxVertices, TUINT16 a_uiNumSubMeshes)
{
  // A second creation first lets go of what the first made.
  DestroyResource();
  m_uiFlags = a_uiFlags;
  m_uiMaxVertices = a_uiMaxVertices;
  m_uiNumSubMeshes = a_uiNumSubMeshes;
  if (!CreateResource())
  {
    DestroyResource();
    m_uiNumSubMeshes = 0;
    return TFALSE;
  }
  return TMesh::Create();
}

TBOOL AFXMesh::Lock(TVertexPoolResourceInterface::LockBuffer& a_rLockBuffer)
{
  if (!TVERIFY(0 == ( m_uiFlags & FLAG_LOCKED ))) return TFALSE;
  if (!m_pVertexPool) return TFALSE;
  if (!m_pVertexPool->Lock(&a_rLockBuffer) || !a_rLockBuffer.apStreams[0])
  {
    m_pVertexPool->Unlock(m_pVertexPool->GetNumVertices());
    return TFALSE;
  }
  // Set only after the lock has succeeded, so a failed Lock must not be followed by Unlock.
  m_uiFlags |= FLAG_LOCKED;
  return TTRUE;
}

void AFXMesh::Unlock(TUINT32 a_uiNumVertices)
{
  if (!TVERIFY(0 != ( m_uiFlags & FLAG_LOCKED ))) return;
  if (m_pVertexPool)
  {
    // Compared in 16 bits, so 0xFFFFFFFF also means the pool's own count.
    if (TUINT16(a_uiNumVertices) == 0xFFFF) a_uiNumVertices = m_pVertexPool->GetNumVertices();
    m_pVertexPool->Unlock(TUINT16(a_uiNumVertices));
  }
  m_uiFlags &= ~FLAG_LOCKED;
}

TVertexPoolResourceInterface* AFXMesh::GetVertexPool()
{
  return m_pVertexPool;
}

TBOOL AFXMesh::Validate()
{
  if (IsValidated()) return TTRUE;
  if (!TVERIFY(TDebug_IsValidAddress( m_pVertexPool ))) return TFALSE;
  m_pVertexPool->Validate();
  return TMesh::Validate();
}

void AFXMesh::Invalidate()
{
  TMesh::Invalidate();
}

void AFXMesh::OnDestroy()
{
  AModelLoader::DestroyMaterial(GetMaterial());
  // Cleared before the base OnDestroy, which thus finds no material already handed back.
  SetMaterial(TNULL);
  DestroyResource();
  m_uiNumSubMeshes = 0;
  TMesh::OnDestroy();
}

ASkinSubMesh* AFXMesh::GetSubMesh(TUINT16 a_uiIndex)
{
  if (!TVERIFY(a_uiIndex < m_uiNumSubMeshes)) return TNULL;
  return m_pSubMeshes ? &m_pSubMeshes[a_uiIndex] : TNULL;
}
