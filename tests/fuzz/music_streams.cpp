// Reads the music streams' description "data/sound/multiplexstreams.kvz":
// every described stream is selected, opened, played with its layers'
// volumes set, paused and resumed, stopped and closed.
#include "Sound/AMultiplexStreamPlayer.h"
#include "fuzz/FuzzSound.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

// Takes one player through its entries in order, each with the same cycle of select, three
// updates, play, volume changes, pause, resume and stop. The player is deleted while the
// SoundScope is still alive.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve(fuzz::SplitFiles(a_pData, a_uiSize, "data/sound/multiplexstreams.kvz"));
    fuzz::SoundScope oScope;
    AMultiplexStreamPlayer* pPlayer = new AMultiplexStreamPlayer;
    double dKept = pPlayer->GetNumEntries();
    for (TINT32 i = 0; i < pPlayer->GetNumEntries(); i++)
    {
      const AMultiplexStreamPlayer::MultiplexStream* pEntry = pPlayer->GetEntry(i);
      pPlayer->SelectStream(pEntry->m_strName.GetString());
      for (TINT32 iPoll = 0; iPoll < 3; iPoll++) pPlayer->Update(0.1f);
      // With 2 sub-channels the loop below passes -1, 0, 1 and 2, one index beyond each end of 0
      // to 1.
      if (pPlayer->Play(0.5f))
        for (TINT32 s = -1; s <= pEntry->m_iNumSubChannels; s++)
        {
          pPlayer->SetChannelVolume(0.75f, s, TTRUE);
          dKept += pPlayer->GetChannelVolume(s);
        }
      pPlayer->SetPaused(TTRUE);
      pPlayer->SetPaused(TFALSE);
      pPlayer->StopPlayback();
      pPlayer->Update(0.1f);
      pPlayer->Stop(TTRUE);
    }
    delete pPlayer;
    // The pause count belongs to the class and outlives the deleted player, so it is reset before
    // the next input.
    AMultiplexStreamPlayer::ResetPauseCount();
    fuzz::Keep(dKept);
  });
}
