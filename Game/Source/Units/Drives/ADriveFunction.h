// A small function of a drive: it yields the drive's need or availability,
// or filters its value. Made by class name from a unit type's data; a
// function that keeps memory per unit reserves a slot of the unit's drive
// state block while the data is parsed.
#pragma once

#include "Vorlen/TObject.h"

class AUnit;
class PBProperties;

class ADriveFunction : public Vorlen::TObject
{
  TDECLARE_CLASS(ADriveFunction, Vorlen::TObject)

public:
  ADriveFunction() = default;
  ~ADriveFunction() override = default;

  // Reads the function's keys; a function with per-unit memory records the
  // state size as its slot offset and adds the bytes it needs. The base
  // reads nothing.
  virtual Vorlen::TBOOL Parse(const PBProperties* a_pProperties, Vorlen::TINT32& a_riStateSize);
  // Writes the function's start state into the unit's block.
  virtual void InitState(AUnit* a_pUnit, Vorlen::TUINT8* a_pState) {}
  // Yields a value (overwrites a_rfValue) or transforms the one given.
  virtual void Evaluate(AUnit* a_pUnit, Vorlen::TUINT8* a_pState, Vorlen::TFLOAT& a_rfValue) = 0;

  // A function of the class "type" names (below ADriveFunction) that
  // parsed; null without the key, for an unknown class or a failed parse.
  static ADriveFunction* Create(const PBProperties* a_pProperties, Vorlen::TINT32& a_riStateSize);
};
