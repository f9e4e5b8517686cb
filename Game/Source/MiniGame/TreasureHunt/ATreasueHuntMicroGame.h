// The treasure hunt: the player walks the farm with the metal detector in
// the right hand, pushed over the play state. The detector beeps and sends
// rings over the ground, faster the nearer its head is to a buried
// treasure; "Interact" or "Use" digs it up (money, a tin or a gopher trap).
// While a raccoon-sabotage quest is assigned the detector tracks the two
// water pipes instead and "Interact" repairs the leak the player stands
// at; the last repair ends the hunt.
#pragma once

#include "GameInterface/Stack/AGameState.h"
#include "Helpers/ASpline.h"
#include "Helpers/ATreasureManager.h"
#include "Math/TMatrix44.h"
#include "MiniGame/TreasureHunt/ATreasureHuntRules.h"
#include "Units/Core/AUnitProxy.h"
#include "Vorlen/TRefCounted.h"

class AAnimatableObject;
class ACollisionObjectSimpleDummy;
class AFunctionTable;
class AModelInstance;
class AParticleEffect;
class AUnit;
class AUnitProxy;

class ATreasueHuntMicroGame : public AGameState
{
  TDECLARE_CLASS(ATreasueHuntMicroGame, AGameState)

public:
  AGameMode::Mode GetGameMode() const override { return AGameMode::MODE_TREASURE_HUNT; }
  static constexpr Vorlen::TINT32 NUM_RINGS = 10;
  static constexpr Vorlen::TINT32 NUM_CLODS = 25;
  static constexpr Vorlen::TUINT32 HUD_MASK = 0xe8080d90;
  static constexpr Vorlen::TFLOAT REPAIR_COOLDOWN = 2.5f;
  static constexpr Vorlen::TFLOAT DIG_COOLDOWN = 0.5f;
  static constexpr Vorlen::TFLOAT DIG_REACH = 2.8f;
  static constexpr Vorlen::TFLOAT REPAIR_REACH = 2.0f;
  static constexpr Vorlen::TINT32 BEEP_CUE = 232;
  enum Phase : Vorlen::TINT32
  {
    PHASE_CREATED = 1,
    PHASE_RUNNING = 2,
    PHASE_INSERTED = 3,
  };

  struct Ring
  {
    AParticleEffect* pEffect = TNULL;
    Vorlen::TMatrix44 mBase;
    Vorlen::TFLOAT fLifetime = 0.0f;
    Vorlen::TFLOAT fScale = 0.0f;
    Vorlen::TFLOAT fGrowth = 0.0f;
  };
  struct Clod
  {
    AModelInstance* pModel = TNULL;
    Vorlen::TVector4 vPosition;
    Vorlen::TFLOAT fOpacity = 0.0f;
    Vorlen::TFLOAT fLifetime = 0.0f;
  };

  ATreasueHuntMicroGame();
  ~ATreasueHuntMicroGame() override;

  virtual AFunctionTable* GetFunctionTable() { return &ms_oFunctionTable; }
  // The script function: a new hunt pushed (the argument is not used).
  static void PushState(Vorlen::TBOOL a_bUnused);

  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent) override;
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnInsertion() override;
  void OnRemoval() override;

  Vorlen::TINT32 GetPhase() const { return m_ePhase; }
  Vorlen::TFLOAT GetActionCooldown() const { return m_fActionCooldown; }
  ATreasureManager::Treasure* GetRepairTarget() const { return m_pRepairTarget; }
  const ATreasureHuntRules::BeepState& GetBeep() const { return m_oBeep; }
  const ATreasureHuntRules::RecordPool<NUM_RINGS>& GetRingPool() const { return m_oRingPool; }
  const ATreasureHuntRules::RecordPool<NUM_CLODS>& GetClodPool() const { return m_oClodPool; }
  const Clod& GetClod(Vorlen::TINT32 a_iIndex) const { return m_aClods[a_iIndex]; }
  Vorlen::TBOOL IsLeakMode() const;
  // The body in the "detector" set; its walk or idle loop blended towards
  // the uphill variant by the contact (0 to 1).
  static void BlendUphill(AAnimatableObject* a_pObject, Vorlen::TFLOAT a_fDeltaTime, Vorlen::TFLOAT a_fContact);

