// The veggie-patch game's shared record as its units see it: the plots of
// each vegetable kind, the vegetables' lists, the lost count and the text
// of the vegetables left. The game's state derives from it and hands it to
// its units; the list moves are the state's (silent here).
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"
#include "Math/TMatrix44.h"
#include "Math/TVector4.h"

class AUnit;

// A plot a vegetable grows in.
struct AVeggiePatchPlot
{
  AUnit* pVeggie = TNULL;
  Vorlen::TMatrix44 mTransform;
  Vorlen::TVector4 vPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
};

class AVeggiePatchData
{
public:
  enum VeggieList : Vorlen::TINT32
  {
    LIST_PLANTED = 0,
    LIST_REGROWING = 1,
    LIST_TAKEN = 2,
  };
  static constexpr Vorlen::TINT32 NUM_KINDS = 5;
  static constexpr Vorlen::TINT32 REMAINING_TEXT_SIZE = 8;

  virtual ~AVeggiePatchData() = default;

  // The vegetable's reference moves from one list to another.
  virtual void MoveVeggie(AUnit* a_pVeggie, Vorlen::TINT32 a_iFrom, Vorlen::TINT32 a_iTo) {}

  // The plots of each kind, in list order.
  AVeggiePatchPlot* apPlots[NUM_KINDS] = {};
  Vorlen::TINT32 aiPlotCount[NUM_KINDS] = {};
  Vorlen::TINT32 iTotal = 0;
  Vorlen::TINT32 iLost = 0;
  Vorlen::TWCHAR awszRemaining[REMAINING_TEXT_SIZE] = {};
};
