// The developer's interior network editor: a game state that edits the
// loaded network's data in place. Corners (moved together with every
// corner of other areas at the same place) and goals are selected and
// dragged with the left button (a drag starts once the button has been
// held more than 0.2 s on the selected item); area costs and goal facings
// change by steps; corners of areas of more than three corners can be
// deleted; moves are undone and redone (64 kept); Save writes a text dump
// of the network to the path of "editor.network_save_path".
#pragma once

#include <cstdio>

#include "GameInterface/AGameState.h"
#include "Math/TVector2.h"
#include "Math/TVector4.h"
#include "Vorlen/TString8.h"

class AInteriorArea;
class AInteriorNetwork;

class AInteriorNetworkPlacementState : public AGameState
{
  TDECLARE_CLASS(AInteriorNetworkPlacementState, AGameState)

public:
  enum ItemKind : Vorlen::TINT32
  {
    ITEM_NONE = 0,
    ITEM_CORNER = 1,
    ITEM_GOAL = 2,
  };
  struct Item
  {
    Vorlen::TINT32 m_iKind = ITEM_NONE;
    Vorlen::TINT32 m_iArea = -1;
    Vorlen::TINT32 m_iIndex = -1;
    Vorlen::TBOOL operator==(const Item& a_rOther) const
    {
      return m_iKind == a_rOther.m_iKind && m_iArea == a_rOther.m_iArea && m_iIndex == a_rOther.m_iIndex;
    }
    Vorlen::TBOOL operator!=(const Item& a_rOther) const { return !(*this == a_rOther); }
    static Item Corner(Vorlen::TINT32 a_iArea, Vorlen::TINT32 a_iCorner) { return {ITEM_CORNER, a_iArea, a_iCorner}; }
    static Item Goal(Vorlen::TINT32 a_iGoal) { return {ITEM_GOAL, -1, a_iGoal}; }
  };
  struct UndoEntry
  {
    Item m_oItem;
    Vorlen::TVector2 m_vFrom;
    Vorlen::TVector2 m_vTo;
  };
  enum Mode : Vorlen::TINT32
  {
    MODE_SELECT = 0,
    MODE_DRAG = 1,
  };

  static constexpr Vorlen::TINT32 MAX_UNDO = 64;
  static constexpr Vorlen::TINT32 MAX_CHANGED_AREAS = 32;
  static constexpr Vorlen::TFLOAT SAME_PLACE = 0.01f;
  static constexpr Vorlen::TFLOAT DRAG_HOLD_TIME = 0.2f;
  static constexpr Vorlen::TINT32 NUM_FACINGS = 4;
  static const char* const ms_apFacingTexts[NUM_FACINGS];
  static const Vorlen::TFLOAT ms_afFacings[NUM_FACINGS][2];

  AInteriorNetworkPlacementState();
  ~AInteriorNetworkPlacementState() override;

  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  // Quit pops the state; the buttons' hold times run. True; the base
  // update does not run.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  // The interior network manager's current network (its first one when
  // none is current) is edited.
  void OnActivate() override;

  // Editing operations.
  void EditNetwork(AInteriorNetwork* a_pNetwork);
  Vorlen::TVector4 GetItemPosition(const Item& a_rItem);
  Vorlen::TFLOAT GetCornerHeight(Vorlen::TINT32 a_iArea, Vorlen::TINT32 a_iCorner);
  void MoveItem(const Item& a_rItem, Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fZ, Vorlen::TBOOL a_bRecord);
  void MoveCorners(Vorlen::TFLOAT a_fOldX, Vorlen::TFLOAT a_fOldZ, Vorlen::TFLOAT a_fNewX, Vorlen::TFLOAT a_fNewZ);
  Vorlen::TBOOL DeleteCorner(const Item& a_rItem);
  void DeleteSelectedCorner();
  // a_szStep: the "CostStep" text, null to keep the step.
  void ChangeCost(Vorlen::TINT32 a_iSign, const char* a_szStep = TNULL);
  void CycleGoalFacing();
  void PushUndo(const Item& a_rItem, const Vorlen::TVector2& a_rFrom, const Vorlen::TVector2& a_rTo);
  void Undo();
  void Redo();
  // The dump to "editor.network_save_path"; false when nothing was written.
  Vorlen::TBOOL Save();
  void WriteDump(FILE* a_pFile) const;
  // The row of the facing table nearest to a facing (the first wins ties).
  static Vorlen::TINT32 GetNearestFacing(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fZ);

