/*
 * Shows the full-screen world map while the game is paused. OnUpdate steps a small state machine:
 * it waits for the terrain, builds the map with SetUpMap, animates the ring around the player and
 * finally closes. The markers sit on four layers that are children of the map picture, so they
 * move and scale with it; layers 0 and 1 belong to zoom level 0, layers 2 and 3 to level 1.
 * ProcessCommand turns input into SetZoom calls, which clamp the pan and switch the layers.
 * OnRemoval takes the elements out of the GUI tree and lifts the pause.
 */
#include "GameInterface/Play/AMapState.h"
#include "Quests/AQuestManager.h"

#include <math.h>

#include "ALoadScreen.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Play/AMapData.h"
#include "GUI/AGUI2.h"
#include "GUI/AGUI2ModelRendererScreen.h"
#include "GUI/AGUISystem.h"
#include "GUI/T2GUIFontManager.h"
#include "Services/AReplayService.h"
#include "Vorlen/TString16.h"
#include "GUI/T2GUIMaterial.h"
#include "GUI/T2GUITextureSection.h"
#include "GUI/T2GUITextureSectionManager.h"
#include "Helpers/ABikeManager.h"
#include "Helpers/AGateManager.h"
#include "HUD/AHudManager.h"
#include "HUD/ASimMiniMap.h"
#include "Locale/ALocale.h"
#include "Locale/ALocaleManager.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Services/ASoundService.h"
#include "T2Locale/T2Locale.h"
#include "Tasks/ARootTask.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Components/AInventoryGroupComponent.h"
#include "Units/Core/AUnit.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(AMapState, AGameState, 0, 1)

const char* const AMapState::ms_apIconSectionNames[NUM_ICONS] = {"Player", "Challenge", "Item",   "Mission", "Bike",   "Gate",
                                                                 "Cabbage", "Gopher",   "Save",   "Map_Honey", "Sleep", "Apples",
                                                                 "Lemon",  "Cherry",    "Walnut", "Player_Bike", "Ping_Ring"};

namespace {

// Used for the quarter and half turns of the pan arrows.
constexpr TFLOAT kMapStatePi = 3.1415927f;

TFLOAT MapStateClamp(TFLOAT a_fValue, TFLOAT a_fMin, TFLOAT a_fMax)
{
  return a_fValue < a_fMin ? a_fMin : (a_fValue > a_fMax ? a_fMax : a_fValue);
}

// Null when there is no player manager or no unit for player 0; callers must test it.
AUnit* MapStatePlayer()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  return pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL;
}

// There are two levels; a value other than 0 gets the scale of level 1.
TFLOAT MapStateZoomScale(TINT32 a_iLevel)
{
  return a_iLevel == 0 ? AMapState::ZOOM_SCALE_0 : AMapState::ZOOM_SCALE_1;
}

}  // namespace

// The prompt buffers start as empty strings, and kind -1 marks an icon slot that has not been
// filled.
AMapState::AMapState()
{
  m_awcCancelPrompt[0] = m_awcZoomOutPrompt[0] = m_awcZoomInPrompt[0] = 0;
  for (TINT32& rKind : m_aiIconKinds) rKind = -1;
}

AMapState::~AMapState() = default;

// Linear fit from world x and z to fractions of the picture. The world origin lands at (0.498,
// 0.548); about 835 units of x span the full width and about 418 units of z the full height. The z
// factor is negative because v grows downwards, so a larger z lies nearer the top.
void AMapState::WorldToMap(const TVector4& a_rPosition, TFLOAT& a_rU, TFLOAT& a_rV)
{
  a_rU = 0.0011972656f * a_rPosition.x + 0.4977539f;
  a_rV = -0.0023945312f * a_rPosition.z + 0.5475781f;
}

// Expects a direction of unit length. acosf covers only half a turn, so a negative x selects the
// other half: (0, 1) gives 0, (1, 0) gives pi / 2 and (-1, 0) gives 3 pi / 2. The clamp keeps a z
// that rounding pushed just past 1 from producing NaN.
TFLOAT AMapState::GetHeading(TFLOAT a_fX, TFLOAT a_fZ)
{
  const TFLOAT fAngle = acosf(MapStateClamp(a_fZ, -1.0f, 1.0f));
  return a_fX < 0.0f ? 6.2831855f - fAngle : fAngle;
}

// Pauses the game and remembers the HUD mask of the free-roam state. The mask is copied to this
// state too, so the HUD stays as it was until the first update clears it, and Close can put it
// back. Without a free-roam state the mask is 0.
void AMapState::OnInsertion()
{
  if (ARootTask* pRoot = ARootTask::GetSingleton()) pRoot->SetPaused(TTRUE);
  AGameStateController::ms_bPausedByMenu = TTRUE;
  AStateStackService* pStates = AStateStackService::GetStack();
  AGameState* pSim = pStates ? pStates->FindState(AGameMode::MODE_FREE_ROAM) : TNULL;
  m_uSavedHUDMask = pSim ? pSim->GetHUDMask() : 0;
  GetHUDParams().SetFlags(m_uSavedHUDMask);
  SetInputMapIfKnown("DialogInputMap");
  AGameState::OnInsertion();
}

