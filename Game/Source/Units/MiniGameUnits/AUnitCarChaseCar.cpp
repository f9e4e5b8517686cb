/*
 * Assembles a car from a body model and separate wheel, passenger and light objects, and moves
 * them together from the matrix of its steer. The car kind chosen in OnSpawn decides the wheel
 * type, the first headlight bone, the sirens and who rides along. Bones are looked up before
 * lights are made, since lights attach to bones. Each update of a visible car runs sound and wheel
 * effects, then placement, then the brake and reversing lights. Missing bones, effect types and
 * sound handles are held as -1, and missing objects as null, which the methods test for.
 */
#include "Units/MiniGameUnits/AUnitCarChaseCar.h"

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Animation/AAnimatableObjectType.h"
#include "Assets/AModelInstance.h"
#include "Physics/APhysicsCar.h"
#include "Player/APlayerProfileManager.h"
#include "Render/TSkeletonInstance.h"
#include "Services/AEffectService.h"
#include "Services/ASoundService.h"
#include "UnitMovement/Steering/ARacingCarSteer.h"
#include "Units/Core/AUnitManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AUnitCarChaseCar, AAnimatedUnit, 0, 1)

const AUnitCarChaseCar::RumbleRecord AUnitCarChaseCar::ms_oRumble = {0.8f, 0.0f, 0.0f, 0.4f, 0.0f, 1.0f, 1.0f, 1};

namespace {

// Indexed by CarKind, so the order must follow the enum: player, police, chased.
const char* const kCarWheelTypes[] = {"carwheel_truck", "carwheel_cop", "carwheel_pellow"};
// Wheels 0 to 3.
const char* const kCarWheelBones[] = {"wheel03", "wheel04", "wheel01", "wheel02"};

// Decided by the name of the object type and not by the car kind. LookUpBones and UpdateLights
// both ask here, so they agree on which cars have these lights.
TBOOL CarHasReversingLights(AAnimatedUnit* a_pUnit)
{
  AAnimatableObjectType* pType = a_pUnit->GetAnimatableObjectType();
  if (!pType) return TFALSE;
  const TPString8& rName = pType->GetName();
  return rName == TPString8("carchasecar1") || rName == TPString8("carchasecar3");
}

}  // namespace

// Slots begin as null or -1 because the create and release helpers test them before use. The kind
// begins as KIND_CHASED, which OnSpawn keeps when the model index is outside 0 to 2.
AUnitCarChaseCar::AUnitCarChaseCar()
    : m_iRaceCounterA(0),
      m_iRaceCounterB(0),
      m_iFinishPosition(0),
      m_eRaceState(RACE_NONE),
      m_iEngineLoopHandle(-1),
      m_iEngineHandle(-1),
      m_iIdleHandle(-1),
      m_iLandHandle(-1),
      m_iImpactHandle(-1),
      m_iSkidHandle(-1),
      m_iSirenHandle(-1),
      m_iSquealHandle(-1),
      m_fEnginePitch(0.0f),
      m_iBaseBone(-1),
      m_eCarKind(KIND_CHASED),
      m_iHeadlightEffect(-1),
      m_iTaillightEffect(-1),
      m_iSirenEffect(-1),
      m_iSparksEffect(-1),
      m_iRaceWord(0),
      m_eDriveMode(DRIVE_NONE),
      m_iMapIcon(-1),
      m_bWheelEffects(TFALSE),
      m_iStartHandle(-1),
      m_iGearHandle(-1),
      m_eEngineState(ENGINE_OFF),
      m_iLastGear(1),
      m_iEngineCue(-1),
      m_pGlowObject(TNULL),
      m_bWinner(TFALSE),
      m_fTopSpeed(0.0f),
      m_iDustEffect(-1),
      m_iGrassEffect(-1),
      m_iGravelHandle(-1),
      m_bDriveReady(TFALSE),
      m_iWheelsOnGround(0)
{
  for (TINT32 i = 0; i < NUM_WHEELS; i++)
  {
    m_apWheel[i] = TNULL;
    m_aiWheelBone[i] = -1;
    m_avSkidPoint[i] = TVector4(0.0f, 0.0f, 0.0f, 0.0f);
    m_afSkidU[i] = 0.0f;
    m_afSkidWidth[i] = SKID_WIDTH;
    m_aiSkidObject[i] = -1;
    m_afDustTimer[i] = 0.0f;
    m_afGrassTimer[i] = 0.0f;
  }
  for (AAnimatableObject*& rpSeat : m_apPassenger) rpSeat = TNULL;
  for (TINT32 i = 0; i < 2; i++)
  {
    m_apHeadlight[i] = m_apTaillight[i] = m_apBrakeLight[i] = m_apReverseLight[i] = m_apSiren[i] = TNULL;
    m_aiHeadlightBone[i] = m_aiTaillightBone[i] = m_aiBrakeBone[i] = m_aiReverseBone[i] = -1;
    m_aiRaceWord[i] = 0;
  }
  for (TINT32& rWord : m_aiRaceWordTail) rWord = 0;
}

