// The sound files of the FMOD stand-in: a sample bank's container is read
// whole and its samples play from it in place; a stream keeps its file open
// and reads its entry's frames as they play, a window at a time.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "FMOD/FMODFSB.h"
#include "FMOD/FMODPrivate.h"
#include "Win32/Win32File.h"
#include "Win32/Win32Layer.h"
#include "Win32/Win32RegularFile.h"

namespace {

// A stream's window holds at least this many frames, and at most this many
// bytes whatever its buffer size asks.
constexpr uint32_t kMinWindowFrames = 1024;
// Four MiB. This limit is applied last, so it wins over the least number of frames too.
constexpr size_t kMaxWindowBytes = 4u << 20;

// A container's file and its place in it.
struct FMODContainerFile
{
  // Negative means nothing to close. OpenStream sets it back to -1 when the stream takes the file
  // over.
  int iFile = -1;
  std::string oPath;
  // Where the container starts in the file; the size below counts from here.
  uint64_t uiBase = 0;
  uint64_t uiSize = 0;

  FMODContainerFile() = default;
  // Copies are barred, since two of them would close the same file twice.
  FMODContainerFile(const FMODContainerFile&) = delete;
  FMODContainerFile& operator=(const FMODContainerFile&) = delete;
  ~FMODContainerFile()
  {
    if (iFile >= 0) close(iFile);
  }
};

// Samples made so far, deleted unless handed over.
struct FMODSampleList
{
  // Handed over by swapping with an empty list, which leaves the destructor nothing to delete.
  std::vector<FSOUND_SAMPLE*> oSamples;

