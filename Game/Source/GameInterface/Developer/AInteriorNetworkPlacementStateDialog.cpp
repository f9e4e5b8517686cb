// The network editor's dialogs: made on insertion from "Data/GUI/main.gui",
// their buttons connected, the panels switched, the labels filled.
#include <cstdio>
#include <cstring>

#include "GUI/AGUISystem.h"
#include "GameInterface/Developer/AInteriorNetworkPlacementState.h"
#include "Plugins/PGUI/PGUIButton.h"
#include "Plugins/PGUI/PGUISliderBar.h"
#include "Plugins/PGUI/PGUIToggleButton.h"
#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "TGUI/TGUIManager.h"
#include "TGUI/TGUIScreen.h"
#include "UnitMovement/PathfindingNetworks/AInteriorArea.h"
#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

// Button emitters drive this code: CreateDialog connects the dialog's buttons to OnButtonEvent,
// which passes the clicked widget to OnButtonClicked, and that picks an action by the widget's
// name. Text goes back through SetLabel, with widgets looked up by name across both dialogs. Both
// dialogs share one listener array, the main dialog's listeners first, so the main dialog must be
// connected before the second one. The position of a name in this table is the panel number
// SelectPanel takes, and the help texts and tab names follow the same order.
const char* const AInteriorNetworkPlacementState::ms_apPanelNames[NUM_PANELS] = {"OptionsPan", "OtherPan", "AreaPan", "PointPan"};
const char* const AInteriorNetworkPlacementState::ms_apPanelHelp[NUM_PANELS] = {
    "Grid and snap options, Save and Quit. W/A/S/D and Q/E fly, the arrows turn, C frees the camera.",
    "Move All is not available.",
    "Click an area to select it, < > change its cost.",
    "Click a corner or a goal, hold the button to drag it. Del (numpad) deletes the selected corner.",
};

namespace {

constexpr const char* kNetworkEditDialog = "AInteriorNetworkPlacementDialog";
constexpr const char* kNetworkEditDialog2 = "AInteriorNetworkPlacementDialog2";
constexpr const char* kNetworkEditFile = "Data/GUI/main.gui";

// Indexed by the row GetNearestFacing returns, so the order must match the facing table. The
// literals live for the whole program, as SetLabel needs.
const TWCHAR* const kNetworkEditFacingTexts[AInteriorNetworkPlacementState::NUM_FACINGS] = {u"Facing: POSX", u"Facing: POSZ", u"Facing: NEGX",
                                                                                             u"Facing: NEGZ"};

// The help texts as the labels show them.
TWCHAR g_awszNetworkEditHelp[AInteriorNetworkPlacementState::NUM_PANELS][128];

// Carries the editor's state into the widget visitor, which captures nothing and receives just one
// user pointer. The count points at the editor's own member, so each connection advances it
// directly.
struct NetworkEditButtonVisit
{
  AInteriorNetworkPlacementState* pEditor;
  TGenericListener* pListeners;
  TINT32* piCount;
};

}  // namespace

void AInteriorNetworkPlacementState::WidenText(TWCHAR* a_pOut, TINT32 a_iSize, const char* a_szText)
{
  TINT32 i = 0;
  // Stops one short of the size to leave room for the terminator: with size 4, "abcde" becomes
  // "abc". Going through unsigned char keeps a byte such as 0xE9 at 0x00E9 where plain char is
  // signed.
  for (; a_szText[i] && i + 1 < a_iSize; i++) a_pOut[i] = TWCHAR(static_cast<unsigned char>(a_szText[i]));
  a_pOut[i] = 0;
}

// The main dialog is searched first, so it wins when both dialogs hold the same name. Each
// dialog's own name is compared as well as its children's. Null when neither has it.
TGUIWidget* AInteriorNetworkPlacementState::FindWidget(const char* a_szName) const
{
  AGUISystem::TGUIMemoryScope oScope;
  const TPString8 oName(a_szName);
  TGUIWidget* pWidget = m_pDialog ? (m_pDialog->GetName() == oName ? m_pDialog : m_pDialog->FindChild(oName)) : TNULL;
  if (!pWidget && m_pDialog2) pWidget = m_pDialog2->GetName() == oName ? m_pDialog2 : m_pDialog2->FindChild(oName);
  return pWidget;
}

