// The Direct3D 8 index pool. A managed pool keeps a system-memory copy of its
// indices and shares a managed block with other pools of its factory; a
// dynamic pool writes straight into a dynamic block of its own. The steps it
// shares with the vertex pool are in TBufferResources.h.
#pragma once

#include "Platform/DX8/TIndexBlockResource.h"
#include "Render/TIndexPoolResourceInterface.h"

namespace Vorlen {

class TIndexFactoryResource;
class TIndexPoolResource;

typedef TBufferPoolResource<TIndexPoolResource, TIndexPoolResourceInterface, TIndexFactoryResourceInterface, TIndexBlockResource,
                            TIndexFactoryResource>
    TIndexPoolResourceBase;

class TIndexPoolResource : public TIndexPoolResourceBase
{
  TDECLARE_CLASS(TIndexPoolResource, TIndexPoolResourceInterface)

public:
  TIndexPoolResource();
  // The interface's part, then the offset; the managed copy is duplicated,
  // since every pool frees its own.
  TIndexPoolResource(const TIndexPoolResource& a_rOther);
  TIndexPoolResource& operator=(const TIndexPoolResource& a_rOther);
  ~TIndexPoolResource() override;

  // The managed copy; null while locked and for a dynamic pool.
  TUINT16* GetIndices();
  // The block the pool is attached to, or null.
  TIndexBlockResource* GetIndexBlock() const { return GetBlock(); }

  TUINT16 GetIndexOffset() const { return m_uiIndexOffset; }

private:
  friend class TIndexBlockResource;
  friend TIndexPoolResourceBase;

  static constexpr const char* ms_szBlockAssert = "TDebug_IsValidAddress( pIndexBlock )";
  static constexpr const char* ms_szUnlockAssert = "a_uiNumIndices <= m_uiMaxIndices";

  TUINT16 Capacity() const { return m_uiMaxIndices; }
  TUINT16& Count() { return m_uiNumIndices; }
  TUINT16& Offset() { return m_uiIndexOffset; }
  static TUINT16 MaxStaticCount(TIndexFactoryResource* a_pFactory);
  static void TellBlock(TIndexBlockResource* a_pBlock, TINT32 a_iChange) { a_pBlock->ChildIndexUsedChanged(a_iChange); }
  static void SetHALOffset(TIndexBlockResource::HALBuffer* a_pHALBuffer, TUINT16 a_uiOffset) { a_pHALBuffer->uiIndexOffset = a_uiOffset; }
  void AllocateManaged();
  void FreeManaged();
  void LockManaged(LockBuffer* a_pLockBuffer) { a_pLockBuffer->pBuffer = m_pIndices; }

  TUINT16 m_uiIndexOffset;
  TUINT16* m_pIndices;
};

}  // namespace Vorlen
