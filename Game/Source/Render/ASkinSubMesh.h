// One strip of a skinned mesh (skin and effects families): where its
// vertices end in the mesh's vertex pool (the first sub-mesh starts at
// vertex 0, each next one where the previous ended), its index pool, and the
// bones its vertices are blended from. A vertex's bone reference r names
// bone list entry r / 3, whose rows the vertex program finds at c[5 + r].
#pragma once

#include "Core/Types.h"

namespace Vorlen {
class TIndexPoolResourceInterface;
}

struct ASkinSubMesh
{
  static constexpr Vorlen::TUINT32 MAX_BONES = 28;
  static constexpr Vorlen::TUINT32 NUM_VALUES = 6;

  ASkinSubMesh();
  // Destroys the index pool.
  ~ASkinSubMesh();
  ASkinSubMesh(const ASkinSubMesh&) = delete;
  ASkinSubMesh& operator=(const ASkinSubMesh&) = delete;

  Vorlen::TUINT16 uiUnknown;
  // One past the sub-mesh's last vertex.
  Vorlen::TUINT16 uiVertexRangeEnd;
  Vorlen::TIndexPoolResourceInterface* pIndexPool;
  // Copied from the model data; nothing draws with them.
  Vorlen::TUINT32 auiValues[NUM_VALUES];
  Vorlen::TUINT32 uiNumBones;
  // Indices into the skeleton instance's bones.
  Vorlen::TUINT32 auiBones[MAX_BONES];
};
