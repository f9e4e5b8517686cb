/*
 * Holds one vertex pool and one index pool, both obtained from factories that the renderer keeps
 * as system resources. CreatePools stores the sizes and options, and CreateResource builds both
 * pools from those fields. Lock and Unlock treat the pools as a pair, with the lock state kept as
 * a bit in the option flags. Invalidate gives the pools up altogether, so the mesh needs
 * CreatePools again before it can be locked.
 */
#include "Render/ASysMesh.h"

#include "Platform/DX8/TRenderD3DInterface.h"
#include "Render/TIndexFactoryResourceInterface.h"
#include "Render/TRenderInterface.h"
#include "Render/TVertexFactoryResourceInterface.h"
#include "Vorlen/TDebug.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ASysMesh, TMesh, 0, 1)

namespace {

// The kind of a pool from its group of three option bits: 1, 2, 4 or 0.
TUINT16 PoolKind(TUINT32 a_uiBits)
{
  // The lowest set bit wins: a group of 6 (bits 2 and 4) gives 2.
  if (a_uiBits & 1) return 1;
  if (a_uiBits & 2) return 2;
  if (a_uiBits & 4) return 4;
  return 0;
}

void DestroyPool(TResource* a_pPool)
{
  if (!a_pPool) return;
  // Without a renderer the pool is told to destroy itself, so a mesh that outlives the renderer
  // can still release it.
  if (TRenderInterface* pRenderer = TRenderInterface::GetSingleton())
    pRenderer->DestroyResource(a_pPool);
  else
    a_pPool->DestroyResource();
}

}  // namespace

ASysMesh::ASysMesh() : m_uiFlags(0), m_uiMaxVertices(0), m_uiMaxIndices(0), m_pVertexPool(TNULL), m_pIndexPool(TNULL) {}

ASysMesh::~ASysMesh()
{
  DestroyPool(m_pVertexPool);
  DestroyPool(m_pIndexPool);
  m_pVertexPool = TNULL;
  m_pIndexPool = TNULL;
}

TBOOL ASysMesh::Create(void*, const char* a_szName)
{
  // Only the name is stored and no pools are made; Lock returns false until CreatePools has run.
  m_oName = a_szName ? a_szName : "";
  return TMesh::Create();
}

TBOOL ASysMesh::CreateResource()
{
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  TResource* pVertexFactory = pRenderer ? pRenderer->GetSystemResource(TRenderInterface::SYSRESOURCE_VFSYSVNDUV1) : TNULL;
  // A resource of the wrong class is treated as a missing one, so the check below covers both
  // cases and the static_cast after it is sound.
  if (pVertexFactory && !pVertexFactory->IsA(&TGetClass(TVertexFactoryResourceInterface))) pVertexFactory = TNULL;
  if (!TVERIFY(TDebug_IsValidAddress( pVertexFactory ))) return TFALSE;
  m_pVertexPool = static_cast<TVertexFactoryResourceInterface*>(pVertexFactory)->CreatePoolResource(m_uiMaxVertices, PoolKind(m_uiFlags));
  if (!TVERIFY(TDebug_IsValidAddress( m_pVertexPool ))) return TFALSE;

  TResource* pIndexFactory = pRenderer->GetSystemResource(TRenderInterface::SYSRESOURCE_IFSYS);
  if (pIndexFactory && !pIndexFactory->IsA(&TGetClass(TIndexFactoryResourceInterface))) pIndexFactory = TNULL;
  if (!TVERIFY(TDebug_IsValidAddress( pIndexFactory ))) return TFALSE;
  // Bits 0 to 2 choose the vertex pool's kind and bits 3 to 5 the index pool's. For example, 0x11
  // gives vertex kind 1, and 0x11 >> 3 = 2 gives index kind 2. The strip or list flag is then
  // added to the index kind.
  const TUINT16 uiIndexFlags = TUINT16((m_uiFlags & POOLFLAGS_STRIP) ? INDEXPOOL_STRIP : INDEXPOOL_LIST) | PoolKind(m_uiFlags >> 3);
  m_pIndexPool = static_cast<TIndexFactoryResourceInterface*>(pIndexFactory)->CreatePoolResource(m_uiMaxIndices, uiIndexFlags);
  return TVERIFY(TDebug_IsValidAddress( m_pIndexPool ));
}