TBOOL AMapState::OnUpdate(TFLOAT a_fDeltaTime)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  // With no terrain interface there is nothing to wait for, so that counts as loaded.
  const TBOOL bLoaded = !pTerrain || pTerrain->IsLoaded();
  switch (m_eState)
  {
    case MAPSTATE_START:
      if (AGUI2ModelRendererScreen* pScreen = AGUI2ModelRendererScreen::GetInstance()) pScreen->SetRenderEnabled(TFALSE);
      GetHUDParams().SetFlags(0);
      if (bLoaded)
      {
        SetUpMap();
        m_eState = MAPSTATE_READY;
      }
      else
      {
        // The load screen is reset before it starts and again when the wait ends, so the map does
        // not open beneath it.
        g_oLoadScreen.Reset();
        g_oLoadScreen.StartLoading(0, TTRUE);
        m_eState = MAPSTATE_WAIT_TERRAIN;
      }
      break;
    case MAPSTATE_WAIT_TERRAIN:
      m_fLoadTime += a_fDeltaTime;
      g_oLoadScreen.Update(1.0f, TTRUE);
      // Both conditions must hold: terrain that arrives early still leaves the load screen up
      // until MIN_LOAD_TIME has passed, which avoids a brief flash.
      if (bLoaded && m_fLoadTime > MIN_LOAD_TIME)
      {
        g_oLoadScreen.Reset();
        SetUpMap();
        m_eState = MAPSTATE_READY;
      }
      break;
    case MAPSTATE_READY:
    case MAPSTATE_SHOWN:
      // READY lasts until the update after SetUpMap. ProcessCommand acts on map commands only in
      // SHOWN, so input that arrives in between goes to the base class.
      m_eState = MAPSTATE_SHOWN;
      UpdateRing(a_fDeltaTime);
      break;
    case MAPSTATE_CLOSE:
    case MAPSTATE_REMOVE:
      // Close runs once, on the way from CLOSE to REMOVE; a further update in REMOVE just asks for
      // the removal again.
      if (m_eState == MAPSTATE_CLOSE) Close();
      m_eState = MAPSTATE_REMOVE;
      Remove();
      break;
  }
  return AGameState::OnUpdate(a_fDeltaTime);
}

// The ring grows from 0 to 3 times its size while it fades out, then starts over. Time runs at
// double speed, so a cycle takes about 1.5 seconds; at a ring time of 1.5 the scale is 1.5 and the
// alpha 0.5.
void AMapState::UpdateRing(TFLOAT a_fDeltaTime)
{
  m_fRingTime += 2.0f * a_fDeltaTime;
  if (m_fRingTime > 3.0f) m_fRingTime = 0.0f;
  T2GUITransform oTransform;
  oTransform.SetIdentity();
  oTransform.Scale(m_fRingTime, m_fRingTime);
  m_oRing.SetTransform(oTransform);
  m_oRing.SetAlpha((3.0f - m_fRingTime) / 3.0f);
}

// Undoes what the START step and SetUpMap changed outside this state's own elements: the backdrop
// picture, the model renderer and the HUD mask. The elements are merely hidden here; OnRemoval
// unlinks them.
void AMapState::Close()
{
  m_oDialog.Hide();
  m_oCancelTextBox.Hide();
  m_oZoomOutTextBox.Hide();
  m_oZoomInTextBox.Hide();
  if (AGUISystem* pSystem = AGUISystem::GetSingleton())
  {
    pSystem->SetPicture(TPString8(""));
    pSystem->ResetPicture();
  }
  if (AGUI2ModelRendererScreen* pScreen = AGUI2ModelRendererScreen::GetInstance()) pScreen->SetRenderEnabled(TTRUE);
  GetHUDParams().SetFlags(m_uSavedHUDMask);
}