AUnitCarChaseCar::~AUnitCarChaseCar()
{
  // The glow viewport is fetched and tested here, as there may be none when the car is destroyed.
  if (m_pGlowObject)
    if (AGlowViewport* pGlow = AGlowViewport::GetSingleton()) pGlow->RemoveGlowObject(m_pGlowObject);
}

TBOOL AUnitCarChaseCar::OnSpawn(const AUnitSpawnParams& a_rParams)
{
  // Set before the base spawn because the steer reads the kind when it sets its car up.
  if (a_rParams.m_iModelIndex >= KIND_PLAYER && a_rParams.m_iModelIndex <= KIND_CHASED) m_eCarKind = a_rParams.m_iModelIndex;
  if (!AAnimatedUnit::OnSpawn(a_rParams)) return TFALSE;
  AddFlags(STATE_UPDATE_COMPONENTS | STATE_MOVEMENT);
  AEffectService& rEffects = AEffectService::Get();
  // Effect types are looked up once per spawn and kept. LightOn ignores a negative type, so a
  // missing light effect leaves the car unlit.
  m_iHeadlightEffect = rEffects.FindEffectType("car_headlight");
  m_iTaillightEffect = rEffects.FindEffectType("car_taillight");
  m_iSirenEffect = rEffects.FindEffectType("car_copsiren");
  m_iSparksEffect = rEffects.FindEffectType("carsparks");
  m_iDustEffect = rEffects.FindEffectType("dustpuffsmall");
  m_iGrassEffect = rEffects.FindEffectType("grasswalk");
  for (AAnimatableObject*& rpWheel : m_apWheel)
  {
    rpWheel = CreateObject(kCarWheelTypes[m_eCarKind]);
    if (rpWheel) rpWheel->SetVisible(TTRUE, TTRUE);
  }
  // Must come before SetUpLights, which hands these bone ids to the effects.
  LookUpBones();
  ASteer* pSteer = GetSteer();
  // With a steer of another class the top speed keeps its earlier value, which is 0 after
  // construction.
  if (pSteer && pSteer->IsA(&TGetClass(ARacingCarSteer))) m_fTopSpeed = static_cast<ARacingCarSteer*>(pSteer)->GetMaxSpeed();
  SetUpLights();
  return TTRUE;
}

void AUnitCarChaseCar::OnDespawn()
{
  ReleaseLights();
  for (AAnimatableObject*& rpWheel : m_apWheel)
  {
    if (rpWheel) rpWheel->SetVisible(TFALSE, TTRUE);
    DestroyObject(rpWheel);
  }
  if (m_apPassenger[0]) m_apPassenger[0]->SetVisible(TFALSE, TTRUE);
  // DestroyObject takes each slot by reference and clears it, so no pointer to a destroyed
  // passenger stays behind.
  for (AAnimatableObject*& rpSeat : m_apPassenger) DestroyObject(rpSeat);
  AAnimatedUnit::OnDespawn();
}

// Gives null when there is no object manager or the type name is unknown; callers test the result.
AAnimatableObject* AUnitCarChaseCar::CreateObject(const char* a_szType)
{
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  AAnimatableObjectType* pType = pObjects ? pObjects->FindAnimatableObjectType(TPString8(a_szType)) : TNULL;
  return pType ? pObjects->CreateAnimatableObject(pType, TNULL, 0) : TNULL;
}

