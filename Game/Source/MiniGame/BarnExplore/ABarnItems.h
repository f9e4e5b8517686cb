// The night barn's decorations: one record per item the barn may show (the
// fixed furniture and the gopher shop's barn decorations), how many of it
// can be owned and are owned, and which models it shows: its "_add" model
// for an owned copy, its "_sub" model in a place not bought. The table is
// built from the shop's price list and what was bought; the barn-explore
// state then loads each shown item's models.
#pragma once

#include <cstddef>

#include "Core/TPtr32.h"
#include "Core/Types.h"
#include "Vorlen/T2Vector.h"
#include "Vorlen/TPString8.h"

class AAnimatableObject;
class ACollisionObjectMesh;

// A barn decoration.
struct BarnItem
{
  static constexpr Vorlen::TINT32 MAX_MODELS = 15;

  Vorlen::T2Vector<ACollisionObjectMesh*, MAX_MODELS> m_oCollisionMeshes;
  Vorlen::TINT32 m_iMaxCount = 1;
  Vorlen::TPString8 m_strArea;
  Vorlen::TPString8 m_strAddModel;
  Vorlen::TPString8 m_strSubModel;
  Vorlen::TBOOL m_bHasSubModel = TFALSE;
  Vorlen::TINT32 m_iKey = -1;
  Vorlen::TINT32 m_iOwned = 0;
  Vorlen::T2Vector<AAnimatableObject*, MAX_MODELS> m_oModels;
  Vorlen::TPString8 m_strReplacedArea;
  Vorlen::TBOOL m_bShown = TTRUE;

  Vorlen::TBOOL HasSubModel() const { return m_bHasSubModel; }
  // The model type names LoadModels loads, in order; how many (at most
  // a_iMax).
  Vorlen::TINT32 GetModelNames(Vorlen::TPString8* a_pNames, Vorlen::TINT32 a_iMax) const;
  // Loads every model GetModelNames gives, each with its collision.
  void LoadModels();
  // One model of the type: made, shown at the origin facing -Z, its idle
  // queued; its collision mesh made when asked. Null when the type does not
  // exist or the item's model list is full.
  AAnimatableObject* LoadModel(const Vorlen::TPString8& a_rType, Vorlen::TBOOL a_bWithCollision);
  // Takes the collision meshes out and deletes them; destroys the models and
  // unloads their types.
  void Unload();
};

// A record of the gopher price list as the barn reads it (60 bytes).
struct ABarnPriceRecord
{
  Vorlen::TPtr32<const char> m_pszArea;
  Vorlen::TPtr32<const char> m_pszAddModel;
  Vorlen::TPtr32<const char> m_pszSubModel;
  Vorlen::TINT32 m_iCategory;
  Vorlen::TINT32 m_iKey;
  Vorlen::TINT32 m_aiUnused[6];
  Vorlen::TPtr32<const char> m_pszUnlockQuest;
  Vorlen::TPtr32<const char> m_pszReplacedArea;
  Vorlen::TPtr32<const char> m_pszRequirements;
  Vorlen::TINT32 m_iMaxCount;
};
static_assert(sizeof(ABarnPriceRecord) == 60);
static_assert(offsetof(ABarnPriceRecord, m_iKey) == 16 && offsetof(ABarnPriceRecord, m_pszReplacedArea) == 48 &&
              offsetof(ABarnPriceRecord, m_iMaxCount) == 56);

class ABarnItemTable
{
public:
  static constexpr Vorlen::TINT32 MAX_ITEMS = 100;
  static constexpr const char* PRICE_LIST = "Data/MinigameData/GopherShop/GopherPriceList.kvz";

  enum Key : Vorlen::TINT32
  {
    KEY_SALOON_BAR = 928,
    KEY_DANCE_FLOOR = 959,
    KEY_STAGE = 962,
    KEY_VASE = 958,
    KEY_JUKEBOX = 947,
    KEY_BAND = 929,
    KEY_BOOTHS_A = 966,
    KEY_BOOTHS_B = 965,
    KEY_BOOTH_DECORATIONS = 967,
    KEY_HD_LIGHTING = 940,
  };

  // How many of the shop item were bought; the shop's record by default.
  typedef Vorlen::TINT32 (*t_NumBought)(Vorlen::TINT32 a_iKey);

  ABarnItemTable();

  // The night's table, in order: the fixed items, the shop's, the owned
  // counts, the replaced items hidden, the vase and booth rules. The
  // records are a price list's decorations (null and 0 for none).
  void Build(const ABarnPriceRecord* a_pRecords, Vorlen::TINT32 a_iNumRecords);
  // Build over the price list file's decorations: a record that lies
  // outside the file or names text outside it is left out (logged). False
  // when the file or its records do not load (the fixed items are built).
  Vorlen::TBOOL BuildFromPriceList(const char* a_szFileName);
  void BuildFixedItems();
  void AddShopItems(const ABarnPriceRecord* a_pRecords, Vorlen::TINT32 a_iNumRecords);
  void CountOwnedItems();
  void HideReplacedItems();
  void ApplyItemRules();

  // The first item with the key, or null.
  BarnItem* FindItem(Vorlen::TINT32 a_iKey);
  // The first item of the area, or null.
  BarnItem* FindItemByArea(const Vorlen::TPString8& a_rArea);

  Vorlen::TINT32 GetNumItems() const { return m_iNumItems; }
  BarnItem& GetItem(Vorlen::TINT32 a_iIndex) { return m_aItems[a_iIndex]; }
  Vorlen::TBOOL HasDanceFloor() const { return m_bDanceFloor; }
  Vorlen::TBOOL IsVaseOwned() const { return m_bVase; }
  // The band plays tonight: the stage, the band and its three items (962,
  // 929, 961, 963, 964) are in the table, so is the dance floor, and it is
  // weekday 4 or 5.
  Vorlen::TBOOL IsBandNight(Vorlen::TINT32 a_iWeekDay) const;
  void SetNumBought(t_NumBought a_fnNumBought) { m_fnNumBought = a_fnNumBought; }
  // Unloads every item and empties the table.
  void Clear();

  // The name with its first decimal digit (its first character when it has
  // none) replaced by '1' + a_iIndex.
  static Vorlen::TPString8 MakeIndexedName(const Vorlen::TPString8& a_rName, Vorlen::TINT32 a_iIndex);

private:
  // Copies the record into the next slot; false (logged) when the table is
  // full.
  Vorlen::TBOOL Append(const BarnItem& a_rItem);
  Vorlen::TBOOL HasKey(Vorlen::TINT32 a_iKey) const;
  void AddFixedItem(Vorlen::TINT32 a_iKey, const char* a_szArea, const char* a_szAdd, const char* a_szSub, Vorlen::TINT32 a_iOwned,
                    Vorlen::TINT32 a_iMax);
  void AddBooths(Vorlen::TINT32 a_iKey, const char* const* a_pszBases);

  Vorlen::TINT32 m_iNumItems = 0;
  BarnItem m_aItems[MAX_ITEMS];
  Vorlen::TBOOL m_bDanceFloor = TFALSE;
  Vorlen::TBOOL m_bVase = TFALSE;
  t_NumBought m_fnNumBought;
};
