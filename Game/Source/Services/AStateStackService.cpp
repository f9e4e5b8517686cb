/*
 * Clears whichever static pointer names the object being destroyed, so that Get falls back to the
 * silent service instead of a dead one.
 */
#include "Services/AStateStackService.h"

using namespace Vorlen;

AStateStackService* AStateStackService::ms_pService = TNULL;
AStateStackService* AStateStackService::ms_pStack = TNULL;

AStateStackService::~AStateStackService()
{
  if (ms_pService == this) ms_pService = TNULL;
  if (ms_pStack == this) ms_pStack = TNULL;
}

AStateStackService& AStateStackService::Silent()
{
  static AStateStackService s_oSilent;
  return s_oSilent;
}
