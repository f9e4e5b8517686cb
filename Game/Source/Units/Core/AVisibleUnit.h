// The base of every unit with a model in the world: a collision object built
// from the type's collision data, a kinematics obstruction on request, a
// bounding sphere, a listener on its model instance's events (handed on to
// the components), the sound cues playing for it, a level passed to its steer
// and a vertical offset used when a navigation goal places it. Far units on
// interior networks update their steering only every 1.5 seconds. It is
// also a goal-collision interface of the interior networks: a goal it is
// registered with places it.
#pragma once

#include "Math/TSphere.h"
#include "UnitMovement/PathfindingNetworks/AGoalCollisionUpdateInterface.h"
#include "Units/Core/AUnit.h"
#include "Vorlen/TGenericListener.h"
#include "Vorlen/TNodeList.h"

class AModelInstance;

class AVisibleUnit : public AUnit, public AGoalCollisionUpdateGoalInterface
{
  TDECLARE_CLASS(AVisibleUnit, AUnit)

public:
  // Farther than this (squared) from the camera, interior steers are thinned.
  static constexpr Vorlen::TFLOAT THINNING_DISTANCE_SQ = 10000.0f;
  // Thinned steers update once this much time has gathered (strictly more).
  static constexpr Vorlen::TFLOAT THINNING_INTERVAL = 1.5f;

  // One sound cue playing for the unit.
  struct SoundCueNode : public Vorlen::TNodeList<SoundCueNode>::TNode
  {
    explicit SoundCueNode(Vorlen::TINT32 a_iHandle) : m_iHandle(a_iHandle) {}
    Vorlen::TINT32 m_iHandle;
  };
  typedef Vorlen::TNodeList<SoundCueNode> t_SoundCues;

  // No collision object or connection, zero accumulator, offset and level;
  // flag 0x200 clear.
  AVisibleUnit();
  // Deletes the cue nodes still held (their cues are not stopped).
  ~AVisibleUnit() override;

  AFunctionTable* GetFunctionTable() override { return &ms_oFunctionTable; }
  // Nothing when unchanged; otherwise the steer is told and OnLevelChanged runs.
  void SetLevel(Vorlen::TINT32 a_iLevel) override;
  Vorlen::TINT32 GetLevel() const override { return m_iLevel; }
  void SetScale(Vorlen::TFLOAT a_fScale) override = 0;
  // The obstruction (when asked), the unit's spawn, the model listener and
  // the collision object.
  Vorlen::TBOOL OnSpawn(const AUnitSpawnParams& a_rParams) override;
  // Disconnects, stops the cues, deletes the collision object, then the
  // unit's despawn.
  void OnDespawn() override;
  // The steer's update, thinned far from the camera for interior steers.
  Vorlen::TBOOL UpdateMovement(Vorlen::TFLOAT a_fElapsed) override;
  void OnComponentAdded(AUnitComponent*) override {}
  void OnComponentRemoved(AUnitComponent*) override {}

  virtual void SetVisible(Vorlen::TBOOL a_bVisible) = 0;
  virtual Vorlen::TBOOL IsVisible() = 0;
  // The model instance's in-view flag; false without an instance.
  virtual Vorlen::TBOOL IsInCameraFrustum();
  // False unless strictly nearer than the distance to the current camera in
  // the horizontal plane; then IsInCameraFrustum.
  virtual Vorlen::TBOOL IsInCameraFrustumDistance(Vorlen::TFLOAT a_fDistance);
  // Opacity on for the instance's scene object, at that value.
  virtual void SetOpacity(Vorlen::TFLOAT a_fAlpha);
  virtual void UpdateBounds() = 0;
  virtual AModelInstance* GetModelInstance() = 0;
  // The model listener follows the instance's emitter (none for null).
  virtual void ConnectModelEvents(AModelInstance* a_pModel);
  // Events 0, 1 (in view), 2, 3 (shown, hidden) to every component; true.
  virtual Vorlen::TBOOL OnModelEvent(void* a_pEmitter, const Vorlen::TUINT32* a_pEvent);

  // The goal's height where it is not known yet, then the goal's place,
  // raised by the goal height offset, when the goal knows its height.
  void OnGoalCollisionUpdate(AGoalCollisionUpdateInterface* a_pSource) override;

  // A cue that plays for the unit until it despawns.
  void AddSoundCue(Vorlen::TINT32 a_iHandle);
  const t_SoundCues& GetSoundCues() const { return m_oSoundCues; }

  const Vorlen::TSphere& GetBounds() const { return m_oBounds; }
  Vorlen::TFLOAT GetMovementAccumulator() const { return m_fMovementAccumulator; }
  void SetGoalHeightOffset(Vorlen::TFLOAT a_fOffset) { m_fGoalHeightOffset = a_fOffset; }
  Vorlen::TFLOAT GetGoalHeightOffset() const { return m_fGoalHeightOffset; }
  Vorlen::TBOOL IsModelEventListenerConnected() const { return m_oModelEventListener.GetCaller() != TNULL; }

  static AFunctionTable ms_oFunctionTable;

protected:
  static Vorlen::TBOOL ModelEventCallback(void* a_pCaller, void* a_pOwner, void* a_pData);

  Vorlen::TGenericListener m_oModelEventListener;
  Vorlen::TSphere m_oBounds;
  Vorlen::TFLOAT m_fMovementAccumulator;
  Vorlen::TFLOAT m_fGoalHeightOffset;
  t_SoundCues m_oSoundCues;
  Vorlen::TINT32 m_iLevel;
};
