// The records of a terrain's locator file, read in place (pointers are
// 32-bit fields the file's relocation made absolute): "Locators" (the
// locators, 32 bytes each, and their name table) and "LocatorVIS" (groups of
// locators, one per section, each sorted by name ignoring case).
#pragma once

#include <cstddef>

#include "Core/TPtr32.h"
#include "Math/TMatrix44.h"
#include "Math/TQuaternion.h"
#include "Math/TVector3.h"

// A named placement in locator-file space.
struct ATerrainLocator
{
  // The quaternion's rotation with the position as translation row.
  void GetMatrix(Vorlen::TMatrix44& a_rOut) const;

  Vorlen::TQuaternion m_oRotation;
  Vorlen::TVector3 m_vPosition;
  Vorlen::TUINT16 m_uiNameIndex;
  // Low nibble: a scale code (scale = code x 0.2); high nibble: a light or
  // shade code.
  Vorlen::TUINT8 m_uiParameter;
  // Bit 7: no collision; for trees and regrowth objects bits 0-6 hold a
  // regrowth type.
  Vorlen::TUINT8 m_uiFlags;
};

struct ATerrainLocatorsHeader
{
  Vorlen::TINT32 m_iNumLocators;
  Vorlen::TPtr32<const ATerrainLocator> m_pLocators;
  Vorlen::TUINT32 m_uiUnread;
  Vorlen::TPtr32<const Vorlen::TPtr32<const char>> m_ppNames;
};

struct ATerrainLocatorVISGroup
{
  // A section's name, or "undefined".
  Vorlen::TPtr32<const char> m_szName;
  Vorlen::TUINT32 m_uiFirst;
  Vorlen::TUINT32 m_uiCount;
};

struct ATerrainLocatorVISHeader
{
  Vorlen::TINT32 m_iNumGroups;
  Vorlen::TPtr32<const ATerrainLocatorVISGroup> m_pGroups;
};

static_assert(sizeof(ATerrainLocator) == 32 && offsetof(ATerrainLocator, m_vPosition) == 16 && offsetof(ATerrainLocator, m_uiNameIndex) == 28 &&
              offsetof(ATerrainLocator, m_uiParameter) == 30 && offsetof(ATerrainLocator, m_uiFlags) == 31);
static_assert(sizeof(ATerrainLocatorsHeader) == 16 && offsetof(ATerrainLocatorsHeader, m_ppNames) == 12);
static_assert(sizeof(ATerrainLocatorVISGroup) == 12 && sizeof(ATerrainLocatorVISHeader) == 8);
