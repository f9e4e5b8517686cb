/*
 * Sorts the terrain's sphere locators into a shade array and a light array, with one index range
 * per section, and uses them to set the shade coefficient of visible model instances.
 * CreateSpheres fills both arrays; UseShadeSpheres or UseLightSpheres then points a set of active
 * fields at one kind, and the value queries read through those fields. A query starts from
 * m_fShadeCoeff and leaves in m_bFound whether it hit a sphere. Update selects the kind and passes
 * a static callback to the model repository, so the callbacks reach their data through the
 * singleton.
 */
#include "Helpers/AInstanceLightingHelper.h"

#include <cmath>

#include "Assets/AModel.h"
#include "Assets/AModelInstance.h"
#include "Assets/AModelRepos.h"
#include "Render/TSceneObject.h"
#include "Terrain/ATerrainInterface.h"
#include "Terrain/ATerrainLocatorList.h"
#include "Terrain/ATerrainSection.h"
#include "Terrain/ATerrainVIS.h"
#include "Vorlen/T2String8.h"

using namespace Vorlen;

namespace {

enum : TUINT8
{
  // Compared with the instance flags after masking with FLAGS_LIGHTING_MODE, so this mode means
  // that none of the mask's bits is set. The update callbacks treat it like LIGHTING_FIXED.
  LIGHTING_AT_CREATION = 0x00,
  LIGHTING_FIXED = 0x20,
  LIGHTING_EVERY_FRAME = 0x40,
  LIGHTING_OWN_SECTION = 0x80,
};

ATerrainVIS* InstanceLightingVIS()
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  return pTerrain ? pTerrain->GetVIS() : TNULL;
}

}  // namespace

AInstanceLightingHelper::AInstanceLightingHelper(TINT32 a_iMaxSpheres)
    : m_iMaxSpheres(a_iMaxSpheres > 0 ? a_iMaxSpheres : 0), m_iNumShadeSpheres(0), m_pShadeSpheres(TNULL), m_pShadeValues(TNULL), m_iNumLightSpheres(0),
      m_pLightSpheres(TNULL), m_pLightValues(TNULL), m_fShadeCoeff(0.0f), m_iNumSpheres(0), m_pSpheres(TNULL), m_pValues(TNULL), m_pRanges(TNULL),
      m_bShadeSpheres(TTRUE), m_bFound(TFALSE), m_iNumSections(0), m_pShadeRanges(TNULL), m_pLightRanges(TNULL)
{
  // The arrays keep this size for the helper's whole life; later calls only change the counts. A
  // negative maximum was clamped to 0, which gives empty arrays.
  m_pShadeSpheres = new TVector4[m_iMaxSpheres];
  m_pShadeValues = new TFLOAT[m_iMaxSpheres];
  m_pLightSpheres = new TVector4[m_iMaxSpheres];
  m_pLightValues = new TFLOAT[m_iMaxSpheres];
  UseShadeSpheres();
}

AInstanceLightingHelper::~AInstanceLightingHelper()
{
  DestroySpheres(TNULL);
  delete[] m_pShadeSpheres;
  delete[] m_pShadeValues;
  delete[] m_pLightSpheres;
  delete[] m_pLightValues;
}

// Drops the counts and section ranges but keeps the sphere arrays for the next CreateSpheres. The
// active kind is selected again at the end, because the active fields are copies and m_pRanges
// would otherwise still point at a deleted array.
void AInstanceLightingHelper::DestroySpheres(ATerrainLocatorList*)
{
  m_iNumShadeSpheres = m_iNumLightSpheres = 0;
  m_iNumSections = 0;
  delete[] m_pShadeRanges;
  delete[] m_pLightRanges;
  m_pShadeRanges = m_pLightRanges = TNULL;
  if (m_bShadeSpheres)
    UseShadeSpheres();
  else
    UseLightSpheres();
}

