// The neutral vertex factory: fixes the vertex format of its pools (the
// streams and the size of one vertex in each) and the capacity of the shared
// blocks that managed pools are packed into. The back end makes the pools.
#pragma once

#include "Render/TResource.h"

namespace Vorlen {

class TVertexPoolResourceInterface;

class TVertexFactoryFormat
{
public:
  static constexpr TUINT32 MAX_NUM_STREAMS = 8;

  struct TVertexStreamFormat
  {
    TUINT16 m_uiVertexSize;
  };

  TVertexFactoryFormat() : m_uiNumStreams(0)
  {
    for (TVertexStreamFormat& rStream : m_aStreams) rStream.m_uiVertexSize = 0;
  }

  TUINT32 GetNumStreams() const { return m_uiNumStreams; }
  TUINT16 GetVertexSize(TUINT32 a_uiStream) const { return a_uiStream < MAX_NUM_STREAMS ? m_aStreams[a_uiStream].m_uiVertexSize : 0; }

  TUINT32 m_uiNumStreams;
  TVertexStreamFormat m_aStreams[MAX_NUM_STREAMS];
};

class TVertexFactoryResourceInterface : public TResource
{
  TDECLARE_CLASS(TVertexFactoryResourceInterface, TResource)

public:
  TVertexFactoryResourceInterface();
  ~TVertexFactoryResourceInterface() override;

  using TResource::Create;
  // A format of more than MAX_NUM_STREAMS streams is refused.
  virtual TBOOL Create(const TVertexFactoryFormat* a_pVertexFormat, TUINT16 a_uiMaxStaticVertices, TUINT32 a_uiFlags);
  virtual TVertexPoolResourceInterface* CreatePoolResource(TUINT16 a_uiMaxVertices, TUINT16 a_uiFlags) = 0;

  const TVertexFactoryFormat& GetVertexFormat() const { return m_VertexFormat; }
  TUINT16 GetMaxStaticVertices() const { return m_uiMaxStaticVertices; }
  TUINT32 GetFlags() const { return m_uiFlags; }
  TINT32 GetNumPools() const { return m_iNumPools; }

  // Appends a stream; refused when all MAX_NUM_STREAMS are in use.
  void AddVertexStream(TUINT16 a_uiVertexSize);

protected:
  // Counts a pool made by the back end.
  TVertexPoolResourceInterface* CreatePool(TUINT16 a_uiMaxVertices, TUINT32 a_uiFlags);

private:
  friend class TVertexPoolResourceInterface;

  TINT32 m_iNumPools;
  TVertexFactoryFormat m_VertexFormat;
  TUINT16 m_uiMaxStaticVertices;
  TUINT32 m_uiFlags;
};

}  // namespace Vorlen
