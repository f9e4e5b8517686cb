// Shade coefficients of the world's model instances. The terrain carries
// lighting spheres as locators: "sphereshade" spheres raise the coefficient
// of what stands inside them toward their own value while the global
// coefficient (set by the time of day) is low, "spherelight" spheres lower
// it toward theirs while it is high. Each visible instance takes, by its
// lighting mode, fixed values or the spheres around it, every frame.
#pragma once

#include "Core/Types.h"
#include "Math/TVector4.h"
#include "Vorlen/TSingleton.h"

class AModel;
class ATerrainLocatorList;

class AInstanceLightingHelper : public Vorlen::TSingleton<AInstanceLightingHelper>
{
public:
  // Room for that many spheres of each kind.
  explicit AInstanceLightingHelper(Vorlen::TINT32 a_iMaxSpheres);
  ~AInstanceLightingHelper();
  AInstanceLightingHelper(const AInstanceLightingHelper&) = delete;
  AInstanceLightingHelper& operator=(const AInstanceLightingHelper&) = delete;

  // The spheres of the terrain's locator list, per terrain section; gone
  // again (all of them, whatever the list).
  void CreateSpheres(ATerrainLocatorList* a_pList);
  void DestroySpheres(ATerrainLocatorList* a_pList);

  // Sets the shade coefficient of every visible model instance.
  void Update();

  // Over all spheres of the kind, from the base 0 (shade) or 1 (light).
  // Both leave their kind selected.
  Vorlen::TFLOAT GetShadeValue(const Vorlen::TVector4& a_rPosition);
  Vorlen::TFLOAT GetLightValue(const Vorlen::TVector4& a_rPosition);

  Vorlen::TFLOAT GetShadeCoeff() const { return m_fShadeCoeff; }
  void SetShadeCoeff(Vorlen::TFLOAT a_fShadeCoeff) { m_fShadeCoeff = a_fShadeCoeff; }

  Vorlen::TINT32 GetMaxNumSpheres() const { return m_iMaxSpheres; }
  Vorlen::TINT32 GetNumShadeSpheres() const { return m_iNumShadeSpheres; }
  Vorlen::TINT32 GetNumLightSpheres() const { return m_iNumLightSpheres; }
  Vorlen::TINT32 GetNumSections() const { return m_iNumSections; }
  // The spheres of one section: [first, end); (-1, -1) without any.
  void GetShadeRange(Vorlen::TINT32 a_iSection, Vorlen::TINT32& a_riFirst, Vorlen::TINT32& a_riEnd) const;
  void GetLightRange(Vorlen::TINT32 a_iSection, Vorlen::TINT32& a_riFirst, Vorlen::TINT32& a_riEnd) const;
  Vorlen::TBOOL WasFound() const { return m_bFound; }

private:
  struct Range
  {
    Vorlen::TINT32 iFirst;
    Vorlen::TINT32 iEnd;
  };

  void UseShadeSpheres();
  void UseLightSpheres();
  Vorlen::TFLOAT GetValueInRange(Vorlen::TINT32 a_iFirst, Vorlen::TINT32 a_iEnd, const Vorlen::TVector4& a_rPosition);
  Vorlen::TFLOAT GetValueInSection(Vorlen::TINT32 a_iSection, const Vorlen::TVector4& a_rPosition);
  Vorlen::TFLOAT GetValueAtPosition(const Vorlen::TVector4& a_rPosition);
  Vorlen::TFLOAT GetAllWithBase(Vorlen::TFLOAT a_fBase, const Vorlen::TVector4& a_rPosition);
  void AddSphere(Vorlen::TBOOL a_bShade, const Vorlen::TVector4& a_rSphere, Vorlen::TFLOAT a_fValue, Vorlen::TINT32 a_iSection);
  static void UpdateModel(AModel* a_pModel);
  static void UpdateModelBlended(AModel* a_pModel);

  Vorlen::TINT32 m_iMaxSpheres;
  Vorlen::TINT32 m_iNumShadeSpheres;
  Vorlen::TVector4* m_pShadeSpheres;
  Vorlen::TFLOAT* m_pShadeValues;
  Vorlen::TINT32 m_iNumLightSpheres;
  Vorlen::TVector4* m_pLightSpheres;
  Vorlen::TFLOAT* m_pLightValues;
  Vorlen::TFLOAT m_fShadeCoeff;
  Vorlen::TINT32 m_iNumSpheres;
  Vorlen::TVector4* m_pSpheres;
  Vorlen::TFLOAT* m_pValues;
  Range* m_pRanges;
  Vorlen::TBOOL m_bShadeSpheres;
  Vorlen::TBOOL m_bFound;
  Vorlen::TINT32 m_iNumSections;
  Range* m_pShadeRanges;
  Range* m_pLightRanges;
};
