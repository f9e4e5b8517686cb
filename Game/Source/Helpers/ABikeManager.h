// The bikes of free roam: bike racks at the "bikepos.." goals, the bikes
// parked in them (an idle bike follows the player to the nearest rack), the
// unlocked bike variants and their assets, and the player's ride: walking
// to a bike, getting on, riding, getting off, crashing off and falling, and
// the fade and respawn after going into water. During a ride a rider unit
// carrying the bike model is the player's unit; the on-foot unit and the
// parked bike are hidden at the origin until the ride ends.
#pragma once

#include "Math/TVector4.h"
#include "Render/AGlowViewport.h"
#include "Units/Core/AUnitProxy.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TRefCounted.h"
#include "Vorlen/TGenericListener.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AFade;
class AParticleEffect;
class AFunctionTable;
class AInteriorGoal;
class AUnit;

class ABikeManager : public Vorlen::TTask, public Vorlen::TSingleton<ABikeManager>
{
  TDECLARE_CLASS(ABikeManager, Vorlen::TTask)

public:
  static constexpr Vorlen::TINT32 MAX_BIKES = 56;
  static constexpr Vorlen::TINT32 MAX_RACKS = 35;
  static constexpr Vorlen::TINT32 NUM_VARIANTS = 5;
  // Cues: the way to the bike or the side to get off is blocked; the crash
  // jingle.
  static constexpr Vorlen::TINT32 CUE_BLOCKED = 276;
  static constexpr Vorlen::TINT32 CUE_CRASH = 262;

  enum State : Vorlen::TINT32
  {
    STATE_RACK_MOUNT = 0,
    STATE_WALK = 1,
    STATE_GROUND_MOUNT = 2,
    STATE_RIDING = 3,
    STATE_DISMOUNT = 4,
    STATE_CRASH = 5,
    STATE_FALLING = 6,
    STATE_BIKE_IN_WATER = 7,
    STATE_PLAYER_IN_WATER = 8,
    STATE_IDLE = 9,
  };

  // A bike's unit is held through its proxy: a unit destroyed elsewhere
  // reads as none.
  struct BikeEntry
  {
    Vorlen::TINT32 m_iVariant = 0;
    Vorlen::TINT32 m_iRack = -1;
    Vorlen::TRef<AUnitProxy> m_oBike;
    Vorlen::TBOOL m_bParked = TFALSE;
    AUnit* GetBike() const { return m_oBike.Get() ? m_oBike->GetUnit() : TNULL; }
  };

  struct BikeRack
  {
    AInteriorGoal* m_pGoal = TNULL;
    Vorlen::TRef<AUnitProxy> m_oRack;
    Vorlen::TRef<AUnitProxy> m_oBike;
    AUnit* GetRack() const { return m_oRack.Get() ? m_oRack->GetUnit() : TNULL; }
  };

  ABikeManager();
  ~ABikeManager() override;

  Vorlen::TBOOL OnCreate() override;
  // Runs the ride; false (the children skip the frame) only without one.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  virtual AFunctionTable* GetFunctionTable();
  static void* GetScriptInstance(AFunctionTable* a_pTable, void* a_pContext);

  // Bikes and racks.
  void CreateBikeRacks();
  void SpawnBikes(Vorlen::TINT32 a_iCount);
  void SpawnSingleBike();
  void DestroyBikes();
  // The rack check: every 2 s (at once when forced) parked bikes, and bikes
  // left more than 85 units from the player, go to the racks nearest him.
  void UpdatePlayerBike(Vorlen::TFLOAT a_fDeltaTime, Vorlen::TBOOL a_bForce);
  void RedistributeBikes();
  void PlaceBikeInRack(BikeEntry& a_rBike, BikeRack& a_rRack, Vorlen::TINT32 a_iRack);
  // The bike nearest in x and z within 1000 units; the outputs are left
  // alone when there is none.
  void FindNearestBike(const Vorlen::TVector4& a_rPosition, AUnit*& a_rpBike, Vorlen::TINT32& a_riVariant) const;
  Vorlen::TBOOL GetBikeEntryFlag(AUnit* a_pBike) const;
  void SetBikeEntryFlag(AUnit* a_pBike, Vorlen::TBOOL a_bParked);
  Vorlen::TBOOL IsActive() const { return m_bActive; }
  // The on-foot player unit of the current ride, or null.
  AUnit* GetCurrentBikeUnit() const { return UnitOf(m_oPlayer); }
  Vorlen::TINT32 GetNumBikes() const { return m_iNumBikes; }
  Vorlen::TINT32 GetNumRacks() const { return m_iNumRacks; }
  const BikeEntry& GetBike(Vorlen::TINT32 a_iIndex) const { return m_aBikes[a_iIndex]; }
  const BikeRack& GetRack(Vorlen::TINT32 a_iIndex) const { return m_aRacks[a_iIndex]; }