void AUnitCarChaseCar::DestroyObject(AAnimatableObject*& a_rpObject)
{
  if (a_rpObject)
    if (AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton()) pObjects->DestroyAnimatableObject(a_rpObject);
  // Cleared even when the manager is gone, so the slot can be filled or destroyed again without
  // touching the old object.
  a_rpObject = TNULL;
}

void AUnitCarChaseCar::LookUpBones()
{
  AModelInstance* pModel = GetModelInstance();
  // Without a model each lookup gives -1, which GetBoneMatrix and GetWheelMatrix treat as a
  // missing bone.
  auto fnBone = [pModel](const char* a_szName) { return pModel ? pModel->FindBoneID(TPString8(a_szName)) : -1; };
  // The index is shared with the physics wheels: GetWheelMatrix uses the same number for bone,
  // object and vehicle wheel, so the name table must keep its order.
  for (TINT32 i = 0; i < NUM_WHEELS; i++) m_aiWheelBone[i] = fnBone(kCarWheelBones[i]);
  m_iBaseBone = fnBone("base_bone");
  m_aiHeadlightBone[0] = fnBone(m_eCarKind == KIND_PLAYER ? "headight_01" : "headight_02");
  m_aiHeadlightBone[1] = fnBone("headight_04");
  // Tail and brake lights share their bones and their effect type, so braking adds a second effect
  // at the same spot.
  m_aiTaillightBone[0] = m_aiBrakeBone[0] = fnBone("rearlight_1");
  m_aiTaillightBone[1] = m_aiBrakeBone[1] = fnBone("rearlight_04");
  const TBOOL bReversing = CarHasReversingLights(this);
  m_aiReverseBone[0] = bReversing ? fnBone("rearlight_02") : -1;
  m_aiReverseBone[1] = bReversing ? fnBone("rearlight_05") : -1;
}

// Fills only empty slots, so it can be called on each update without piling up effects. Both
// arrays must hold two entries.
void AUnitCarChaseCar::LightOn(AParticleEffect** a_ppEffects, const TINT32* a_piBones, TINT32 a_iType)
{
  if (a_iType < 0) return;
  AEffectService& rEffects = AEffectService::Get();
  for (TINT32 i = 0; i < 2; i++)
  {
    if (a_ppEffects[i]) continue;
    a_ppEffects[i] = rEffects.CreateEffect(a_iType, TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(0.0f, 0.0f, -1.0f, 0.0f));
    if (a_ppEffects[i] && GetModelInstance()) rEffects.AttachEffect(a_ppEffects[i], GetModelInstance(), a_piBones[i], 0, 0x8);
  }
}

void AUnitCarChaseCar::LightOff(AParticleEffect** a_ppEffects)
{
  for (TINT32 i = 0; i < 2; i++)
  {
    if (a_ppEffects[i]) AEffectService::Get().DestroyEffect(a_ppEffects[i]);
    // An empty slot is what lets LightOn create the effect again.
    a_ppEffects[i] = TNULL;
  }
}

// Covers the lights that stay on while the car is shown. Brake and reversing lights depend on
// drive mode and gear and are left to UpdateLights.
void AUnitCarChaseCar::SetUpLights()
{
  LightOn(m_apHeadlight, m_aiHeadlightBone, m_iHeadlightEffect);
  LightOn(m_apTaillight, m_aiTaillightBone, m_iTaillightEffect);
  if (m_eCarKind != KIND_POLICE) return;
  // These bones are needed only for this call, so they are not kept in members as the other light
  // bones are.
  const TINT32 aiSirenBones[2] = {GetModelInstance() ? GetModelInstance()->FindBoneID(TPString8("siren_01")) : -1,
                                  GetModelInstance() ? GetModelInstance()->FindBoneID(TPString8("siren_02")) : -1};
  LightOn(m_apSiren, aiSirenBones, m_iSirenEffect);
}

void AUnitCarChaseCar::ReleaseLights()
{
  LightOff(m_apHeadlight);
  LightOff(m_apTaillight);
  LightOff(m_apBrakeLight);
  LightOff(m_apReverseLight);
  LightOff(m_apSiren);
}

