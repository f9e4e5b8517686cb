/*
 * Places farm props at terrain locators and turns them a little on each update. Each kind lives in
 * a fixed array with a count: the create methods take the next slot, OnUpdate walks the used
 * slots, and OnDestroy releases the models and empties the slots from the end. A slot stays in use
 * even when its model could not be made, so the update code checks for null instances. Windmills
 * and the vane wander around one shared wind direction, while the water wheel turns steadily and
 * the sign swings with the weather. Most props are turned by applying a small rotation to their
 * current matrix, so the bookkeeping beside each must match what was applied.
 */
#include "Units/Core/AWindmillHelper.h"

#include "ARandom.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Animation/AAnimatableObjectType.h"
#include "Assets/AModelInstance.h"
#include "Assets/AModelRepos.h"
#include "Helpers/AWeatherManager.h"
#include "Physics/ACollisionObjectMesh.h"
#include "Render/TSceneObject.h"
#include "Services/ACameraService.h"
#include "Services/AReplayService.h"
#include "Terrain/ATerrainInterface.h"

#include <math.h>
#include "T2Locale/T2Locale.h"

using namespace Vorlen;

// About 0.45 degrees.
TFLOAT AWindmillHelper::ms_fWindDirection = 0.0078268f;

namespace {

constexpr TFLOAT kWindmillTwoPi = 6.2831855f;

// Null when there is no object manager or it does not know the type; callers must check.
AModelInstance* WindmillInstantiate(const char* a_szType)
{
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  AAnimatableObjectType* pType = pObjects ? pObjects->FindAnimatableObjectType(TPString8(a_szType)) : TNULL;
  return pType ? pType->InstantiateModel() : TNULL;
}

void WindmillLocatorMatrix(const char* a_szLocator, TMatrix44& a_rOut)
{
  // Identity is the starting value, so without a terrain the prop ends up at the origin,
  // unrotated.
  a_rOut = TMatrix44::IDENTITY;
  if (ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton()) pTerrain->GetLocatorTransform(a_szLocator, a_rOut);
}

TMatrix44 WindmillLocal(AModelInstance* a_pInstance)
{
  TMatrix44 oMatrix;
  a_pInstance->GetLocalMatrix(oMatrix);
  return oMatrix;
}

// Evenly signed range: 0.1 asks for a value from -0.1 to 0.1. Without a generator it is 0, so
// headings settle on the wind direction itself.
TFLOAT WindmillRandom(TFLOAT a_fRange)
{
  ARandom* pRandom = ARandom::GetSingleton();
  return pRandom ? pRandom->m_oRandom.GetFloatMinMax(-a_fRange, a_fRange) : 0.0f;
}

// Toward the target at the rate, clamped so the heading lands on it.
TFLOAT WindmillStep(TFLOAT a_fHeading, TFLOAT a_fTarget, TFLOAT a_fRate, TFLOAT a_fDeltaTime)
{
  // From heading 0 to target 0.1 at rate 0.0785398, a step of 1/30 s gives about 0.0026. With only
  // 0.001 left the step is cut to 0.001. Landing on the target matters because the callers pick a
  // new target when the two are equal.
  TFLOAT fStep = (a_fHeading >= a_fTarget ? -1.0f : 1.0f) * a_fRate * a_fDeltaTime;
  if (fabsf(fStep) > fabsf(a_fTarget - a_fHeading)) fStep = a_fTarget - a_fHeading;
  return fStep;
}

// Takes the pointer by reference and clears it, so a second call for the same slot does nothing.
void WindmillDestroy(AModelInstance*& a_rpInstance)
{
  if (a_rpInstance)
    if (AModelRepos* pRepos = AModelRepos::GetSingleton()) pRepos->DestroyModelInstance(a_rpInstance);
  a_rpInstance = TNULL;
}

}  // namespace

