// The Direct3D 8 vertex pool. A managed pool keeps a system-memory copy of
// each stream and shares a managed block with other pools of its factory; a
// dynamic pool writes straight into a dynamic block of its own. The steps it
// shares with the index pool are in TBufferResources.h.
#pragma once

#include "Platform/DX8/TVertexBlockResource.h"
#include "Render/TVertexPoolResourceInterface.h"

namespace Vorlen {

class TVertexFactoryResource;
class TVertexPoolResource;

typedef TBufferPoolResource<TVertexPoolResource, TVertexPoolResourceInterface, TVertexFactoryResourceInterface, TVertexBlockResource,
                            TVertexFactoryResource>
    TVertexPoolResourceBase;

class TVertexPoolResource : public TVertexPoolResourceBase
{
  TDECLARE_CLASS(TVertexPoolResource, TVertexPoolResourceInterface)

public:
  TVertexPoolResource();
  // The interface's part, then the offset; the managed copies are
  // duplicated, since every pool frees its own.
  TVertexPoolResource(const TVertexPoolResource& a_rOther);
  TVertexPoolResource& operator=(const TVertexPoolResource& a_rOther);
  ~TVertexPoolResource() override;

  // The managed copy of a stream; null while locked, for a dynamic pool and
  // for a stream the format does not have.
  TUINT8* GetManagedStream(TUINT32 a_uiStream);
  // The block the pool is attached to, or null.
  TVertexBlockResource* GetVertexBlock() const { return GetBlock(); }

  TUINT16 GetVertexOffset() const { return m_uiVertexOffset; }

private:
  friend class TVertexBlockResource;
  friend TVertexPoolResourceBase;

  static constexpr const char* ms_szBlockAssert = "TDebug_IsValidAddress( pVertexBlock )";
  static constexpr const char* ms_szUnlockAssert = "a_uiNumVertices <= m_uiMaxVertices";

  TUINT16 Capacity() const { return m_uiMaxVertices; }
  TUINT16& Count() { return m_uiNumVertices; }
  TUINT16& Offset() { return m_uiVertexOffset; }
  static TUINT16 MaxStaticCount(TVertexFactoryResource* a_pFactory);
  static void TellBlock(TVertexBlockResource* a_pBlock, TINT32 a_iChange) { a_pBlock->ChildVertexUsedChanged(a_iChange); }
  static void SetHALOffset(TVertexBlockResource::HALBuffer* a_pHALBuffer, TUINT16 a_uiOffset) { a_pHALBuffer->uiVertexOffset = a_uiOffset; }
  void AllocateManaged();
  void FreeManaged();
  void LockManaged(LockBuffer* a_pLockBuffer);
  // Frees the managed copies, then duplicates a_rOther's.
  void CopyStreams(const TVertexPoolResource& a_rOther);

  TUINT16 m_uiVertexOffset;
  TUINT8* m_apManagedStreams[TVertexFactoryFormat::MAX_NUM_STREAMS];
};

}  // namespace Vorlen