TBOOL AInteriorNetworkPlacementState::ReadText(const char* a_szName, char* a_pOut, TINT32 a_iMaxLength) const
{
  // The buffer is emptied first, so a caller sees an empty string on every failing path.
  a_pOut[0] = 0;
  TGUIWidget* pWidget = FindWidget(a_szName);
  if (!pWidget) return TFALSE;
  AGUISystem::TGUIMemoryScope oScope;
  PPropertyValue oValue;
  TBOOL bFound = TFALSE;
  pWidget->GetProperty(TPString8("LABEL"), oValue, bFound);
  const TWCHAR* wszText = TNULL;
  if (!bFound || !oValue.Get(wszText) || !wszText) return TFALSE;
  TINT32 i = 0;
  // The maximum length does not count the terminator, so the buffer needs one character more than
  // a_iMaxLength.
  for (; wszText[i] && i < a_iMaxLength; i++) a_pOut[i] = char(wszText[i] & 0xFF);
  a_pOut[i] = 0;
  return TTRUE;
}

TBOOL AInteriorNetworkPlacementState::IsChecked(const char* a_szName) const
{
  TGUIWidget* pWidget = FindWidget(a_szName);
  // The class test must come before the cast; a missing widget or one of another class counts as
  // not checked.
  return pWidget && pWidget->IsA(&TGetClass(PGUIToggleButton)) && static_cast<PGUIToggleButton*>(pWidget)->IsToggled();
}

// Does nothing when neither dialog has the widget, so callers need not know which dialog is open.
void AInteriorNetworkPlacementState::SetLabel(const char* a_szName, const TWCHAR* a_wszText)
{
  TGUIWidget* pWidget = FindWidget(a_szName);
  if (!pWidget) return;
  AGUISystem::TGUIMemoryScope oScope;
  pWidget->SetProperty(TPString8("LABEL"), PPropertyValue(a_wszText));
}

// Creating and destroying

void AInteriorNetworkPlacementState::ConnectButtons(TGUIWidget* a_pDialog)
{
  // Counting goes on from the current number of listeners, so a second call appends after the
  // first dialog's entries.
  NetworkEditButtonVisit oVisit{this, m_aButtonListeners, &m_iNumListeners};
  a_pDialog->ForEachWidget(
      [](TGUIWidget* a_pWidget, void* a_pUser) {
        NetworkEditButtonVisit* pVisit = static_cast<NetworkEditButtonVisit*>(a_pUser);
        // Buttons beyond the 64th listener, counted over both dialogs, stay unconnected.
        if (!a_pWidget->IsA(&TGetClass(PGUIButton)) || *pVisit->piCount >= MAX_BUTTON_LISTENERS) return;
        pVisit->pListeners[(*pVisit->piCount)++].Connect(static_cast<PGUIButton*>(a_pWidget)->GetActivateEmitter(), pVisit->pEditor, &OnButtonEvent, 0);
      },
      TNULL, TNULL, &oVisit);
}

void AInteriorNetworkPlacementState::CreateDialog()
{
  AGUISystem* pSystem = AGUISystem::GetSingleton();
  if (!pSystem || !pSystem->CreateScreen()) return;
  AGUISystem::TGUIMemoryScope oScope;
  TGUIManager* pManager = TGUIManager::GetSingleton();
  // The definition file is loaded just when the manager does not know the dialog yet, so entering
  // the editor again does not load it again.
  if (pManager && !pManager->FindDialog(TPString8(kNetworkEditDialog), 0)) pSystem->LoadDefinitionFile(kNetworkEditFile);
  m_pDialog = pSystem->CreateDialog(TPString8(kNetworkEditDialog));
  if (!m_pDialog)
  {
    TUtil::Log(TUtil::LogType_Warning, "[networkedit] no dialog %s in %s\n", kNetworkEditDialog, kNetworkEditFile);
    return;
  }
  TGUIScreen* pScreen = pSystem->GetScreen();
  // Enlarges the GUI screen when the dialog and its 20 units of margin do not fit in 600. A height
  // of 880 gives 900 / 600 = 1.5, hence a 1200 x 900 screen; a height of 400 keeps 800 x 600.
  const TFLOAT fNeeded = TFLOAT(m_pDialog->GetHeight() + 20) / 600.0f;
  const TFLOAT fScale = fNeeded > 1.0f ? fNeeded : 1.0f;
  pScreen->SetSize(TINT32(800.0f * fScale), TINT32(600.0f * fScale));
  m_pDialog->SetPosition(10, 10);
  // Has to follow SetSize, since the centre is taken from the new size.
  pScreen->SetPointerPosition(pScreen->GetWidth() / 2, pScreen->GetHeight() / 2);
  ConnectButtons(m_pDialog);
  // Marks where the main dialog's listeners end; ToggleSecondDialog releases the entries from here
  // on.
  m_iNumMainListeners = m_iNumListeners;
  m_oDrawListener.Connect(pScreen->GetFrameEmitter(), this, &OnScreenDraw, 0);
  SelectPanel(3);
  TUtil::Log(TUtil::LogType_Info, "[networkedit] dialog %dx%d, %d buttons, screen %dx%d\n", m_pDialog->GetWidth(), m_pDialog->GetHeight(),
             m_iNumListeners, pScreen->GetWidth(), pScreen->GetHeight());
}

