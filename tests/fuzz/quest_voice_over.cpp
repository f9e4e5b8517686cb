// Loads the quest voice-over sets "data/sound/QuestVO.kvz" with the quest
// bank, then plays every set by name several times and each by number.
#include "Sound/AVoiceOverStreamer.h"
#include "fuzz/FuzzSound.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve("data/sound/QuestVO.kvz", a_pData, a_uiSize);
    fuzz::SoundScope oScope;
    AVoiceOverStreamer* pStreamer = new AVoiceOverStreamer;
    pStreamer->Load("data/sound/FSB/QuestVO.fsb", TFALSE, TFALSE);
    double dKept = pStreamer->GetNumSets();
    for (TINT32 i = 0; i < pStreamer->GetNumSets() && i < 32; i++)
    {
      const AVoiceOverStreamer::QuestVOSet& rSet = pStreamer->GetSets()[i];
      for (TINT32 j = 0; j < 3; j++)
      {
        pStreamer->PlaySet(rSet.m_pName.Get(), TVector4(1.0f, 2.0f, 3.0f, 1.0f));
        pStreamer->Update(0.1f);
        pStreamer->Update(0.1f);
        dKept += pStreamer->GetTime() + pStreamer->GetLength();
      }
      dKept += rSet.m_uiNext;
    }
    pStreamer->Unload(TTRUE);
    delete pStreamer;
    fuzz::Keep(dKept);
  });
}
