/*
 * Provides the speech box service used while none is set, answering so that a conversation runs on
 * without a box.
 */
#include "Services/ASpeechDialogService.h"

using namespace Vorlen;

ASpeechDialogService* ASpeechDialogService::ms_pService = TNULL;

namespace services {

class ASilentSpeechDialogs : public ASpeechDialogService
{
public:
  TFLOAT ShowSpeech(const TWCHAR*, const TWCHAR*, AUnit*, TINT32, TBOOL) override { return 0.0f; }
  // True although nothing opens: a caller waiting for the box would otherwise never get past this
  // step.
  TBOOL OpenDialog() override { return TTRUE; }
  TBOOL IsSpeechDone(TINT32) const override { return TTRUE; }
  TBOOL AdvanceSpeech(TINT32) override { return TTRUE; }
  void EndSpeech(TINT32) override {}
  TBOOL CloseAllDialogs() override { return TTRUE; }
};

}  // namespace services

// Does not unregister; Set with null has to come first.
ASpeechDialogService::~ASpeechDialogService() = default;

ASpeechDialogService& ASpeechDialogService::Silent()
{
  static services::ASilentSpeechDialogs s_oSilent;
  return s_oSilent;
}
