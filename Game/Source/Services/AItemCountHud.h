// What the world sets on the HUD's item count: its picture, the count (and
// the count required), what it counts, and whether it shows. The HUD's
// item-count element answers to it.
#pragma once

#include "Core/Types.h"
#include "Vorlen/TPString8.h"

class AItemCountHud
{
public:
  virtual ~AItemCountHud() = default;

  virtual void SetTexture(const Vorlen::TPString8& a_rTexture) = 0;
  virtual void SetRequired(Vorlen::TINT32 a_iRequired) = 0;
  virtual void SetCount(Vorlen::TINT32 a_iCount, Vorlen::TBOOL a_bWithRequired) = 0;
  virtual void AddCount(Vorlen::TINT32 a_iCount) = 0;
  // 1 manual, 2 inventory, 4 squirt, 8 junk, 16 parts, 32 leaks, 64 rocks,
  // 128 vegetables, 256 fruit.
  virtual void SetMode(Vorlen::TINT32 a_iMode) = 0;
  virtual void SetRequiredItem(const Vorlen::TPString8& a_rItem) = 0;
  virtual void SetShownFlag(Vorlen::TBOOL a_bShown) = 0;
  virtual void SetShown(Vorlen::TBOOL a_bShown) = 0;
};
