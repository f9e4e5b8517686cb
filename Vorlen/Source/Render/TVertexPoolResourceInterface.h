// The neutral vertex pool: the vertices of one mesh, made by a vertex factory.
// Locks nest with a count: only the outermost Lock hands out memory and only
// the last Unlock publishes the new vertex count.
#pragma once

#include "Render/TResource.h"
#include "Render/TVertexFactoryResourceInterface.h"

namespace Vorlen {

class TVertexPoolResourceInterface : public TResource
{
  TDECLARE_CLASS(TVertexPoolResourceInterface, TResource)

public:
  // Pool flags.
  enum FLAGS : TUINT16
  {
    FLAGS_MANAGED = 0x1,
    FLAGS_DYNAMIC = 0x2,
    // Accepted by Create and stored as FLAGS_DYNAMIC.
    FLAGS_DYNAMIC_REQUEST = 0x4,
    FLAGS_KIND_MASK = 0x7,
  };

  struct LockBuffer
  {
    LockBuffer() : uiNumStreams(0), uiOffset(0)
    {
      for (TUINT8*& rpStream : apStreams) rpStream = TNULL;
    }

    TUINT32 uiNumStreams;
    // First vertex of the locked range inside the block (dynamic pools).
    TUINT32 uiOffset;
    TUINT8* apStreams[TVertexFactoryFormat::MAX_NUM_STREAMS];
  };

  TVertexPoolResourceInterface();
  ~TVertexPoolResourceInterface() override;

  void OnDestroy() override;

  // A caller pairs each Lock with one Unlock, whatever Lock returned.
  virtual TBOOL Lock(LockBuffer* a_pLockBuffer) = 0;
  virtual void Unlock(TUINT16 a_uiNumVertices) = 0;
  using TResource::Create;
  virtual TBOOL Create(TVertexFactoryResourceInterface* a_pFactory, TUINT16 a_uiMaxVertices, TUINT16 a_uiFlags);

  TVertexFactoryResourceInterface* GetFactory() const { return m_pFactory; }
  TUINT16 GetFlags() const { return m_uiFlags; }
  TUINT16 GetMaxVertices() const { return m_uiMaxVertices; }
  TUINT16 GetNumVertices() const { return m_uiNumVertices; }
  TUINT16 GetLockCount() const { return m_uiLockCount; }
  TBOOL IsLocked() const { return m_uiLockCount != 0; }
  TBOOL IsManaged() const { return (m_uiFlags & FLAGS_KIND_MASK) == FLAGS_MANAGED; }
  TBOOL IsDynamic() const { return (m_uiFlags & FLAGS_KIND_MASK) == FLAGS_DYNAMIC; }

protected:
  TVertexFactoryResourceInterface* m_pFactory;
  TUINT16 m_uiFlags;
  TUINT16 m_uiMaxVertices;
  TUINT16 m_uiNumVertices;
  TUINT16 m_uiLockCount;
};

}  // namespace Vorlen