TBOOL AWindmillHelper::IsWithinFarDistance(AModelInstance* a_pInstance)
{
  ACameraService& rCameras = ACameraService::Get();
  const TMatrix44* pCamera = rCameras.GetCameraMatrix();
  // Without a camera or an instance there is nothing to measure, and the answer is that it is near
  // enough.
  if (!pCamera || !a_pInstance) return TTRUE;
  TVector4 vPosition;
  a_pInstance->GetPosition(vPosition);
  const TFLOAT fFar = rCameras.GetFarPlane();
  // The 4 is taken off the squared distance, so the margin in length is small: with a far plane of
  // 100 the limit is the root of 10004, about 100.02.
  return TVector4::DistanceSq(pCamera->GetTranslation(), vPosition) - 4.0f <= fFar * fFar;
}

void AWindmillHelper::DisableHDLighting(AModelInstance* a_pInstance)
{
  if (a_pInstance) a_pInstance->SetSkinMaterialsHDLighting(TFALSE);
}

void AWindmillHelper::SetFadeDistances(AModelInstance* a_pInstance, TFLOAT a_fStart, TFLOAT a_fEnd)
{
  TSceneObject* pObject = a_pInstance ? a_pInstance->GetSceneObject() : TNULL;
  if (!pObject) return;
  pObject->GetFadeDistances().Set(a_fStart, a_fEnd);
  // The reciprocal of the fade range: 80 to 100 gives 1 / 20 = 0.05. Start and end must differ, or
  // this divides by zero.
  pObject->GetFadeParams().x = 1.0f / (a_fEnd - a_fStart);
}

// Used for the vane's pointer, the water wheel and the sign. UpdateWindmill makes its own test,
// because a windmill has two models and either may be in view.
TBOOL AWindmillHelper::ShouldAnimate(AModelInstance* a_pInstance) const
{
  if (!a_pInstance || !a_pInstance->GetFlagBit1()) return TFALSE;
  return !m_bLimitToFarDistance || IsWithinFarDistance(a_pInstance);
}

void AWindmillHelper::AddWindmill(const char* a_szLocator, TFLOAT a_fScale, TFLOAT a_fFadeStart, TFLOAT a_fFadeEnd)
{
  if (!TVERIFY_TEXT(m_iNumWindmills < MAX_NUM_WINDMILLS, "m_iNumWindmills < MAX_NUM_WINDMILLS", "TASSERT")) return;
  // The count goes up before the models are made, so the slot is used whatever CreateWindmill
  // manages to create.
  CreateWindmill(m_aWindmills[m_iNumWindmills++], a_szLocator, "windmill_tail", "windmill_blades", a_fScale, a_fFadeStart, a_fFadeEnd);
}

void AWindmillHelper::CreateCowTippingWindmill()
{
  if (!TVERIFY_TEXT(m_iNumWindmills < MAX_NUM_WINDMILLS, "m_iNumWindmills < MAX_NUM_WINDMILLS", "TASSERT")) return;
  CreateWindmill(m_aWindmills[m_iNumWindmills++], "wmillcowtip", "windmillcowtip_tail", "windmillcowtip_blades", 1.0f, 80.0f, 100.0f);
  // The limit belongs to the whole helper: clearing it lets every prop here animate beyond the far
  // distance, not just this windmill.
  m_bLimitToFarDistance = TFALSE;
}

void AWindmillHelper::CreateBarnSign()
{
  if (!TVERIFY_TEXT(m_iNumBarnSigns < MAX_NUM_BARNSIGNS, "m_iNumBarnSigns < TARRAYSIZE( m_aBarnSigns )", "TASSERT")) return;
  CreateSign(m_aBarnSigns[m_iNumBarnSigns++], "loc_barnsign");
}

// Fills two of the three windmill slots and the only slot of each other kind, so a second call
// without OnDestroy in between would run into the checks.
void AWindmillHelper::CreateFarmObjects()
{
  AddWindmill("wmill_01", 1.0f, 80.0f, 100.0f);
  AddWindmill("wmill_02", 0.7f, 80.0f, 100.0f);
  if (TVERIFY_TEXT(m_iNumWeatherVanes < MAX_NUM_WEATHERVANES, "m_iNumWeatherVanes < MAX_NUM_WEATHERVANES", "TASSERT"))
    CreateWeatherVane(m_aWeatherVanes[m_iNumWeatherVanes++], "wvane_01");
  if (TVERIFY_TEXT(m_iNumWaterWheels < MAX_NUM_WATERWHEELS, "m_iNumWaterWheels < MAX_NUM_WATERWHEELS", "TASSERT"))
    CreateWaterWheel(m_aWaterWheels[m_iNumWaterWheels++], "wwheel");
  CreateBarnSign();
  // Set last, so it overrides a limit cleared earlier by CreateCowTippingWindmill.
  m_bLimitToFarDistance = TTRUE;
}