// Hiding destroys the light effects and showing creates new ones. Showing a car that is already
// lit adds none, and brake and reversing lights return with the next UpdateLights.
void AUnitCarChaseCar::SetVisible(TBOOL a_bVisible)
{
  for (AAnimatableObject* pSeat : m_apPassenger)
    if (pSeat) pSeat->SetVisible(a_bVisible, TTRUE);
  for (AAnimatableObject* pWheel : m_apWheel)
    if (pWheel) pWheel->SetVisible(a_bVisible, TTRUE);
  if (a_bVisible)
    SetUpLights();
  else
    ReleaseLights();
  // The physics vehicle is switched along with the visibility, so a hidden car's vehicle is
  // inactive.
  if (APhysicsVehicle* pVehicle = GetVehicle()) pVehicle->SetActive(a_bVisible);
  AAnimatedUnit::SetVisible(a_bVisible);
}

// The seat must be 0 to 2, since it indexes the name table unchecked. A chased car with variant 5
// and gender 0 seats jr_americanmcar, jr_marekcar and jr_dunmorecar; with variant 8 it has
// car_brodie alone, and with variant 0 jr_dunmorecar alone.
const char* AUnitCarChaseCar::PassengerType(TINT32 a_iKind, TINT32 a_iVariant, TINT32 a_iGender, TINT32 a_iSeat)
{
  if (a_iKind == KIND_POLICE) return TNULL;
  if (a_iKind == KIND_PLAYER) return a_iSeat == 0 ? (a_iGender == 1 ? "car_american_f" : "car_american_m") : TNULL;
  if (a_iVariant > 7) return a_iSeat == 0 ? "car_brodie" : TNULL;
  if (a_iVariant == 4 || a_iVariant == 5 || a_iVariant == 7)
  {
    const char* const aszSeats[] = {a_iGender != 0 ? "jr_americanfcar" : "jr_americanmcar", "jr_marekcar", "jr_dunmorecar"};
    return aszSeats[a_iSeat];
  }
  if (a_iVariant == 6) return a_iSeat == 0 ? (a_iGender != 0 ? "jr_americanfcar" : "jr_americanmcar") : TNULL;
  return a_iSeat == 0 ? "jr_dunmorecar" : TNULL;
}

void AUnitCarChaseCar::SetupPassengers(TINT32 a_iVariant)
{
  if (m_eCarKind == KIND_POLICE) return;
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  // Without a profile manager the gender is 0, which selects the male models.
  const TINT32 iGender = pProfiles ? pProfiles->GetMainGender() : 0;
  const char* const aszIdle[] = {"idle", "idle", "idle1"};
  for (TINT32 iSeat = 0; iSeat < NUM_PASSENGERS; iSeat++)
  {
    // The old passenger goes before the new type is known, so calling this again replaces everyone
    // and a seat without a type ends up empty.
    DestroyObject(m_apPassenger[iSeat]);
    const char* szType = PassengerType(m_eCarKind, a_iVariant, iGender, iSeat);
    if (!szType) continue;
    AAnimatableObject* pSeat = CreateObject(szType);
    m_apPassenger[iSeat] = pSeat;
    if (!pSeat) continue;
    pSeat->SetVisible(TTRUE, TTRUE);
    const TINT32 iSwaps = pSeat->GetType() ? pSeat->GetType()->GetNumTextureSwaps() : 0;
    // Only the first seat wears the player's costume, and only if its type has more than one
    // texture swap.
    if (iSeat == 0 && iSwaps > 1)
    {
      TINT32 iCostume = pProfiles ? pProfiles->GetMainCostume() : 0;
      // The costume is clamped to the swaps the type has: with three swaps, 5 becomes 2 and -1
      // becomes 0.
      iCostume = iCostume < 0 ? 0 : (iCostume > iSwaps - 1 ? iSwaps - 1 : iCostume);
      pSeat->ApplyTextureSwap(iCostume, TFALSE);
    }
    pSeat->QueueAnimation(TPString8(aszIdle[iSeat]));
  }
}

ARacingCarSteer* AUnitCarChaseCar::GetRacingSteer() const
{
  ASteer* pSteer = GetSteer();
  TASSERT(pSteer && pSteer->IsA(&TGetClass(ARacingCarSteer)));
  return pSteer && pSteer->IsA(&TGetClass(ARacingCarSteer)) ? static_cast<ARacingCarSteer*>(pSteer) : TNULL;
}

