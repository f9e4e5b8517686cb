// The base of the camera helpers: one way of moving a camera (following a
// unit, a spline, a bone...). The camera manager holds the current helper and
// one helper per split-screen camera.
// Least version: only what its callers need so far.
#pragma once

#include "Input/AInputCommand.h"
#include "Input/TInputInterface.h"
#include "Units/AUnitProxy.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TRefCounted.h"

class ACameraHelper : public Vorlen::TObject
{
  TDECLARE_CLASS(ACameraHelper, Vorlen::TObject)

public:
  ACameraHelper() = default;
  ~ACameraHelper() override = default;

  // The helper follows that unit.
  virtual void SetTarget(const Vorlen::TRef<AUnitProxy>& a_rTarget) { m_oTarget = a_rTarget; }
  const Vorlen::TRef<AUnitProxy>& GetTarget() const { return m_oTarget; }
  // Seconds since the helper last took camera input.
  Vorlen::TFLOAT GetCameraInputTime() const { return m_fCameraInputTime; }
  void SetCameraInputTime(Vorlen::TFLOAT a_fSeconds) { m_fCameraInputTime = a_fSeconds; }
  // True when the helper took the command; the base takes none.
  virtual Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent) { return TFALSE; }

private:
  Vorlen::TRef<AUnitProxy> m_oTarget;
  Vorlen::TFLOAT m_fCameraInputTime = 1000.0f;
};
