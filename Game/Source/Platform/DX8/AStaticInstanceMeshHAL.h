// The Direct3D 8 static-instance mesh: queues a packet for each visible
// instance.
#pragma once

#include "Render/AStaticInstanceMesh.h"

class AStaticInstanceMeshHAL : public AStaticInstanceMesh
{
  TDECLARE_CLASS(AStaticInstanceMeshHAL, AStaticInstanceMesh)

public:
  AStaticInstanceMeshHAL();

  // With the current context's model-view matrix.
  Vorlen::TBOOL Render() override;
  // Kept and never read.
  virtual void SetUnknown(void* a_pUnknown);

private:
  void* m_pUnknown;
};