protected:
  // The world position of the bone "sensor" of the detector the player
  // holds at "cb_rlocator"; false without one.
  virtual Vorlen::TBOOL GetDetectorHead(Vorlen::TVector4& a_rOut) const;
  // An item of the type thrown out of the point.
  virtual void ThrowItem(const char* a_szType, const Vorlen::TVector4& a_rFrom);
  virtual Vorlen::TBOOL IsDetectorVisible() const;
  virtual Vorlen::TBOOL GetPlayerPosition(Vorlen::TVector4& a_rOut) const;
  // The interaction assigned to any unit that can take it.
  virtual void AssignInteraction(const char* a_szName);
  // Interact or Use: a repair, else a dig.
  void Act();
  // False when there was nothing to repair.
  Vorlen::TBOOL TryRepair();
  void TryDig();
  // Detector feedback
  void Start();
  void StepBeep(Vorlen::TFLOAT a_fDeltaTime, Vorlen::TFLOAT a_fStrength, Vorlen::TFLOAT a_fDistance, Vorlen::TBOOL a_bLeak);
  void StartRing(const Vorlen::TVector4& a_rHead, Vorlen::TFLOAT a_fDistance, Vorlen::TBOOL a_bLeak);
  void UpdateRings(Vorlen::TFLOAT a_fAmount);
  void ReleaseRings();
  void SpawnClod(const Vorlen::TVector4& a_rHead, Vorlen::TBOOL a_bMoney);
  void UpdateClods(Vorlen::TFLOAT a_fDeltaTime);
  void BuildClods();
  void ReleaseClods();
  // The detector head's ground contact: 0 none, up to 1 touching.
  Vorlen::TFLOAT GetGroundContact(const Vorlen::TVector4& a_rHead);
  void UpdatePose(Vorlen::TFLOAT a_fDeltaTime, const Vorlen::TVector4& a_rHead);

private:
  void UpdateRunning(Vorlen::TFLOAT a_fDeltaTime);
  // The signal distance (at most 10) and whether it is a leak's.
  Vorlen::TFLOAT SignalDistance(const Vorlen::TVector4& a_rHead, ATreasureManager::Treasure* a_pNearest, Vorlen::TBOOL a_bLeakMode,
                                Vorlen::TBOOL& a_rbLeak) const;
  void OfferRepair(ATreasureManager::Treasure* a_pNearest);
  void EnableKinds();
  void AddDetectorFlag();
  void PayMoney(Vorlen::TINT32 a_iValue, const Vorlen::TVector4& a_rHead);
  void Throw(const char* a_szType, const Vorlen::TVector4& a_rFrom);
  void ShowPrompt(const Vorlen::TWCHAR* a_wszText, Vorlen::TBOOL a_bEnabled);
  AUnit* GetPlayer() const;

  Vorlen::TINT32 m_ePhase;
  Vorlen::TRef<AUnitProxy> m_oPlayer;
  ACollisionObjectSimpleDummy* m_pProbe;
  ATreasureManager::Treasure* m_pRepairTarget;
  Vorlen::TINT32 m_iBeepCue;
  Vorlen::TFLOAT m_fSavedMusicVolume;
  Vorlen::TFLOAT m_fActionCooldown;
  Vorlen::TFLOAT m_fDigTimer;
  ATreasureHuntRules::BeepState m_oBeep;
  Clod m_aClods[NUM_CLODS];
  ATreasureHuntRules::RecordPool<NUM_CLODS> m_oClodPool;
  Ring m_aRings[NUM_RINGS];
  ATreasureHuntRules::RecordPool<NUM_RINGS> m_oRingPool;
  ASpline m_aPipes[2];
  AGameState* m_pSimState;
  Vorlen::TUINT32 m_uiSavedHUDMask;
  Vorlen::TINT32 m_aiRingTypes[3];
  Vorlen::TINT32 m_iDustType;
  Vorlen::TVector4 m_vHead;

  static AFunctionTable ms_oFunctionTable;
};