TBOOL AWindmillHelper::IsBarnSignLanguage()
{
  T2Locale* pLocale = T2Locale::GetSingleton();
  const TINT32 iLanguage = pLocale ? pLocale->GetLanguage() : 1;
  return iLanguage == 0 || iLanguage == 1;
}

void AWindmillHelper::SetBarnSignAnimated(TBOOL a_bAnimated)
{
  // Works through visibility: a hidden sign is skipped by OnUpdate, so hiding it also stops its
  // swing. Nothing happens before the sign exists.
  if (m_iNumBarnSigns > 0 && m_aBarnSigns[0].m_pInstance) m_aBarnSigns[0].m_pInstance->SetVisible(a_bAnimated);
}

// Builds the tail first, since the blades hang on one of its bones. Without a tail no blades are
// made; without blades the tail still stands and turns.
void AWindmillHelper::CreateWindmill(Windmill& a_rWindmill, const char* a_szLocator, const char* a_szTail, const char* a_szBlades, TFLOAT a_fScale,
                                     TFLOAT a_fFadeStart, TFLOAT a_fFadeEnd)
{
  // Kept because UpdateWindmill rebuilds the blades' matrix from the bone each time and has to
  // apply the scale again.
  a_rWindmill.m_fScale = a_fScale;
  a_rWindmill.m_pTail = WindmillInstantiate(a_szTail);
  DisableHDLighting(a_rWindmill.m_pTail);
  TMatrix44 oMatrix;
  WindmillLocatorMatrix(a_szLocator, oMatrix);
  oMatrix.RotateZ(ms_fWindDirection);
  // Equal heading and target make the first animated update choose a fresh target.
  a_rWindmill.m_fHeading = a_rWindmill.m_fTargetHeading = ms_fWindDirection;
  if (a_fScale != 1.0f) oMatrix.Scale(a_fScale);
  if (!a_rWindmill.m_pTail) return;
  a_rWindmill.m_pTail->SetTransform(oMatrix);
  a_rWindmill.m_pTail->SetVisible(TTRUE);
  SetFadeDistances(a_rWindmill.m_pTail, a_fFadeStart, a_fFadeEnd);

  // The same name serves twice: as the bone in the tail model and as the type of the blades model.
  a_rWindmill.m_iBladesBone = a_rWindmill.m_pTail->FindBoneID(TPString8(a_szBlades));
  a_rWindmill.m_pBlades = WindmillInstantiate(a_szBlades);
  if (!a_rWindmill.m_pBlades) return;
  TMatrix44 oBone = oMatrix;
  // A negative bone id means the bone was not found; the blades then start from the tail's own
  // matrix.
  if (a_rWindmill.m_iBladesBone >= 0) a_rWindmill.m_pTail->GetBoneWorldMatrix(a_rWindmill.m_iBladesBone, oBone);
  if (a_fScale != 1.0f) oBone.Scale(a_fScale);
  a_rWindmill.m_pBlades->SetTransform(oBone);
  a_rWindmill.m_pBlades->SetVisible(TTRUE);
  SetFadeDistances(a_rWindmill.m_pBlades, a_fFadeStart, a_fFadeEnd);
}

