/*
 * Builds the unit shapes into heap arrays of positions, surface indices and line indices. Cube,
 * arrow and pyramid copy fixed tables through FromTable; sphere and cylinder work out their sizes
 * from the segment counts, call Allocate and then append indices through Surface and Line. Those
 * helpers do no bounds check, so the sizes given to Allocate must cover what the loops write. A
 * build first frees the mesh's earlier arrays, so the mesh passed in must be default-constructed
 * or built before.
 */
#include <cmath>
#include <cstring>

#include "Core/TMemory.h"
#include "Plugins/PDebug/PDebugDraw.h"

using namespace Vorlen;

namespace PDebugDrawMeshBuild {

constexpr TFLOAT kPi = 3.14159265358979f;

// The index counts restart at 0 because Surface and Line use them as write positions; FromTable
// sets them at the end instead. An index array of size 0 stays null.
void Allocate(PDebugDrawMesh& a_rMesh, TINT32 a_iVertices, TINT32 a_iSurface, TINT32 a_iLines)
{
  PDebugDrawMesh_Free(a_rMesh);
  a_rMesh.m_pfPositions = static_cast<TFLOAT*>(TMalloc(TUINT32(a_iVertices * 3 * sizeof(TFLOAT))));
  a_rMesh.m_puiSurface = a_iSurface > 0 ? static_cast<TUINT16*>(TMalloc(TUINT32(a_iSurface * sizeof(TUINT16)))) : TNULL;
  a_rMesh.m_puiLines = a_iLines > 0 ? static_cast<TUINT16*>(TMalloc(TUINT32(a_iLines * sizeof(TUINT16)))) : TNULL;
  a_rMesh.m_iNumVertices = a_iVertices;
  a_rMesh.m_iNumSurface = 0;
  a_rMesh.m_iNumLines = 0;
}

void SetVertex(PDebugDrawMesh& a_rMesh, TINT32 a_iIndex, TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fZ)
{
  a_rMesh.m_pfPositions[a_iIndex * 3] = a_fX;
  a_rMesh.m_pfPositions[a_iIndex * 3 + 1] = a_fY;
  a_rMesh.m_pfPositions[a_iIndex * 3 + 2] = a_fZ;
}

// The index is narrowed to 16 bits, so a mesh's highest vertex index must not exceed 65535; a
// larger one would wrap to another vertex.
void Surface(PDebugDrawMesh& a_rMesh, TINT32 a_iIndex) { a_rMesh.m_puiSurface[a_rMesh.m_iNumSurface++] = TUINT16(a_iIndex); }

void Line(PDebugDrawMesh& a_rMesh, TINT32 a_iA, TINT32 a_iB)
{
  a_rMesh.m_puiLines[a_rMesh.m_iNumLines++] = TUINT16(a_iA);
  a_rMesh.m_puiLines[a_rMesh.m_iNumLines++] = TUINT16(a_iB);
}

// One separate triangle of a strip, closed off by repeated indices on both
// sides: a a b c c.
void StripTriangle(PDebugDrawMesh& a_rMesh, TINT32 a_iA, TINT32 a_iB, TINT32 a_iC)
{
  // The doubled ends leave only triangles with a repeated index, which have no area, between two
  // calls: a a b c c d d e f f draws just abc and def.
  Surface(a_rMesh, a_iA);
  Surface(a_rMesh, a_iA);
  Surface(a_rMesh, a_iB);
  Surface(a_rMesh, a_iC);
  Surface(a_rMesh, a_iC);
}

void FromTable(PDebugDrawMesh& a_rMesh, const TFLOAT (*a_pPositions)[3], TINT32 a_iVertices, const TUINT16* a_pSurface, TINT32 a_iSurface,
               const TUINT16* a_pLines, TINT32 a_iLines)
{
  Allocate(a_rMesh, a_iVertices, a_iSurface, a_iLines);
  for (TINT32 i = 0; i < a_iVertices; i++) SetVertex(a_rMesh, i, a_pPositions[i][0], a_pPositions[i][1], a_pPositions[i][2]);
  // The table pointer is null when its count is 0, as for the arrow's surface, and memcpy must not
  // get null even for zero bytes.
  if (a_iSurface) memcpy(a_rMesh.m_puiSurface, a_pSurface, size_t(a_iSurface) * sizeof(TUINT16));
  if (a_iLines) memcpy(a_rMesh.m_puiLines, a_pLines, size_t(a_iLines) * sizeof(TUINT16));
  a_rMesh.m_iNumSurface = a_iSurface;
  a_rMesh.m_iNumLines = a_iLines;
}

}  // namespace PDebugDrawMeshBuild