TBOOL AMapState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  if (m_eState != MAPSTATE_SHOWN) return AGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
  switch (a_eCommand)
  {
    case AInputCommand_Cancel:
    case AInputCommand_Select:
      ASoundService::Get().PlayCue(168);
      // Only the state changes here; the teardown waits for the next OnUpdate, so nothing is
      // removed while the command is still being handled.
      m_eState = MAPSTATE_CLOSE;
      return TTRUE;
    case AInputCommand_ZoomIn:
      // The command names run against the level numbers: ZoomIn lowers the level and ZoomOut
      // raises it. SetZoom clamps the level, so a press at either end is harmless.
      SetZoom(m_iZoomLevel - 1, m_fPanX, m_fPanY);
      return TTRUE;
    case AInputCommand_ZoomOut:
      SetZoom(m_iZoomLevel + 1, m_fPanX, m_fPanY);
      return TTRUE;
    case AInputCommand_Up:
    case AInputCommand_Down:
    case AInputCommand_Left:
    case AInputCommand_Right:
    {
      // Panning exists at level 1 alone; at level 0 the directions fall through to the base class.
      if (m_iZoomLevel != 1) break;
      // Makes a held direction repeat, so the map keeps scrolling without new presses.
      if (a_pEvent) a_pEvent->StartRepeat(0.0f, 0.01f);
      // The pan moves the picture, not the view: Left adds to x, which shifts the map right and
      // uncovers its left part. Up works the same way on y.
      const TFLOAT fX = a_eCommand == AInputCommand_Left ? PAN_STEP : (a_eCommand == AInputCommand_Right ? -PAN_STEP : 0.0f);
      const TFLOAT fY = a_eCommand == AInputCommand_Up ? PAN_STEP : (a_eCommand == AInputCommand_Down ? -PAN_STEP : 0.0f);
      SetZoom(m_iZoomLevel, m_fPanX + fX, m_fPanY + fY);
      return TTRUE;
    }
    default:
      break;
  }
  return AGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
}

// Piece 4 is the middle of the nine-piece frame, the window the map is seen through. Its width is
// meaningful only after LayoutFrame has run.
TFLOAT AMapState::GetMiddleWidth()
{
  return m_oDialog.GetFramePiece(4).GetWidth();
}

void AMapState::SetUpFrame(TFLOAT a_fScreenWidth, TFLOAT a_fScreenHeight)
{
  static const char* const s_apFrame[9] = {"Border_Top_Left",   "Border_Horizontal", "Border_Top_Right",   "Border_Vertical",    "Border_Middle",
                                           "Border_Vertical",   "Border_Bottom_Left", "Border_Horizontal", "Border_Bottom_Right"};
  m_pMapSection = T2GUITextureSectionManager::GetTextureSection("Map_EnvMain");
  if (m_pMapSection && m_pMapSection->GetMaterial())
  {
    // The blend mode belongs to the section's material, not to this state, so the old value is
    // kept for OnRemoval to restore.
    m_iSavedBlendMode = m_pMapSection->GetMaterial()->GetBlendMode();
    m_pMapSection->GetMaterial()->SetBlendMode(0);
  }
  // The map is never wider than a 4:3 area of the screen height: 1280 by 720 gives 960, while 800
  // by 600 gives 800.
  const TFLOAT fMapWidth = a_fScreenWidth < 1.3333334f * a_fScreenHeight ? a_fScreenWidth : 1.3333334f * a_fScreenHeight;
  m_oDialog.SetFrameTextures(s_apFrame);
  m_oDialog.LayoutFrame(a_fScreenWidth, 0.9f * a_fScreenHeight);
  // Half the difference between the frame height, as a fraction of the map width, and 0.5. At 800
  // by 600 that is (0.675 - 0.5) / 2 = 0.0875. SetZoom takes it off the vertical pan range,
  // because the window shows more of the map in that direction.
  m_fVerticalMargin = (fMapWidth > 0.0f ? (a_fScreenHeight / fMapWidth) * 0.9f - 0.5f : 0.0f) * 0.5f;
  TFLOAT fMapHeight = 0.0f;
  // The height follows the section's proportions with a factor of one half, so a square section
  // gives a map twice as wide as it is high. Without a section, or with one of zero width, the
  // height stays 0.
  if (m_pMapSection && m_pMapSection->GetWidth() != 0.0f) fMapHeight = (fabsf(m_pMapSection->GetHeight()) * 0.5f / fabsf(m_pMapSection->GetWidth())) * fMapWidth;
  m_oMapPicture.SetTextureSection(m_pMapSection);
  m_oMapPicture.SetDimensions(fMapWidth, fMapHeight);
  m_oDialog.SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
  // 5% of the screen above the 90% high frame leaves 5% below it: 36, 648 and 36 at a height of
  // 720.
  m_oDialog.SetTranslation(0.0f, 0.05f * a_fScreenHeight);
  // At level 1 the picture is larger than the window; clipping keeps the overhang from covering
  // the border and the rest of the screen.
  m_oDialog.SetClipMiddle(TTRUE);
  m_fMapWidth = fMapWidth;
  m_fMapHeight = fMapHeight;
}

