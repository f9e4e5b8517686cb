/*
 * Skins vertices on the processor. SkinVertices and TransformVerticesRigid share one walk, which
 * follows the sub-mesh ranges, keeps a table of the current sub-mesh's bone matrices and turns
 * each source vertex into an output vertex. They differ only in the matrix they pick: the first
 * blends up to four bones by weight, the second takes the first bone alone. A bone that cannot be
 * resolved counts as the identity.
 */
#include "Render/ASkinVertexBlend.h"

#include <xmmintrin.h>

#include <cstring>

#include "Render/ASkinSubMesh.h"
#include "Render/TSkeleton.h"
#include "Render/TSkeletonInstance.h"

using namespace Vorlen;

namespace ASkinVertexBlend {

namespace {

// The matrices of one sub-mesh's bone references (3 x a slot), by reference
// byte; references outside the slots take the identity.
class BoneTable
{
public:
  void Fill(const TSkeletonInstance* a_pSkeleton, const ASkinSubMesh& a_rSubMesh)
  {
    // Fills the slots beyond uiNumBones too, so ByReference cannot read an unset pointer.
    for (TUINT32 i = 0; i < ASkinSubMesh::MAX_BONES; i++) m_apSlots[i] = &BoneMatrix(a_pSkeleton, a_rSubMesh, i);
  }
  const TMatrix44* ByReference(TUINT8 a_uiReference) const
  {
    // Reference 6 gives slot 2; reference 84 gives slot 28, one past the last, and takes the
    // identity.
    const TUINT32 uiSlot = a_uiReference / 3u;
    return uiSlot < ASkinSubMesh::MAX_BONES ? m_apSlots[uiSlot] : &TMatrix44::IDENTITY;
  }

private:
  const TMatrix44* m_apSlots[ASkinSubMesh::MAX_BONES];
};

// Walks the vertices, moving to the next sub-mesh at each vertex-range end;
// a_fnMatrix gives a vertex's matrix from the current sub-mesh's bones.
template <class TFunction>
void Walk(const TSkeletonInstance* a_pSkeleton, const ASkinSubMesh* a_pSubMeshes, TUINT32 a_uiNumSubMeshes, TUINT32 a_uiNumVertices,
          const TUINT8* a_pSource, TUINT8* a_pDestination, TFunction a_fnMatrix)
{
  if (!a_pSubMeshes || a_uiNumSubMeshes == 0 || !a_pSource || !a_pDestination) return;
  TUINT32 uiSubMesh = 0;
  BoneTable oBones;
  oBones.Fill(a_pSkeleton, a_pSubMeshes[0]);
  TMatrix44 oMatrix;
  for (TUINT32 i = 0; i < a_uiNumVertices; i++)
  {
    // Sub-meshes without vertices are passed over.
    TBOOL bMoved = TFALSE;
    // With range ends 10, 10 and 25, vertex 10 passes over the empty second sub-mesh and lands in
    // the third. The last sub-mesh also takes any vertices beyond its end, which keeps the index
    // in range.
    while (uiSubMesh + 1 < a_uiNumSubMeshes && i >= a_pSubMeshes[uiSubMesh].uiVertexRangeEnd)
    {
      uiSubMesh++;
      bMoved = TTRUE;
    }
    if (bMoved) oBones.Fill(a_pSkeleton, a_pSubMeshes[uiSubMesh]);

    SkinVertex oVertex;
    // Copying through locals asks no alignment of the buffers, and each buffer is stepped by its
    // own vertex size.
    memcpy(&oVertex, a_pSource + size_t(i) * sizeof(SkinVertex), sizeof(SkinVertex));
    OutputVertex oOut;
    TransformVertex(oVertex, a_fnMatrix(oBones, oVertex, oMatrix), oOut);
    memcpy(a_pDestination + size_t(i) * sizeof(OutputVertex), &oOut, sizeof(OutputVertex));
  }
}

}  // namespace

const TMatrix44& BoneMatrix(const TSkeletonInstance* a_pSkeleton, const ASkinSubMesh& a_rSubMesh, TUINT32 a_uiSlot)
{
  // The clamp keeps the read of auiBones inside the array when the stored count is larger.
  const TUINT32 uiNumBones = a_rSubMesh.uiNumBones < ASkinSubMesh::MAX_BONES ? a_rSubMesh.uiNumBones : ASkinSubMesh::MAX_BONES;
  if (!a_pSkeleton || !a_pSkeleton->GetBones() || !a_pSkeleton->GetSkeleton() || a_uiSlot >= uiNumBones) return TMatrix44::IDENTITY;
  const TUINT32 uiBone = a_rSubMesh.auiBones[a_uiSlot];
  const TINT32 iSkeletonBones = a_pSkeleton->GetSkeleton()->GetAutoBoneCount();
  // The sign is tested before the cast, since a negative count would turn into a huge unsigned one
  // and let wrong indices through.
  if (iSkeletonBones <= 0 || uiBone >= TUINT32(iSkeletonBones)) return TMatrix44::IDENTITY;
  return a_pSkeleton->GetBones()[uiBone].m_Transform;
}

void BlendMatrix(const TMatrix44* const a_apBones[4], const TUINT8 a_auiWeights[4], TBOOL a_bSSE, TMatrix44& a_rOut)
{
  // A first weight of 255 is the whole weight, so the matrix is copied exactly and the other bones
  // are ignored.
  if (a_auiWeights[0] == 255)
  {
    a_rOut = *a_apBones[0];
    return;
  }
  float afWeights[4];
  // Weights 128 and 127 become about 0.502 and 0.498, which add up to 1. Nothing is normalised, so
  // bytes that add up to less than 255 shrink the result.
  for (int k = 0; k < 4; k++) afWeights[k] = float(a_auiWeights[k]) / 255.0f;
  const float* apBones[4];
  for (int k = 0; k < 4; k++) apBones[k] = &a_apBones[k]->m_f11;
  float* pOut = &a_rOut.m_f11;

  if (a_auiWeights[2] != 0)
  {
    // Weights must fill the entries from the front: a fourth weight counts only when the third is
    // not 0.
    const int iBones = a_auiWeights[3] != 0 ? 4 : 3;
    for (int e = 0; e < 16; e++)
    {
      float fValue = afWeights[0] * apBones[0][e] + afWeights[1] * apBones[1][e];
      for (int k = 2; k < iBones; k++) fValue = fValue + afWeights[k] * apBones[k][e];
      pOut[e] = fValue;
    }
    return;
  }
  if (a_bSSE)
  {
    // Bone matrices keep 4-byte alignment: unaligned loads and stores.
    const __m128 vW0 = _mm_set1_ps(afWeights[0]);
    const __m128 vW1 = _mm_set1_ps(afWeights[1]);
    // Each step blends one row of four floats, the same sum as the plain loop at the end.
    for (int r = 0; r < 16; r += 4)
      _mm_storeu_ps(pOut + r, _mm_add_ps(_mm_mul_ps(vW0, _mm_loadu_ps(apBones[0] + r)), _mm_mul_ps(vW1, _mm_loadu_ps(apBones[1] + r))));
    return;
  }
  for (int e = 0; e < 16; e++) pOut[e] = afWeights[0] * apBones[0][e] + afWeights[1] * apBones[1][e];
}

void TransformVertex(const SkinVertex& a_rVertex, const TMatrix44& m, OutputVertex& a_rOut)
{
  const float fX = a_rVertex.aPosition[0], fY = a_rVertex.aPosition[1], fZ = a_rVertex.aPosition[2];
  a_rOut.aPosition[0] = fX * m.m_f11 + fY * m.m_f21 + fZ * m.m_f31 + m.m_f41;
  a_rOut.aPosition[1] = fX * m.m_f12 + fY * m.m_f22 + fZ * m.m_f32 + m.m_f42;
  a_rOut.aPosition[2] = fX * m.m_f13 + fY * m.m_f23 + fZ * m.m_f33 + m.m_f43;
  const float fNX = a_rVertex.aNormal[0], fNY = a_rVertex.aNormal[1], fNZ = a_rVertex.aNormal[2];
  // Normals leave out the translation row and are not renormalised, so a blended matrix can change
  // their length.
  a_rOut.aNormal[0] = fNX * m.m_f11 + fNY * m.m_f21 + fNZ * m.m_f31;
  a_rOut.aNormal[1] = fNX * m.m_f12 + fNY * m.m_f22 + fNZ * m.m_f32;
  a_rOut.aNormal[2] = fNX * m.m_f13 + fNY * m.m_f23 + fNZ * m.m_f33;
  a_rOut.aUV[0] = a_rVertex.aUV[0];
  a_rOut.aUV[1] = a_rVertex.aUV[1];
}

void SkinVertices(const TSkeletonInstance* a_pSkeleton, const ASkinSubMesh* a_pSubMeshes, TUINT32 a_uiNumSubMeshes, TUINT32 a_uiNumVertices,
                  const TUINT8* a_pSource, TUINT8* a_pDestination, TBOOL a_bSSE)
{
  Walk(a_pSkeleton, a_pSubMeshes, a_uiNumSubMeshes, a_uiNumVertices, a_pSource, a_pDestination,
       [a_bSSE](const BoneTable& a_rBones, const SkinVertex& a_rVertex, TMatrix44& a_rMatrix) -> const TMatrix44& {
         const TMatrix44* apBones[4];
         // All four pointers must be valid even where the weight is 0, because BlendMatrix takes
         // element addresses from each before it looks at the later weights.
         for (int k = 0; k < 4; k++) apBones[k] = a_rBones.ByReference(a_rVertex.auiBones[k]);
         BlendMatrix(apBones, a_rVertex.auiWeights, a_bSSE, a_rMatrix);
         return a_rMatrix;
       });
}

void TransformVerticesRigid(const TSkeletonInstance* a_pSkeleton, const ASkinSubMesh* a_pSubMeshes, TUINT32 a_uiNumSubMeshes,
                            TUINT32 a_uiNumVertices, const TUINT8* a_pSource, TUINT8* a_pDestination)
{
  Walk(a_pSkeleton, a_pSubMeshes, a_uiNumSubMeshes, a_uiNumVertices, a_pSource, a_pDestination,
       [](const BoneTable& a_rBones, const SkinVertex& a_rVertex, TMatrix44&) -> const TMatrix44& {
         // The weights are ignored and the table's matrix is used in place, without the scratch
         // matrix.
         return *a_rBones.ByReference(a_rVertex.auiBones[0]);
       });
}

}  // namespace ASkinVertexBlend