void PDebugDrawMesh_Free(PDebugDrawMesh& a_rMesh)
{
  if (a_rMesh.m_pfPositions) TFree(a_rMesh.m_pfPositions);
  if (a_rMesh.m_puiSurface) TFree(a_rMesh.m_puiSurface);
  if (a_rMesh.m_puiLines) TFree(a_rMesh.m_puiLines);
  a_rMesh = PDebugDrawMesh();
}

void PDebugDrawMesh_BuildCube(PDebugDrawMesh& a_rMesh)
{
  static const TUINT16 s_aSurface[36] = {0, 3, 1, 0, 2, 3, 4, 5, 7, 4, 7, 6, 0, 4, 2, 2, 4, 6, 1, 3, 5, 5, 3, 7, 2, 6, 3, 6, 7, 3, 1, 5, 4, 1, 4, 0};
  static const TUINT16 s_aLines[24] = {0, 1, 1, 3, 3, 2, 2, 0, 4, 5, 5, 7, 7, 6, 6, 4, 3, 7, 6, 2, 1, 5, 4, 0};
  TFLOAT aPositions[8][3];
  // Bits 0, 1 and 2 of a corner's number choose the sign of x, y and z: corner 5 (binary 101) is
  // (0.5, -0.5, 0.5). Both index tables depend on this numbering.
  for (TINT32 i = 0; i < 8; i++)
  {
    aPositions[i][0] = (i & 1) ? 0.5f : -0.5f;
    aPositions[i][1] = (i & 2) ? 0.5f : -0.5f;
    aPositions[i][2] = (i & 4) ? 0.5f : -0.5f;
  }
  PDebugDrawMeshBuild::FromTable(a_rMesh, aPositions, 8, s_aSurface, 36, s_aLines, 24);
}

// Lines only: a shaft from the origin along x to the tip at 1, and four barbs from the tip back to
// x = 0.6.
void PDebugDrawMesh_BuildArrow(PDebugDrawMesh& a_rMesh)
{
  static const TFLOAT s_aPositions[6][3] = {{0, 0, 0}, {1, 0, 0}, {0.6f, 0.3f, 0}, {0.6f, -0.3f, 0}, {0.6f, 0, 0.3f}, {0.6f, 0, -0.3f}};
  static const TUINT16 s_aLines[10] = {0, 1, 1, 2, 1, 3, 1, 4, 1, 5};
  PDebugDrawMeshBuild::FromTable(a_rMesh, s_aPositions, 6, TNULL, 0, s_aLines, 10);
}

// The apex is the origin and the base a square of side 2 at x = 1. The surface is a triangle list:
// four sides, then two triangles for the base.
void PDebugDrawMesh_BuildPyramid(PDebugDrawMesh& a_rMesh)
{
  static const TFLOAT s_aPositions[5][3] = {{0, 0, 0}, {1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}};
  static const TUINT16 s_aSurface[18] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 3, 2, 1, 3, 1, 4};
  PDebugDrawMeshBuild::FromTable(a_rMesh, s_aPositions, 5, s_aSurface, 18, TNULL, 0);
}

