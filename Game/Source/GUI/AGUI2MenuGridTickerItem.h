// A grid item that shows a number on a four-drum score ticker.
#pragma once

#include "GUI/AGUI2MenuGridItem.h"
#include "GUI/AGUI2ScoreTicker.h"

class AGUI2MenuGridTickerItem : public AGUI2MenuGridItem
{
public:
  AGUI2MenuGridTickerItem() = default;
  ~AGUI2MenuGridTickerItem() override = default;

  // The ticker (made on the first call) rolls to the value, at 0.75 of its
  // size; the item is 0.75 x 0.75 of the ticker.
  void SetValue(Vorlen::TINT32 a_iValue);
  AGUI2ScoreTicker& GetTicker() { return m_oTicker; }
  // The ticker only.
  void SetAlpha(Vorlen::TFLOAT a_fAlpha) override { m_oTicker.SetAlpha(a_fAlpha); }

private:
  AGUI2ScoreTicker m_oTicker;
};