void AWindmillHelper::CreateWeatherVane(WeatherVane& a_rVane, const char* a_szLocator)
{
  a_rVane.m_pBase = WindmillInstantiate("weathervane_base");
  if (!a_rVane.m_pBase) return;
  DisableHDLighting(a_rVane.m_pBase);
  TMatrix44 oMatrix;
  WindmillLocatorMatrix(a_szLocator, oMatrix);
  a_rVane.m_pBase->SetTransform(oMatrix);
  a_rVane.m_pBase->SetVisible(TTRUE);
  // As with the windmill, one name stands for both the bone on the base and the pointer's model
  // type.
  const TINT32 iBone = a_rVane.m_pBase->FindBoneID(TPString8("weathervane_pointer"));
  a_rVane.m_pPointer = WindmillInstantiate("weathervane_pointer");
  if (a_rVane.m_pPointer)
  {
    TMatrix44 oBone = oMatrix;
    if (iBone >= 0) a_rVane.m_pBase->GetBoneWorldMatrix(iBone, oBone);
    // Only the pointer is turned into the wind; the base keeps the locator's orientation.
    oBone.RotateZ(ms_fWindDirection);
    a_rVane.m_pPointer->SetTransform(oBone);
    a_rVane.m_pPointer->SetVisible(TTRUE);
  }
  a_rVane.m_fHeading = a_rVane.m_fTargetHeading = ms_fWindDirection;
  // Built from the base alone, so the moving pointer has no part in it. The vane owns this object
  // until DestroyWeatherVanes deletes it.
  a_rVane.m_pCollision = new ACollisionObjectMesh;
  a_rVane.m_pCollision->CreateFromSceneObject(a_rVane.m_pBase->GetSceneObject());
}

void AWindmillHelper::CreateWaterWheel(WaterWheel& a_rWheel, const char* a_szLocator)
{
  a_rWheel.m_pWheel = WindmillInstantiate("waterwheel");
  if (!a_rWheel.m_pWheel) return;
  TMatrix44 oMatrix;
  WindmillLocatorMatrix(a_szLocator, oMatrix);
  a_rWheel.m_pWheel->SetTransform(oMatrix);
  a_rWheel.m_pWheel->SetVisible(TTRUE);
}

void AWindmillHelper::CreateSign(ABarnSign& a_rSign, const char* a_szLocator)
{
  AModelInstance* pInstance = WindmillInstantiate("barnsign");
  // On failure the slot already counted by CreateBarnSign keeps its null instance, which OnUpdate
  // and SetBarnSignAnimated both test for.
  if (!TVERIFY_TEXT(TNULL != pInstance, "TNULL != pModelType", "TASSERT")) return;
  a_rSign.m_pInstance = pInstance;
  TMatrix44 oMatrix;
  WindmillLocatorMatrix(a_szLocator, oMatrix);
  pInstance->SetTransform(oMatrix);
  pInstance->SetVisible(TTRUE);
}

TBOOL AWindmillHelper::OnUpdate(TFLOAT a_fDeltaTime)
{
  for (TINT32 i = m_iNumWindmills - 1; i >= 0; i--) UpdateWindmill(m_aWindmills[i], a_fDeltaTime);
  for (TINT32 i = m_iNumWeatherVanes - 1; i >= 0; i--) UpdateWeatherVane(m_aWeatherVanes[i], a_fDeltaTime);
  for (TINT32 i = m_iNumWaterWheels - 1; i >= 0; i--) UpdateWaterWheel(m_aWaterWheels[i], a_fDeltaTime);
  for (TINT32 i = m_iNumBarnSigns - 1; i >= 0; i--)
  {
    ABarnSign& rSign = m_aBarnSigns[i];
    if (rSign.m_pInstance && rSign.m_pInstance->IsVisible()) UpdateBarnSign(rSign, a_fDeltaTime);
  }
  // Runs on every update, whether or not this helper holds any props.
  AReplayService::Get().SpinReplayMarkers(a_fDeltaTime);
  return TTRUE;
}

