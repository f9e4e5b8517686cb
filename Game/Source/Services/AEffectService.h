// What the world sets off for the eye and the hand: particle effects of the
// current library (made, placed, attached to a bone, coloured, stopped,
// ended), milk and water splashes, the milk particles of a squirt,
// the animated effects that act on units (items flying to the HUD, dropped
// objects fading away, units carried to a bone), screen fades, the main
// pad's rumble and the milk particles. Get never returns null: until the
// game system sets the effects manager, a silent service answers (no effect
// types, no effects, no fades).
#pragma once

#include "Core/Types.h"
#include "Math/TMatrix44.h"
#include "Math/TPlane.h"
#include "Math/TVector2.h"
#include "Math/TVector4.h"
#include "Vorlen/TGenericEmitter.h"
#include "Vorlen/TPString8.h"

class AFade;
class AModelInstance;
class AParticleEffect;
class AUnit;

class AEffectService
{
public:
  static AEffectService& Get() { return ms_pService ? *ms_pService : Silent(); }
  // Null: the silent service again.
  static void Set(AEffectService* a_pService) { ms_pService = a_pService; }

  typedef void (*t_EffectEnded)(AParticleEffect* a_pEffect, void* a_pUserData);

  virtual ~AEffectService();

  // Particle effects. A type is an id of the current library, -1 for none.
  virtual void LoadParticleLibrary(const char* a_szName) = 0;
  virtual void DestroyParticleLibrary() = 0;
  virtual Vorlen::TINT32 FindEffectType(const char* a_szName) const = 0;
  // Null for a type the library does not have (such as -1).
  virtual AParticleEffect* CreateEffect(Vorlen::TINT32 a_iType, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection) = 0;
  // Ends the effect (its end callback runs) and frees it.
  virtual void DestroyEffect(AParticleEffect* a_pEffect) = 0;
  // Ends and frees every effect there is.
  virtual void DestroyAllEffects() {}
  // Where a made effect is drawn: position, orientation and scale.
  virtual Vorlen::TMatrix44& GetEffectMatrix(AParticleEffect* a_pEffect) = 0;
  virtual void SetEffectEndCallback(AParticleEffect* a_pEffect, t_EffectEnded a_fnCallback, void* a_pUserData) = 0;
  // The effect follows the bone (its matrix is then relative to the bone).
  virtual void AttachEffect(AParticleEffect* a_pEffect, AModelInstance* a_pInstance, Vorlen::TINT32 a_iBone, Vorlen::TINT32 a_iFollowFlags,
                            Vorlen::TINT32 a_iOptions) = 0;
  // Ends the effect at once: its particles go, its end callback runs (the
  // effect itself is freed by DestroyEffect or the next update).
  virtual void ReleaseEffectMaterials(AParticleEffect* a_pEffect) = 0;
  // The effect emits no more; it ends once its particles have died out.
  virtual void StopEffect(AParticleEffect* a_pEffect) {}
  // Every texture the effect is drawn with takes the addressing mode (0
  // wrap, 1 mirror, 2 clamp, 3 border); the textures are its type's, so
  // every effect drawn with them follows.
  virtual void SetEffectTextureAddressing(AParticleEffect* a_pEffect, Vorlen::TUINT32 a_uiMode) {}
  // The effect's colour (0xAARRGGBB, white at first); 0 hides it.
  virtual void SetEffectColour(AParticleEffect* a_pEffect, Vorlen::TUINT32 a_uiColour) {}
  // The current library's view-culling planes of the frame (inside: normal
  // . point - d >= 0); false without a library.
  virtual Vorlen::TBOOL GetEffectCullPlanes(const Vorlen::TPlane*& a_rpPlanes, Vorlen::TINT32& a_riCount) const = 0;
  // Effects placed at the named locators of a pack.
  virtual void LoadEffectLocators(const char* a_szName) = 0;
  // The blob shadows' update, once a frame.
  virtual void UpdateEffects(Vorlen::TFLOAT a_fDeltaTime) = 0;

  // A splash of the type (0 milk, 1 water) at the position, of the size;
  // nothing for a type that does not exist.
  virtual void CreateSplash(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fSize, Vorlen::TINT32 a_iType) = 0;

  // The milk particles of a squirt, while their manager exists: its data
  // (emission rate per second, speed variance, side spread, vertical
  // spread), a particle started (its index, -1 when none is free), moved on
  // by some seconds, where it is, and particles handed back (indices out of
  // range are skipped).
  struct MilkParticleData
  {
    Vorlen::TFLOAT fEmissionRate;
    Vorlen::TFLOAT fSpeedVariance;
    Vorlen::TFLOAT fSideSpread;
    Vorlen::TFLOAT fVerticalSpread;
  };
  virtual Vorlen::TBOOL HasMilkParticles() const { return TFALSE; }
  virtual Vorlen::TBOOL GetMilkParticleData(MilkParticleData& a_rOut) const { return TFALSE; }
  virtual Vorlen::TINT32 SpawnMilkParticle(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rVelocity) { return -1; }
  virtual void AdvanceMilkParticle(Vorlen::TINT32 a_iIndex, Vorlen::TFLOAT a_fSeconds) {}
  virtual Vorlen::TBOOL GetMilkParticlePosition(Vorlen::TINT32 a_iIndex, Vorlen::TVector4& a_rOut) const { return TFALSE; }
  virtual void ReleaseMilkParticles(Vorlen::TINT32 a_iCount, const Vorlen::TINT32* a_piIndices) {}

