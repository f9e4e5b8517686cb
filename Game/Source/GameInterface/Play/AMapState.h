// The world map over the paused game: a bordered panel with the map
// picture and four layers of icons and place-name labels (layers 0 and 1 for
// the whole map, 2 and 3 for the zoomed map; 1 and 3 hold the player's
// icons), pan arrows and the three prompts. Fixed places come from the map
// data file (AMapData), markers from the gates, the mini-map's icons, the
// nearest bike and the player. While the terrain streams the load screen
// shows for at least 1 s first. ZoomOut zooms in and ZoomIn out (the level
// is clamped to 0..1); at level 1 the direction commands pan; Cancel or
// Select close it.
#pragma once

#include "GameInterface/Stack/AGameState.h"
#include "GUI/AGUI2Dialog.h"
#include "GUI/AGUI2TextBox.h"
#include "GUI/T2GUIRectangle.h"

namespace Vorlen {
class T2GUITextureSection;
}

class AMapState : public AGameState
{
  TDECLARE_CLASS(AMapState, AGameState)

public:
  enum MAPSTATE : Vorlen::TINT32
  {
    MAPSTATE_START,
    MAPSTATE_WAIT_TERRAIN,
    MAPSTATE_READY,
    MAPSTATE_SHOWN,
    MAPSTATE_CLOSE,
    MAPSTATE_REMOVE,
  };
  enum ICON : Vorlen::TINT32
  {
    ICON_PLAYER = 0,
    ICON_CHALLENGE = 1,
    ICON_ITEM = 2,
    ICON_MISSION = 3,
    ICON_GATE = 5,
    ICON_PLAYER_BIKE = 15,
    ICON_RING = 16,
    NUM_ICONS = 17,
  };
  static constexpr Vorlen::TINT32 NUM_LAYERS = 4;
  static constexpr Vorlen::TINT32 MAX_ICONS = 300;
  static constexpr Vorlen::TINT32 MAX_LABELS = 40;
  static constexpr Vorlen::TINT32 PROMPT_SIZE = 64;
  static constexpr Vorlen::TFLOAT ZOOM_SCALE_0 = 1.2f;
  static constexpr Vorlen::TFLOAT ZOOM_SCALE_1 = 2.7f;
  static constexpr Vorlen::TFLOAT PAN_STEP = 0.015f;
  static constexpr Vorlen::TFLOAT MIN_LOAD_TIME = 1.0f;
  static const char* const ms_apIconSectionNames[NUM_ICONS];

  AMapState();
  ~AMapState() override;

  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnInsertion() override;
  void OnRemoval() override;

  // A world position's place on the map as fractions of the picture.
  static void WorldToMap(const Vorlen::TVector4& a_rPosition, Vorlen::TFLOAT& a_rU, Vorlen::TFLOAT& a_rV);
  // The heading of a direction's x and z, radians in [0, 2 pi).
  static Vorlen::TFLOAT GetHeading(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fZ);

