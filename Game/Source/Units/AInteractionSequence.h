// A running interaction: its participants and the interaction they play.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"

class AInteraction;

class AInteractionSequence : public Vorlen::TObject
{
  TDECLARE_CLASS(AInteractionSequence, Vorlen::TObject)

public:
  explicit AInteractionSequence(AInteraction* a_pInteraction = TNULL) : m_pInteraction(a_pInteraction) {}
  ~AInteractionSequence() override = default;

  AInteraction* GetInteraction() const { return m_pInteraction; }
  void SetInteraction(AInteraction* a_pInteraction) { m_pInteraction = a_pInteraction; }

private:
  AInteraction* m_pInteraction;
};