void AWindmillHelper::UpdateWindmill(Windmill& a_rWindmill, TFLOAT a_fDeltaTime)
{
  AModelInstance* pTail = a_rWindmill.m_pTail;
  // Tail or blades in view is enough, as one can be on screen while the other is not.
  const TBOOL bInView = (pTail && pTail->GetFlagBit1()) || (a_rWindmill.m_pBlades && a_rWindmill.m_pBlades->GetFlagBit1());
  if (!pTail || !bInView || (m_bLimitToFarDistance && !IsWithinFarDistance(pTail)))
  {
    a_rWindmill.m_fHeading = a_rWindmill.m_fTargetHeading = ms_fWindDirection;
    return;
  }
  // A new target is drawn only once the old one is reached, up to 0.1 radians either side of the
  // wind. This makes the tail drift to and fro instead of jittering.
  if (a_rWindmill.m_fTargetHeading == a_rWindmill.m_fHeading) a_rWindmill.m_fTargetHeading = ms_fWindDirection + WindmillRandom(0.1f);
  // The rate is about 4.5 degrees a second; the widest swing, 0.2 radians, takes roughly 2.5
  // seconds.
  const TFLOAT fStep = WindmillStep(a_rWindmill.m_fHeading, a_rWindmill.m_fTargetHeading, 0.0785398f, a_fDeltaTime);
  TMatrix44 oTail = WindmillLocal(pTail);
  oTail.RotateZ(fStep);
  pTail->SetTransform(oTail);
  a_rWindmill.m_fHeading += fStep;

  // The blades turn half a revolution a second whatever the wind.
  a_rWindmill.m_fBladesAngle = fmodf(3.1415927f * a_fDeltaTime + a_rWindmill.m_fBladesAngle, kWindmillTwoPi);
  if (!a_rWindmill.m_pBlades) return;
  TMatrix44 oBone = oTail;
  // Read after the tail's SetTransform, so the blades follow the tail's heading of this update.
  if (a_rWindmill.m_iBladesBone >= 0) pTail->GetBoneWorldMatrix(a_rWindmill.m_iBladesBone, oBone);
  // The bone matrix is fresh each time, so the whole accumulated angle is applied here, unlike the
  // tail, which is turned by its step alone.
  oBone.RotateY(-a_rWindmill.m_fBladesAngle);
  if (a_rWindmill.m_fScale != 1.0f) oBone.Scale(a_rWindmill.m_fScale);
  a_rWindmill.m_pBlades->SetTransform(oBone);
}

void AWindmillHelper::UpdateWeatherVane(WeatherVane& a_rVane, TFLOAT a_fDeltaTime)
{
  AModelInstance* pPointer = a_rVane.m_pPointer;
  if (!ShouldAnimate(pPointer))
  {
    a_rVane.m_fHeading = a_rVane.m_fTargetHeading = ms_fWindDirection;
    return;
  }
  // Half the windmill's spread but four times its rate (about 18 degrees a second), so the pointer
  // moves in shorter, quicker turns.
  if (a_rVane.m_fTargetHeading == a_rVane.m_fHeading) a_rVane.m_fTargetHeading = ms_fWindDirection + WindmillRandom(0.05f);
  const TFLOAT fStep = WindmillStep(a_rVane.m_fHeading, a_rVane.m_fTargetHeading, 0.31415927f, a_fDeltaTime);
  TMatrix44 oPointer = WindmillLocal(pPointer);
  oPointer.RotateZ(fStep);
  pPointer->SetTransform(oPointer);
  a_rVane.m_fHeading += fStep;
}

void AWindmillHelper::UpdateWaterWheel(WaterWheel& a_rWheel, TFLOAT a_fDeltaTime)
{
  if (!ShouldAnimate(a_rWheel.m_pWheel)) return;
  TMatrix44 oWheel = WindmillLocal(a_rWheel.m_pWheel);
  // An eighth of a turn a second, so a full turn takes 8 seconds. The matrix itself holds the
  // wheel's angle; no other state is kept.
  oWheel.RotateX(-0.7853982f * a_fDeltaTime);
  a_rWheel.m_pWheel->SetTransform(oWheel);
}