// One left-pointing texture serves all four sides by rotation. The order left, top, right, bottom
// matters, because SetZoom switches the arrows by index.
void AMapState::SetUpArrows()
{
  struct Arrow
  {
    T2GUIATTACHMENT eAnchor, ePivot;
    TBOOL bHalfHeightX;
    TFLOAT fX, fY, fAngle;
  };
  static const Arrow s_aArrows[4] = {{T2GUIATTACHMENT_MIDDLELEFT, T2GUIATTACHMENT_MIDDLERIGHT, TFALSE, 34.0f, 0.0f, 0.0f},
                                     {T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_BOTTOMLEFT, TTRUE, 0.0f, 5.0f, kMapStatePi / 2.0f},
                                     {T2GUIATTACHMENT_MIDDLERIGHT, T2GUIATTACHMENT_MIDDLELEFT, TFALSE, -21.0f, 0.0f, kMapStatePi},
                                     {T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_TOPLEFT, TTRUE, 0.0f, -23.0f, -kMapStatePi / 2.0f}};
  T2GUITextureSection* pSection = T2GUITextureSectionManager::GetTextureSection("left_arrow");
  for (TINT32 i = 0; i < 4; i++)
  {
    T2GUIRectangle& rArrow = m_aoArrows[i];
    rArrow.SetTextureSectionAndSize(pSection);
    const TFLOAT fHeight = rArrow.GetHeight();
    const Arrow& rSpec = s_aArrows[i];
    rArrow.SetAttachment(rSpec.eAnchor, rSpec.ePivot);
    // After a quarter turn the arrow's height lies along x, so the top and bottom arrows are
    // shifted by half of it to sit centred.
    rArrow.SetTransform(rSpec.bHalfHeightX ? -fHeight / 2.0f : rSpec.fX, rSpec.fY, rSpec.fAngle);
    m_oDialog.AddChildTail(rArrow);
  }
}

// Builds the three button prompts in two passes: the first formats and measures the texts, the
// second lays them out, since the common scale depends on the widest one.
void AMapState::SetUpPrompts(TFLOAT a_fScreenWidth, TFLOAT a_fScreenHeight)
{
  static const TWCHAR* const s_apTags[3] = {u"%c_DialogInputMap[Cancel]", u"%c_DialogInputMap[ZoomOut]", u"%c_DialogInputMap[ZoomIn]"};
  static const TINT32 s_aiStrings[3] = {1212, 1235, 1236};
  TWCHAR* apBuffers[3] = {m_awcCancelPrompt, m_awcZoomOutPrompt, m_awcZoomInPrompt};
  AGUI2TextBox* apBoxes[3] = {&m_oCancelTextBox, &m_oZoomOutTextBox, &m_oZoomInTextBox};
  T2GUIFont* pFont = T2GUIFontManager::FindFont("Rekord26");
  TFLOAT afWidths[3] = {};
  TFLOAT fWidest = 0.0f;
  for (TINT32 i = 0; i < 3; i++)
  {
    const TWCHAR* wszText = ALocaleManager::FindString(s_aiStrings[i]);
    TString16 oJoined;
    oJoined.Format(u"%s  %s", s_apTags[i], wszText ? wszText : u"");
    // The input tags are expanded before measuring, so the width is that of the text as it is
    // drawn.
    ALocale::FormatInputTags(apBuffers[i], PROMPT_SIZE, oJoined.GetString());
    afWidths[i] = pFont ? pFont->GetTextWidth(apBuffers[i], 1.0f) : 0.0f;
    if (afWidths[i] > fWidest) fWidest = afWidths[i];
  }
  // One scale for all three, so that the widest takes at most 40% of the screen, capped at 0.75.
  // On a screen 800 wide, a widest text of 640 gives 320 / 640 = 0.5, while 400 would give 0.8 and
  // is held at 0.75.
  const TFLOAT fScale = fWidest > 0.0f && 0.4f * a_fScreenWidth / fWidest < 0.75f ? 0.4f * a_fScreenWidth / fWidest : 0.75f;
  // The two zoom prompts share the right half, as they are shown in turn. The first is moved by
  // half the difference of the widths: 300 against 260 shifts it 20 units right.
  const TFLOAT afX[3] = {-0.25f * a_fScreenWidth, 0.25f * a_fScreenWidth + (afWidths[1] - afWidths[2]) / 2.0f, 0.25f * a_fScreenWidth};
  for (TINT32 i = 0; i < 3; i++)
  {
    AGUI2TextBox& rBox = *apBoxes[i];
    rBox.Create(pFont, afWidths[i]);
    rBox.SetTextAlign(T2GUIFont::TextAlign_Left);
    rBox.SetText(apBuffers[i]);
    rBox.SetScale(fScale);
    rBox.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_BOTTOMCENTER);
    rBox.SetTranslation(afX[i], -0.03f * a_fScreenHeight);
  }
  m_oZoomInTextBox.Hide();
}