  // The left (0) and right (1) mouse buttons: pressed, held (each repeat),
  // released.
  void OnButtonDown(Vorlen::TINT32 a_iButton);
  void OnButtonHeld(Vorlen::TINT32 a_iButton, const Vorlen::TVector4* a_pGround);
  void OnButtonUp(Vorlen::TINT32 a_iButton);

  static void SetSavePath(const char* a_szPath) { ms_strSavePath = a_szPath ? a_szPath : ""; }
  static const Vorlen::TString8& GetSavePath() { return ms_strSavePath; }

  AInteriorNetwork* GetNetwork() const { return m_pNetwork; }
  Mode GetMode() const { return m_eMode; }
  const Item& GetSelection() const { return m_oSelection; }
  const Item& GetHover() const { return m_oHover; }
  void SetHover(const Item& a_rItem, Vorlen::TINT32 a_iArea = -1)
  {
    m_oHover = a_rItem;
    m_iHoverArea = a_iArea;
  }
  Vorlen::TINT32 GetSelectedArea() const { return m_iSelectedArea; }
  Vorlen::TINT32 GetNumUndo() const { return m_iNumUndo; }
  Vorlen::TINT32 GetRedoDepth() const { return m_iRedoDepth; }
  const UndoEntry& GetUndo(Vorlen::TINT32 a_iIndex) const { return m_aUndo[a_iIndex]; }
  Vorlen::TFLOAT GetCostStep() const { return m_fCostStep; }
  void SetLocatorSnap(Vorlen::TBOOL a_bSnap) { m_bLocatorSnap = a_bSnap; }
  Vorlen::TBOOL IsQuitting() const { return m_bQuit; }

private:
  AInteriorArea* GetArea(Vorlen::TINT32 a_iArea) const;
  void RebuildArea(Vorlen::TINT32 a_iArea);
  void RebuildVertexNormal(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fZ);
  void RebuildAreaNormals(Vorlen::TINT32 a_iArea);
  void RebuildHeightCache();
  void InvalidateCornerHeight(Vorlen::TINT32 a_iArea, Vorlen::TINT32 a_iCorner);
  Vorlen::TBOOL SnapToLocator(Vorlen::TFLOAT& a_rX, Vorlen::TFLOAT& a_rZ) const;
  void ClearHistory();

  Mode m_eMode = MODE_SELECT;
  Item m_oHover;
  Vorlen::TINT32 m_iHoverArea = -1;
  Item m_oSelection;
  Vorlen::TINT32 m_iSelectedArea = -1;
  Vorlen::TBOOL m_abButtonDown[2] = {};
  Vorlen::TFLOAT m_afButtonHeld[2] = {};
  Vorlen::TBOOL m_bQuit = TFALSE;
  AInteriorNetwork* m_pNetwork = TNULL;
  Item m_oDrag;
  Vorlen::TVector2 m_vDragStart = Vorlen::TVector2(0.0f, 0.0f);
  Vorlen::TFLOAT m_fCostStep = 1.0f;
  Vorlen::TBOOL m_bLocatorSnap = TFALSE;
  Vorlen::TINT32 m_aiChangedAreas[MAX_CHANGED_AREAS] = {};
  Vorlen::TINT32 m_iNumChangedAreas = 0;
  Vorlen::TFLOAT* m_pfCornerHeights = TNULL;
  Vorlen::TINT32* m_piCornerHeightBase = TNULL;
  UndoEntry m_aUndo[MAX_UNDO];
  Vorlen::TINT32 m_iNumUndo = 0;
  Vorlen::TINT32 m_iRedoDepth = 0;

  static Vorlen::TString8 ms_strSavePath;
};
