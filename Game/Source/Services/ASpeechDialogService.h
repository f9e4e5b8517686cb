// What the speech activities ask of the on-screen speech box: a line shown
// under a conversation's id, typed and completed, ended, and the box opened
// and closed. Get never returns null: until the speech dialogs exist, a
// silent service answers (no box: every line is done at once).
#pragma once

#include "Core/Types.h"

class AUnit;

class ASpeechDialogService
{
public:
  static ASpeechDialogService& Get() { return ms_pService ? *ms_pService : Silent(); }
  // Null: the silent service again.
  static void Set(ASpeechDialogService* a_pService) { ms_pService = a_pService; }
  static ASpeechDialogService* GetSet() { return ms_pService; }

  virtual ~ASpeechDialogService();

  // 0 when no box could be had.
  virtual Vorlen::TFLOAT ShowSpeech(const Vorlen::TWCHAR* a_wszName, const Vorlen::TWCHAR* a_wszText, AUnit* a_pSpeaker,
                                    Vorlen::TINT32 a_iConversationId, Vorlen::TBOOL a_bHidden) = 0;
  // True once the box has opened.
  virtual Vorlen::TBOOL OpenDialog() = 0;
  virtual Vorlen::TBOOL IsSpeechDone(Vorlen::TINT32 a_iConversationId) const = 0;
  // False while it only completed the typing.
  virtual Vorlen::TBOOL AdvanceSpeech(Vorlen::TINT32 a_iConversationId) = 0;
  virtual void EndSpeech(Vorlen::TINT32 a_iConversationId) = 0;
  // True once no box is open.
  virtual Vorlen::TBOOL CloseAllDialogs() = 0;

private:
  static ASpeechDialogService& Silent();
  static ASpeechDialogService* ms_pService;
};
