// A small pooled object that an activity attaches to the sequence it runs
// in, under a name, for later activities of the sequence to find; the
// sequence updates it each frame and gives it back to its class's pool when
// it finishes. Each concrete class registers its pool with the registry.
#pragma once

#include "Vorlen/TNodeList.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"

class AInteractionActivityMessageRegistry;
class AInteractionSequence;

class AInteractionActivityMessage : public Vorlen::TObject, public Vorlen::TNodeList<AInteractionActivityMessage>::TNode
{
  TDECLARE_CLASS(AInteractionActivityMessage, Vorlen::TObject)

public:
  AInteractionActivityMessage() : m_pSequence(TNULL) {}
  ~AInteractionActivityMessage() override = default;

  // No name, no sequence; subclasses clear their own data first.
  virtual void Reset()
  {
    m_Name = Vorlen::TPString8();
    m_pSequence = TNULL;
  }
  // Each frame, by the sequence it is attached to.
  virtual void Update(Vorlen::TFLOAT a_fDeltaTime) {}
  virtual Vorlen::TBOOL HandleUnitRemoved(class AUnit* a_pUnit) { return TFALSE; }
  virtual Vorlen::TINT32 GetValue() { return 0; }
  virtual Vorlen::TBOOL HandleSequenceEnd(AInteractionSequence* a_pSequence) { return TFALSE; }
  // Adds the pool of its class to the registry unless there is one.
  virtual void RegisterGroup(AInteractionActivityMessageRegistry* a_pRegistry) = 0;

  Vorlen::TPString8 m_Name;
  AInteractionSequence* m_pSequence;
};
