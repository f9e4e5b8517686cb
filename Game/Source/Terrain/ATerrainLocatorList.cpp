/*
 * Owns a terrain's locator file and answers questions about the named placements in it. Create
 * checks each record against the bounds of the file before keeping it, and the lookups rely on
 * that and follow the file's pointers without further tests. When both records are good, the
 * scenery managers build their trees, regrowth, instances and lighting spheres from the list; the
 * destructor has them remove these before the file goes. Positions are stored in file space and
 * pass through the list's transform on their way out.
 */
#include "Terrain/ATerrainLocatorList.h"

#include "File/TKVZ.h"
#include "File/TKVZRange.h"
#include "Helpers/AInstanceLightingHelper.h"
#include "Helpers/AInstanceManager.h"
#include "Helpers/ARegrowthManager.h"
#include "Helpers/ATreeManager.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TDebug.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

void ATerrainLocator::GetMatrix(TMatrix44& a_rOut) const
{
  a_rOut = TMatrix44::IDENTITY;
  a_rOut.SetFromQuaternion(m_oRotation);
  a_rOut.SetTranslation(TVector4(m_vPosition.x, m_vPosition.y, m_vPosition.z, 1.0f));
}

ATerrainLocatorList::ATerrainLocatorList()
    : m_pKVZ(TNULL), m_pLocatorsHeader(TNULL), m_pLocatorVISHeader(TNULL), m_uiRegrowthGroup(0), m_bCreated(TFALSE), m_bSceneryCreated(TFALSE)
{
  TMatrix44 oMatrix;
  // The rows send x to x, y to z and z to -y, so a locator at (1, 2, 3) comes out at (1, -3, 2).
  oMatrix.Set(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
  m_oTransform.SetMatrix(oMatrix);
}

ATerrainLocatorList::~ATerrainLocatorList()
{
  // The scenery was made from locators read in place, so it has to go before the file is deleted
  // below.
  if (m_bSceneryCreated)
  {
    if (ATreeManager* pTrees = ATreeManager::GetSingleton()) pTrees->DestroyInstances(this);
    // Group 0 means that no regrowth group was made.
    if (m_uiRegrowthGroup != 0)
    {
      if (ARegrowthManager* pRegrowth = ARegrowthManager::GetSingleton()) pRegrowth->DestroyGroup(m_uiRegrowthGroup);
      m_uiRegrowthGroup = 0;
    }
    if (AInstanceManager* pInstances = AInstanceManager::GetSingleton()) pInstances->DestroyInstances(this);
    if (AInstanceLightingHelper* pLighting = AInstanceLightingHelper::GetSingleton()) pLighting->DestroySpheres(this);
  }
  delete m_pKVZ;
  m_pKVZ = TNULL;
}

// Tests the header, then the array, then each name, as every step reads through pointers the one
// before has confirmed. An empty list passes without its pointers being looked at.
TBOOL ATerrainLocatorList::CheckLocators(const ATerrainLocatorsHeader* a_pLocators) const
{
  const TKVZRange oRange(*m_pKVZ);
  if (!oRange.ContainsRecords(a_pLocators, 1)) return TFALSE;
  const TINT32 iNumLocators = a_pLocators->m_iNumLocators;
  if (iNumLocators < 0) return TFALSE;
  if (iNumLocators > 0 && !oRange.ContainsRecords(a_pLocators->m_pLocators.Get(), TUINT64(iNumLocators))) return TFALSE;
  const TPtr32<const char>* ppNames = a_pLocators->m_ppNames.Get();
  for (TINT32 i = 0; i < iNumLocators; i++)
  {
    // The index comes from the file, so the name's table entry is tested before the string it
    // points to. GetName depends on this.
    const TPtr32<const char>* pName = ppNames ? ppNames + a_pLocators->m_pLocators.Get()[i].m_uiNameIndex : TNULL;
    if (!pName || !oRange.ContainsRecords(pName, 1) || !oRange.ContainsString(pName->Get())) return TFALSE;
  }
  return TTRUE;
}

TBOOL ATerrainLocatorList::CheckGroups(const ATerrainLocatorVISHeader* a_pVIS, TINT32 a_iNumLocators) const
{
  const TKVZRange oRange(*m_pKVZ);
  if (!oRange.ContainsRecords(a_pVIS, 1)) return TFALSE;
  const TINT32 iNumGroups = a_pVIS->m_iNumGroups;
  if (iNumGroups < 0) return TFALSE;
  if (iNumGroups > 0 && !oRange.ContainsRecords(a_pVIS->m_pGroups.Get(), TUINT64(iNumGroups))) return TFALSE;
  for (TINT32 g = 0; g < iNumGroups; g++)
  {
    const ATerrainLocatorVISGroup& rGroup = a_pVIS->m_pGroups.Get()[g];
    // A group may go without a name, but a name that is present must lie in the file.
    if (rGroup.m_szName && !oRange.ContainsString(rGroup.m_szName.Get())) return TFALSE;
    // Added in 64 bits: a first of 4294967295 and a count of 2 would wrap to 1 in 32 bits and
    // pass.
    if (TUINT64(rGroup.m_uiFirst) + rGroup.m_uiCount > TUINT64(a_iNumLocators)) return TFALSE;
  }
  return TTRUE;
}

// Takes ownership of the file and deletes the one held before, unless it is the same.
void ATerrainLocatorList::Create(TKVZ* a_pKVZ)
{
  if (m_pKVZ != a_pKVZ) delete m_pKVZ;
  m_pKVZ = a_pKVZ;
  m_bCreated = TTRUE;
  const ATerrainLocatorsHeader* pLocators = m_pKVZ ? m_pKVZ->CastSymbol<const ATerrainLocatorsHeader>("Locators") : TNULL;
  const ATerrainLocatorVISHeader* pVIS = m_pKVZ ? m_pKVZ->CastSymbol<const ATerrainLocatorVISHeader>("LocatorVIS") : TNULL;
  const TBOOL bBoth = TVERIFY_TEXT(pLocators && pVIS, "m_pLocatorsHeader && m_pLocatorVISHeader", "TASSERT");
  // Records that leave the file are not used.
  if (pLocators && !CheckLocators(pLocators))
  {
    TUtil::Log(TUtil::LogType_Error, "ATerrainLocatorList: the locators lie outside their file\n");
    pLocators = TNULL;
  }
  // Groups index into the locators, so they are dropped along with them. The reverse does not
  // hold: good locators stay usable without groups, and FindLocator then searches them one by one.
  if (pVIS && (!pLocators || !CheckGroups(pVIS, pLocators->m_iNumLocators)))
  {
    TUtil::Log(TUtil::LogType_Error, "ATerrainLocatorList: the locator groups lie outside their file\n");
    pVIS = TNULL;
  }
  m_pLocatorsHeader = pLocators;
  m_pLocatorVISHeader = pVIS;
  // The scenery stands on both records.
  if (!bBoth || !pLocators || !pVIS) return;

  // Set before the managers are called, so the destructor cleans up whichever of them took part.
  m_bSceneryCreated = TTRUE;
  if (ATreeManager* pTrees = ATreeManager::GetSingleton()) pTrees->CreateInstances(this);
  if (ARegrowthManager* pRegrowth = ARegrowthManager::GetSingleton()) m_uiRegrowthGroup = pRegrowth->CreateFromLocators(this);
  if (AInstanceManager* pInstances = AInstanceManager::GetSingleton()) pInstances->CreateInstances(this);
  if (AInstanceLightingHelper* pLighting = AInstanceLightingHelper::GetSingleton()) pLighting->CreateSpheres(this);
}

TINT32 ATerrainLocatorList::GetNumLocators() const
{
  return m_pLocatorsHeader ? m_pLocatorsHeader->m_iNumLocators : 0;
}

const ATerrainLocator* ATerrainLocatorList::GetLocator(TINT32 a_iIndex) const
{
  if (!TVERIFY(a_iIndex >= 0 && a_iIndex < GetNumLocators())) return TNULL;
  return &m_pLocatorsHeader->m_pLocators.Get()[a_iIndex];
}

const char* ATerrainLocatorList::GetName(const ATerrainLocator& a_rLocator) const
{
  // No tests here: the locator must come from this list, whose names Create has checked.
  return m_pLocatorsHeader->m_ppNames.Get()[a_rLocator.m_uiNameIndex].Get();
}

const char* ATerrainLocatorList::GetLocatorName(TINT32 a_iIndex) const
{
  const ATerrainLocator* pLocator = GetLocator(a_iIndex);
  return pLocator ? GetName(*pLocator) : TNULL;
}

TINT32 ATerrainLocatorList::GetNumLocatorVISGroups() const
{
  return m_pLocatorVISHeader ? m_pLocatorVISHeader->m_iNumGroups : 0;
}

const ATerrainLocatorVISGroup* ATerrainLocatorList::GetLocatorVISGroups() const
{
  return m_pLocatorVISHeader ? m_pLocatorVISHeader->m_pGroups.Get() : TNULL;
}

const ATerrainLocator* ATerrainLocatorList::FindLocator(const char* a_szName) const
{
  if (!m_pLocatorsHeader || !a_szName) return TNULL;
  const ATerrainLocator* pLocators = m_pLocatorsHeader->m_pLocators.Get();

  // Without groups nothing is known about the order, so each name is compared.
  if (!m_pLocatorVISHeader)
  {
    for (TINT32 i = 0; i < m_pLocatorsHeader->m_iNumLocators; i++)
      if (T2String8::CompareNoCase(GetName(pLocators[i]), a_szName) == 0) return &pLocators[i];
    return TNULL;
  }

  // Each group's range is sorted by name: halve it.
  for (TINT32 g = 0; g < m_pLocatorVISHeader->m_iNumGroups; g++)
  {
    const ATerrainLocatorVISGroup& rGroup = m_pLocatorVISHeader->m_pGroups.Get()[g];
    // The search range is [a, b), with b outside. For first 10 and count 5 it starts at 10 to 15
    // and looks at 12; if the wanted name sorts later, a becomes 13 and the next look is at 14. An
    // empty group has a equal to b and ends at once.
    TUINT32 a = rGroup.m_uiFirst;
    TUINT32 b = rGroup.m_uiFirst + rGroup.m_uiCount;
    TUINT32 c = a + rGroup.m_uiCount / 2;
    while (a <= c && c < b)
    {
      const TINT32 iOrder = T2String8::CompareNoCase(GetName(pLocators[c]), a_szName);
      if (iOrder == 0) return &pLocators[c];
      // The name looked at sorts after the wanted one, so the upper half goes, this entry with it.
      if (iOrder > 0)
        b = c;
      else
        a = c + 1;
      c = a + (b - a) / 2;
    }
  }
  return TNULL;
}

void ATerrainLocatorList::GetWorldMatrix(const ATerrainLocator& a_rLocator, TMatrix44& a_rOut) const
{
  TMatrix44 oLocator;
  a_rLocator.GetMatrix(oLocator);
  // The list's transform comes first and the locator's placement is multiplied into it; the other
  // order would give a different matrix.
  m_oTransform.GetLocalMatrixImp(a_rOut);
  a_rOut.Multiply(oLocator);
}

TBOOL ATerrainLocatorList::GetLocatorPosAndDir(const char* a_szName, TVector4& a_rPosition, TVector4& a_rDirection) const
{
  const ATerrainLocator* pLocator = FindLocator(a_szName);
  if (!pLocator) return TFALSE;
  TMatrix44 oWorld;
  GetWorldMatrix(*pLocator, oWorld);
  a_rPosition = oWorld.GetTranslation();
  const TVector4& rRow = oWorld.AsBasisVector4(1);
  // The direction is the placement's second basis row, reversed. Both outputs stay untouched when
  // the name is not found.
  a_rDirection.Set(-rRow.x, -rRow.y, -rRow.z, 1.0f);
  return TTRUE;
}

TBOOL ATerrainLocatorList::FindNearestLocator(TFLOAT a_fX, TFLOAT a_fZ, TFLOAT a_fMaxDistance, TVector4& a_rOut) const
{
  if (!m_pLocatorsHeader) return TFALSE;
  TMatrix44 oMatrix;
  m_oTransform.GetLocalMatrixImp(oMatrix);
  // Distances are compared squared, which saves the root. With a maximum of 10 the limit is 100,
  // and a locator 6 and 8 away gives exactly 100 and is not taken, as the test is strict.
  TFLOAT fBest = a_fMaxDistance * a_fMaxDistance;
  TBOOL bFound = TFALSE;
  for (TINT32 i = 0; i < m_pLocatorsHeader->m_iNumLocators; i++)
  {
    TVector3 vWorld;
    TMatrix44::TransformVector(vWorld, oMatrix, m_pLocatorsHeader->m_pLocators.Get()[i].m_vPosition);
    // Only x and z count, after the transform; height is ignored. Of two equally near locators the
    // earlier stays.
    const TFLOAT fDX = vWorld.x - a_fX, fDZ = vWorld.z - a_fZ;
    const TFLOAT fDistance = fDX * fDX + fDZ * fDZ;
    if (fDistance < fBest)
    {
      fBest = fDistance;
      a_rOut.Set(vWorld.x, vWorld.y, vWorld.z, 1.0f);
      bFound = TTRUE;
    }
  }
  return bFound;
}
