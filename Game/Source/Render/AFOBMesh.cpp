/*
 * Zeroes a FOB mesh's extra bytes on construction and carries them over in both kinds of copy,
 * after the base class has copied its own part.
 */
#include "Render/AFOBMesh.h"

#include <cstring>

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AFOBMesh, TMesh, 0, 1)

AFOBMesh::AFOBMesh()
{
  memset(m_auiExtra, 0, sizeof(m_auiExtra));
}

AFOBMesh::AFOBMesh(const AFOBMesh& a_rOther) : TMesh(a_rOther)
{
  memcpy(m_auiExtra, a_rOther.m_auiExtra, sizeof(m_auiExtra));
}

AFOBMesh& AFOBMesh::operator=(const AFOBMesh& a_rOther)
{
  TMesh::operator=(a_rOther);
  memcpy(m_auiExtra, a_rOther.m_auiExtra, sizeof(m_auiExtra));
  return *this;
}

AFOBMesh::~AFOBMesh() = default;