void AInteriorNetworkPlacementState::DestroyDialogs()
{
  // Listeners are disconnected before the widgets that own their emitters are destroyed.
  for (TGenericListener& rListener : m_aButtonListeners) rListener.Disconnect();
  m_oDrawListener.Disconnect();
  m_iNumListeners = m_iNumMainListeners = 0;
  AGUISystem* pSystem = AGUISystem::GetSingleton();
  if (!pSystem) return;
  AGUISystem::TGUIMemoryScope oScope;
  pSystem->DestroyDialog(m_pDialog2);
  pSystem->DestroyDialog(m_pDialog);
  m_pDialog = m_pDialog2 = TNULL;
  // Undoes the enlargement made by CreateDialog.
  if (TGUIScreen* pScreen = pSystem->GetScreen()) pScreen->SetSize(800, 600);
}

// Switches between the two dialogs. The main one is merely hidden, which keeps its listeners and
// widget state, while the second is created and destroyed each time.
void AInteriorNetworkPlacementState::ToggleSecondDialog()
{
  AGUISystem* pSystem = AGUISystem::GetSingleton();
  if (!pSystem || !m_pDialog) return;
  AGUISystem::TGUIMemoryScope oScope;
  if (!m_pDialog2)
  {
    m_pDialog->SetVisible(TFALSE);
    m_pDialog2 = pSystem->CreateDialog(TPString8(kNetworkEditDialog2));
    if (!m_pDialog2) return;
    m_pDialog2->SetPosition(10, 10);
    ConnectButtons(m_pDialog2);
    return;
  }
  // With 20 main and 5 second listeners, entries 20 to 24 are released and the count returns to
  // 20, so the next opening reuses those slots.
  for (TINT32 i = m_iNumMainListeners; i < m_iNumListeners; i++) m_aButtonListeners[i].Disconnect();
  m_iNumListeners = m_iNumMainListeners;
  pSystem->DestroyDialog(m_pDialog2);
  m_pDialog2 = TNULL;
  m_pDialog->SetVisible(TTRUE);
}

// Panels and labels

void AInteriorNetworkPlacementState::SelectPanel(TINT32 a_iPanel)
{
  if (!m_pDialog) return;
  // A number outside the table hides every panel found and leaves the help text as it was.
  for (TINT32 i = 0; i < NUM_PANELS; i++)
    if (TGUIWidget* pPanel = FindWidget(ms_apPanelNames[i])) pPanel->SetVisible(i == a_iPanel);
  if (a_iPanel >= 0 && a_iPanel < NUM_PANELS)
  {
    // Widened into a static buffer because the label keeps pointing at the text after this call.
    WidenText(g_awszNetworkEditHelp[a_iPanel], 128, ms_apPanelHelp[a_iPanel]);
    SetLabel("HelpText", g_awszNetworkEditHelp[a_iPanel]);
  }
  AGUISystem::TGUIMemoryScope oScope;
  // Size and layout are worked out again because the visible panel and the help text have changed.
  m_pDialog->UpdateSize(0xFFFF, 0xFFFF);
  m_pDialog->Layout();
}

void AInteriorNetworkPlacementState::RefreshPanel()
{
  if (!m_pDialog) return;
  // A selected corner's own area takes precedence over the area selected by itself.
  const TINT32 iArea = m_oSelection.m_iKind == ITEM_CORNER ? m_oSelection.m_iArea : m_iSelectedArea;
  AInteriorArea* pArea = GetArea(iArea);
  if (!pArea)
  {
    // The texts are written into members, not locals, since the labels point at them.
    m_wszAreaType[0] = 0;
    WidenText(m_wszCost, TEXT_LENGTH, "-");
  }
  else
  {
    char acText[TEXT_LENGTH];
    const char* szName = pArea->m_szName.Get();
    // Area 3 named "hall" shows as "3 hall"; snprintf cuts longer text to fit the 64 characters.
    snprintf(acText, sizeof(acText), "%d %s", iArea, szName ? szName : "");
    WidenText(m_wszAreaType, TEXT_LENGTH, acText);
    snprintf(acText, sizeof(acText), "%.1f", double(pArea->m_fCostFactor));
    WidenText(m_wszCost, TEXT_LENGTH, acText);
  }
  SetLabel("AreaType", m_wszAreaType);
  SetLabel("CostFactor", m_wszCost);
  AInteriorGoal* pGoal = m_pNetwork && m_oSelection.m_iKind == ITEM_GOAL ? m_pNetwork->GetGoalRecord(m_oSelection.m_iIndex) : TNULL;
  // The stored facing may lie between the table's rows, so the label shows the nearest one.
  // Without a selected goal the old text stays and the button is disabled below.
  if (pGoal) SetLabel("GoalFacing", kNetworkEditFacingTexts[GetNearestFacing(pGoal->m_vFacing.x, pGoal->m_vFacing.z)]);
  if (TGUIWidget* pFacing = FindWidget("GoalFacing")) pFacing->SetEnabled(m_oSelection.m_iKind == ITEM_GOAL);
  if (TGUIWidget* pDelete = FindWidget("DeletePoint")) pDelete->SetEnabled(m_oSelection.m_iKind == ITEM_CORNER);
}