void AInstanceLightingHelper::CreateSpheres(ATerrainLocatorList* a_pList)
{
  // A null list leaves the present spheres in place, since the return comes before DestroySpheres.
  if (!a_pList) return;
  DestroySpheres(a_pList);
  ATerrainVIS* pVIS = InstanceLightingVIS();
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  // The groups come from the terrain's own locator list when there is one, while the spheres come
  // from a_pList. A non-null pVIS implies a non-null pTerrain, so the dereference needs no check
  // of its own.
  const ATerrainLocatorList* pGroupList = (pVIS && pTerrain->GetLocatorList()) ? pTerrain->GetLocatorList() : a_pList;
  m_iNumSections = pVIS ? pVIS->GetNumSections() : 0;
  m_pShadeRanges = new Range[m_iNumSections > 0 ? m_iNumSections : 1];
  m_pLightRanges = new Range[m_iNumSections > 0 ? m_iNumSections : 1];
  // -1 marks a section that no locator group has been matched to.
  for (TINT32 s = 0; s < m_iNumSections; s++) m_pShadeRanges[s] = m_pLightRanges[s] = {-1, -1};

  const TINT32 iNumGroups = pGroupList->GetNumLocatorVISGroups();
  const ATerrainLocatorVISGroup* pGroups = pGroupList->GetLocatorVISGroups();
  TINT32 g = -1, e = -1, c = -1;
  for (TINT32 k = 0; k < a_pList->GetNumLocators(); k++)
  {
    // Locators are walked in order, and reaching the end of a group moves on to the next one. The
    // group is matched to a section by name, ignoring case, and both ranges of that section start
    // empty at the current counts; AddSphere then moves their ends.
    if (k >= e)
    {
      g++;
      for (TINT32 l = 0; g < iNumGroups && pGroups && l < m_iNumSections; l++)
      {
        ATerrainSection* pSection = pVIS->GetSection(l);
        if (!pSection || pSection->GetVisibility(l) < 0 || !pSection->GetName() || !pGroups[g].m_szName ||
            T2String8::CompareNoCase(pSection->GetName(), pGroups[g].m_szName.Get()) != 0)
          continue;
        e = TINT32(pGroups[g].m_uiFirst + pGroups[g].m_uiCount);
        m_pShadeRanges[l] = {m_iNumShadeSpheres, m_iNumShadeSpheres};
        m_pLightRanges[l] = {m_iNumLightSpheres, m_iNumLightSpheres};
        c = l;
        break;
      }
    }
    const char* szName = a_pList->GetLocatorName(k);
    const ATerrainLocator* pLocator = a_pList->GetLocator(k);
    if (!szName || !pLocator) continue;
    const TBOOL bShade = T2String8::CompareNoCase(szName, "sphereshade") == 0;
    if (!bShade && T2String8::CompareNoCase(szName, "spherelight") != 0) continue;
    TMatrix44 oWorld;
    a_pList->GetWorldMatrix(*pLocator, oWorld);
    const TVector4& rCentre = oWorld.GetTranslation();
    // The low four bits give the radius in steps of 0.3 and the high four bits lower the value
    // from 1. A parameter of 0x5A gives radius 10 * 0.3 = 3.0 and value 1 - 5 * 0.0667 = 0.67.
    const TVector4 vSphere(rCentre.x, rCentre.y, rCentre.z, (pLocator->m_uiParameter & 0xF) * 0.3f);
    AddSphere(bShade, vSphere, 1.0f - (pLocator->m_uiParameter >> 4) * 0.06666666f, c);
  }
  // Without groups the sections get empty ranges rather than -1. The spheres are still stored, but
  // only GetShadeValue and GetLightValue, which scan the whole array, can reach them.
  if (iNumGroups <= 0)
    for (TINT32 s = 0; s < m_iNumSections; s++) m_pShadeRanges[s] = m_pLightRanges[s] = {0, 0};
  // The active count and range pointer are copies, so they must be refreshed after the arrays have
  // been filled.
  if (m_bShadeSpheres)
    UseShadeSpheres();
  else
    UseLightSpheres();
}

// A sphere beyond the maximum is dropped, yet the section's end is still set to the count, so the
// range stays within the filled part of the array.
void AInstanceLightingHelper::AddSphere(TBOOL a_bShade, const TVector4& a_rSphere, TFLOAT a_fValue, TINT32 a_iSection)
{
  TINT32& riCount = a_bShade ? m_iNumShadeSpheres : m_iNumLightSpheres;
  if (riCount < m_iMaxSpheres)
  {
    (a_bShade ? m_pShadeSpheres : m_pLightSpheres)[riCount] = a_rSphere;
    (a_bShade ? m_pShadeValues : m_pLightValues)[riCount] = a_fValue;
    riCount++;
  }
  if (a_iSection >= 0 && a_iSection < m_iNumSections) (a_bShade ? m_pShadeRanges : m_pLightRanges)[a_iSection].iEnd = riCount;
}

void AInstanceLightingHelper::GetShadeRange(TINT32 a_iSection, TINT32& a_riFirst, TINT32& a_riEnd) const
{
  const TBOOL bValid = m_pShadeRanges && a_iSection >= 0 && a_iSection < m_iNumSections;
  a_riFirst = bValid ? m_pShadeRanges[a_iSection].iFirst : -1;
  a_riEnd = bValid ? m_pShadeRanges[a_iSection].iEnd : -1;
}