// The order matters. SetUpFrame sets the map size that the layers and markers are placed by, and
// lays out the window whose width SetZoom reads. The icon sections must be looked up before a
// marker is added, and AddPlayer comes last because it ends by applying the zoom.
void AMapState::SetUpMap()
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  TFLOAT fScreenWidth = AGUI2::GUI_WIDTH, fScreenHeight = AGUI2::GUI_HEIGHT;
  if (pGUI) pGUI->GetDimensions(fScreenWidth, fScreenHeight);
  if (AGUISystem* pSystem = AGUISystem::GetSingleton()) pSystem->SetPicture(TPString8("bkg_End_wood"));
  SetUpFrame(fScreenWidth, fScreenHeight);
  SetUpArrows();
  SetUpPrompts(fScreenWidth, fScreenHeight);
  for (TINT32 i = 0; i < NUM_LAYERS; i++)
  {
    m_aoLayers[i].SetDimensions(m_fMapWidth, m_fMapHeight);
    m_aoLayers[i].Hide();
    m_oMapPicture.AddChildTail(m_aoLayers[i]);
  }
  m_aoLayers[0].Show();
  m_aoLayers[1].Show();
  for (TINT32 i = 0; i < NUM_ICONS; i++) m_apIconSections[i] = T2GUITextureSectionManager::GetTextureSection(ms_apIconSectionNames[i]);
  AddMarkers();
  AddDataEntries();
  AddPlayer();
  T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL;
  if (pRoot) pRoot->AddChildTail(m_oDialog);
  m_oDialog.AddToFramePiece(m_oMapPicture, 4);
  if (pRoot)
  {
    pRoot->AddChildTail(m_oCancelTextBox);
    pRoot->AddChildTail(m_oZoomOutTextBox);
    pRoot->AddChildTail(m_oZoomInTextBox);
  }
  m_bSetUp = TTRUE;
}

// Each zoom level draws its own layers, so a marker needs one icon per level; AddIcon picks the
// size from the layer.
void AMapState::AddIconAt(TINT32 a_iIcon, const TVector4& a_rPosition, TINT32 a_iFirstLayer, TINT32 a_iSecondLayer)
{
  TFLOAT fU, fV;
  WorldToMap(a_rPosition, fU, fV);
  AddIcon(a_iIcon, fU, fV, a_iFirstLayer, 0.0f, TFALSE, 1.0f);
  AddIcon(a_iIcon, fU, fV, a_iSecondLayer, 0.0f, TFALSE, 1.0f);
}

void AMapState::AddMarkers()
{
  // The replayable challenges the story has reached, unless it is in the
  // stretch without them.
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  const TINT32 iAct = pQuests ? pQuests->GetAct() : 0;
  const TINT32 iTier = pQuests ? pQuests->GetTier() : 0;
  // The callback takes no captures, so the map travels through the void pointer and is cast back
  // inside.
  AReplayService::Get().ForEachChallengeShown(
      iAct, iTier, [](const TVector4& a_rPosition, void* a_pMap) { static_cast<AMapState*>(a_pMap)->AddIconAt(ICON_CHALLENGE, a_rPosition, 0, 2); },
      this);
  if (AGateManager* pGates = AGateManager::GetSingleton())
    for (TINT32 i = 0; i < pGates->GetNumGates(); i++)
    {
      const AGateManager::Gate* pGate = pGates->GetGate(i);
      if (pGate && pGate->m_bCreated && pGate->m_iType == 5) AddIconAt(ICON_GATE, pGate->GetPosition(), 0, 2);
    }
}

void AMapState::AddDataEntries()
{
  AMapData oData;
  // A missing data file costs the map its fixed icons and labels, but the other markers are still
  // added.
  if (!oData.Load(AMapData::FILE_NAME))
  {
    TUtil::Log(TUtil::LogType_Warning, "AMapState: couldn't load Data\\MinigameData\\Map\\mapdata.kvz\n");
    return;
  }
  for (TINT32 i = 0; i < oData.GetNumEntries(); i++)
  {
    const AMapData::Entry& rEntry = oData.GetEntry(i);
    if (AMapData::IsIcon(rEntry))
      AddIcon(rEntry.m_iId, AMapData::GetU(rEntry), AMapData::GetV(rEntry), rEntry.m_iFlag == 0 ? 0 : 2, 0.0f, TFALSE, 1.0f);
    else
      AddLabel(AMapData::GetLabelString(rEntry.m_iId), AMapData::GetU(rEntry), AMapData::GetV(rEntry), rEntry.m_iFlag == 1,
               rEntry.m_iFlag == 0 || rEntry.m_iFlag == 1 ? 0 : 2);
  }
}