  FMODSampleList() = default;
  FMODSampleList(const FMODSampleList&) = delete;
  FMODSampleList& operator=(const FMODSampleList&) = delete;
  ~FMODSampleList()
  {
    for (FSOUND_SAMPLE* pSample : oSamples) delete pSample;
  }
};

// Exactly a_uiBytes at a_uiOffset; false when fewer arrive.
bool FMODReadAt(int a_iFile, uint8_t* a_pOut, size_t a_uiBytes, uint64_t a_uiOffset)
{
  while (a_uiBytes > 0)
  {
    // Reads at a given place without moving the file's own position. One call may bring fewer
    // bytes than asked, so the loop goes on from where it ended.
    const ssize_t iRead = pread(a_iFile, a_pOut, std::min<size_t>(a_uiBytes, 1u << 30), off_t(a_uiOffset));
    // A read interrupted by a signal is simply tried again.
    if (iRead < 0 && errno == EINTR) continue;
    // Zero is the end of the file, which counts as failure while bytes are still wanted.
    if (iRead <= 0) return false;
    a_pOut += iRead;
    a_uiBytes -= size_t(iRead);
    a_uiOffset += uint64_t(iRead);
  }
  return true;
}

// Opens the container's file; false when it is missing, or refused (a
// folder, a pipe, a device: with a line).
bool FMODOpenContainer(const char* a_szName, int a_iOffset, int a_iLength, FMODContainerFile& a_rFile)
{
  // A length of 0 is valid and means up to the end of the file.
  if (!a_szName || a_iOffset < 0 || a_iLength < 0) return false;
  if (!Win32Layer::ResolvePath(a_szName, a_rFile.oPath, false)) return false;
  a_rFile.iFile = Win32Layer::OpenRegularFile(a_rFile.oPath.c_str(), O_RDONLY);
  struct stat oStat;
  if (a_rFile.iFile < 0 || fstat(a_rFile.iFile, &oStat) != 0)
  {
    // Taken at once, before another call can change it. A missing file is the one case that gives
    // no line.
    const int iError = errno;
    if (iError == ENOENT) return false;
    const char* szWhy = iError == EISDIR ? "a folder" : iError == EACCES ? "no regular file, or not readable" : strerror(iError);
    Win32Layer::Notice("[fmod] %s: %s, refused", a_rFile.oPath.c_str(), szWhy);
    return false;
  }
  const uint64_t uiFileSize = uint64_t(oStat.st_size);
  a_rFile.uiBase = uint64_t(a_iOffset);
  // In a file of 1000 bytes, offset 200 leaves 800 and a length of 500 then cuts that to 500. An
  // offset of 1200 gives 0 instead of wrapping below zero.
  a_rFile.uiSize = uiFileSize > a_rFile.uiBase ? uiFileSize - a_rFile.uiBase : 0;
  if (a_iLength > 0) a_rFile.uiSize = std::min(a_rFile.uiSize, uint64_t(a_iLength));
  return true;
}

// Fills in what banks and streams share. The caller owns the result and adds where its data lies:
// an address for a bank, a file offset for a stream.
FSOUND_SAMPLE* FMODMakeSample(const FMODFSB::Entry& a_rEntry)
{
  FSOUND_SAMPLE* pSample = new FSOUND_SAMPLE;
  pSample->oName = a_rEntry.oName;
  pSample->iChannels = int(a_rEntry.uiChannels);
  pSample->uiFrames = a_rEntry.uiFrames;
  pSample->iRate = int(a_rEntry.uiRate);
  if (pSample->iChannels == 1) pSample->uiMode |= FSOUND_MONO;
  return pSample;
}

// The container read into the module and its samples made; false (with a
// line) when it does not read.
bool FMODReadBank(FMODContainerFile& a_rFile, FMUSIC_MODULE& a_rModule, FMODSampleList& a_rSamples)
{
  const size_t uiBytes = size_t(a_rFile.uiSize);
  // An empty container is not allocated; the table reader then gets a null pointer and 0 bytes.
  if (uiBytes > 0)
  {
    a_rModule.pContainer.reset(new uint8_t[uiBytes]);
    a_rModule.uiContainerBytes = uiBytes;
    if (!FMODReadAt(a_rFile.iFile, a_rModule.pContainer.get(), uiBytes, a_rFile.uiBase))
    {
      Win32Layer::Notice("[fmod] %s: cannot be read (%s)", a_rFile.oPath.c_str(), strerror(errno));
      return false;
    }
  }
  std::vector<FMODFSB::Entry> oEntries;
  std::string oError;
  if (!FMODFSB::Read(a_rModule.pContainer.get(), uiBytes, oEntries, &oError))
  {
    Win32Layer::Notice("[fmod] %s: %s", a_rFile.oPath.c_str(), oError.c_str());
    return false;
  }
  // Room is made first so that push_back cannot throw after a sample is made, which would leave
  // that sample with no owner.
  a_rSamples.oSamples.reserve(oEntries.size());
  for (const FMODFSB::Entry& rEntry : oEntries)
  {
    a_rSamples.oSamples.push_back(FMODMakeSample(rEntry));
    // The sample plays straight from the container, so the container must outlive it; FreeBank
    // keeps that order.
    a_rSamples.oSamples.back()->pData = a_rModule.pContainer.get() + rEntry.uiOffset;
  }
  return true;
}

// The table read and the entries made, the window sized; false (with a
// line) when it does not read.
bool FMODReadStreamTable(FMODContainerFile& a_rFile, FSOUND_STREAM& a_rStream, FMODSampleList& a_rEntries)
{
  // Only the front of the container is read, up to the largest table. The reader also gets the
  // full size, as the entries' data lies beyond these bytes.
  std::vector<uint8_t> oTable(size_t(std::min<uint64_t>(a_rFile.uiSize, FMODFSB::MAX_TABLE_SIZE)));
  if (!FMODReadAt(a_rFile.iFile, oTable.data(), oTable.size(), a_rFile.uiBase))
  {
    Win32Layer::Notice("[fmod] %s: cannot be read (%s)", a_rFile.oPath.c_str(), strerror(errno));
    return false;
  }
  std::vector<FMODFSB::Entry> oEntries;
  std::string oError;
  if (!FMODFSB::Read(oTable.data(), oTable.size(), a_rFile.uiSize, oEntries, &oError))
  {
    Win32Layer::Notice("[fmod] %s: %s", a_rFile.oPath.c_str(), oError.c_str());
    return false;
  }
  // The window holds the stream's buffer time of its fastest, widest entry.
  uint64_t uiFrames = kMinWindowFrames;
  // Two bytes is one 16-bit mono frame, the smallest there is.
  uint64_t uiFrameBytes = 2;
  a_rEntries.oSamples.reserve(oEntries.size());
  for (const FMODFSB::Entry& rEntry : oEntries)
  {
    a_rEntries.oSamples.push_back(FMODMakeSample(rEntry));
    a_rEntries.oSamples.back()->uiFileOffset = a_rFile.uiBase + rEntry.uiOffset;
    // At 44100 frames a second, 200 ms need 8820 frames; with stereo's 4 bytes a frame the window
    // is 35280 bytes. The two maxima may come from different entries, so the window suits
    // whichever sub-stream is chosen.
    uiFrames = std::max<uint64_t>(uiFrames, uint64_t(rEntry.uiRate) * uint64_t(std::max(FMODState::Get().iStreamBufferMilliseconds, 0)) / 1000);
    uiFrameBytes = std::max<uint64_t>(uiFrameBytes, uint64_t(rEntry.uiChannels) * 2);
  }
  a_rStream.oWindow.resize(size_t(std::min<uint64_t>(uiFrames * uiFrameBytes, kMaxWindowBytes)));
  return true;
}

}  // namespace

