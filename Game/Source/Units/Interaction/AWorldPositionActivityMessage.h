// A position and a direction carried from one activity of a sequence to a
// later one (the manual walk's point). A message taken again from its pool
// keeps the vectors of its last use until they are set.
#pragma once

#include "Math/TVector3.h"
#include "Units/Interaction/AInteractionActivityMessage.h"

class AWorldPositionActivityMessage : public AInteractionActivityMessage
{
  TDECLARE_CLASS(AWorldPositionActivityMessage, AInteractionActivityMessage)

public:
  AWorldPositionActivityMessage() : m_vPosition(0.0f, 0.0f, 0.0f), m_vDirection(0.0f, 0.0f, 0.0f) {}
  ~AWorldPositionActivityMessage() override = default;

  Vorlen::TVector3& GetPosition() { return m_vPosition; }
  Vorlen::TVector3& GetDirection() { return m_vDirection; }
  void SetPosition(const Vorlen::TVector3& a_rPosition) { m_vPosition = a_rPosition; }
  void SetDirection(const Vorlen::TVector3& a_rDirection) { m_vDirection = a_rDirection; }

  void RegisterGroup(AInteractionActivityMessageRegistry* a_pRegistry) override;

private:
  Vorlen::TVector3 m_vPosition;
  Vorlen::TVector3 m_vDirection;
};