void AMapState::AddPlayer()
{
  AUnit* pPlayer = MapStatePlayer();
  ASteer* pSteer = pPlayer ? pPlayer->GetSteer() : TNULL;
  // Comes first so that the bike and player icons are added after these.
  AddMiniMapIcons();
  ABikeManager* pBikes = ABikeManager::GetSingleton();
  AInventoryGroupComponent* pInventory = pPlayer ? pPlayer->GetComponent<AInventoryGroupComponent>() : TNULL;
  // The player's bike is marked only while the bike manager is inactive and the player carries the
  // bikekey item.
  if (pBikes && !pBikes->IsActive() && pSteer && pInventory && pInventory->FindItemByTypeName(TPString8("bikekey")))
  {
    AUnit* pBike = TNULL;
    TINT32 iVariant = 0;
    pBikes->FindNearestBike(pSteer->GetPositionRef(), pBike, iVariant);
    if (pBike && !pBikes->GetBikeEntryFlag(pBike) && pBike->GetSteer()) AddIconAt(ICON_PLAYER_BIKE, pBike->GetSteer()->GetPositionRef(), 1, 3);
  }
  // Without a player unit the marker falls back to the world origin, facing along +z, which is
  // heading 0.
  TVector4 vPosition(0.0f, 0.0f, 0.0f, 1.0f);
  TVector4 vFacing(0.0f, 0.0f, 1.0f, 0.0f);
  if (pSteer)
  {
    pSteer->GetPosition(vPosition);
    pSteer->GetFacing(vFacing);
  }
  TFLOAT fU, fV;
  WorldToMap(vPosition, fU, fV);
  const TFLOAT fHeading = GetHeading(vFacing.x, vFacing.z);
  AddIcon(ICON_PLAYER, fU, fV, 1, fHeading, TTRUE, 1.0f);
  AddIcon(ICON_PLAYER, fU, fV, 3, fHeading, TTRUE, 1.0f);
  // The two player icons must be added back to back, with level 0 first: SetZoom finds the right
  // one by adding the level to this index.
  m_iPlayerIconIndex = m_iNumIcons - 2;
  m_oRing.SetTextureSectionAndSize(m_apIconSections[ICON_RING]);
  T2GUITransform oZero;
  // A zero transform collapses the ring to nothing until UpdateRing first gives it a size.
  oZero.SetZero();
  m_oRing.SetTransform(oZero);
  if (m_iPlayerIconIndex >= 0) m_aoIcons[m_iPlayerIconIndex].AddChildTail(m_oRing);
  // The pan that brings the player to the centre at level 1. A point at u lies (u - 0.5) * scale
  // map widths off centre, so the opposite offset cancels it: u = 0.7 at a scale of 2 gives -0.4.
  // SetZoom clamps this when level 1 is entered.
  m_fPanX = (0.5f - fU) * ZOOM_SCALE_1;
  m_fPanY = (0.5f - fV) * ZOOM_SCALE_1;
  SetZoom(0, m_fPanX, m_fPanY);
}

// The mini-map's visible icons (challenges, missions and items), in the
// order of its active list.
void AMapState::AddMiniMapIcons()
{
  static const TINT32 s_aiKinds[3] = {ICON_CHALLENGE, ICON_MISSION, ICON_ITEM};
  AHudManager* pHud = AHudManager::GetSingleton();
  ASimMiniMap* pMiniMap = pHud ? static_cast<ASimMiniMap*>(pHud->FindElement(&TGetClass(ASimMiniMap))) : TNULL;
  if (!pMiniMap) return;
  const T2DList<ASimMiniMap::IconRecord>& rIcons = pMiniMap->GetActiveIcons();
  for (auto it = rIcons.Begin(); it != rIcons.End(); it++)
  {
    ASimMiniMap::IconRecord& rIcon = *it;
    // The kind indexes s_aiKinds below, so this range test also guards the array; the table must
    // keep the order of the mini-map's kinds.
    if (!rIcon.m_oIcon.IsVisible() || rIcon.m_iKind < ASimMiniMap::ICON_CHALLENGE || rIcon.m_iKind > ASimMiniMap::ICON_ITEM) continue;
    AUnit* pUnit = rIcon.GetUnit();
    TVector4 vAt = rIcon.m_vPosition;
    // The recorded position is the fallback; a unit that is still alive supplies its current one,
    // as it may have moved.
    if (pUnit && !pUnit->IsMarkedForDeletion() && pUnit->GetSteer()) pUnit->GetSteer()->GetPosition(vAt);
    AddIconAt(s_aiKinds[rIcon.m_iKind], vAt, 0, 2);
  }
}

