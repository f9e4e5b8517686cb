/*
 * Owns the GPU pools of a world mesh from creation to destruction. Create makes the vertex pool
 * and an empty sub-mesh; the index pool is put into the sub-mesh from outside, yet freed here.
 * Writing vertices goes through Lock and then Unlock, with FLAG_LOCKED in the mesh flags refusing
 * a second Lock or a stray Unlock. OnDestroy and the destructor both end in DestroyResource, which
 * may run repeatedly.
 */
#include "Render/AWorldMesh.h"

#include "Assets/AModelLoader.h"
#include "Render/TIndexPoolResourceInterface.h"
#include "Render/TRenderInterface.h"
#include "Render/TVertexFactoryResourceInterface.h"
#include "Vorlen/TDebug.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AWorldMesh, TMesh, 0, 1)

AWorldMesh::SubMesh::~SubMesh()
{
  AWorldMesh::DestroyPool(pIndexPool);
  pIndexPool = TNULL;
}

AWorldMesh::AWorldMesh() : m_uiFlags(0), m_uiMaxVertices(0), m_pVertexPool(TNULL), m_pSubMeshes(TNULL) {}

AWorldMesh::~AWorldMesh()
{
  DestroyResource();
}

TVertexPoolResourceInterface* AWorldMesh::CreateWorldVertexPool(TUINT16 a_uiMaxVertices)
{
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  TResource* pVertexFactory = pRenderer ? pRenderer->GetSystemResource(TRenderInterface::SYSRESOURCE_VFWORLD) : TNULL;
  // The system resource comes back as a plain TResource, so its class is checked before the
  // static_cast below; a resource of another class counts as none.
  if (pVertexFactory && !pVertexFactory->IsA(&TGetClass(TVertexFactoryResourceInterface))) pVertexFactory = TNULL;
  if (!TVERIFY(TDebug_IsValidAddress( pVertexFactory ))) return TNULL;
  return static_cast<TVertexFactoryResourceInterface*>(pVertexFactory)->CreatePoolResource(a_uiMaxVertices, VERTEX_POOL_FLAGS);
}

void AWorldMesh::DestroyPool(TResource* a_pPool)
{
  if (!a_pPool) return;
  // The renderer destroys the pool while it exists; once it has gone, as at shutdown, the pool is
  // told to destroy itself.
  if (TRenderInterface* pRenderer = TRenderInterface::GetSingleton())
    pRenderer->DestroyResource(a_pPool);
  else
    a_pPool->DestroyResource();
}

TBOOL AWorldMesh::CreateResource()
{
  // The pool comes first: if it fails, no sub-mesh array has been allocated yet.
  m_pVertexPool = CreateWorldVertexPool(m_uiMaxVertices);
  if (!m_pVertexPool) return TFALSE;
  m_pSubMeshes = new SubMesh[NUM_SUBMESHES];
  return TTRUE;
}

void AWorldMesh::DestroyResource()
{
  DestroyPool(m_pVertexPool);
  m_pVertexPool = TNULL;
  // Runs each SubMesh destructor, which frees its index pool. The pointers are nulled so that a
  // later call, such as the destructor's after OnDestroy, finds nothing to free.
  delete[] m_pSubMeshes;
  m_pSubMeshes = TNULL;
  m_uiFlags = 0;
  m_uiMaxVertices = 0;
}

TBOOL AWorldMesh::Create(TUINT32 a_uiFlags, TUINT16 a_uiMaxVertices)
{
  // A second Create would overwrite the pool and sub-mesh pointers and leak what they hold.
  if (!TVERIFY(!IsCreated())) return TFALSE;
  m_uiMaxVertices = a_uiMaxVertices;
  m_uiFlags = a_uiFlags;
  if (!CreateResource())
  {
    TASSERT_TEXT(TFALSE, "!\"Couldn't create AWorldMesh\"", "TASSERT");
    // Also resets the flags and vertex maximum stored above, so a failed mesh looks like one never
    // created.
    DestroyResource();
    return TFALSE;
  }
  return TMesh::Create();
}

TBOOL AWorldMesh::Lock(TVertexPoolResourceInterface::LockBuffer& a_rLockBuffer)
{
  if (!TVERIFY(0 == ( m_uiFlags & FLAG_LOCKED ))) return TFALSE;
  if (!m_pVertexPool) return TFALSE;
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

void AWorldMesh::Unlock(TUINT32 a_uiNumVertices)
{
  if (!TVERIFY(0 != ( m_uiFlags & FLAG_LOCKED ))) return;
  if (m_pVertexPool)
  {
    // Only the low 16 bits count: 0xFFFF and 0x1FFFF both keep the pool's count, while 0x10005
    // sets 5.
    if (TUINT16(a_uiNumVertices) == 0xFFFF) a_uiNumVertices = m_pVertexPool->GetNumVertices();
    m_pVertexPool->Unlock(TUINT16(a_uiNumVertices));
  }
  m_uiFlags &= ~FLAG_LOCKED;
}

TVertexPoolResourceInterface* AWorldMesh::GetVertexPool()
{
  return m_pVertexPool;
}

TBOOL AWorldMesh::Validate()
{
  if (IsValidated()) return TTRUE;
  if (!TVERIFY(TDebug_IsValidAddress( m_pVertexPool ))) return TFALSE;
  m_pVertexPool->Validate();
  return TMesh::Validate();
}

void AWorldMesh::Invalidate()
{
  TMesh::Invalidate();
}

void AWorldMesh::OnDestroy()
{
  // The material is handed back and unset before the base class's OnDestroy runs, so the base no
  // longer sees it.
  AModelLoader::DestroyMaterial(GetMaterial());
  SetMaterial(TNULL);
  DestroyResource();
  TMesh::OnDestroy();
}

AWorldMesh::SubMesh* AWorldMesh::GetSubMesh(TUINT32 a_uiIndex)
{
  if (!TVERIFY(a_uiIndex < NUM_SUBMESHES)) return TNULL;
  // An index in range still gives null, unreported, before Create or after the resources were
  // destroyed.
  return m_pSubMeshes ? &m_pSubMeshes[a_uiIndex] : TNULL;
}