  MAPSTATE GetState() const { return m_eState; }
  Vorlen::TINT32 GetZoomLevel() const { return m_iZoomLevel; }
  Vorlen::TFLOAT GetPanX() const { return m_fPanX; }
  Vorlen::TFLOAT GetPanY() const { return m_fPanY; }
  Vorlen::TINT32 GetNumIcons() const { return m_iNumIcons; }
  Vorlen::TINT32 GetNumLabels() const { return m_iNumLabels; }
  const Vorlen::T2GUIRectangle& GetIcon(Vorlen::TINT32 a_iIndex) const { return m_aoIcons[a_iIndex]; }
  const AGUI2TextBox& GetLabel(Vorlen::TINT32 a_iIndex) const { return m_aoLabels[a_iIndex]; }
  const Vorlen::T2GUIElement& GetLayer(Vorlen::TINT32 a_iIndex) const { return m_aoLayers[a_iIndex]; }
  const Vorlen::T2GUIRectangle& GetArrow(Vorlen::TINT32 a_iIndex) const { return m_aoArrows[a_iIndex]; }
  const AGUI2TextBox& GetZoomOutPrompt() const { return m_oZoomOutTextBox; }
  const AGUI2TextBox& GetZoomInPrompt() const { return m_oZoomInTextBox; }
  const Vorlen::T2GUIRectangle& GetRing() const { return m_oRing; }
  Vorlen::TINT32 GetPlayerIconIndex() const { return m_iPlayerIconIndex; }
  // The icon's pool index of the icon index, or -1.
  Vorlen::TINT32 GetIconKind(Vorlen::TINT32 a_iPoolIndex) const { return m_aiIconKinds[a_iPoolIndex]; }
  Vorlen::TFLOAT GetMapWidth() const { return m_fMapWidth; }
  Vorlen::TFLOAT GetMapHeight() const { return m_fMapHeight; }

private:
  void SetUpMap();
  void SetUpFrame(Vorlen::TFLOAT a_fScreenWidth, Vorlen::TFLOAT a_fScreenHeight);
  void SetUpArrows();
  void SetUpPrompts(Vorlen::TFLOAT a_fScreenWidth, Vorlen::TFLOAT a_fScreenHeight);
  void AddDataEntries();
  void AddMarkers();
  void AddMiniMapIcons();
  void AddPlayer();
  void AddIcon(Vorlen::TINT32 a_iIcon, Vorlen::TFLOAT a_fU, Vorlen::TFLOAT a_fV, Vorlen::TINT32 a_iLayer, Vorlen::TFLOAT a_fRotation,
               Vorlen::TBOOL a_bCentred, Vorlen::TFLOAT a_fScale);
  void AddIconAt(Vorlen::TINT32 a_iIcon, const Vorlen::TVector4& a_rPosition, Vorlen::TINT32 a_iFirstLayer, Vorlen::TINT32 a_iSecondLayer);
  void AddLabel(Vorlen::TINT32 a_iString, Vorlen::TFLOAT a_fU, Vorlen::TFLOAT a_fV, Vorlen::TBOOL a_bHighlighted, Vorlen::TINT32 a_iLayer);
  void SetZoom(Vorlen::TINT32 a_iLevel, Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY);
  void UpdateRing(Vorlen::TFLOAT a_fDeltaTime);
  void Close();
  Vorlen::TFLOAT GetMiddleWidth();

  Vorlen::T2GUIRectangle m_oMapPicture;
  AGUI2Dialog m_oDialog;
  Vorlen::T2GUIElement m_aoLayers[NUM_LAYERS];
  Vorlen::T2GUIRectangle m_aoArrows[4];
  Vorlen::TFLOAT m_fMapWidth = 0.0f;
  Vorlen::TFLOAT m_fMapHeight = 0.0f;
  Vorlen::TFLOAT m_fVerticalMargin = 0.0f;
  Vorlen::TWCHAR m_awcCancelPrompt[PROMPT_SIZE];
  Vorlen::TWCHAR m_awcZoomOutPrompt[PROMPT_SIZE];
  Vorlen::TWCHAR m_awcZoomInPrompt[PROMPT_SIZE];
  AGUI2TextBox m_oCancelTextBox;
  AGUI2TextBox m_oZoomOutTextBox;
  AGUI2TextBox m_oZoomInTextBox;
  Vorlen::TINT32 m_iZoomLevel = -1;
  Vorlen::TFLOAT m_fPanX = -0.08f;
  Vorlen::TFLOAT m_fPanY = 0.0f;
  Vorlen::T2GUIRectangle m_aoIcons[MAX_ICONS];
  Vorlen::TINT32 m_aiIconKinds[MAX_ICONS];
  Vorlen::TINT32 m_iNumIcons = 0;
  AGUI2TextBox m_aoLabels[MAX_LABELS];
  Vorlen::TINT32 m_iNumLabels = 0;
  Vorlen::T2GUITextureSection* m_pMapSection = TNULL;
  Vorlen::TINT32 m_iSavedBlendMode = 0;
  Vorlen::T2GUITextureSection* m_apIconSections[NUM_ICONS] = {};
  Vorlen::TFLOAT m_fRingTime = 0.0f;
  Vorlen::T2GUIRectangle m_oRing;
  Vorlen::TINT32 m_iPlayerIconIndex = -1;
  MAPSTATE m_eState = MAPSTATE_START;
  Vorlen::TFLOAT m_fLoadTime = 0.0f;
  Vorlen::TUINT32 m_uSavedHUDMask = 0;
  Vorlen::TBOOL m_bSetUp = TFALSE;
};
