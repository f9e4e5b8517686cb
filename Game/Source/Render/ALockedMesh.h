// Room for a mesh's lock state: seventeen words, all zero. Nothing reads or
// writes them after construction.
#pragma once

#include "Vorlen/TObject.h"

class ALockedMesh : public Vorlen::TObject
{
  TDECLARE_CLASS(ALockedMesh, Vorlen::TObject)

public:
  static constexpr Vorlen::TINT32 NUM_WORDS = 17;

  ALockedMesh();
  ~ALockedMesh() override = default;

  Vorlen::TUINT32 GetWord(Vorlen::TINT32 a_iIndex) const { return (a_iIndex >= 0 && a_iIndex < NUM_WORDS) ? m_auiWords[a_iIndex] : 0; }

private:
  Vorlen::TUINT32 m_auiWords[NUM_WORDS];
};