void ASysMesh::DestroyResources()
{
  if (TRenderD3DInterface* pRenderer = TRenderD3DInterface::Interface()) pRenderer->BeginEndSceneHAL();
  DestroyPool(m_pVertexPool);
  m_pVertexPool = TNULL;
  DestroyPool(m_pIndexPool);
  m_pIndexPool = TNULL;
  m_uiFlags = 0;
  m_uiMaxVertices = 0;
  m_uiMaxIndices = 0;
}

TBOOL ASysMesh::CreatePools(TUINT32 a_uiFlags, TUINT16 a_uiMaxVertices, TUINT16 a_uiMaxIndices)
{
  m_uiFlags = a_uiFlags;
  m_uiMaxVertices = a_uiMaxVertices;
  m_uiMaxIndices = a_uiMaxIndices;
  // CreateResource can fail after the vertex pool exists; the cleanup frees that pool and zeroes
  // the sizes and options.
  if (!CreateResource())
  {
    DestroyResources();
    return TFALSE;
  }
  return TMesh::Create();
}

TBOOL ASysMesh::Lock(LockBuffer& a_rLockBuffer)
{
  if (!TVERIFY(0 == ( m_uiFlags & FLAG_LOCKED ))) return TFALSE;
  if (!m_pVertexPool || !m_pIndexPool) return TFALSE;
  // The pools count every lock, failed or not: each gets its unlock back. A
  // lock that hands out no memory failed too.
  if (!m_pVertexPool->Lock(&a_rLockBuffer.oVertices) || !a_rLockBuffer.oVertices.apStreams[0])
  {
    m_pVertexPool->Unlock(m_pVertexPool->GetNumVertices());
    return TFALSE;
  }
  if (!m_pIndexPool->Lock(&a_rLockBuffer.oIndices) || !a_rLockBuffer.oIndices.pBuffer)
  {
    // The vertex pool is already locked at this point, so both locks are undone and the mesh is
    // left unlocked.
    m_pIndexPool->Unlock(m_pIndexPool->GetNumIndices());
    m_pVertexPool->Unlock(m_pVertexPool->GetNumVertices());
    return TFALSE;
  }
  m_uiFlags |= FLAG_LOCKED;
  return TTRUE;
}

void ASysMesh::Unlock(TUINT32 a_uiNumVertices, TUINT32 a_uiNumIndices)
{
  if (!TVERIFY(0 != ( m_uiFlags & FLAG_LOCKED ))) return;
  if (m_pVertexPool)
  {
    // Counts are taken modulo 65536, and low bits of 0xFFFF mean the whole pool: 0x1FFFF unlocks
    // all vertices, while 0x10003 unlocks 3.
    if ((a_uiNumVertices & 0xFFFF) == 0xFFFF) a_uiNumVertices = m_pVertexPool->GetNumVertices();
    m_pVertexPool->Unlock(TUINT16(a_uiNumVertices));
  }
  if (m_pIndexPool)
  {
    if ((a_uiNumIndices & 0xFFFF) == 0xFFFF) a_uiNumIndices = m_pIndexPool->GetNumIndices();
    m_pIndexPool->Unlock(TUINT16(a_uiNumIndices));
  }
  m_uiFlags &= ~FLAG_LOCKED;
}

TVertexPoolResourceInterface* ASysMesh::GetVertexPool()
{
  return m_pVertexPool;
}

TIndexPoolResourceInterface* ASysMesh::GetIndexPool()
{
  return m_pIndexPool;
}

TBOOL ASysMesh::Validate()
{
  if (IsValidated()) return TTRUE;
  // Both pools must exist, because a mesh with only one could not be locked either.
  if (!m_pVertexPool || !m_pIndexPool) return TFALSE;
  m_pVertexPool->Validate();
  m_pIndexPool->Validate();
  return TMesh::Validate();
}

void ASysMesh::Invalidate()
{
  // DestroyResources also zeroes the sizes and options, so calling CreateResource alone would not
  // restore the pools; the caller has to pass them to CreatePools again.
  if (m_pVertexPool && m_pIndexPool) DestroyResources();
  if (IsValidated()) TMesh::Invalidate();
}