// Tests the steer itself and does not go through GetRacingSteer, so a car with another steer, or
// none, gives null without an assert.
APhysicsVehicle* AUnitCarChaseCar::GetVehicle() const
{
  ASteer* pSteer = GetSteer();
  if (!pSteer || !pSteer->IsA(&TGetClass(ARacingCarSteer))) return TNULL;
  return static_cast<ARacingCarSteer*>(pSteer)->GetPhysicsCar();
}

// Puts the race, sound and wheel state back to a starting point while keeping the car's objects,
// bones and lights. The race state becomes RACE_NONE, so the engine sound is not updated again
// until SetRaceState sets RACE_RACING.
void AUnitCarChaseCar::ResetForRace()
{
  m_iRaceCounterA = m_iRaceCounterB = 5;
  m_iFinishPosition = 0;
  m_eRaceState = RACE_NONE;
  m_eDriveMode = DRIVE_NONE;
  m_iRaceWord = 0;
  m_aiRaceWord[0] = m_aiRaceWord[1] = 0;
  for (TINT32& rWord : m_aiRaceWordTail) rWord = 0;
  // The constructor leaves this off, and UpdateComponents skips the wheel effects while it is
  // false.
  m_bWheelEffects = TTRUE;
  m_fEnginePitch = 0.0f;
  StopSounds();
  ASoundService& rSound = ASoundService::Get();
  // A handle of -1 means no cue, so it is not passed on. All three are cleared afterwards, so a
  // second reset does not stop the same cue again.
  if (m_iStartHandle != -1) rSound.StopCue(m_iStartHandle);
  if (m_iGearHandle != -1) rSound.StopCue(m_iGearHandle);
  if (m_iSirenHandle != -1) rSound.StopCue(m_iSirenHandle);
  m_iStartHandle = m_iGearHandle = m_iSirenHandle = -1;
  m_bDriveReady = TFALSE;
  if (APhysicsVehicle* pVehicle = GetVehicle()) pVehicle->SetMaxThrottle(1.0f);
  // StartEngine acts only while the engine is off, so this lets it run again for the next race.
  m_eEngineState = ENGINE_OFF;
  for (TINT32 i = 0; i < NUM_WHEELS; i++)
  {
    m_avSkidPoint[i] = TVector4(0.0f, 0.0f, 0.0f, 0.0f);
    m_afSkidU[i] = 0.0f;
    m_aiSkidObject[i] = -1;
    m_afSkidWidth[i] = SKID_WIDTH;
    m_afDustTimer[i] = m_afGrassTimer[i] = 0.0f;
  }
}

// The bone transform is relative to the model, and multiplying by the body matrix brings it into
// the world. Without a skeleton or a valid bone the body matrix itself is returned, so the part
// sits at the car's origin.
TMatrix44 AUnitCarChaseCar::GetBoneMatrix(TINT32 a_iBone, const TMatrix44& a_rBody) const
{
  AModelInstance* pModel = const_cast<AUnitCarChaseCar*>(this)->GetModelInstance();
  TSkeletonInstance* pSkeleton = pModel ? pModel->GetSkeletonInstance() : TNULL;
  if (!pSkeleton || a_iBone < 0) return a_rBody;
  return a_rBody * pSkeleton->GetBoneTransformCurrent(a_iBone);
}

