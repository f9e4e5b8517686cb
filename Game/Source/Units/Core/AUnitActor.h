// An animated unit that performs in scripted sequences. The sequence player
// drives it through its actor interface: the actor plays the skeleton
// animations of its track (counting loops), runs its commands (hide, show,
// attach another actor or a new object to a bone) and tells the player when
// an event is complete.
#pragma once

#include "FSM/ASSeqActorInterface.h"
#include "Units/Core/AAnimatedUnit.h"

class ASSeq;
struct ASSeqCommand;
namespace Vorlen {
class TAnimation;
class TSkeletonInstance;
}

class AUnitActor : public AAnimatedUnit, public ASSeqActorInterface
{
  TDECLARE_CLASS(AUnitActor, AAnimatedUnit)

public:
  // An animation plays until its time passes the loops' length less this.
  static constexpr Vorlen::TFLOAT LOOP_END_EPSILON = 0.00000011920929f;

  AUnitActor();
  ~AUnitActor() override = default;

  // The animated unit's spawn, then flags 0x04 and 0x08 and no distance
  // culling.
  Vorlen::TBOOL OnSpawn(const AUnitSpawnParams& a_rParams) override;
  // Forced updates when asked, no distance culling, then the visible unit's
  // movement update.
  Vorlen::TBOOL UpdateMovement(Vorlen::TFLOAT a_fElapsed) override;

  // The actor interface.
  void Update(Vorlen::TFLOAT) override {}
  // Refused (false) while an animation plays; animations and the commands
  // "forceAllwaysUpdate", "detachFromParentNode", "Hide", "show" and
  // "attachToParentNode" (names compared case-sensitively).
  Vorlen::TBOOL StartCommand(Vorlen::TINT32 a_eType, const ASSeqCommand* a_pCommand) override;
  Vorlen::TBOOL SetSequence(Vorlen::TBOOL a_bAttach, ASSeq* a_pSequence, Vorlen::TINT32 a_iKind) override;
  Vorlen::TBOOL UpdateCommand(Vorlen::TINT32 a_eType, const ASSeqCommand* a_pCommand, Vorlen::TFLOAT a_fDeltaTime) override;
  void SetParentTransform(const Vorlen::TMatrix44& a_rMatrix) override;
  void StopCommand() override;

  ASSeq* GetCurrentSequence() const { return m_pCurrentSequence; }
  Vorlen::TAnimation* GetSequenceAnimation() const { return m_pSequenceAnimation; }
  Vorlen::TBOOL IsForceAlwaysUpdate() const { return m_bForceAlwaysUpdate; }
  Vorlen::TBOOL IsRestoringControllers() const { return m_bRestoreControllers; }

private:
  void PlayAnimation(const char* a_szName);
  Vorlen::TBOOL UpdateAnimation(Vorlen::TINT32 a_iLoops, Vorlen::TFLOAT a_fDeltaTime);
  void AttachToParentNode(const char* a_szName, const char* a_szBone);
  Vorlen::TSkeletonInstance* GetSkeletonInstance();
  // Every animation of the skeleton instance goes; the sequence animation
  // with them.
  void RemoveAllAnimations();
  void SetExternalSkeleton(Vorlen::TBOOL a_bOn);
  void DisableDistanceCulling();

  ASSeq* m_pCurrentSequence;
  Vorlen::TAnimation* m_pSequenceAnimation;
  Vorlen::TBOOL m_bForceAlwaysUpdate;
  Vorlen::TBOOL m_bRestoreControllers;
};
