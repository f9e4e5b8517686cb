// The Direct3D 8 Sys mesh: queues a packet with the current context's
// model-view matrix, drawn with its depth bias.
#pragma once

#include "Render/ASysMesh.h"

class ASysMeshHAL : public ASysMesh
{
  TDECLARE_CLASS(ASysMeshHAL, ASysMesh)

public:
  ASysMeshHAL();

  // Queues nothing while ms_bStopRendering is set.
  Vorlen::TBOOL Render() override;
  virtual void SetZBias(Vorlen::TINT32 a_iZBias);
  Vorlen::TINT32 GetZBias() const { return m_iZBias; }

  static Vorlen::TINT32 ms_bStopRendering;

private:
  Vorlen::TINT32 m_iZBias;
};