// Takes the next free icon slot and hangs it on a layer at (u, v) of the map. A bad icon or layer
// index, or a full array, drops the icon without a log line.
void AMapState::AddIcon(TINT32 a_iIcon, TFLOAT a_fU, TFLOAT a_fV, TINT32 a_iLayer, TFLOAT a_fRotation, TBOOL a_bCentred, TFLOAT a_fScale)
{
  if (m_iNumIcons + 1 >= MAX_ICONS || a_iIcon < 0 || a_iIcon >= NUM_ICONS || a_iLayer < 0 || a_iLayer >= NUM_LAYERS) return;
  const TINT32 iIndex = m_iNumIcons++;
  T2GUIRectangle& rIcon = m_aoIcons[iIndex];
  m_aiIconKinds[iIndex] = a_iIcon;
  rIcon.SetTextureSectionAndSize(m_apIconSections[a_iIcon]);
  const TFLOAT fWidth = rIcon.GetWidth(), fHeight = rIcon.GetHeight();
  // Icons on layers 2 and 3 are 2.25 times smaller, since the picture they hang on is itself
  // enlarged at level 1.
  const TFLOAT fSize = a_fScale * (a_iLayer < 2 ? 0.8333333f : 0.37037036f);
  rIcon.SetAnchor(T2GUIATTACHMENT_TOPLEFT);
  if (a_bCentred)
  {
    // A rotated icon needs its pivot in the middle, or turning it would swing it away from its
    // point.
    rIcon.SetPivot(T2GUIATTACHMENT_MIDDLECENTER);
    rIcon.SetTransform(a_fU * m_fMapWidth, a_fV * m_fMapHeight, a_fRotation);
  }
  else
  {
    rIcon.SetPivot(T2GUIATTACHMENT_TOPLEFT);
    // With a top-left pivot, half the scaled size is taken off to centre the icon: 32 wide on
    // layer 0 moves left by 0.8333 * 32 / 2, about 13.3.
    rIcon.SetTransform(a_fU * m_fMapWidth - fSize * fWidth / 2.0f, a_fV * m_fMapHeight - fSize * fHeight / 2.0f, a_fRotation);
  }
  rIcon.GetTransform().Scale(fSize, fSize);
  m_aoLayers[a_iLayer].AddChildTail(rIcon);
}

void AMapState::AddLabel(TINT32 a_iString, TFLOAT a_fU, TFLOAT a_fV, TBOOL a_bHighlighted, TINT32 a_iLayer)
{
  T2Locale* pLocale = T2Locale::GetSingleton();
  // On the level 0 layers, plain labels are added only for languages 0 and 1, or when there is no
  // locale object; highlighted ones appear in every language.
  if (a_iLayer < 2 && !a_bHighlighted && pLocale && pLocale->GetLanguage() != 0 && pLocale->GetLanguage() != 1) return;
  if (m_iNumLabels >= MAX_LABELS)
  {
    TUtil::Log(TUtil::LogType_Warning, "AMapState: more than %d labels, label %d dropped\n", MAX_LABELS, a_iString);
    return;
  }
  const TWCHAR* wszText = TNULL;
  if (a_iString == AMapData::PLAYER_NAME_STRING)
  {
    APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
    wszText = pProfiles ? pProfiles->GetMainProfile()->GetName().GetString() : TNULL;
  }
  else
    wszText = ALocaleManager::FindString(a_iString);
  AGUI2TextBox& rLabel = m_aoLabels[m_iNumLabels++];
  rLabel.Create(T2GUIFontManager::FindFont("Rekord18"), a_bHighlighted ? 200.0f : 2.0f);
  // A string that isn't found still uses up a label slot, with empty text.
  rLabel.SetText(wszText ? wszText : u"");
  rLabel.SetScale(a_iLayer < 2 ? 0.9f : 0.4f);
  rLabel.SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_TOPLEFT);
  rLabel.SetTranslation(a_fU * m_fMapWidth, a_fV * m_fMapHeight);
  if (a_bHighlighted)
  {
    rLabel.SetTextAlign(T2GUIFont::TextAlign_Left);
    rLabel.SetColour(0xFFFFC800);
  }
  else
    rLabel.SetTextAlign(T2GUIFont::TextAlign_Center);
  m_aoLayers[a_iLayer].AddChildTail(rLabel);
}

