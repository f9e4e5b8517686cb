// The interaction requirement that the barn is open.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"

class ABarnOpenRequirement
{
public:
  // Whether the barn is open at the absolute quest tier; closed until the
  // interaction data says otherwise.
  static Vorlen::TBOOL IsBarnOpen(Vorlen::TINT32 a_iAbsTier) { return ms_iOpenTier > 0 && a_iAbsTier >= ms_iOpenTier; }
  static void SetOpenTier(Vorlen::TINT32 a_iAbsTier) { ms_iOpenTier = a_iAbsTier; }

private:
  static inline Vorlen::TINT32 ms_iOpenTier = 0;
};
