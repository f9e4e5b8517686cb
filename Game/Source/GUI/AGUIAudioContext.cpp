/*
 * Passes a sound ID from the data-driven GUI to the sound manager as a cue of the same number,
 * dropping IDs the factory doesn't count as sounds.
 */
#include "GUI/AGUIAudioContext.h"

#include "Sound/ASoundManager.h"
#include "TGUI/TGUISoundFactory.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(AGUIAudioContext, TGUIAudioContext, 0, 1)

void AGUIAudioContext::PlaySound(TUINT16 a_uiSoundID)
{
  if (!TGUISoundFactory::IsSound(a_uiSoundID)) return;
  TUtil::Log(TUtil::LogType_Info, "[TGUI] sound cue %d\n", TINT32(a_uiSoundID));
  if (ASoundManager* pSound = ASoundManager::GetSingleton()) pSound->PlayCue(TINT32(a_uiSoundID));
}