// Vertex 0 the bottom pole, 1 the top pole, then the rings from the bottom.
// The strip: the bottom fan as separate triangles, each band between two
// rings closed round, the top fan (not for the hemisphere), all joined by
// repeated indices.
void PDebugDrawMesh_BuildSphere(PDebugDrawMesh& a_rMesh, TINT32 a_iSegments, TINT32 a_iRings, TBOOL a_bHemisphere)
{
  const TINT32 m = a_iSegments < 3 ? 3 : a_iSegments;
  const TINT32 n = a_iRings < 1 ? 1 : a_iRings;
  // Must equal what the loops below write: 5 m for each fan and 2 m + 4 for each of the n - 1
  // bands. With m = 8 and n = 5 that is 40 + 4 * 20 + 40 = 160, or 120 for the hemisphere.
  const TINT32 iSurface = 2 * (m * (n + 4) + 2 * n) - 4 - (a_bHemisphere ? 5 * m : 0);
  const TINT32 iLines = (a_bHemisphere ? 2 * n : 2 * n + 1) * m * 2;
  PDebugDrawMeshBuild::Allocate(a_rMesh, 2 + n * m, iSurface, iLines);

  TFLOAT fStep = PDebugDrawMeshBuild::kPi / TFLOAT(n + 1);
  if (a_bHemisphere) fStep = fStep * TFLOAT((n + 2) / 2) / TFLOAT(n + 1);
  PDebugDrawMeshBuild::SetVertex(a_rMesh, 0, 0.0f, -1.0f, 0.0f);
  PDebugDrawMeshBuild::SetVertex(a_rMesh, 1, 0.0f, 1.0f, 0.0f);
  for (TINT32 i = 1; i <= n; i++)
  {
    const TFLOAT t = TFLOAT(i) * fStep;
    for (TINT32 j = 1; j <= m; j++)
    {
      const TFLOAT p = TFLOAT(j) * 2.0f * PDebugDrawMeshBuild::kPi / TFLOAT(m);
      PDebugDrawMeshBuild::SetVertex(a_rMesh, 2 + (i - 1) * m + (j - 1), sinf(t) * cosf(p), -cosf(t), -sinf(t) * sinf(p));
    }
  }
  // Rings and their vertices count from 1. The remainder turns vertex m + 1 into vertex 1, which
  // closes the ring: with m = 8, Ring(2, 9) is 2 + 8 + 0 = 10.
  auto Ring = [m](TINT32 a_iRing, TINT32 a_iVertex) { return 2 + (a_iRing - 1) * m + (a_iVertex - 1) % m; };

  for (TINT32 j = 1; j <= m; j++) PDebugDrawMeshBuild::StripTriangle(a_rMesh, 0, Ring(1, j), Ring(1, j + 1));
  for (TINT32 i = 1; i < n; i++)
  {
    PDebugDrawMeshBuild::Surface(a_rMesh, Ring(i, 1));
    for (TINT32 j = 1; j <= m + 1; j++)
    {
      PDebugDrawMeshBuild::Surface(a_rMesh, Ring(i, j));
      PDebugDrawMeshBuild::Surface(a_rMesh, Ring(i + 1, j));
    }
    PDebugDrawMeshBuild::Surface(a_rMesh, Ring(i + 1, 1));
  }
  if (!a_bHemisphere)
    for (TINT32 j = 1; j <= m; j++) PDebugDrawMeshBuild::StripTriangle(a_rMesh, 1, Ring(n, j + 1), Ring(n, j));

  for (TINT32 i = 1; i <= n; i++)
    for (TINT32 j = 1; j <= m; j++) PDebugDrawMeshBuild::Line(a_rMesh, Ring(i, j), Ring(i, j + 1));
  for (TINT32 i = 1; i < n; i++)
    for (TINT32 j = 1; j <= m; j++) PDebugDrawMeshBuild::Line(a_rMesh, Ring(i, j), Ring(i + 1, j));
  for (TINT32 j = 1; j <= m; j++)
  {
    PDebugDrawMeshBuild::Line(a_rMesh, 0, Ring(1, j));
    if (!a_bHemisphere) PDebugDrawMeshBuild::Line(a_rMesh, 1, Ring(n, j));
  }
}

// Vertex 0 the top centre, 1..m the top ring, m + 1 the bottom centre,
// m + 2..2m + 1 the bottom ring. Each segment gives its top cap, two side
// triangles and bottom cap in six strip indices, every other segment
// walked backwards so that the strip turns at the centres.
void PDebugDrawMesh_BuildCylinder(PDebugDrawMesh& a_rMesh, TINT32 a_iSegments)
{
  const TINT32 m = a_iSegments < 3 ? 3 : a_iSegments;
  PDebugDrawMeshBuild::Allocate(a_rMesh, 2 * m + 2, 6 * m, 6 * m);
  PDebugDrawMeshBuild::SetVertex(a_rMesh, 0, 0.0f, 0.5f, 0.0f);
  PDebugDrawMeshBuild::SetVertex(a_rMesh, m + 1, 0.0f, -0.5f, 0.0f);
  for (TINT32 i = 1; i <= m; i++)
  {
    const TFLOAT p = TFLOAT(i) * 2.0f * PDebugDrawMeshBuild::kPi / TFLOAT(m);
    PDebugDrawMeshBuild::SetVertex(a_rMesh, i, -sinf(p), 0.5f, -cosf(p));
    PDebugDrawMeshBuild::SetVertex(a_rMesh, m + 1 + i, -sinf(p), -0.5f, -cosf(p));
  }
  auto Top = [m](TINT32 i) { return 1 + (i - 1) % m; };
  auto Bottom = [m](TINT32 i) { return m + 2 + (i - 1) % m; };
  for (TINT32 i = 1; i <= m; i++)
  {
    // A forward segment ends at the bottom centre, where the backward one after it starts, so only
    // empty triangles join them. Six is even, so each segment starts at an even strip position and
    // both orders give triangles facing the same way.
    const TINT32 aForward[6] = {0, Top(i + 1), Top(i), Bottom(i + 1), Bottom(i), m + 1};
    const TINT32 aBackward[6] = {m + 1, Bottom(i), Bottom(i + 1), Top(i), Top(i + 1), 0};
    const TINT32* pSegment = (i % 2) ? aForward : aBackward;
    for (TINT32 k = 0; k < 6; k++) PDebugDrawMeshBuild::Surface(a_rMesh, pSegment[k]);
    PDebugDrawMeshBuild::Line(a_rMesh, Top(i), Top(i + 1));
    PDebugDrawMeshBuild::Line(a_rMesh, Bottom(i), Bottom(i + 1));
    PDebugDrawMeshBuild::Line(a_rMesh, Top(i), Bottom(i));
  }
}
