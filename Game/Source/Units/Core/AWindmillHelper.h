// The farm's wind-driven props: windmills whose tails turn into the wind
// while their blades spin, the weather vane, the water wheel and the barn
// sign that swings harder in heavy rain. Props out of view (and, with the
// distance limit, beyond the far distance) are not animated.
#pragma once

#include "Math/TMatrix44.h"
#include "Units/Core/ASimAnimModelHelper.h"

class ACollisionObjectMesh;
class AModelInstance;

class ABarnSign
{
public:
  ABarnSign() = default;

  AModelInstance* m_pInstance = TNULL;
  Vorlen::TFLOAT m_fPhase = 0.0f;
  Vorlen::TFLOAT m_fLastOffset = 0.0f;
  Vorlen::TFLOAT m_fSpeed = 1.5f;
  Vorlen::TFLOAT m_fAmplitude = 0.1f;
};

class AWindmillHelper : public ASimAnimModelHelper
{
public:
  static constexpr Vorlen::TINT32 MAX_NUM_WINDMILLS = 3;
  static constexpr Vorlen::TINT32 MAX_NUM_WEATHERVANES = 1;
  static constexpr Vorlen::TINT32 MAX_NUM_WATERWHEELS = 1;
  static constexpr Vorlen::TINT32 MAX_NUM_BARNSIGNS = 1;

  struct Windmill
  {
    AModelInstance* m_pBlades = TNULL;
    AModelInstance* m_pTail = TNULL;
    Vorlen::TFLOAT m_fScale = 1.0f;
    Vorlen::TINT32 m_iBladesBone = -1;
    Vorlen::TFLOAT m_fBladesAngle = 0.0f;
    Vorlen::TFLOAT m_fHeading = 0.0f;
    Vorlen::TFLOAT m_fTargetHeading = 0.0f;
  };

  struct WeatherVane
  {
    AModelInstance* m_pBase = TNULL;
    AModelInstance* m_pPointer = TNULL;
    Vorlen::TFLOAT m_fHeading = 0.0f;
    Vorlen::TFLOAT m_fTargetHeading = 0.0f;
    ACollisionObjectMesh* m_pCollision = TNULL;
  };

  struct WaterWheel
  {
    AModelInstance* m_pWheel = TNULL;
  };

  AWindmillHelper() = default;
  // Instances not released by OnDestroy stay.
  virtual ~AWindmillHelper() = default;

  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnDestroy() override;

  void AddWindmill(const char* a_szLocator, Vorlen::TFLOAT a_fScale, Vorlen::TFLOAT a_fFadeStart, Vorlen::TFLOAT a_fFadeEnd);
  void CreateCowTippingWindmill();
  void CreateBarnSign();
  // Two windmills, the vane, the water wheel and the barn sign.
  void CreateFarmObjects();
  void SetBarnSignAnimated(Vorlen::TBOOL a_bAnimated);
  // The barn sign's words are English: it is animated only for languages 0
  // and 1 (no locale: 1).
  static Vorlen::TBOOL IsBarnSignLanguage();
  void AnimateBarnSignForLanguage() { SetBarnSignAnimated(IsBarnSignLanguage()); }
  void SetLimitToFarDistance(Vorlen::TBOOL a_bLimit) { m_bLimitToFarDistance = a_bLimit; }
  Vorlen::TBOOL IsLimitedToFarDistance() const { return m_bLimitToFarDistance; }

  Vorlen::TINT32 GetNumWindmills() const { return m_iNumWindmills; }
  Windmill& GetWindmill(Vorlen::TINT32 a_iIndex) { return m_aWindmills[a_iIndex]; }
  Vorlen::TINT32 GetNumWeatherVanes() const { return m_iNumWeatherVanes; }
  WeatherVane& GetWeatherVane(Vorlen::TINT32 a_iIndex) { return m_aWeatherVanes[a_iIndex]; }
  Vorlen::TINT32 GetNumWaterWheels() const { return m_iNumWaterWheels; }
  WaterWheel& GetWaterWheel(Vorlen::TINT32 a_iIndex) { return m_aWaterWheels[a_iIndex]; }
  Vorlen::TINT32 GetNumBarnSigns() const { return m_iNumBarnSigns; }
  ABarnSign& GetBarnSign(Vorlen::TINT32 a_iIndex) { return m_aBarnSigns[a_iIndex]; }

  // Within the renderer's far distance of the current camera.
  static Vorlen::TBOOL IsWithinFarDistance(AModelInstance* a_pInstance);
  // Skin materials without high-detail lighting.
  static void DisableHDLighting(AModelInstance* a_pInstance);
  static void SetFadeDistances(AModelInstance* a_pInstance, Vorlen::TFLOAT a_fStart, Vorlen::TFLOAT a_fEnd);

  // Radians; shared by every windmill and vane.
  static Vorlen::TFLOAT ms_fWindDirection;

private:
  void CreateWindmill(Windmill& a_rWindmill, const char* a_szLocator, const char* a_szTail, const char* a_szBlades, Vorlen::TFLOAT a_fScale,
                      Vorlen::TFLOAT a_fFadeStart, Vorlen::TFLOAT a_fFadeEnd);
  void CreateWeatherVane(WeatherVane& a_rVane, const char* a_szLocator);
  void CreateWaterWheel(WaterWheel& a_rWheel, const char* a_szLocator);
  void CreateSign(ABarnSign& a_rSign, const char* a_szLocator);
  void UpdateWindmill(Windmill& a_rWindmill, Vorlen::TFLOAT a_fDeltaTime);
  void UpdateWeatherVane(WeatherVane& a_rVane, Vorlen::TFLOAT a_fDeltaTime);
  void UpdateWaterWheel(WaterWheel& a_rWheel, Vorlen::TFLOAT a_fDeltaTime);
  void UpdateBarnSign(ABarnSign& a_rSign, Vorlen::TFLOAT a_fDeltaTime);
  Vorlen::TBOOL ShouldAnimate(AModelInstance* a_pInstance) const;
  void DestroyWindmills();
  void DestroyWeatherVanes();
  void DestroyWaterWheels();
  void PopWindmill();
  void PopWeatherVane();
  void PopWaterWheel();
  void PopBarnSign();

  Vorlen::TINT32 m_iNumWindmills = 0;
  Windmill m_aWindmills[MAX_NUM_WINDMILLS];
  Vorlen::TINT32 m_iNumWeatherVanes = 0;
  WeatherVane m_aWeatherVanes[MAX_NUM_WEATHERVANES];
  Vorlen::TINT32 m_iNumWaterWheels = 0;
  WaterWheel m_aWaterWheels[MAX_NUM_WATERWHEELS];
  Vorlen::TINT32 m_iNumBarnSigns = 0;
  ABarnSign m_aBarnSigns[MAX_NUM_BARNSIGNS];
  Vorlen::TBOOL m_bLimitToFarDistance = TTRUE;
};