  // Variants: 0 is 0x02, 1 0x04, 2 0x08, 3 0x10, any other 0x20.
  static Vorlen::TUINT32 GetVariantFlag(Vorlen::TINT32 a_iVariant) { return a_iVariant >= 0 && a_iVariant <= 3 ? 2u << a_iVariant : 0x20u; }
  void SetVariantUnlocked(Vorlen::TUINT32 a_uiFlags, Vorlen::TBOOL a_bUnlocked);
  Vorlen::TUINT32 GetVariantFlags() const { return m_uiVariantFlags; }
  // The highest unlocked of 0..4, 0 when none is.
  Vorlen::TINT32 GetBestVariant() const;
  void ResetVariants();
  void LoadBikeAssets();
  void UnloadBikeAssets();
  Vorlen::TINT32 GetLoadedVariant() const { return m_iLoadedVariant; }
  // The music forced during a ride, by weather and day or night.
  static Vorlen::TINT32 GetBikeMusic();

  // The ride.
  void StartupPlayerBike();
  // The ride started with the player put on the bike nearest him at once,
  // without the walk to it (a fallen body takes a foot steer first): the
  // bike race's way back onto the bike after a fall.
  void MountNearestBike();
  void RequestDismount(Vorlen::TBOOL a_bDismount);
  void ReturnPlayerToFoot(const Vorlen::TPString8& a_rAnimation, Vorlen::TINT32 a_iUnused, Vorlen::TBOOL a_bUseBikeSide);
  // A ride ended at once (the play state going): the bike parked where the
  // rider is, the player on foot beside it with his control back; nothing
  // without a ride.
  void ParkBikeAndDismount();
  Vorlen::TINT32 GetState() const { return m_eState; }
  AUnit* GetRiderUnit() const { return UnitOf(m_oRider); }
  AUnit* GetRiddenBikeUnit() const { return UnitOf(m_oBike); }
  const Vorlen::TVector4& GetWalkTarget() const { return m_vWalkTarget; }
  AGlowViewport::GlowObject* GetHeadlight() const { return m_pHeadlight; }
  // Lets go of the rider, the bike and the player.
  void ClearUnitRefs();

  static const char* const ms_aszVariantNames[NUM_VARIANTS];

protected:
  static AUnit* UnitOf(const Vorlen::TRef<AUnitProxy>& a_rRef) { return a_rRef.Get() ? a_rRef->GetUnit() : TNULL; }

  // Ride steps (ABikeManagerRide.cpp).
  void MountBike();
  void EndRide(Vorlen::TBOOL a_bCrashed);
  void BeginRideCamera(Vorlen::TFLOAT a_fTransition);
  void EndRideCamera(Vorlen::TFLOAT a_fTransition, Vorlen::TBOOL a_bPlaceBehind);
  void BlendCameraToPlayer(Vorlen::TFLOAT a_fTime);
  void FindWaterRespawn(const Vorlen::TVector4& a_rFrom, Vorlen::TVector4& a_rPosition, Vorlen::TVector4& a_rFacing);
  void StartMilkDrip();
  void UpdateWalk(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateRackMount();
  void UpdateGroundMount();
  void UpdateRiding(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateDismountRequest(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateDismount();
  void UpdateCrash();
  void UpdateFalling();
  void UpdateWaterFade(Vorlen::TBOOL a_bBike);
  void UpdateIdle();
  void StartWaterFade();
  static Vorlen::TBOOL OnFadeOver(void* a_pManager, void*, void*);
  // Racks sorted by squared xz distance from player 0 (ties in rack order).
  void SortRacksByDistance(Vorlen::TINT32* a_piOrder) const;
  void PlaceCandidates(const Vorlen::TINT32* a_piCandidates, Vorlen::TINT32 a_iNumCandidates);

  BikeEntry m_aBikes[MAX_BIKES];
  BikeRack m_aRacks[MAX_RACKS];
  Vorlen::TINT32 m_iNumBikes;
  Vorlen::TINT32 m_iNumRacks;
  Vorlen::TUINT32 m_uiVariantFlags;
  Vorlen::TFLOAT m_fRackCheckTimer;
  AFade* m_pFade;
  // The fade to black has run.
  Vorlen::TBOOL m_bFadeOver;
  Vorlen::TGenericListener m_oFadeListener;
  Vorlen::TRef<AUnitProxy> m_oRider;
  Vorlen::TRef<AUnitProxy> m_oBike;
  Vorlen::TRef<AUnitProxy> m_oPlayer;
  Vorlen::TINT32 m_eState;
  Vorlen::TBOOL m_bDismountRequested;
  Vorlen::TBOOL m_bHaveLastPosition;
  Vorlen::TFLOAT m_fDismountWait;
  // What the player carried at "c_l_clavicle" when the ride began.
  Vorlen::TRef<AUnitProxy> m_oCarriedObject;
  AGlowViewport::GlowObject* m_pHeadlight;
  Vorlen::TFLOAT m_fSavedNearPlane;
  Vorlen::TBOOL m_bActive;
  Vorlen::TPString8 m_aVariantNames[NUM_VARIANTS];
  Vorlen::TFLOAT m_fWalkTimer;
  Vorlen::TVector4 m_vMountDirection;
  Vorlen::TVector4 m_vMountPosition;
  Vorlen::TVector4 m_vWalkTarget;
  Vorlen::TVector4 m_vLastPlayerPosition;
  AParticleEffect* m_pMilkDrip;
  Vorlen::TINT32 m_iLoadedVariant;
  Vorlen::TBOOL m_bRestoreMusic;
  Vorlen::TBOOL m_bMusicMuted;

  static AFunctionTable ms_oFunctionTable;
};
