// The free-roam game's small state that lives while the main game is left
// and entered again: progress flags, the player's terrain section, the
// magic-bean plants, the act and quest tier kept for the story, the dates of
// the farmer's daily events and the champion rank announced last. The quick
// save stores its record (33 bytes). A game-system manager object.
#pragma once

#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TSingleton.h"

class ASimPersistData : public Vorlen::TObject, public Vorlen::TSingleton<ASimPersistData>
{
  TDECLARE_CLASS(ASimPersistData, Vorlen::TObject)

public:
  static constexpr Vorlen::TINT32 NUM_PLANTS = 8;
  static constexpr Vorlen::TUINT32 RECORD_SIZE = 33;

  enum Flag : Vorlen::TUINT8
  {
    // The world's first new day has run.
    FLAG_FIRST_DAY = 0x01,
    FLAG_DAY_BARN_STOCKED = 0x02,
    FLAG_NIGHT_BARN_STOCKED = 0x04,
    FLAG_CHAMPION_VISIT = 0x08,
    FLAG_NIGHT_BARN_NEW_DAY = 0x10,
    FLAG_DAY_BARN_NEW_DAY = 0x20,
  };

  // A magic-bean plant: stage 0 to 8 (8 fully grown), the ladder-beans
  // flags, the shown height, the height of its stage and at stage 8.
  struct Plant
  {
    Vorlen::TINT8 m_iStage;
    Vorlen::TUINT8 m_uiFlags;
    Vorlen::TFLOAT m_fHeightSum;
    Vorlen::TFLOAT m_fHeight;
    Vorlen::TFLOAT m_fFullHeight;
  };

  // The item-count HUD element's state while the play state is away.
  struct ItemCountHudState
  {
    char m_szText[32];
    char m_szItemName[32];
    Vorlen::TBOOL m_bWritten;
    Vorlen::TBOOL m_bShown;
    Vorlen::TINT32 m_iSecondCount;
    Vorlen::TINT32 m_iFirstCount;
    Vorlen::TINT32 m_iValue;
  };

  ASimPersistData();
  ~ASimPersistData() override;

  // The record at the buffer's cursor; true.
  virtual Vorlen::TBOOL Save(AHackedQuickSave::Buffer* a_pBuffer);
  virtual Vorlen::TBOOL Load(AHackedQuickSave::Buffer* a_pBuffer);

  // The plant records: made at start-up, freed when the game system goes.
  Vorlen::TBOOL CreatePlants();
  void DestroyPlants();
  void ResetPlants();
  Plant* GetPlants() const { return m_pPlants; }
  // The heights of a plant's stage from its row of the ladder-beans table;
  // with a_bKeepStage a negative stage gives height 0.
  static void UpdatePlantHeights(Plant& a_rPlant, Vorlen::TINT32 a_iRow, Vorlen::TBOOL a_bKeepStage);
  ItemCountHudState& GetItemCountHudState() { return m_oItemCountHud; }
  // A new game: flags, section, plants, quest tier, champion rank, the HUD
  // block's written flag and the carried character; the event dates stay.
  void ResetForNewGame();

  Vorlen::TINT32 GetPlayerSectionIndex() const { return m_iPlayerSectionIndex; }
  void SetPlayerSectionIndex(Vorlen::TINT32 a_iSection) { m_iPlayerSectionIndex = a_iSection; }
  Vorlen::TUINT8 GetFlags() const { return m_uiFlags; }
  Vorlen::TBOOL TestFlags(Vorlen::TUINT8 a_uiMask) const { return (m_uiFlags & a_uiMask) != 0; }
  void SetFlags(Vorlen::TUINT8 a_uiMask) { m_uiFlags |= a_uiMask; }
  void ClearFlags(Vorlen::TUINT8 a_uiMask) { m_uiFlags &= Vorlen::TUINT8(~a_uiMask); }
  Vorlen::TBOOL IsCarryingTamsin() const { return m_bCarryingTamsin; }
  void SetCarryingTamsin(Vorlen::TBOOL a_bCarrying) { m_bCarryingTamsin = a_bCarrying; }
  Vorlen::TINT32 GetQuestTier() const { return m_iQuestTier; }
  void SetQuestTier(Vorlen::TINT32 a_iTier) { m_iQuestTier = a_iTier; }
  Vorlen::TINT32 GetDepartureDate() const { return m_iDepartureDate; }
  void SetDepartureDate(Vorlen::TINT32 a_iDate) { m_iDepartureDate = a_iDate; }
  Vorlen::TINT32 GetArrivalDate() const { return m_iArrivalDate; }
  void SetArrivalDate(Vorlen::TINT32 a_iDate) { m_iArrivalDate = a_iDate; }
  Vorlen::TINT32 GetChampionRank() const { return m_iChampionRank; }
  void SetChampionRank(Vorlen::TINT32 a_iRank) { m_iChampionRank = a_iRank; }
  // The act the story is in, kept for the main game's asset pack and the
  // save slot; not in the record.
  Vorlen::TINT32 GetAct() const { return m_iAct; }
  void SetAct(Vorlen::TINT32 a_iAct) { m_iAct = a_iAct; }

private:
  Vorlen::TINT32 m_iPlayerSectionIndex;
  Vorlen::TUINT8 m_uiFlags;
  Plant* m_pPlants;
  ItemCountHudState m_oItemCountHud;
  Vorlen::TBOOL m_bCarryingTamsin;
  Vorlen::TINT32 m_iQuestTier;
  Vorlen::TINT32 m_iDepartureDate;
  Vorlen::TINT32 m_iArrivalDate;
  Vorlen::TINT32 m_iChampionRank;
  Vorlen::TINT32 m_iAct;
};
