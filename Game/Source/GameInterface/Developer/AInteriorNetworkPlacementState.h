// The developer's interior network editor: a game state that edits the
// loaded network's data in place. Corners (moved together with every
// corner of other areas at the same place) and goals are selected and
// dragged with the left button (a drag starts once the button has been
// held more than 0.2 s on the selected item); area costs and goal facings
// change by steps; corners of areas of more than three corners can be
// deleted; moves are undone and redone (64 kept); Save writes a text dump
// of the network to the path of "editor.network_save_path". While active it
// flies the current camera (no camera helper drives it), picks corners and
// goals under the GUI pointer, shows the dialogs
// "AInteriorNetworkPlacementDialog" and "AInteriorNetworkPlacementDialog2"
// of "Data/GUI/main.gui" and marks the hovered and selected items on the GUI
// screen; the world's debug drawing draws the edited network.
#pragma once

#include <cstdio>

#include "GameInterface/Stack/AGameState.h"
#include "Math/TMatrix44.h"
#include "Math/TVector2.h"
#include "Math/TVector4.h"
#include "Vorlen/TGenericListener.h"
#include "Vorlen/TString8.h"

namespace Vorlen {
class TGUIWidget;
class TInputDevice;
}

class ACamera;
class ACameraHelper;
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
  static constexpr Vorlen::TINT32 MAX_BUTTON_LISTENERS = 64;
  static constexpr Vorlen::TINT32 NUM_MOVE_FLAGS = 10;
  static constexpr Vorlen::TINT32 TEXT_LENGTH = 64;
  static constexpr Vorlen::TINT32 NUM_PANELS = 4;
  static constexpr Vorlen::TFLOAT DEFAULT_GRID_SIZE = 4.0f;
  static constexpr Vorlen::TFLOAT MAX_PITCH = 1.4f;
  // Flight and turn bits of the move flags, by command.
  enum MoveFlag : Vorlen::TUINT32
  {
    MOVE_LEFT = 0x1,
    MOVE_RIGHT = 0x2,
    MOVE_FORWARD = 0x4,
    MOVE_BACKWARD = 0x8,
    MOVE_UP = 0x10,
    MOVE_DOWN = 0x20,
    MOVE_LOOK_LEFT = 0x40,
    MOVE_LOOK_RIGHT = 0x80,
    MOVE_LOOK_UP = 0x100,
    MOVE_LOOK_DOWN = 0x200,
  };
  static const char* const ms_apPanelNames[NUM_PANELS];
  static const char* const ms_apPanelHelp[NUM_PANELS];
  static const char* const ms_apFacingTexts[NUM_FACINGS];
  static const Vorlen::TFLOAT ms_afFacings[NUM_FACINGS][2];

  AInteriorNetworkPlacementState();
  ~AInteriorNetworkPlacementState() override;

  // Pointer buttons, mouse-look, "C" (free look) and numpad "Decimal"
  // (delete); events over a dialog go to the base unread.
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent) override;
  // The flight commands set and clear their bits (a wheel step moves the
  // camera 1 unit up or down); Quit leaves.
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  // Quit pops the state; the dialog's options are read, the camera flies,
  // the hover is picked and the buttons' hold times run. True; the base
  // update does not run.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnInsertion() override;
  void OnRemoval() override;
  // Takes over the current camera, shows the pointer and edits the set
  // network, else the interior network manager's current network (its
  // first one when none is current); registers with the world's debug
  // drawing.
  void OnActivate() override;
  void OnDeactivate() override;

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

  // The dialogs.
  void CreateDialog();
  void DestroyDialogs();
  void SelectPanel(Vorlen::TINT32 a_iPanel);
  void OnButtonClicked(Vorlen::TGUIWidget* a_pButton);
  void ToggleSecondDialog();
  void RefreshPanel();
  // A widget of the main dialog, else of the second one.
  Vorlen::TGUIWidget* FindWidget(const char* a_szName) const;
  // The "LABEL" text as 8-bit (the low byte of each character); false
  // without such a widget or a text.
  Vorlen::TBOOL ReadText(const char* a_szName, char* a_pOut, Vorlen::TINT32 a_iMaxLength) const;
  Vorlen::TBOOL IsChecked(const char* a_szName) const;
  // The label points at the text (which must stay alive).
  void SetLabel(const char* a_szName, const Vorlen::TWCHAR* a_wszText);
  // 8-bit text widened into a buffer of a_iSize characters.
  static void WidenText(Vorlen::TWCHAR* a_pOut, Vorlen::TINT32 a_iSize, const char* a_szText);
  Vorlen::TINT32 GetNumListeners() const { return m_iNumListeners; }
  Vorlen::TINT32 GetNumMainListeners() const { return m_iNumMainListeners; }
  Vorlen::TGUIWidget* GetDialog() const { return m_pDialog; }
  Vorlen::TGUIWidget* GetSecondDialog() const { return m_pDialog2; }
  Vorlen::TBOOL IsGridSnap() const { return m_bGridSnap; }
  Vorlen::TFLOAT GetGridSize() const { return m_fGridSize; }

  // The camera and the pointer.
  void FlyCamera(Vorlen::TFLOAT a_fDeltaTime);
  void TurnCamera(Vorlen::TFLOAT a_fYaw, Vorlen::TFLOAT a_fPitch);
  // The camera's ray through the GUI pointer; false without a screen,
  // camera or renderer.
  Vorlen::TBOOL GetPointerRay(Vorlen::TVector4& a_rOrigin, Vorlen::TVector4& a_rDirection) const;
  // The ground point under the GUI pointer (snapped to the grid when on);
  // false when the terrain was not hit.
  Vorlen::TBOOL GetPointerGround(Vorlen::TVector4& a_rOut) const;
  // The corner or goal (else the area) the ray from the origin along the
  // direction meets; a_pGround is the ground point under the pointer, or
  // null.
  void UpdateHover(const Vorlen::TVector4& a_rOrigin, const Vorlen::TVector4& a_rDirection, const Vorlen::TVector4* a_pGround);
  // The slab test of a ray against the cube of half-size a_fHalf round a
  // point: true with the entry distance when it enters nearer than best.
  static Vorlen::TBOOL RayHitsCube(const Vorlen::TVector4& a_rOrigin, const Vorlen::TVector4& a_rDirection, const Vorlen::TVector4& a_rCentre,
                                   Vorlen::TFLOAT a_fHalf, Vorlen::TFLOAT& a_rfBest);
  // Snaps x and z to the grid, then finds the ground within 5 units above,
  // else below.
  void SnapToGrid(Vorlen::TVector4& a_rPoint) const;
  // The markers on the GUI screen (draw event value 0).
  void DrawMarkers();
  void SetCamera(ACamera* a_pCamera);
  ACamera* GetCamera() const { return m_pCamera; }
  const Vorlen::TVector4& GetForward() const { return m_vForward; }
  Vorlen::TUINT32 GetMoveFlags() const { return m_uMoveFlags; }
  Vorlen::TBOOL IsFreeLook() const { return m_bFreeLook; }
  Vorlen::TBOOL IsMouseLook() const { return m_bMouseLook; }
  void SetGridSnap(Vorlen::TBOOL a_bSnap, Vorlen::TFLOAT a_fSize)
  {
    m_bGridSnap = a_bSnap;
    m_fGridSize = a_fSize;
  }

  // Read by the world's debug drawing.
  Vorlen::TFLOAT GetDrawDistance() const { return m_fDrawDistance * 40.0f; }
  Vorlen::TBOOL IsCostHighlight() const { return m_bCostHighlight; }
  Vorlen::TBOOL IsBoneSnap() const { return m_bLocatorSnap; }
  Vorlen::TINT32 GetHoverArea() const { return m_iHoverArea; }
  Vorlen::TVector4 GetSelectionPosition() { return GetItemPosition(m_oSelection); }
  Vorlen::TFLOAT GetVertexHeight(Vorlen::TINT32 a_iArea, Vorlen::TINT32 a_iVertex) { return GetCornerHeight(a_iArea, a_iVertex); }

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
  // The nearest corner within 0.5 that is not at the old place.
  void SnapToCorner(const Vorlen::TVector2& a_rOld, Vorlen::TFLOAT& a_rX, Vorlen::TFLOAT& a_rZ) const;
  Vorlen::TBOOL SnapToLocator(Vorlen::TFLOAT& a_rX, Vorlen::TFLOAT& a_rZ) const;
  void ClearHistory();
  void ConnectButtons(Vorlen::TGUIWidget* a_pDialog);
  void ReadOptions();
  void ShowPointerPosition();
  void TrackMoveCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent);
  void MouseTurn(const Vorlen::TInputInterface::InputEvent* a_pEvent);
  Vorlen::TBOOL ProcessPointerButton(Vorlen::TINT32 a_iButton, const Vorlen::TInputInterface::InputEvent* a_pEvent);
  void SetPointerShown(Vorlen::TBOOL a_bShown);
  static Vorlen::TBOOL OnButtonEvent(void* a_pEditor, void* a_pButton, void* a_pData);
  static Vorlen::TBOOL OnScreenDraw(void* a_pEditor, void* a_pScreen, void* a_pData);

  Mode m_eMode = MODE_SELECT;
  ACamera* m_pCamera = TNULL;
  Vorlen::TVector4 m_vForward = Vorlen::TVector4(0.0f, 0.0f, 1.0f, 0.0f);
  Item m_oHover;
  Vorlen::TINT32 m_iHoverArea = -1;
  Item m_oSelection;
  Vorlen::TINT32 m_iSelectedArea = -1;
  Vorlen::TBOOL m_abButtonDown[2] = {};
  Vorlen::TFLOAT m_afButtonHeld[2] = {};
  Vorlen::TBOOL m_bGridSnap = TFALSE;
  Vorlen::TBOOL m_bFreeLook = TFALSE;
  Vorlen::TBOOL m_bQuit = TFALSE;
  AInteriorNetwork* m_pNetwork = TNULL;
  ACameraHelper* m_pSavedCameraHelper = TNULL;
  Vorlen::TMatrix44 m_mSavedCamera;
  Vorlen::TVector4 m_vPointerGround = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TBOOL m_bPointerGroundValid = TFALSE;
  Item m_oDrag;
  Vorlen::TVector2 m_vDragStart = Vorlen::TVector2(0.0f, 0.0f);
  Vorlen::TUINT32 m_uMoveFlags = 0;
  Vorlen::TInputDevice* m_apMoveDevices[NUM_MOVE_FLAGS] = {};
  Vorlen::TINT32 m_aiMoveDoodads[NUM_MOVE_FLAGS] = {};
  Vorlen::TFLOAT m_fGridSize = DEFAULT_GRID_SIZE;
  Vorlen::TFLOAT m_fDrawDistance = 1.0f;
  Vorlen::TFLOAT m_fCostStep = 1.0f;
  Vorlen::TBOOL m_bCostHighlight = TFALSE;
  Vorlen::TBOOL m_bLocatorSnap = TFALSE;
  Vorlen::TBOOL m_bMouseLook = TFALSE;
  Vorlen::TINT32 m_iSavedPointerX = 0;
  Vorlen::TINT32 m_iSavedPointerY = 0;
  Vorlen::TGUIWidget* m_pDialog = TNULL;
  Vorlen::TGUIWidget* m_pDialog2 = TNULL;
  Vorlen::TINT32 m_iNumListeners = 0;
  Vorlen::TINT32 m_iNumMainListeners = 0;
  Vorlen::TINT32 m_aiChangedAreas[MAX_CHANGED_AREAS] = {};
  Vorlen::TINT32 m_iNumChangedAreas = 0;
  Vorlen::TWCHAR m_wszPosition[TEXT_LENGTH] = {};
  Vorlen::TWCHAR m_wszAreaType[TEXT_LENGTH] = {};
  Vorlen::TWCHAR m_wszCost[TEXT_LENGTH] = {};
  Vorlen::TWCHAR m_wszUnitName[TEXT_LENGTH] = {};
  Vorlen::TFLOAT* m_pfCornerHeights = TNULL;
  Vorlen::TINT32* m_piCornerHeightBase = TNULL;
  Vorlen::TGenericListener m_aButtonListeners[MAX_BUTTON_LISTENERS];
  Vorlen::TGenericListener m_oDrawListener;
  UndoEntry m_aUndo[MAX_UNDO];
  Vorlen::TINT32 m_iNumUndo = 0;
  Vorlen::TINT32 m_iRedoDepth = 0;

  static Vorlen::TString8 ms_strSavePath;
};
