// Moves "count" items of a unit type from the givers' inventories (its
// category) to the receiver's, or makes them in the receiver's inventory
// ("genitem"); records a gift event, may rename the item type
// ("screenname") and may show the barn reward screen ("showreward"), in
// which case it finishes once the screen has gone.
#pragma once

#include "Units/Activities/AInteractionActivity.h"
#include "Vorlen/TPString8.h"

class AGameState;
class AInventoryComponentInterface;

class AGiftActivity : public AInteractionActivity
{
  TDECLARE_CLASS(AGiftActivity, AInteractionActivity)

public:
  enum Flags : Vorlen::TUINT8
  {
    FLAG_GENITEM = 0x1,
    FLAG_SHOWREWARD = 0x2,
  };

  struct Reward
  {
    const char* m_szItemType;
    Vorlen::TINT32 m_iReward;
    Vorlen::TINT32 m_iFlag;
  };
  static constexpr Vorlen::TINT32 NUM_REWARDS = 16;
  static const Reward s_aRewards[NUM_REWARDS];

  AGiftActivity() : m_iCount(1), m_eReceiver(0), m_iScreenName(-1), m_ui8Flags(0) {}
  ~AGiftActivity() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  Vorlen::TINT32 GetDataSize() override { return sizeof(AGameState*); }
  Vorlen::TINT32 Start(AInteractionSequence* a_pSequence) override;
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;

  // The reward row of the item type (row 0 when none names it).
  static const Reward& FindReward(const Vorlen::TPString8& a_rItemType);

private:
  Vorlen::TBOOL HasEnoughItems(AInteractionSequence* a_pSequence);
  // Moves the items from the givers; the first giver that handed any.
  AUnit* TakeFromGivers(AInteractionSequence* a_pSequence, AInventoryComponentInterface* a_pInventory);
  Vorlen::TINT32 ShowReward(AInteractionSequence* a_pSequence);

  Vorlen::TPString8 m_ItemType;
  Vorlen::TPString8 m_InventoryCategory;
  Vorlen::TINT32 m_iCount;
  Vorlen::TINT32 m_eReceiver;
  Vorlen::TINT32 m_iScreenName;
  Vorlen::TUINT8 m_ui8Flags;
};
