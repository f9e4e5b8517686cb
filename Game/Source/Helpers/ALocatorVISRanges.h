// The locator ranges of the terrain's locator groups visible from the
// current section: groups named "undefined", and groups named after a
// section the current one sees.
#pragma once

#include "Core/Types.h"

class ALocatorVISRanges
{
public:
  // Pairs (first locator, one past the last) in group order, at most
  // a_iMaxPairs of them (with a_bAssert, more is reported); -1 without
  // terrain visibility, a locator list or groups.
  static Vorlen::TINT32 Collect(Vorlen::TUINT32* a_puiOut, Vorlen::TINT32 a_iMaxPairs, Vorlen::TBOOL a_bAssert);
};
