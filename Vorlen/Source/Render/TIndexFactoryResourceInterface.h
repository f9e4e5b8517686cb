// The neutral index factory: makes the index pools of meshes and fixes the
// capacity of the shared blocks that managed pools are packed into. Indices
// are always 16-bit; the format's index size is stored, not interpreted.
#pragma once

#include "Render/TResource.h"

namespace Vorlen {

class TIndexPoolResourceInterface;

class TIndexFactoryFormat
{
public:
  TIndexFactoryFormat() : m_uiIndexSize(0) {}

  TUINT32 m_uiIndexSize;
};

class TIndexFactoryResourceInterface : public TResource
{
  TDECLARE_CLASS(TIndexFactoryResourceInterface, TResource)

public:
  TIndexFactoryResourceInterface();
  ~TIndexFactoryResourceInterface() override;

  using TResource::Create;
  virtual TBOOL Create(const TIndexFactoryFormat* a_pIndexFormat, TUINT16 a_uiMaxStaticIndices, TUINT32 a_uiFlags);
  virtual TIndexPoolResourceInterface* CreatePoolResource(TUINT16 a_uiMaxIndices, TUINT16 a_uiFlags) = 0;

  const TIndexFactoryFormat& GetIndexFormat() const { return m_IndexFormat; }
  TUINT16 GetMaxStaticIndices() const { return m_uiMaxStaticIndices; }
  TUINT32 GetFlags() const { return m_uiFlags; }
  TINT32 GetNumPools() const { return m_iNumPools; }

protected:
  // Counts a pool made by the back end.
  TIndexPoolResourceInterface* CreatePool(TUINT16 a_uiMaxIndices, TUINT32 a_uiFlags);

private:
  friend class TIndexPoolResourceInterface;

  TINT32 m_iNumPools;
  TIndexFactoryFormat m_IndexFormat;
  TUINT16 m_uiMaxStaticIndices;
  TUINT32 m_uiFlags;
};

}  // namespace Vorlen
