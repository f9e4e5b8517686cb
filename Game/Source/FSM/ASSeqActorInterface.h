// What a scripted sequence asks of the actor that plays one of its tracks
// (a unit, the sequence camera, the parent-node model): attach and detach,
// begin, update and abort the track's commands, follow a parent-node bone.
#pragma once

#include "Core/Types.h"
#include "Math/TMatrix44.h"

class ASSeq;
struct ASSeqCommand;

namespace Vorlen {
class TAnimation;
}

class ASSeqActorInterface
{
public:
  enum State : Vorlen::TINT32
  {
    STATE_IDLE = 0,
    STATE_ANIMATING = 3,
  };

  ASSeqActorInterface() : m_eState(STATE_IDLE), m_bAttached(TFALSE), m_pSequence(TNULL) {}
  virtual ~ASSeqActorInterface() = default;

  // Every frame while the controller's flag word of the kind has bit value 2.
  virtual void Update(Vorlen::TFLOAT a_fDeltaTime) = 0;
  // Begins a command of the track (opcodes 0, 1, 2, 4 and named commands);
  // the player ignores the result.
  virtual Vorlen::TBOOL StartCommand(Vorlen::TINT32 a_eType, const ASSeqCommand* a_pCommand) = 0;
  // Attach when a sequence begins, detach when it ends.
  virtual Vorlen::TBOOL SetSequence(Vorlen::TBOOL a_bAttach, ASSeq* a_pSequence, Vorlen::TINT32 a_iKind) = 0;
  // True once the running command has completed.
  virtual Vorlen::TBOOL UpdateCommand(Vorlen::TINT32 a_eType, const ASSeqCommand* a_pCommand, Vorlen::TFLOAT a_fDeltaTime) = 0;
  virtual Vorlen::TBOOL IsIdle() { return m_eState == STATE_IDLE; }
  // Places the actor at a parent-node bone's world matrix.
  virtual void SetParentTransform(const Vorlen::TMatrix44&) {}
  // Aborts the running command.
  virtual void StopCommand() = 0;

  Vorlen::TINT32 GetActorState() const { return m_eState; }
  Vorlen::TBOOL IsAttached() const { return m_bAttached; }
  ASSeq* GetSequence() const { return m_pSequence; }

  // Whether the animation ends within the time step: a sequence that does
  // not loop and reaches its end.
  static Vorlen::TBOOL WillAnimationEnd(const Vorlen::TAnimation* a_pAnimation, Vorlen::TFLOAT a_fDeltaTime);

  // Who hears an actor's request to leave the parent node it is attached to
  // (the sequences' controller while it lives); null: nobody.
  using DetachHandler = void (*)(const ASSeqActorInterface* a_pActor);
  static void SetDetachHandler(DetachHandler a_pfnHandler) { ms_pfnDetach = a_pfnHandler; }
  static DetachHandler GetDetachHandler() { return ms_pfnDetach; }

protected:
  // The actor leaves the parent node it is attached to.
  void RequestDetachFromParentNode() const
  {
    if (ms_pfnDetach) ms_pfnDetach(this);
  }

  Vorlen::TINT32 m_eState;
  Vorlen::TBOOL m_bAttached;
  ASSeq* m_pSequence;

private:
  static DetachHandler ms_pfnDetach;
};