void AInstanceLightingHelper::GetLightRange(TINT32 a_iSection, TINT32& a_riFirst, TINT32& a_riEnd) const
{
  const TBOOL bValid = m_pLightRanges && a_iSection >= 0 && a_iSection < m_iNumSections;
  a_riFirst = bValid ? m_pLightRanges[a_iSection].iFirst : -1;
  a_riEnd = bValid ? m_pLightRanges[a_iSection].iEnd : -1;
}

void AInstanceLightingHelper::UseShadeSpheres()
{
  m_iNumSpheres = m_iNumShadeSpheres;
  m_pSpheres = m_pShadeSpheres;
  m_pValues = m_pShadeValues;
  m_pRanges = m_pShadeRanges;
  m_bShadeSpheres = TTRUE;
}

void AInstanceLightingHelper::UseLightSpheres()
{
  m_iNumSpheres = m_iNumLightSpheres;
  m_pSpheres = m_pLightSpheres;
  m_pValues = m_pLightValues;
  m_pRanges = m_pLightRanges;
  m_bShadeSpheres = TFALSE;
}

// Takes the strongest sphere in [first, end): the highest value for shade, the lowest for light,
// starting from the base. m_bFound becomes true when the position is inside a sphere, even if that
// sphere doesn't change the result.
TFLOAT AInstanceLightingHelper::GetValueInRange(TINT32 a_iFirst, TINT32 a_iEnd, const TVector4& a_rPosition)
{
  const TFLOAT fBase = m_fShadeCoeff;
  TFLOAT fResult = fBase;
  m_bFound = TFALSE;
  if (a_iFirst < 0) return fResult;
  if (a_iEnd > m_iNumSpheres) a_iEnd = m_iNumSpheres;
  for (TINT32 i = a_iFirst; i < a_iEnd; i++)
  {
    const TVector4& rSphere = m_pSpheres[i];
    const TFLOAT dx = a_rPosition.x - rSphere.x, dy = a_rPosition.y - rSphere.y, dz = a_rPosition.z - rSphere.z;
    const TFLOAT fDistSq = dx * dx + dy * dy + dz * dz;
    // A sphere of radius 0 fails this test, which also keeps the division below from dividing by
    // zero.
    if (!(fDistSq < rSphere.w * rSphere.w)) continue;
    // The sphere's full value holds out to 70% of the radius and then fades linearly to the base
    // at the edge. With radius 3, distance 2.55, value 0.6 and base 0, t is (0.85 - 0.7) * 3.33 =
    // 0.5 and v is 0.3.
    TFLOAT t = (sqrtf(fDistSq) / rSphere.w - 0.7f) * 3.3333333f;
    if (t < 0.0f) t = 0.0f;
    const TFLOAT v = m_pValues[i] + (fBase - m_pValues[i]) * t;
    if (m_bShadeSpheres ? v > fResult : v < fResult) fResult = v;
    m_bFound = TTRUE;
  }
  return fResult;
}

TFLOAT AInstanceLightingHelper::GetValueInSection(TINT32 a_iSection, const TVector4& a_rPosition)
{
  // An invalid section still goes through GetValueInRange, so that m_bFound is cleared and the
  // base is returned.
  if (!m_pRanges || a_iSection < 0 || a_iSection >= m_iNumSections) return GetValueInRange(-1, -1, a_rPosition);
  return GetValueInRange(m_pRanges[a_iSection].iFirst, m_pRanges[a_iSection].iEnd, a_rPosition);
}

// Tries the terrain's current section first, then the other sections whose visibility from it is
// 0, and stops at the first one with a hit. If none has one, the base comes back.
TFLOAT AInstanceLightingHelper::GetValueAtPosition(const TVector4& a_rPosition)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  const TINT32 iCurrent = pTerrain ? pTerrain->GetSectionID() : -1;
  TFLOAT fResult = GetValueInSection(iCurrent, a_rPosition);
  if (m_bFound) return fResult;
  ATerrainVIS* pVIS = InstanceLightingVIS();
  ATerrainSection* pCurrent = (pVIS && iCurrent >= 0 && iCurrent < m_iNumSections) ? pVIS->GetSection(iCurrent) : TNULL;
  for (TINT32 j = 0; pCurrent && j < m_iNumSections; j++)
  {
    if (j == iCurrent || pCurrent->GetVisibility(j) != 0) continue;
    fResult = GetValueInSection(j, a_rPosition);
    if (m_bFound) return fResult;
  }
  return fResult;
}

TFLOAT AInstanceLightingHelper::GetAllWithBase(TFLOAT a_fBase, const TVector4& a_rPosition)
{
  // GetValueInRange reads its base from m_fShadeCoeff, so the global coefficient is swapped out
  // for the call and must be restored before returning.
  const TFLOAT fSaved = m_fShadeCoeff;
  m_fShadeCoeff = a_fBase;
  const TFLOAT fResult = GetValueInRange(0, m_iNumSpheres, a_rPosition);
  m_fShadeCoeff = fSaved;
  return fResult;
}

