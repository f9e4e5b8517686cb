// The gopher price list, "Data/MinigameData/GopherShop/GopherPriceList.kvz":
// "NumberOfCostItems" records of "CostMapping", read in place.
#pragma once

#include <cstddef>

#include "Core/TPtr32.h"
#include "Core/Types.h"

// Laid over the file's bytes, so the order and width of the fields are the file format. Fifteen
// fields of four bytes each make the 60 checked below; nothing may be added, moved or widened.
struct AGopherCostRecord
{
  enum Kind : Vorlen::TINT32
  {
    KIND_DECORATION = 0,
    KIND_INVENTORY = 1,
    KIND_GOODS = 2,
    KIND_HELD = 3,
    KIND_BIKE_UPGRADE = 4,
    KIND_NEVER = 5,
  };

  Vorlen::TPtr32<char> m_pszName;
  Vorlen::TPtr32<char> m_pszAddModel;
  Vorlen::TPtr32<char> m_pszSubModel;
  Vorlen::TINT32 m_iKind;
  Vorlen::TINT32 m_iKey;
  Vorlen::TINT32 m_iCost;
  Vorlen::TINT32 m_iShelf;
  Vorlen::TFLOAT m_fScale;
  Vorlen::TFLOAT m_afRotation[3];
  Vorlen::TPtr32<char> m_pszUnlockQuest;
  Vorlen::TPtr32<char> m_pszReplacedArea;
  Vorlen::TPtr32<char> m_pszRequirements;
  // Zero takes a record out of the offer unless its kind is KIND_HELD; other values, negative ones
  // included, pass that test.
  Vorlen::TINT32 m_iStockLimit;

  // Whether the shop offers the record at all.
  Vorlen::TBOOL IsOffered() const
  {
    // The last two conditions overrule the stock test: a KIND_NEVER record with a limit of 5 is
    // still refused, as is the bike upgrade with key 313.
    return (m_iStockLimit != 0 || m_iKind == KIND_HELD) && m_iKind != KIND_NEVER && !(m_iKind == KIND_BIKE_UPGRADE && m_iKey == 313);
  }
};

static_assert(sizeof(AGopherCostRecord) == 60);
static_assert(offsetof(AGopherCostRecord, m_pszName) == 0 && offsetof(AGopherCostRecord, m_pszAddModel) == 4 &&
              offsetof(AGopherCostRecord, m_pszSubModel) == 8 && offsetof(AGopherCostRecord, m_iKind) == 12 &&
              offsetof(AGopherCostRecord, m_iKey) == 16 && offsetof(AGopherCostRecord, m_iShelf) == 24 &&
              offsetof(AGopherCostRecord, m_fScale) == 28 && offsetof(AGopherCostRecord, m_pszUnlockQuest) == 44 &&
              offsetof(AGopherCostRecord, m_pszReplacedArea) == 48 && offsetof(AGopherCostRecord, m_pszRequirements) == 52 &&
              offsetof(AGopherCostRecord, m_iStockLimit) == 56);
