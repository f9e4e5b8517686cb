#include "OpcodeMeshInterface.h"

namespace Opcode {

bool MeshInterface::IsValid() const
{
  if (m_uiNbTriangles == 0 || !m_pIndices || !m_pVertices) return false;
  // Leaves keep a face in 31 bits.
  if (m_uiNbTriangles > 0x7FFFFFFFu) return false;
  const uint64_t uiNbIndices = uint64_t(m_uiNbTriangles) * 3;
  for (uint64_t i = 0; i < uiNbIndices; i++)
    if (m_pIndices[i] >= m_uiNbVertices) return false;
  return true;
}

}  // namespace Opcode
