// The locators of the loaded terrain, read in place from its locator file,
// and the scenery they describe: creating the list creates the trees,
// regrowth objects, instances and instance-lighting spheres of the world;
// destroying it removes them. The list and its file live in the terrain's
// persistent block.
#pragma once

#include "Math/TVector4.h"
#include "Render/TTransformObject.h"
#include "Terrain/ATerrainLocator.h"

namespace Vorlen {
class TKVZ;
}

class ATerrainLocatorList
{
public:
  // The transform maps locator-file space to world space.
  ATerrainLocatorList();
  // Removes the scenery and deletes the file.
  ~ATerrainLocatorList();
  ATerrainLocatorList(const ATerrainLocatorList&) = delete;
  ATerrainLocatorList& operator=(const ATerrainLocatorList&) = delete;

  // Takes the file (owned from now on; may have failed to load), reads
  // "Locators" and "LocatorVIS" and creates the scenery. A file missing
  // either symbol is reported and makes no scenery; records that leave the
  // file are logged and not used.
  void Create(Vorlen::TKVZ* a_pKVZ);
  // True once Create ran, whatever the file held.
  Vorlen::TBOOL IsCreated() const { return m_bCreated; }
  Vorlen::TBOOL HasLocators() const { return m_pLocatorsHeader != TNULL; }
  Vorlen::TKVZ* GetKVZ() const { return m_pKVZ; }

  // By name, ignoring case: a search of every group's sorted range when the
  // file has groups, else a scan of all locators. Null when not found.
  const ATerrainLocator* FindLocator(const char* a_szName) const;
  Vorlen::TINT32 GetNumLocators() const;
  const ATerrainLocator* GetLocator(Vorlen::TINT32 a_iIndex) const;
  const char* GetLocatorName(Vorlen::TINT32 a_iIndex) const;
  Vorlen::TINT32 GetNumLocatorVISGroups() const;
  const ATerrainLocatorVISGroup* GetLocatorVISGroups() const;
  Vorlen::TTransformObject& GetTransform() { return m_oTransform; }
  // The regrowth group its locators made (0: none).
  Vorlen::TUINT8 GetRegrowthGroup() const { return m_uiRegrowthGroup; }

  // The locator's world matrix.
  void GetWorldMatrix(const ATerrainLocator& a_rLocator, Vorlen::TMatrix44& a_rOut) const;
  // The named locator's world position and the way it faces (its negated Y
  // axis); false, leaving both, when there is none.
  Vorlen::TBOOL GetLocatorPosAndDir(const char* a_szName, Vorlen::TVector4& a_rPosition, Vorlen::TVector4& a_rDirection) const;
  // The nearest locator to (x, z) in world x and z within the distance;
  // its world position in a_rOut.
  Vorlen::TBOOL FindNearestLocator(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fZ, Vorlen::TFLOAT a_fMaxDistance, Vorlen::TVector4& a_rOut) const;

private:
  // The records and every name and range they give lie in the file.
  Vorlen::TBOOL CheckLocators(const ATerrainLocatorsHeader* a_pLocators) const;
  Vorlen::TBOOL CheckGroups(const ATerrainLocatorVISHeader* a_pVIS, Vorlen::TINT32 a_iNumLocators) const;
  const char* GetName(const ATerrainLocator& a_rLocator) const;

  Vorlen::TKVZ* m_pKVZ;
  const ATerrainLocatorsHeader* m_pLocatorsHeader;
  const ATerrainLocatorVISHeader* m_pLocatorVISHeader;
  Vorlen::TTransformObject m_oTransform;
  Vorlen::TUINT8 m_uiRegrowthGroup;
  Vorlen::TBOOL m_bCreated;
  Vorlen::TBOOL m_bSceneryCreated;
};