TFLOAT AInstanceLightingHelper::GetShadeValue(const TVector4& a_rPosition)
{
  UseShadeSpheres();
  return GetAllWithBase(0.0f, a_rPosition);
}

TFLOAT AInstanceLightingHelper::GetLightValue(const TVector4& a_rPosition)
{
  UseLightSpheres();
  return GetAllWithBase(1.0f, a_rPosition);
}

void AInstanceLightingHelper::Update()
{
  AModelRepos* pRepos = AModelRepos::GetSingleton();
  if (!pRepos) return;
  // Near either end of the range one kind of sphere is enough and is selected once for all models.
  // In between, UpdateModelBlended needs both kinds and switches them per instance.
  if (m_fShadeCoeff <= 0.02f)
  {
    UseShadeSpheres();
    pRepos->ForEachModel(&AInstanceLightingHelper::UpdateModel);
  }
  else if (m_fShadeCoeff >= 0.98f)
  {
    UseLightSpheres();
    pRepos->ForEachModel(&AInstanceLightingHelper::UpdateModel);
  }
  else
    pRepos->ForEachModel(&AInstanceLightingHelper::UpdateModelBlended);
}

void AInstanceLightingHelper::UpdateModel(AModel* a_pModel)
{
  AInstanceLightingHelper* pHelper = GetSingleton();
  if (!pHelper || !a_pModel) return;
  for (TINT32 i = 0; i < a_pModel->GetNumInstances(); i++)
  {
    AModelInstance* pInstance = a_pModel->GetInstances()[i].Get();
    if (!pInstance || !pInstance->IsVisible() || !pInstance->GetSceneObject()) continue;
    TVector4 vPosition;
    pInstance->GetPosition(vPosition);
    // A mode that matches no case below gets 0.
    TFLOAT fValue = 0.0f;
    switch (pInstance->GetFlags() & AModelInstance::FLAGS_LIGHTING_MODE)
    {
      case LIGHTING_AT_CREATION:
      case LIGHTING_FIXED: fValue = pHelper->m_bShadeSpheres ? pInstance->GetShadeValue() : pInstance->GetLightValue(); break;
      case LIGHTING_EVERY_FRAME: fValue = pHelper->GetValueAtPosition(vPosition); break;
      case LIGHTING_OWN_SECTION: fValue = pHelper->GetValueInSection(pInstance->GetSectionIndex(), vPosition); break;
      default: break;
    }
    pInstance->GetSceneObject()->SetShadeCoeff(fValue);
  }
}

void AInstanceLightingHelper::UpdateModelBlended(AModel* a_pModel)
{
  AInstanceLightingHelper* pHelper = GetSingleton();
  if (!pHelper || !a_pModel) return;
  // Shade and light results are mixed by the global coefficient. Both queries also use it as their
  // base, so with k = 0.5 and no sphere near, both give 0.5 and so does the mix. Inside a shade
  // sphere of value 0.6 alone, the result is 0.6 + (0.5 - 0.6) * 0.5 = 0.55.
  const TFLOAT k = pHelper->m_fShadeCoeff;
  TFLOAT fShade = 0.0f, fLight = 1.0f;
  for (TINT32 i = 0; i < a_pModel->GetNumInstances(); i++)
  {
    AModelInstance* pInstance = a_pModel->GetInstances()[i].Get();
    if (!pInstance || !pInstance->IsVisible() || !pInstance->GetSceneObject()) continue;
    TVector4 vPosition;
    pInstance->GetPosition(vPosition);
    switch (pInstance->GetFlags() & AModelInstance::FLAGS_LIGHTING_MODE)
    {
      case LIGHTING_AT_CREATION:
      case LIGHTING_FIXED:
        fShade = pInstance->GetShadeValue();
        fLight = pInstance->GetLightValue();
        break;
      case LIGHTING_EVERY_FRAME:
        // The kind must be selected before each query, and the light spheres stay selected
        // afterwards.
        pHelper->UseShadeSpheres();
        fShade = pHelper->GetValueAtPosition(vPosition);
        pHelper->UseLightSpheres();
        fLight = pHelper->GetValueAtPosition(vPosition);
        break;
      case LIGHTING_OWN_SECTION:
        pHelper->UseShadeSpheres();
        fShade = pHelper->GetValueInSection(pInstance->GetSectionIndex(), vPosition);
        pHelper->UseLightSpheres();
        fLight = pHelper->GetValueInSection(pInstance->GetSectionIndex(), vPosition);
        break;
      default: break;
    }
    pInstance->GetSceneObject()->SetShadeCoeff(fShade + (fLight - fShade) * k);
  }
}
