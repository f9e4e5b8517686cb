/*
 * Keeps the table of the plug-in's widget and layout classes and plays the widgets' feedback
 * sounds. The two parts share no state: the table is constant, and each sound request looks up its
 * audio context and sound factory afresh.
 */
#include "Plugins/PGUI/PGUICore.h"

#include "Plugins/PGUI/PGUIButton.h"
#include "Plugins/PGUI/PGUIDialog.h"
#include "Plugins/PGUI/PGUIDiscLayout.h"
#include "Plugins/PGUI/PGUIDiscMenuDialog.h"
#include "Plugins/PGUI/PGUIGridLayout.h"
#include "Plugins/PGUI/PGUIHorizontalSplit.h"
#include "Plugins/PGUI/PGUILabel.h"
#include "Plugins/PGUI/PGUILayoutManager.h"
#include "Plugins/PGUI/PGUIListBox.h"
#include "Plugins/PGUI/PGUIListItem.h"
#include "Plugins/PGUI/PGUIMenuBar.h"
#include "Plugins/PGUI/PGUIMenuDialog.h"
#include "Plugins/PGUI/PGUIMenuTree.h"
#include "Plugins/PGUI/PGUIOverlayLayout.h"
#include "Plugins/PGUI/PGUIOwnerDraw.h"
#include "Plugins/PGUI/PGUIPanel.h"
#include "Plugins/PGUI/PGUIPushButton.h"
#include "Plugins/PGUI/PGUISliderBar.h"
#include "Plugins/PGUI/PGUIStackLayout.h"
#include "Plugins/PGUI/PGUITableBox.h"
#include "Plugins/PGUI/PGUITextBox.h"
#include "Plugins/PGUI/PGUIToggleButton.h"
#include "Plugins/PGUI/PGUIVerticalSplit.h"
#include "TGUI/TGUIAudioContext.h"
#include "TGUI/TGUIManager.h"
#include "TGUI/TGUIScreen.h"
#include "TGUI/TGUISoundFactory.h"

using namespace Vorlen;

namespace {

// The array size comes from NUM_CLASSES, so the two change together: an entry too many does not
// compile, while one too few leaves a null pointer at the end for the loop in Initialise to meet.
TClass* const s_apPGUIClasses[PGUICore::NUM_CLASSES] = {
    &TGetClass(PGUIPanel),          &TGetClass(PGUIButton),          &TGetClass(PGUIPushButton),      &TGetClass(PGUIToggleButton),
    &TGetClass(PGUILabel),          &TGetClass(PGUIDialog),          &TGetClass(PGUILayoutManager),   &TGetClass(PGUIStackLayout),
    &TGetClass(PGUIGridLayout),     &TGetClass(PGUIOverlayLayout),   &TGetClass(PGUIDiscLayout),      &TGetClass(PGUISliderBar),
    &TGetClass(PGUITextBox),        &TGetClass(PGUIMenuBar),         &TGetClass(PGUIMenuDialog),      &TGetClass(PGUIDiscMenuDialog),
    &TGetClass(PGUIMenuTree),       &TGetClass(PGUIListBox),         &TGetClass(PGUIListItem),        &TGetClass(PGUITableBox),
    &TGetClass(PGUIHorizontalSplit), &TGetClass(PGUIVerticalSplit), &TGetClass(PGUIOwnerDraw),
};

}  // namespace

void PGUICore::Initialise()
{
  // Only the names are checked; no class is registered here.
  for (TClass* pClass : s_apPGUIClasses) TASSERT(pClass->GetName() != TNULL);
}

TClass* const* PGUICore::GetClasses(TINT32* a_piCount)
{
  if (a_piCount) *a_piCount = NUM_CLASSES;
  return s_apPGUIClasses;
}

void PGUIPlayWidgetSound(TGUIScreen* a_pScreen, const char* a_szClassName, const char* a_szSoundName)
{
  // Sound is optional: without a screen, an audio context, a manager or a sound factory the
  // request is dropped silently. Callers can therefore pass their GetScreen() result untested, as
  // PGUIButton::PlaySound does.
  if (!a_pScreen) return;
  TGUIAudioContext* pAudio = a_pScreen->GetAudioContext();
  TGUIManager* pManager = TGUIManager::GetSingleton();
  TGUISoundFactory* pSounds = pManager ? pManager->GetSoundFactory() : TNULL;
  if (!pAudio || !pSounds) return;
  // The class name is whatever text the caller passes, not the widget's real class. PGUIButton
  // passes its own name, so a derived button's press also asks for ("PGUIButton", "down").
  const PProperties::PPropertyName oName{TPString8(a_szClassName), TPString8(a_szSoundName)};
  pAudio->PlaySound(pSounds->GetSoundID(oName));
}