// Builds the wheel's transform step by step in its own axes: bone, half turn, suspension,
// steering, spin. The order matters, since each rotation changes the axes that the later steps
// use.
TMatrix44 AUnitCarChaseCar::GetWheelMatrix(TINT32 a_iWheel, const TMatrix44& a_rBody) const
{
  if (!m_apWheel[a_iWheel] || m_aiWheelBone[a_iWheel] < 0) return TMatrix44::IDENTITY;
  TMatrix44 oMatrix = GetBoneMatrix(m_aiWheelBone[a_iWheel], a_rBody);
  // One wheel type serves both sides of the car, so the even wheels are turned half round to face
  // outward.
  if ((a_iWheel & 1) == 0) oMatrix.RotateZ(TMath::PI);
  APhysicsVehicle* pVehicle = GetVehicle();
  // Without a matching physics wheel it rests at its bone, neither steered nor spun.
  if (!pVehicle || a_iWheel >= pVehicle->GetNumWheels()) return oMatrix;
  APhysicsWheel& rWheel = pVehicle->GetWheel(a_iWheel);
  const TFLOAT fRadius = rWheel.GetSetup().m_fRadius;
  // The offset is limited to half a radius on the negative side. With radius 0.4, a distance of
  // -0.3 becomes -0.2, while 0.1 stays as it is.
  const TFLOAT fLift = TMath::Max(rWheel.GetGroundDistance(), -0.5f * fRadius);
  TMatrix44 oLift = TMatrix44::IDENTITY;
  oLift.SetTranslation(TVector4(0.0f, 0.0f, fLift, 1.0f));
  oMatrix = oMatrix * oLift;
  // Only wheels 0 and 1 steer. This comes before the spin so that the axle turns with the steering
  // and the wheel rolls about the turned axle.
  if (a_iWheel < 2) oMatrix.RotateZ(pVehicle->GetSteeringAngle());
  const TFLOAT fSpin = rWheel.GetRotation();
  // The half turn reversed the x axis of the even wheels, so the odd ones take the opposite sign
  // and both sides roll the same way.
  oMatrix.RotateX((a_iWheel & 1) != 0 ? -fSpin : fSpin);
  return oMatrix;
}

// One body matrix is read from the steer and used for body, passengers and wheels alike, so the
// parts cannot drift apart within an update.
void AUnitCarChaseCar::PlaceWheelsAndPassengers()
{
  ASteer* pSteer = GetSteer();
  if (!pSteer || !pSteer->IsA(&TGetClass(ACarSteer))) return;
  TMatrix44 oBody;
  static_cast<ACarSteer*>(pSteer)->GetBodyMatrix(oBody);
  if (AModelInstance* pModel = GetModelInstance()) pModel->SetTransform(oBody);
  // All passengers share this one transform; without the base bone it is the body's own.
  const TMatrix44 oBase = GetBoneMatrix(m_iBaseBone, oBody);
  for (AAnimatableObject* pSeat : m_apPassenger)
    if (pSeat && pSeat->GetModelInstance()) pSeat->GetModelInstance()->SetTransform(oBase);
  for (TINT32 i = 0; i < NUM_WHEELS; i++)
    if (m_apWheel[i] && m_apWheel[i]->GetModelInstance()) m_apWheel[i]->GetModelInstance()->SetTransform(GetWheelMatrix(i, oBody));
}

void AUnitCarChaseCar::UpdateLights()
{
  APhysicsVehicle* pVehicle = GetVehicle();
  // Gear 0 is reverse. Braking in that gear drives the car backward, so it shows the reversing
  // lights and not the brake lights.
  const TBOOL bReverse = pVehicle && pVehicle->GetGear() == 0;
  if (m_eDriveMode == DRIVE_BRAKE && !bReverse)
    LightOn(m_apBrakeLight, m_aiBrakeBone, m_iTaillightEffect);
  else
    LightOff(m_apBrakeLight);
  if (!CarHasReversingLights(this)) return;
  // The reversing lights use the headlight effect type, on their own bones.
  if (bReverse)
    LightOn(m_apReverseLight, m_aiReverseBone, m_iHeadlightEffect);
  else
    LightOff(m_apReverseLight);
}

void AUnitCarChaseCar::UpdateComponents(TFLOAT a_fDeltaTime)
{
  // A hidden car skips everything, including the base update, and its lights were already released
  // by SetVisible.
  if (!IsVisible()) return;
  if (m_eRaceState == RACE_RACING) UpdateEngineSound(a_fDeltaTime);
  if (m_bWheelEffects)
    if (APhysicsVehicle* pVehicle = GetVehicle()) UpdateWheelEffects(*pVehicle, a_fDeltaTime);
  UpdateGravel();
  PlaceWheelsAndPassengers();
  UpdateLights();
  // Calls AUnit's update directly, past the one of AAnimatedUnit. The body's transform has already
  // been set in PlaceWheelsAndPassengers.
  AUnit::UpdateComponents(a_fDeltaTime);
}
