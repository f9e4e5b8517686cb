/*
 * Owns one vertex pool and an array of sub-meshes, made by Create and freed together by
 * DestroyResources. Writers call Lock, fill the vertices and then call Unlock with the count they
 * used. The lock state is a bit kept among the creation flags, so both share one field.
 */
#include "Render/AStaticInstanceMesh.h"

#include "Assets/AModelLoader.h"
#include "Render/AWorldMesh.h"
#include "Render/TIndexPoolResourceInterface.h"
#include "Vorlen/TDebug.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AStaticInstanceMesh, TMesh, 0, 1)

AStaticInstanceMesh::SubMesh::~SubMesh()
{
  AWorldMesh::DestroyPool(pIndexPool);
  pIndexPool = TNULL;
}

AStaticInstanceMesh::AStaticInstanceMesh() : m_uiFlags(0), m_uiMaxVertices(0), m_uiNumSubMeshes(0), m_pVertexPool(TNULL), m_pSubMeshes(TNULL) {}

AStaticInstanceMesh::~AStaticInstanceMesh()
{
  DestroyResources();
}

void AStaticInstanceMesh::DestroyResources()
{
  AWorldMesh::DestroyPool(m_pVertexPool);
  m_pVertexPool = TNULL;
  // Deleting the array runs each SubMesh destructor, which frees that record's index pool.
  delete[] m_pSubMeshes;
  m_pSubMeshes = TNULL;
  m_uiNumSubMeshes = 0;
  m_uiFlags = 0;
  m_uiMaxVertices = 0;
}

TBOOL AStaticInstanceMesh::Create(TUINT32 a_uiFlags, TUINT16 a_uiMaxVertices, TUINT16 a_uiNumSubMeshes)
{
  if (!TVERIFY(!IsCreated())) return TFALSE;
  // The caller's flags are stored whole, so bit 0x8000 must be clear or the first Lock would be
  // refused as already locked.
  m_uiFlags = a_uiFlags;
  m_uiMaxVertices = a_uiMaxVertices;
  m_pVertexPool = AWorldMesh::CreateWorldVertexPool(a_uiMaxVertices);
  if (!m_pVertexPool)
  {
    DestroyResources();
    return TFALSE;
  }
  m_uiNumSubMeshes = a_uiNumSubMeshes;
  // With a count of zero the array stays null, and GetSubMesh then refuses every index.
  m_pSubMeshes = a_uiNumSubMeshes ? new SubMesh[a_uiNumSubMeshes] : TNULL;
  return TMesh::Create();
}

TBOOL AStaticInstanceMesh::Lock(TVertexPoolResourceInterface::LockBuffer& a_rLockBuffer)
{
  if ((m_uiFlags & FLAG_LOCKED) || !m_pVertexPool) return TFALSE;
  if (!m_pVertexPool->Lock(&a_rLockBuffer) || !a_rLockBuffer.apStreams[0])
  {
    // The pool counts every lock, and one that hands out no memory failed:
    // give it back.
    m_pVertexPool->Unlock(m_pVertexPool->GetNumVertices());
    return TFALSE;
  }
  m_uiFlags |= FLAG_LOCKED;
  return TTRUE;
}

void AStaticInstanceMesh::Unlock(TUINT32 a_uiNumVertices)
{
  if (!(m_uiFlags & FLAG_LOCKED)) return;
  if (m_pVertexPool)
  {
    // Only the low 16 bits count: 0xFFFF and 0x1FFFF both stand for the pool's full vertex count.
    if (TUINT16(a_uiNumVertices) == 0xFFFF) a_uiNumVertices = m_pVertexPool->GetNumVertices();
    m_pVertexPool->Unlock(TUINT16(a_uiNumVertices));
  }
  m_uiFlags &= ~FLAG_LOCKED;
}

TVertexPoolResourceInterface* AStaticInstanceMesh::GetVertexPool()
{
  return m_pVertexPool;
}

TBOOL AStaticInstanceMesh::Validate()
{
  if (IsValidated()) return TTRUE;
  if (m_pVertexPool) m_pVertexPool->Validate();
  return TMesh::Validate();
}

void AStaticInstanceMesh::Invalidate()
{
  // The pools are kept here, so Validate can validate the same vertex pool again later.
  TMesh::Invalidate();
}

void AStaticInstanceMesh::OnDestroy()
{
  // The material is handed back while the mesh still points to it, and the pointer is cleared
  // before the base teardown runs.
  AModelLoader::DestroyMaterial(GetMaterial());
  SetMaterial(TNULL);
  DestroyResources();
  TMesh::OnDestroy();
}

AStaticInstanceMesh::SubMesh* AStaticInstanceMesh::GetSubMesh(TUINT32 a_uiIndex)
{
  if (!TVERIFY(a_uiIndex < m_uiNumSubMeshes)) return TNULL;
  return &m_pSubMeshes[a_uiIndex];
}
