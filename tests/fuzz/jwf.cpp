// Reads hunked containers: every hunk and nested form, hunk data into
// buffers of exactly their size, and "PACK" hunks as compressed streams.
#include <cstdlib>
#include <vector>

#include "File/TJWFI.h"
#include "Fixtures/MemoryFile.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

namespace {

// Handles the hunks of one form and calls itself for a nested one between PushForm and PopForm. A
// failure ends only the current level: the caller still tries PopForm and goes on with its next
// hunk if that works.
void Walk(TJWFI& a_rReader, TFile& a_rFile)
{
  // The limit of 256 hunks counts for each form by itself, not for the whole file.
  for (int i = 0; i < 256; i++)
  {
    if (a_rReader.ReadHunk() != TJWFI::RESULT_OK) return;
    const TJWF::Hunk oHunk = a_rReader.GetCurrentHunk();
    if (oHunk.m_uiTag == TJWF::IDFORM)
    {
      TFORM oForm;
      if (a_rReader.ReadFORM(&oForm) != TJWFI::RESULT_OK || a_rReader.PushForm() != TJWFI::RESULT_OK) return;
      Walk(a_rReader, a_rFile);
      if (a_rReader.PopForm() != TJWFI::RESULT_OK) return;
    }
    else if (oHunk.m_uiTag == TFourCC("PACK"))
    {
      // The output space is a fixed 65536 bytes whatever the hunk says. The result is not looked
      // at, since SkipHunk decides whether the walk goes on.
      const TUINT32 uiCapacity = 1u << 16;
      void* pOut = malloc(uiCapacity);
      a_rReader.ReadCompressed(pOut, uiCapacity);
      free(pOut);
      if (a_rReader.SkipHunk() != TJWFI::RESULT_OK) return;
    }
    else if (oHunk.m_uiSize <= a_rFile.GetSize())
    {
      // A hunk claiming more than the whole file holds never gets here, so its size cannot force a
      // huge allocation. An empty hunk gets one byte, because malloc(0) may return null.
      void* pOut = malloc(oHunk.m_uiSize ? oHunk.m_uiSize : 1);
      const TUINT32 uiResult = a_rReader.ReadHunkData(pOut);
      free(pOut);
      if (uiResult != TJWFI::RESULT_OK) return;
    }
    else if (a_rReader.SkipHunk() != TJWFI::RESULT_OK)
      return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fixtures::MemoryFile oFile(std::vector<uint8_t>(a_pData, a_pData + a_uiSize));
    TJWFI oReader;
    if (oReader.Open(&oFile) == TJWFI::RESULT_OK) Walk(oReader, oFile);
    oReader.Close(TFALSE);
  });
}
