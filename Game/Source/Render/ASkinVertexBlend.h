// Skinning on the processor, shared by the low-end paths of the skin and
// effects families: every 40-byte skin vertex of a mesh, walked sub-mesh by
// sub-mesh, becomes a 32-byte vertex (position, normal, texture
// coordinates) transformed by its bones' matrices blended by its weights.
#pragma once

#include "Core/Types.h"
#include "Math/TMatrix44.h"

namespace Vorlen {
class TSkeletonInstance;
}
struct ASkinSubMesh;

namespace ASkinVertexBlend {

// The vertex the skin vertex factory holds.
struct SkinVertex
{
  float aPosition[3];
  float aNormal[3];
  Vorlen::TUINT8 auiWeights[4];
  // 3 x the bone list entry.
  Vorlen::TUINT8 auiBones[4];
  float aUV[2];
};
static_assert(sizeof(SkinVertex) == 40);

// The vertex written (fixed-function format XYZ | NORMAL | TEX1).
struct OutputVertex
{
  float aPosition[3];
  float aNormal[3];
  float aUV[2];
};
static_assert(sizeof(OutputVertex) == 32);

// The matrix of bone list slot a_uiSlot of the sub-mesh in the skeleton
// instance. A slot beyond the sub-mesh's bones, or a bone the skeleton does
// not have, gives the identity.
const Vorlen::TMatrix44& BoneMatrix(const Vorlen::TSkeletonInstance* a_pSkeleton, const ASkinSubMesh& a_rSubMesh, Vorlen::TUINT32 a_uiSlot);

// The blended matrix of a vertex from its four bones' matrices: the first
// alone when its weight is 255; else the weighted sum of the first two, or
// of three or four when the third (and fourth) weights are not 0. With
// a_bSSE the two-bone sum is formed four elements at a time (the same
// result).
void BlendMatrix(const Vorlen::TMatrix44* const a_apBones[4], const Vorlen::TUINT8 a_auiWeights[4], Vorlen::TBOOL a_bSSE,
                 Vorlen::TMatrix44& a_rOut);

// The output vertex of a_rVertex under a_rMatrix (row vectors): the position
// with w = 1, the normal by the 3 x 3 part, not normalised.
void TransformVertex(const SkinVertex& a_rVertex, const Vorlen::TMatrix44& a_rMatrix, OutputVertex& a_rOut);

// a_uiNumVertices vertices from a_pSource into a_pDestination, sub-mesh k
// taking the vertices up to its vertex-range end.
void SkinVertices(const Vorlen::TSkeletonInstance* a_pSkeleton, const ASkinSubMesh* a_pSubMeshes, Vorlen::TUINT32 a_uiNumSubMeshes,
                  Vorlen::TUINT32 a_uiNumVertices, const Vorlen::TUINT8* a_pSource, Vorlen::TUINT8* a_pDestination, Vorlen::TBOOL a_bSSE);
// The same, each vertex by its first bone alone.
void TransformVerticesRigid(const Vorlen::TSkeletonInstance* a_pSkeleton, const ASkinSubMesh* a_pSubMeshes, Vorlen::TUINT32 a_uiNumSubMeshes,
                            Vorlen::TUINT32 a_uiNumVertices, const Vorlen::TUINT8* a_pSource, Vorlen::TUINT8* a_pDestination);

}  // namespace ASkinVertexBlend
