/*
 * Zeroes the word array, so GetWord returns 0 for every index.
 */
#include "Render/ALockedMesh.h"

using namespace Vorlen;

TDEFINE_CLASS(ALockedMesh, TObject, 0, 1)

ALockedMesh::ALockedMesh() : m_auiWords{} {}
