// The mesh of the FOB family: twenty-eight bytes of its own that copies
// carry over.
#pragma once

#include "Render/TMesh.h"

class AFOBMesh : public Vorlen::TMesh
{
  TDECLARE_CLASS(AFOBMesh, Vorlen::TMesh)

public:
  static constexpr Vorlen::TUINT32 EXTRA_BYTES = 28;

  AFOBMesh();
  AFOBMesh(const AFOBMesh& a_rOther);
  AFOBMesh& operator=(const AFOBMesh& a_rOther);
  ~AFOBMesh() override;

protected:
  Vorlen::TUINT8 m_auiExtra[EXTRA_BYTES];
};
