// The participants of a sequence as one circular obstacle for the steering
// of every other unit: made around them on demand, registered with the
// obstruction manager, unregistered when the message is reset or destroyed.
#pragma once

#include "Units/Interaction/AInteractionActivityMessage.h"

class AKinematicsObstructionInteraction;

class AKinematicsObstructionActivityMessage : public AInteractionActivityMessage
{
  TDECLARE_CLASS(AKinematicsObstructionActivityMessage, AInteractionActivityMessage)

public:
  AKinematicsObstructionActivityMessage() : m_pObstruction(TNULL) {}
  ~AKinematicsObstructionActivityMessage() override;

  // Centred on the mean of the participants' positions, of participant 0's
  // radius plus the largest other one; an obstruction it held before is
  // released first. True when one is registered.
  Vorlen::TBOOL CreateObstruction();
  // Unregistered and back to the manager's pool.
  void ReleaseObstruction();
  AKinematicsObstructionInteraction* GetObstruction() const { return m_pObstruction; }

  void Reset() override;
  void RegisterGroup(AInteractionActivityMessageRegistry* a_pRegistry) override;

private:
  AKinematicsObstructionInteraction* m_pObstruction;
};