namespace FMODState {

// Null is kept for a file that cannot be opened or for lack of memory; in other cases the outcome
// is told by the module's open state.
FMUSIC_MODULE* LoadBank(const char* a_szName, int a_iOffset, int a_iLength)
{
  FMODContainerFile oFile;
  if (!FMODOpenContainer(a_szName, a_iOffset, a_iLength, oFile)) return nullptr;
  try
  {
    std::unique_ptr<FMUSIC_MODULE> pModule(new FMUSIC_MODULE);
    FMODSampleList oSamples;
    const bool bValid = FMODReadBank(oFile, *pModule, oSamples);
    pModule->oOpen = OpenStateFor(oFile.oPath, bValid);
    // The final state decides, not bValid alone. Samples not handed over here are deleted when
    // oSamples goes out of scope.
    if (pModule->oOpen.iFinalState == FSOUND_OPEN_READY)
    {
      pModule->oSamples.swap(oSamples.oSamples);
      AddBytes(pModule->uiContainerBytes);
    }
    else
    {
      // A failed bank holds nothing.
      pModule->pContainer.reset();
      // Set to 0 because these bytes were never counted, and FreeBank takes this number off.
      pModule->uiContainerBytes = 0;
    }
    return pModule.release();
  }
  catch (const std::bad_alloc&)
  {
    Win32Layer::Notice("[fmod] %s: %llu bytes are more than the memory can hold, not loaded", oFile.oPath.c_str(),
                       static_cast<unsigned long long>(oFile.uiSize));
    return nullptr;
  }
}

void FreeBank(FMUSIC_MODULE* a_pModule)
{
  // Ends the channels that play the samples before the container they read from is deleted.
  FreeSamples(a_pModule->oSamples);
  RemoveBytes(a_pModule->uiContainerBytes);
  delete a_pModule;
}

FSOUND_STREAM* OpenStream(const char* a_szName, int a_iOffset, int a_iLength)
{
  FMODContainerFile oFile;
  if (!FMODOpenContainer(a_szName, a_iOffset, a_iLength, oFile)) return nullptr;
  try
  {
    std::unique_ptr<FSOUND_STREAM> pStream(new FSOUND_STREAM);
    FMODSampleList oEntries;
    const bool bValid = FMODReadStreamTable(oFile, *pStream, oEntries);
    pStream->oOpen = OpenStateFor(oFile.oPath, bValid);
    if (pStream->oOpen.iFinalState == FSOUND_OPEN_READY)
    {
      pStream->oPath = oFile.oPath;
      pStream->oEntries.swap(oEntries.oSamples);
      pStream->iFile = oFile.iFile;
      // The stream now owns the file; otherwise oFile's destructor would close it on return.
      oFile.iFile = -1;
      AddBytes(pStream->oWindow.size());
    }
    else
    {
      // Swapping with an empty vector gives the memory back and makes the size 0, so CloseStream
      // later takes off nothing that was not counted.
      std::vector<uint8_t>().swap(pStream->oWindow);
    }
    return pStream.release();
  }
  catch (const std::bad_alloc&)
  {
    Win32Layer::Notice("[fmod] %s: its table is more than the memory can hold, not opened", oFile.oPath.c_str());
    return nullptr;
  }
}

void CloseStream(FSOUND_STREAM* a_pStream)
{
  // Comes first, while the stream and its path still exist, so that a fault not yet told is not
  // lost.
  ReportStreamFault(a_pStream);
  // Ends the stream's channels before the file and the window they read through go away.
  FreeSamples(a_pStream->oEntries);
  if (a_pStream->iFile >= 0) close(a_pStream->iFile);
  RemoveBytes(a_pStream->oWindow.size());
  delete a_pStream;
}

// Gives the address of a frame within the window, refilling it when the frame lies outside. The
// address holds only until the next refill, and null means no such frame or a failed read.
const uint8_t* StreamFrame(FSOUND_STREAM& a_rStream, const FSOUND_SAMPLE& a_rEntry, uint32_t a_uiFrame)
{
  const size_t uiFrameBytes = size_t(a_rEntry.iChannels) * 2;
  // The entry is compared too, since frame numbers mean nothing across sub-streams. The lower
  // bound is tested first so that the unsigned subtraction cannot wrap.
  if (&a_rEntry == a_rStream.pWindowEntry && a_uiFrame >= a_rStream.uiWindowFirst && a_uiFrame - a_rStream.uiWindowFirst < a_rStream.uiWindowFrames)
    return a_rStream.oWindow.data() + size_t(a_uiFrame - a_rStream.uiWindowFirst) * uiFrameBytes;
  // The window is disowned before the read, so a read that fails halfway cannot leave overwritten
  // bytes looking valid.
  a_rStream.pWindowEntry = nullptr;
  // Two frames are the least that will do: the earlier frame fills the first place and the wanted
  // one needs the second.
  if (a_rStream.iFile < 0 || a_uiFrame >= a_rEntry.uiFrames || uiFrameBytes == 0 || a_rStream.oWindow.size() < 2 * uiFrameBytes) return nullptr;
  // The frame before comes too: the mixer reads a frame and the next.
  const uint32_t uiFirst = a_uiFrame > 0 ? a_uiFrame - 1 : 0;
  // As many frames as fit or remain: a window of 35280 bytes holds 8820 stereo frames, so asking
  // for frame 5000 loads from 4999 on, fewer near the entry's end.
  const uint32_t uiCount = uint32_t(std::min<uint64_t>(a_rStream.oWindow.size() / uiFrameBytes, a_rEntry.uiFrames - uiFirst));
  if (!FMODReadAt(a_rStream.iFile, a_rStream.oWindow.data(), uiCount * uiFrameBytes, a_rEntry.uiFileOffset + uint64_t(uiFirst) * uiFrameBytes))
  {
    // Only marked here; ReportStreamFault gives the line later, when the stream is polled or
    // closed.
    a_rStream.bReadFailed = true;
    return nullptr;
  }
  a_rStream.pWindowEntry = &a_rEntry;
  a_rStream.uiWindowFirst = uiFirst;
  a_rStream.uiWindowFrames = uiCount;
  return a_rStream.oWindow.data() + size_t(a_uiFrame - uiFirst) * uiFrameBytes;
}

void ReportStreamFault(FSOUND_STREAM* a_pStream)
{
  if (!a_pStream || !a_pStream->bReadFailed) return;
  // Cleared before the line is given, so one fault is told once and not at each poll.
  a_pStream->bReadFailed = false;
  Win32Layer::Notice("[fmod] %s: the stream's data could not be read as it played; it stopped", a_pStream->oPath.c_str());
}

// Deletes the samples and empties the list, so that its holder keeps no dead pointers.
void FreeSamples(std::vector<FSOUND_SAMPLE*>& a_rSamples)
{
  State& rState = Get();
  for (FSOUND_SAMPLE* pSample : a_rSamples)
  {
    // One sample may play on several channels, so each slot is looked at and ended before the
    // sample is deleted.
    for (Channel& rChannel : rState.oChannels)
      if (rChannel.pSample == pSample) EndChannel(rChannel);
    // Bank samples and stream entries have no buffer of their own, so this takes off 0 for them.
    RemoveBytes(pSample->oOwned.size() * 2);
    delete pSample;
  }
  a_rSamples.clear();
}

}  // namespace FMODState