// Buttons

TBOOL AInteriorNetworkPlacementState::OnButtonEvent(void* a_pEditor, void* a_pButton, void*)
{
  static_cast<AInteriorNetworkPlacementState*>(a_pEditor)->OnButtonClicked(static_cast<TGUIWidget*>(a_pButton));
  return TTRUE;
}

void AInteriorNetworkPlacementState::OnButtonClicked(TGUIWidget* a_pButton)
{
  // A null or unnamed button becomes an empty name, which matches none of the branches below.
  const char* szName = a_pButton && !a_pButton->GetName().IsEmpty() ? a_pButton->GetName().GetCString() : "";
  TUtil::Log(TUtil::LogType_Info, "[networkedit] button %s\n", szName);
  // Tab names are tried first and end the handling, so the remaining comparisons see action
  // buttons only.
  for (TINT32 i = 0; i < NUM_PANELS; i++)
  {
    static const char* const s_apTabs[NUM_PANELS] = {"Options", "Other", "Area", "Point"};
    if (strcmp(szName, s_apTabs[i]) != 0) continue;
    SelectPanel(i);
    return;
  }
  char acText[TEXT_LENGTH];
  // Quit just sets a flag here, so the dialog is not torn down while its own button's event is
  // being handled.
  if (strcmp(szName, "Quit") == 0)
    m_bQuit = TTRUE;
  else if (strcmp(szName, "Save") == 0)
    Save();
  else if (strcmp(szName, "DeletePoint") == 0)
    DeleteSelectedCorner();
  else if (strcmp(szName, "Undo") == 0)
    Undo();
  else if (strcmp(szName, "Redo") == 0)
    Redo();
  else if (strcmp(szName, "CostInc") == 0 || strcmp(szName, "CostDec") == 0)
    ChangeCost(szName[4] == 'I' ? 1 : -1, ReadText("CostStep", acText, 31) ? acText : TNULL);
  else if (strcmp(szName, "GoalFacing") == 0)
    CycleGoalFacing();
  else if (strcmp(szName, "GridSnap") == 0)
  {
    // The toggle's own state is read instead of flipping the flag, so the two cannot drift apart.
    m_bGridSnap = IsChecked("GridSnap");
    TGUIWidget* pSlider = FindWidget("GridSlider");
    const TFLOAT fValue = pSlider && pSlider->IsA(&TGetClass(PGUISliderBar)) ? static_cast<PGUISliderBar*>(pSlider)->GetValue() : 0.0f;
    // A missing slider, a widget of another class or a value of zero or less falls back to the
    // default grid of 4.
    m_fGridSize = fValue > 0.0f ? fValue : DEFAULT_GRID_SIZE;
    TUtil::Log(TUtil::LogType_Info, "[networkedit] snap to grid %d (%.2f)\n", m_bGridSnap ? 1 : 0, double(m_fGridSize));
  }
  else if (strcmp(szName, "HideUI") == 0)
    ToggleSecondDialog();
  else if (strcmp(szName, "Unit") == 0)
  {
    // 63 characters plus the terminator exactly fill acText. An empty name leaves the current
    // network in place.
    if (!ReadText("UnitName", acText, 63) || !acText[0]) return;
    AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
    const TPString8 oName(acText);
    AInteriorNetwork* pNetwork = pNetworks ? pNetworks->FindNetwork(oName) : TNULL;
    // Loading is tried only after the manager's search for the name has failed.
    if (!pNetwork && pNetworks) pNetwork = pNetworks->LoadNetwork(oName);
    if (!pNetwork)
      TUtil::Log(TUtil::LogType_Warning, "[networkedit] no network %s\n", acText);
    else
      EditNetwork(pNetwork);
  }
  else if (!a_pButton || !a_pButton->IsA(&TGetClass(PGUIToggleButton)))
    TUtil::Log(TUtil::LogType_Warning, "[networkedit] %s isn't implemented\n", szName);
}