// Clamps the level and the pan, then applies both to the picture, layers, arrows and prompts. Pans
// are fractions of the map's size, not screen units.
void AMapState::SetZoom(TINT32 a_iLevel, TFLOAT a_fX, TFLOAT a_fY)
{
  const TINT32 iLevel = a_iLevel < 0 ? 0 : (a_iLevel > 1 ? 1 : a_iLevel);
  const TFLOAT fMiddleWidth = GetMiddleWidth();
  // The picture overhangs its unscaled size by (scale - 1) / 2 on each side, so a scale of 2
  // allows 0.5. A window wider than the map reduces that: at 1.2 map widths the spare is 0.1 and
  // the range 0.4, which keeps the map's edge from coming inside the window.
  TFLOAT fRange = (MapStateZoomScale(iLevel) - 1.0f) * 0.5f;
  if (m_fMapWidth > 0.0f)
  {
    const TFLOAT fSpare = (fMiddleWidth / m_fMapWidth - 1.0f) * 0.5f;
    fRange = fRange - (fSpare > 0.0f ? fSpare : 0.0f);
    if (fRange < 0.0f) fRange = 0.0f;
  }
  const TFLOAT fX = MapStateClamp(a_fX, -fRange, fRange);
  const TFLOAT fRangeY = fRange - m_fVerticalMargin;
  const TFLOAT fY = MapStateClamp(a_fY, -fRangeY, fRangeY);
  if (iLevel != m_iZoomLevel && m_iPlayerIconIndex >= 0 && m_iPlayerIconIndex + iLevel < m_iNumIcons)
  {
    // The ring has one parent at a time, so it moves to the player icon of the new level; the old
    // icon's layer is about to be hidden.
    m_oRing.RemoveSelf();
    m_aoIcons[m_iPlayerIconIndex + iLevel].AddChildTail(m_oRing);
  }
  // A held direction at the edge clamps to the same pan and ends here.
  if (iLevel == m_iZoomLevel && fX == m_fPanX && fY == m_fPanY) return;
  m_iZoomLevel = iLevel;
  TFLOAT fScale = MapStateZoomScale(iLevel);
  // Level 0 is enlarged where needed to fill the window: a window of 1200 over a map of 960 needs
  // at least 1.25.
  if (iLevel == 0 && m_fMapWidth > 0.0f && fScale < fMiddleWidth / m_fMapWidth) fScale = fMiddleWidth / m_fMapWidth;
  T2GUITransform oTransform;
  oTransform.SetIdentity();
  oTransform.Scale(fScale, fScale);
  if (iLevel == 0)
  {
    // The map is drawn a little left of centre, but by no more than its overhang, so no gap opens.
    // At scale 1, a map of 800 in a window of 700 overhangs by 50, which limits the shift of 64 to
    // 50.
    TFLOAT fOffset = (fScale * m_fMapWidth - fMiddleWidth) * 0.5f;
    if (fOffset < 0.0f) fOffset = 0.0f;
    oTransform.SetTranslation(MapStateClamp(-0.08f * m_fMapWidth, -fOffset, fOffset), 0.0f);
    for (T2GUIRectangle& rArrow : m_aoArrows) rArrow.Hide();
  }
  else
  {
    // The pan is stored at level 1 alone, so a visit to level 0 keeps the last place looked at.
    m_fPanX = fX;
    m_fPanY = fY;
    oTransform.SetTranslation(fX * m_fMapWidth, fY * m_fMapHeight);
    // An arrow shows while the map can still move that way and goes out at the limit.
    m_aoArrows[0].SetVisible(fX < fRange);
    m_aoArrows[1].SetVisible(fY < fRangeY);
    m_aoArrows[2].SetVisible(fX > -fRange);
    m_aoArrows[3].SetVisible(fY > -fRangeY);
  }
  m_oMapPicture.SetTransform(oTransform);
  m_aoLayers[0].SetVisible(iLevel == 0);
  m_aoLayers[1].SetVisible(iLevel == 0);
  m_aoLayers[2].SetVisible(iLevel == 1);
  m_aoLayers[3].SetVisible(iLevel == 1);
  // The visible prompt is the one whose command has an effect: ZoomOut leads from level 0 to 1,
  // ZoomIn back.
  m_oZoomOutTextBox.SetVisible(iLevel == 0);
  m_oZoomInTextBox.SetVisible(iLevel == 1);
}

// The elements are members of this state, so they must leave the GUI tree before it is destroyed.
// Children are unlinked before their parents, and the counts are cleared only after the loops that
// use them.
void AMapState::OnRemoval()
{
  m_oRing.RemoveSelf();
  for (TINT32 i = 0; i < m_iNumLabels; i++) m_aoLabels[i].RemoveSelf();
  for (TINT32 i = 0; i < m_iNumIcons; i++) m_aoIcons[i].RemoveSelf();
  m_iNumLabels = m_iNumIcons = 0;
  for (T2GUIElement& rLayer : m_aoLayers) rLayer.RemoveSelf();
  for (T2GUIRectangle& rArrow : m_aoArrows) rArrow.RemoveSelf();
  m_oCancelTextBox.RemoveSelf();
  m_oZoomOutTextBox.RemoveSelf();
  m_oZoomInTextBox.RemoveSelf();
  m_oMapPicture.RemoveSelf();
  m_oDialog.RemoveSelf();
  // Gives the map's material back the blend mode that SetUpFrame replaced.
  if (m_pMapSection && m_pMapSection->GetMaterial()) m_pMapSection->GetMaterial()->SetBlendMode(m_iSavedBlendMode);
  AGameStateController::ms_bPausedByMenu = TFALSE;
  if (ARootTask* pRoot = ARootTask::GetSingleton()) pRoot->SetPaused(TFALSE);
  AGameState::OnRemoval();
}
