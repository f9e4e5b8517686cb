// Lets a mod redirect a function of the program to its own code: the
// function's entry jumps to the replacement, and the returned trampoline
// still runs the function's own code.
#pragma once

#include "Core/Types.h"

class AModHooks
{
public:
  // The trampoline, or null (with a log line) when the hook cannot be made.
  // The target must lie outside the calling mod: a mod that passes the
  // address of a virtual member function gets a thunk of its own module.
  static void* Install(void* a_pTarget, void* a_pReplacement);
  // True when the hook was disabled and removed.
  static Vorlen::TBOOL Remove(void* a_pTarget);

private:
  // a_pCaller: an address inside the module that asked.
  static void* InstallFrom(void* a_pTarget, void* a_pReplacement, const void* a_pCaller);

  static Vorlen::TBOOL ms_bInitialised;
};
