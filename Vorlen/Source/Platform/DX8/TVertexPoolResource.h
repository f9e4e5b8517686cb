// The Direct3D 8 vertex pool. A managed pool keeps a system-memory copy of
// each stream and shares a managed block with other pools of its factory; a
// dynamic pool writes straight into a dynamic block of its own.
#pragma once

#include "Platform/DX8/TVertexBlockResource.h"
#include "Render/TVertexPoolResourceInterface.h"

namespace Vorlen {

class TVertexPoolResource : public TVertexPoolResourceInterface
{
  TDECLARE_CLASS(TVertexPoolResource, TVertexPoolResourceInterface)

public:
  TVertexPoolResource();
  // The interface's part, then the offset; the managed copies are
  // duplicated, since every pool frees its own.
  TVertexPoolResource(const TVertexPoolResource& a_rOther);
  TVertexPoolResource& operator=(const TVertexPoolResource& a_rOther);
  ~TVertexPoolResource() override;

  TBOOL Validate() override;
  void Invalidate() override;
  void OnDestroy() override;
  TBOOL Lock(LockBuffer* a_pLockBuffer) override;
  void Unlock(TUINT16 a_uiNumVertices) override;
  using TVertexPoolResourceInterface::Create;
  TBOOL Create(TVertexFactoryResourceInterface* a_pFactory, TUINT16 a_uiMaxVertices, TUINT16 a_uiFlags) override;

  // The managed copy of a stream; null while locked, for a dynamic pool and
  // for a stream the format does not have.
  TUINT8* GetManagedStream(TUINT32 a_uiStream);
  TResource* GetParent() const { return Parent(); }
  // The block the pool is attached to, or null.
  TVertexBlockResource* GetVertexBlock() const;
  // Validates the pool and its block and hands out the block's buffers with
  // the pool's first vertex in them.
  TBOOL GetHALBuffer(TVertexBlockResource::HALBuffer* a_pHALBuffer);

  TUINT16 GetVertexOffset() const { return m_uiVertexOffset; }

private:
  friend class TVertexBlockResource;

  // Frees the managed copies, then duplicates a_rOther's.
  void CopyStreams(const TVertexPoolResource& a_rOther);

  TUINT16 m_uiVertexOffset;
  TUINT8* m_apManagedStreams[TVertexFactoryFormat::MAX_NUM_STREAMS];
};

}  // namespace Vorlen
