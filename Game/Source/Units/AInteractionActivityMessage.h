// A small pooled object that an activity attaches to the sequence it runs
// in, under a name, for later activities of the sequence to find; the
// sequence updates it each frame and gives it back when it finishes.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TNodeList.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"

class AInteractionSequence;

class AInteractionActivityMessage : public Vorlen::TObject, public Vorlen::TNodeList<AInteractionActivityMessage>::TNode
{
  TDECLARE_CLASS(AInteractionActivityMessage, Vorlen::TObject)

public:
  AInteractionActivityMessage() : m_pSequence(TNULL) {}
  ~AInteractionActivityMessage() override = default;

  // No name, no sequence.
  virtual void Reset()
  {
    m_Name = Vorlen::TPString8();
    m_pSequence = TNULL;
  }
  // Each frame, by the sequence it is attached to.
  virtual void Update(Vorlen::TFLOAT a_fDeltaTime) {}

  Vorlen::TPString8 m_Name;
  AInteractionSequence* m_pSequence;
};