void AWindmillHelper::UpdateBarnSign(ABarnSign& a_rSign, TFLOAT a_fDeltaTime)
{
  if (!ShouldAnimate(a_rSign.m_pInstance)) return;
  AWeatherManager* pWeather = AWeatherManager::GetSingleton();
  if (pWeather && pWeather->IsHeavyRain())
  {
    // Speed and amplitude ramp together: 1.5 to 4.5 and 0.1 to 0.3 both take 2/3 of a second in
    // heavy rain.
    if (a_rSign.m_fSpeed < 4.5f) a_rSign.m_fSpeed = fminf(a_rSign.m_fSpeed + 4.5f * a_fDeltaTime, 4.5f);
    if (a_rSign.m_fAmplitude < 0.3f) a_rSign.m_fAmplitude = fminf(a_rSign.m_fAmplitude + 0.3f * a_fDeltaTime, 0.3f);
  }
  else
  {
    // Calming down is slower: both need 2 seconds to get back to 1.5 and 0.1. The clamps stop the
    // values from overshooting their ends.
    if (a_rSign.m_fSpeed > 1.5f) a_rSign.m_fSpeed = fmaxf(a_rSign.m_fSpeed - 1.5f * a_fDeltaTime, 1.5f);
    if (a_rSign.m_fAmplitude > 0.1f) a_rSign.m_fAmplitude = fmaxf(a_rSign.m_fAmplitude - 0.1f * a_fDeltaTime, 0.1f);
  }
  a_rSign.m_fPhase += a_fDeltaTime * a_rSign.m_fSpeed;
  // Taking off a full turn leaves the sine unchanged and keeps the phase from growing without end.
  if (a_rSign.m_fPhase > kWindmillTwoPi) a_rSign.m_fPhase -= kWindmillTwoPi;
  const TFLOAT fOffset = sinf(a_rSign.m_fPhase) * a_rSign.m_fAmplitude;
  // The matrix already holds the previous offset, so only the difference is applied. Going from 0
  // to 0.05 turns by -0.05, then back to 0.03 by 0.02, which leaves -0.03: the total is always the
  // negated current offset.
  const TFLOAT fDelta = a_rSign.m_fLastOffset - fOffset;
  a_rSign.m_fLastOffset = fOffset;
  TMatrix44 oSign = WindmillLocal(a_rSign.m_pInstance);
  oSign.RotateY(fDelta);
  a_rSign.m_pInstance->SetTransform(oSign);
}

void AWindmillHelper::OnDestroy()
{
  DestroyWindmills();
  DestroyWeatherVanes();
  DestroyWaterWheels();
  // Goes backwards because PopBarnSign clears the last used slot, which has to be the one just
  // released.
  for (TINT32 i = m_iNumBarnSigns - 1; i >= 0; i--)
  {
    WindmillDestroy(m_aBarnSigns[i].m_pInstance);
    PopBarnSign();
  }
}

void AWindmillHelper::DestroyWindmills()
{
  for (TINT32 i = m_iNumWindmills - 1; i >= 0; i--)
  {
    WindmillDestroy(m_aWindmills[i].m_pBlades);
    WindmillDestroy(m_aWindmills[i].m_pTail);
    PopWindmill();
  }
}

void AWindmillHelper::DestroyWeatherVanes()
{
  for (TINT32 i = m_iNumWeatherVanes - 1; i >= 0; i--)
  {
    WeatherVane& rVane = m_aWeatherVanes[i];
    if (rVane.m_pCollision)
    {
      // The collision object goes before the base model whose scene object it was built from. Its
      // pointer is left as it is until PopWeatherVane resets the slot.
      rVane.m_pCollision->Disable();
      delete rVane.m_pCollision;
    }
    WindmillDestroy(rVane.m_pBase);
    WindmillDestroy(rVane.m_pPointer);
    PopWeatherVane();
  }
}

void AWindmillHelper::DestroyWaterWheels()
{
  for (TINT32 i = m_iNumWaterWheels - 1; i >= 0; i--)
  {
    WindmillDestroy(m_aWaterWheels[i].m_pWheel);
    PopWaterWheel();
  }
}

void AWindmillHelper::PopWindmill()
{
  // Overwrites the slot with defaults and releases nothing, so both models must have been
  // destroyed first. The count must be above zero, as it is lowered before it is used as the
  // index.
  m_aWindmills[--m_iNumWindmills] = Windmill();
}

void AWindmillHelper::PopWeatherVane()
{
  m_aWeatherVanes[--m_iNumWeatherVanes] = WeatherVane();
}

void AWindmillHelper::PopWaterWheel()
{
  m_aWaterWheels[--m_iNumWaterWheels] = WaterWheel();
}

void AWindmillHelper::PopBarnSign()
{
  // Also puts speed and amplitude back to their calm values, 1.5 and 0.1, for the next sign in
  // this slot.
  m_aBarnSigns[--m_iNumBarnSigns] = ABarnSign();
}
