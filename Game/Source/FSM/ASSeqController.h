// The scripted sequences: a game-system task. It knows the actors by name
// (an index per name) and keeps the list of actors attached to others for a
// sequence.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TArray.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AUnit;
namespace Vorlen {
class TAnimation;
}

class ASSeqController : public Vorlen::TTask, public Vorlen::TSingleton<ASSeqController>
{
  TDECLARE_CLASS(ASSeqController, Vorlen::TTask)

public:
  static constexpr Vorlen::TINT32 MAX_ACTOR_NAMES = 265;

  ASSeqController() = default;
  ~ASSeqController() override = default;

  // The actor-name table: a name's index, or -1.
  Vorlen::TINT32 FindActorIndex(const Vorlen::TPString8& a_rName) const;
  // Appends a name; its index, or -1 when the table is full.
  Vorlen::TINT32 AddActorName(const Vorlen::TPString8& a_rName);

  // The actors attached to others for the running sequence.
  void AddAttachedActor(AUnit* a_pActor);
  void RemoveAttachedActor(AUnit* a_pActor);
  Vorlen::TBOOL IsActorAttached(const AUnit* a_pActor) const;

  // Whether the animation ends within the time step: a sequence that does
  // not loop and reaches its end.
  static Vorlen::TBOOL WillAnimationEnd(const Vorlen::TAnimation* a_pAnimation, Vorlen::TFLOAT a_fDeltaTime);

private:
  Vorlen::TArray<Vorlen::TPString8> m_aActorNames;
  Vorlen::TArray<AUnit*> m_aAttachedActors;
};
