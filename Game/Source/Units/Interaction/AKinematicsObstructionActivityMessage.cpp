/*
 * Builds one circular obstruction around a sequence's participants and holds it until it is
 * released. CreateObstruction obtains it from the manager, sets its place and size, then registers
 * it; these values are computed once per call. Reset, the destructor and a repeated create all go
 * through ReleaseObstruction, which clears the pointer so that a further call does nothing.
 */
#include "Units/Interaction/AKinematicsObstructionActivityMessage.h"

#include "Math/TMath.h"
#include "UnitMovement/Steering/AKinematicsObstructionInteraction.h"
#include "UnitMovement/Steering/AKinematicsObstructionManager.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"
#include "Units/Interaction/AInteractionActivityMessageRegistry.h"
#include "Units/Interaction/AInteractionSequence.h"

using namespace Vorlen;

TDEFINE_CLASS(AKinematicsObstructionActivityMessage, AInteractionActivityMessage, 0, 1)

AKinematicsObstructionActivityMessage::~AKinematicsObstructionActivityMessage()
{
  ReleaseObstruction();
}

void AKinematicsObstructionActivityMessage::RegisterGroup(AInteractionActivityMessageRegistry* a_pRegistry)
{
  if (a_pRegistry) a_pRegistry->RegisterGroupOf<AKinematicsObstructionActivityMessage>();
}

void AKinematicsObstructionActivityMessage::Reset()
{
  ReleaseObstruction();
  AInteractionActivityMessage::Reset();
}

void AKinematicsObstructionActivityMessage::ReleaseObstruction()
{
  if (!m_pObstruction) return;
  // Without a manager there is nothing to return the obstruction to, so only the pointer is
  // dropped.
  if (AKinematicsObstructionManager* pManager = AKinematicsObstructionManager::GetSingleton())
  {
    // Unregistering comes first so that the manager does not list a destroyed obstruction.
    pManager->RemoveObstruction(m_pObstruction);
    pManager->DestroyObstruction(m_pObstruction);
  }
  m_pObstruction = TNULL;
}

TBOOL AKinematicsObstructionActivityMessage::CreateObstruction()
{
  // A second call must not leave the first obstruction registered.
  ReleaseObstruction();
  AUnit* pFirst = m_pSequence ? m_pSequence->GetParticipantUnit(0) : TNULL;
  ASteer* pFirstSteer = pFirst ? pFirst->GetSteer() : TNULL;
  AKinematicsObstructionManager* pManager = AKinematicsObstructionManager::GetSingleton();
  // Participant 0 must have a steer, since it starts both the sum and the radius; the others may
  // lack one.
  if (!pFirstSteer || !pManager) return TFALSE;
  AKinematicsObstruction* pObstruction = pManager->CreateObstruction(&TGetClass(AKinematicsObstructionInteraction));
  if (!pObstruction) return TFALSE;
  // The cast relies on the class passed to CreateObstruction just above.
  m_pObstruction = static_cast<AKinematicsObstructionInteraction*>(pObstruction);

  // This is a copy because the loop adds to it.
  TVector4 vSum = pFirstSteer->GetPositionRef();
  const TFLOAT fFirstRadius = pFirstSteer->GetRadius();
  TFLOAT fRadius = fFirstRadius;
  // The centre is the mean of the positions summed: participants without a
  // steer (or a unit) count for neither.
  TINT32 iSummed = 1;
  const TINT32 iCount = m_pSequence->GetNumParticipants();
  for (TINT32 i = 1; i < iCount; i++)
  {
    AUnit* pUnit = m_pSequence->GetParticipantUnit(i);
    ASteer* pSteer = pUnit ? pUnit->GetSteer() : TNULL;
    if (!pSteer) continue;
    const TVector4& rPosition = pSteer->GetPositionRef();
    vSum.x += rPosition.x;
    vSum.y += rPosition.y;
    vSum.z += rPosition.z;
    iSummed++;
    // Radii 1, 0.5 and 2 give the larger of 1.5 and 3, so 3; a lone participant keeps its own
    // radius.
    fRadius = TMath::Max(fRadius, fFirstRadius + pSteer->GetRadius());
  }
  // Positions (0, 0, 0) and (4, 0, 2) give the centre (2, 0, 1).
  const TFLOAT fScale = 1.0f / TFLOAT(iSummed);
  m_pObstruction->SetPosition(TVector4(vSum.x * fScale, vSum.y * fScale, vSum.z * fScale, 1.0f));
  m_pObstruction->SetRadius(fRadius);
  // Position and radius are set by now, so the obstruction is registered complete. If that fails
  // it is only destroyed, as there is no registration to undo.
  if (pManager->AddObstruction(m_pObstruction)) return TTRUE;
  pManager->DestroyObstruction(m_pObstruction);
  m_pObstruction = TNULL;
  return TFALSE;
}
