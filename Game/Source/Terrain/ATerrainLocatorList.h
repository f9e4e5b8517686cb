// The locators of the loaded terrain, read from the level's skeleton file.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"
#include "Render/TTransformObject.h"

namespace Vorlen {
class TKVZ;
}

class ATerrainLocatorList
{
public:
  ATerrainLocatorList() : m_pLocatorsHeader(TNULL), m_pLocatorVISHeader(TNULL), m_iNumLoads(0) {}

  // Takes the "Locators" and "LocatorVIS" symbols of the file; both must be
  // there (reported otherwise, and nothing is taken).
  Vorlen::TBOOL LoadFromKVZ(Vorlen::TKVZ* a_pKVZ);

  Vorlen::TBOOL IsLoaded() const { return m_pLocatorsHeader && m_pLocatorVISHeader; }
  Vorlen::TINT32 GetNumLoads() const { return m_iNumLoads; }
  // Places the list: locators are expressed in its local matrix.
  Vorlen::TTransformObject& GetTransform() { return m_oTransform; }

private:
  const void* m_pLocatorsHeader;
  const void* m_pLocatorVISHeader;
  Vorlen::TINT32 m_iNumLoads;
  Vorlen::TTransformObject m_oTransform;
};