  // Animated effects on units: whether they exist, and room for that many
  // more (false without them).
  virtual Vorlen::TBOOL HasAniEffects() const = 0;
  virtual Vorlen::TBOOL CanCreateAniEffects(Vorlen::TINT32 a_iCount) const = 0;
  // Ends the live animated effects that act on the unit.
  virtual void RemoveAniEffectsOfUnit(AUnit* a_pUnit) = 0;
  // A dropped object waits, fades out and dies.
  virtual void ScheduleUnitRemoval(AUnit* a_pUnit, Vorlen::TFLOAT a_fWait, Vorlen::TFLOAT a_fFade) = 0;
  // The unit turns at the angular velocity (radians per second about each
  // axis) until it goes.
  virtual void SpinUnit(AUnit* a_pUnit, const Vorlen::TVector4& a_rAngularVelocity) {}
  // A picked-up unit spins towards a point of the screen after a short wait,
  // then is carried to the receiver.
  virtual void FlyPickupToScreen(AUnit* a_pUnit, AUnit* a_pReceiver, const Vorlen::TVector2& a_rTarget) = 0;
  // An item taken out of the inventory spins from a point of the screen to
  // the receiver's bone and is then carried by it. a_bTraits: the item's
  // wait, hold scale and handle bone are given (else the defaults stay).
  struct TakeOutFlight
  {
    Vorlen::TVector2 vTarget;
    Vorlen::TPString8 strReceiverBone;
    Vorlen::TBOOL bTraits;
    Vorlen::TFLOAT fWait;
    Vorlen::TFLOAT fHoldScale;
    Vorlen::TINT32 iItemBone;
  };
  virtual void FlyTakeOutToReceiver(AUnit* a_pUnit, AUnit* a_pReceiver, const TakeOutFlight& a_rFlight) = 0;
  // A unit of the world flies to the receiver's bone (at the speed, with
  // the flag value), then into the receiver's inventory. Room must have been
  // checked.
  virtual void FlyItemToBone(AUnit* a_pUnit, AUnit* a_pReceiver, const Vorlen::TPString8& a_rBone, Vorlen::TFLOAT a_fSpeed, Vorlen::TFLOAT a_fValue) {}

  // A screen fade from one colour to another (0xAARRGGBB) over the seconds;
  // null without fades. Its end event is thrown once it has run.
  virtual AFade* StartScreenFade(Vorlen::TUINT32 a_uiFrom, Vorlen::TUINT32 a_uiTo, Vorlen::TFLOAT a_fSeconds) = 0;
  virtual Vorlen::TGenericEmitter& GetFadeOverEmitter(AFade* a_pFade) = 0;

  // The main pad rumbles at the strength (0 to 1) for the seconds.
  virtual void RumbleMainPad(Vorlen::TFLOAT a_fStrength, Vorlen::TFLOAT a_fDuration) = 0;

  // An animated effect its caller holds, by its number (0 for none). The
  // effects may end it and free it meanwhile (a unit it acts on went): a
  // number they no longer have reaches nothing, never another effect.
  typedef Vorlen::TUINT32 AniEffectHandle;
  // An effect that carries a unit to a bone of a target unit, speeding up
  // to its top speed, fading within the fade distance of its arrival
  // distance; it ends (inactive) once there. Made inactive; 0 when no more
  // animated effects can be made.
  struct TrackBone
  {
    Vorlen::TFLOAT fFadeDistance;
    Vorlen::TFLOAT fArrivalDistance;
    Vorlen::TFLOAT fMaxSpeed;
    Vorlen::TFLOAT fAcceleration;
  };
  virtual AniEffectHandle CreateTrackBoneEffect(AUnit* a_pTracked, const TrackBone& a_rTrack) { return 0; }
  // The target unit, and the bone when one is named.
  virtual void SetTrackBoneTarget(AniEffectHandle a_uiEffect, AUnit* a_pTarget, const char* a_szBone) {}
  virtual void SetAniEffectActive(AniEffectHandle a_uiEffect, Vorlen::TBOOL a_bActive) {}
  // False for an effect that has gone.
  virtual Vorlen::TBOOL IsAniEffectActive(AniEffectHandle a_uiEffect) const { return TFALSE; }
  // Off the running list and released; a second release does nothing.
  virtual void ReleaseAniEffect(AniEffectHandle a_uiEffect) {}

  // Every locator loaded so far goes, with its effect.
  virtual void ClearEffectLocators() {}

private:
  static AEffectService& Silent();
  static AEffectService* ms_pService;
};
