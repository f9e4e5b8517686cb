// The triangles a tree is built over: 16-bit index triples into an array of
// vertices (three floats each). Both arrays are borrowed: they must outlive
// every model and query that uses the interface.
#pragma once

#include <cstdint>

#include "OpcodeTypes.h"

namespace Opcode {

class MeshInterface
{
public:
  MeshInterface() = default;

  void SetNbTriangles(uint32_t a_uiCount) { m_uiNbTriangles = a_uiCount; }
  void SetNbVertices(uint32_t a_uiCount) { m_uiNbVertices = a_uiCount; }
  void SetPointers(const uint16_t* a_pIndices, const Point* a_pVertices)
  {
    m_pIndices = a_pIndices;
    m_pVertices = a_pVertices;
  }

  uint32_t GetNbTriangles() const { return m_uiNbTriangles; }
  uint32_t GetNbVertices() const { return m_uiNbVertices; }
  const uint16_t* GetIndices() const { return m_pIndices; }
  const Point* GetVertices() const { return m_pVertices; }

  // At least one triangle, both arrays present and every index below the
  // vertex count.
  bool IsValid() const;

  // The corners of a face; the face must be below the triangle count of a
  // valid interface.
  void GetTriangle(uint32_t a_uiFace, const Point*& a_rpA, const Point*& a_rpB, const Point*& a_rpC) const
  {
    const uint16_t* pFace = m_pIndices + size_t(a_uiFace) * 3;
    a_rpA = &m_pVertices[pFace[0]];
    a_rpB = &m_pVertices[pFace[1]];
    a_rpC = &m_pVertices[pFace[2]];
  }

private:
  uint32_t m_uiNbTriangles = 0;
  uint32_t m_uiNbVertices = 0;
  const uint16_t* m_pIndices = nullptr;
  const Point* m_pVertices = nullptr;
};

}  // namespace Opcode
