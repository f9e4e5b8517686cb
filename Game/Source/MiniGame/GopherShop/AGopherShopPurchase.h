// What the gopher shop sold of one key: number bought, kind, stock limit and
// the item's names. Only key and number reach the save.
#pragma once

#include "Core/Types.h"
#include "Vorlen/TPString8.h"

struct AGopherShopPurchase
{
  Vorlen::TINT32 m_iKey = 0;
  Vorlen::TINT32 m_iNumBought = 0;
  Vorlen::TINT32 m_iKind = 0;
  Vorlen::TINT32 m_iStockLimit = 0;
  Vorlen::TPString8 m_strName;
  Vorlen::TPString8 m_strAddModel;
  Vorlen::TPString8 m_strSubModel;
  Vorlen::TPString8 m_strUnlockQuest;
  Vorlen::TPString8 m_strReplacedArea;
};
