// The item counter under the pick-up counter, top right: a thin board with
// an icon and a count, alone or against a maximum, of one of nine kinds of
// collectable. The main play state owns it and keeps its state in the
// free-roam persistent data while it is away; interaction activities set it
// up through the world's item-count face.
#pragma once

#include "GUI/AGUI2TextBox.h"
#include "GUI/T2GUIRectangle.h"
#include "HUD/AHudElement.h"
#include "Helpers/ASimPersistData.h"
#include "Services/AItemCountHud.h"
#include "Vorlen/TPString8.h"

class AInventoryGroupComponent;

class AItemCountHudElement : public AHudElement, public AItemCountHud
{
  TDECLARE_CLASS(AItemCountHudElement, AHudElement)

public:
  static constexpr Vorlen::TINT32 TEXT_LENGTH = 32;
  static constexpr Vorlen::TINT32 NAME_LENGTH = 32;

  // What Update counts.
  enum Kind : Vorlen::TINT32
  {
    KIND_MANUAL = 1,
    KIND_ITEM = 2,
    KIND_SQUIRTED = 4,
    KIND_JUNK = 8,
    KIND_LAUNCHER_PARTS = 16,
    KIND_TREASURES = 32,
    KIND_RECIPES = 64,
    KIND_VEGETABLES = 128,
    KIND_FRUIT = 256,
  };

  using State = ASimPersistData::ItemCountHudState;

  AItemCountHudElement();
  ~AItemCountHudElement() override;

  Vorlen::TBOOL Initialise() override;
  void Deinitialise() override;
  // Under the pick-up counter and as wide; the board shows while enabled.
  void Show() override;
  void Hide() override;
  // The count of its kind from the player's (or the bike's) inventory.
  void Update(Vorlen::TFLOAT a_fDeltaTime) override;

  // With the maximum kept "%d/%d", else the count alone.
  void SetCount(Vorlen::TINT32 a_iCount, Vorlen::TBOOL a_bKeepMaximum) override;
  void AddCount(Vorlen::TINT32 a_iDelta) override;
  // The count capped at the maximum, shown against it.
  void SetCountText(Vorlen::TINT32 a_iCount, Vorlen::TINT32 a_iMaximum);
  // The section of the name, "Place_Holder" when there is none; the name is
  // kept (cut at 31 characters).
  void SetIcon(const char* a_szName);
  void SetItemName(const Vorlen::TPString8& a_rName) { m_oItemName = a_rName; }
  void SetEnabled(Vorlen::TBOOL a_bEnabled);
  void SetMaximum(Vorlen::TINT32 a_iMaximum) { m_iMaximum = a_iMaximum; }
  void SetKind(Vorlen::TINT32 a_iKind) { m_iKind = a_iKind; }

  // The record written and read by the play state; strings are cut at 31
  // characters.
  void SaveState(State& a_rState) const;
  void RestoreState(const State& a_rState);

  // The world's face.
  void SetTexture(const Vorlen::TPString8& a_rTexture) override { SetIcon(a_rTexture.IsEmpty() ? TNULL : a_rTexture.GetString()); }
  void SetRequired(Vorlen::TINT32 a_iRequired) override { SetMaximum(a_iRequired); }
  void SetMode(Vorlen::TINT32 a_iMode) override { SetKind(a_iMode); }
  void SetRequiredItem(const Vorlen::TPString8& a_rItem) override { SetItemName(a_rItem); }
  void SetShownFlag(Vorlen::TBOOL a_bShown) override { SetEnabled(a_bShown); }
  void SetShown(Vorlen::TBOOL a_bShown) override { SetEnabled(a_bShown); }

  Vorlen::TINT32 GetCount() const { return m_iCount; }
  Vorlen::TINT32 GetMaximum() const { return m_iMaximum; }
  Vorlen::TINT32 GetKind() const { return m_iKind; }
  Vorlen::TBOOL IsEnabled() const { return m_bEnabled; }
  const char* GetIconName() const { return m_szIconName; }
  const Vorlen::TPString8& GetItemName() const { return m_oItemName; }
  const Vorlen::TWCHAR* GetText() const { return m_wszText; }
  Vorlen::T2GUIRectangle& GetBoard() { return m_oBoard; }
  Vorlen::T2GUIRectangle& GetIcon() { return m_oIcon; }

private:
  void ShowText(const Vorlen::TWCHAR* a_wszFormat, Vorlen::TINT32 a_iFirst, Vorlen::TINT32 a_iSecond);
  static AInventoryGroupComponent* FindInventory();
  Vorlen::TINT32 CountOfKind(AInventoryGroupComponent& a_rInventory);

  Vorlen::T2GUIRectangle m_oBoard;
  Vorlen::T2GUIRectangle m_oIcon;
  AGUI2TextBox m_oText;
  Vorlen::TWCHAR m_wszText[TEXT_LENGTH];
  char m_szIconName[NAME_LENGTH];
  Vorlen::TBOOL m_bEnabled = TFALSE;
  Vorlen::TINT32 m_iCount = 0;
  Vorlen::TINT32 m_iMaximum = 0;
  Vorlen::TINT32 m_iKind = KIND_MANUAL;
  Vorlen::TPString8 m_oItemName;
  Vorlen::T2GUIFont* m_pFont = TNULL;
};
