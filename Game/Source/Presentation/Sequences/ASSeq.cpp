// The scripted sequence: its file image, loaded, checked and relocated.
#include "Presentation/Sequences/ASSeq.h"

#include "Core/TMemory.h"
#include "File/TFile.h"
#include "Presentation/Sequences/ASSeqController.h"
#include "Units/Core/ASSeqActorData.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

// Loads a sequence image into memory, proves it well-formed and turns its stored offsets into
// usable addresses, so that the player can later follow its pointers without checks of its own.
// Load reads the file into one buffer and hands it to CheckAndRelocate, which applies both fix-up
// lists and then walks the info record, the track tables and the records of every track. Only an
// image that passes becomes the object's data; a failed load leaves the members as they were. The
// info pointer points into that one buffer, so the parts are released together.
TDEFINE_CLASS(ASSeq, TObject, 0, 1)

namespace {

// The checks of an image: every range lies inside the data area.
class ASSeqImageCheck
{
public:
  ASSeqImageCheck(TUINT8* a_pData, TUINT32 a_uiSize) : m_pData(a_pData), m_uiSize(a_uiSize) {}

  // The range [offset, offset + bytes) inside the data.
  bool Inside(uint64_t a_uiOffset, uint64_t a_uiBytes) const { return a_uiOffset <= m_uiSize && a_uiBytes <= m_uiSize - a_uiOffset; }
  // The data offset of a relocated address, or -1 when outside.
  int64_t OffsetOf(TUINT32 a_uiAddress, uint64_t a_uiBytes) const
  {
    // Addresses below the data are refused before the subtraction, which would otherwise wrap to a
    // huge offset. With data at 0x1000 and 64 bytes, address 0x1010 gives 16 and 0x0FFF gives -1.
    const uint64_t uiData = reinterpret_cast<uintptr_t>(m_pData);
    if (a_uiAddress < uiData) return -1;
    const uint64_t uiOffset = a_uiAddress - uiData;
    return Inside(uiOffset, a_uiBytes) ? int64_t(uiOffset) : -1;
  }
  TUINT32 ReadWord(uint64_t a_uiOffset) const
  {
    TUINT32 uiValue;
    memcpy(&uiValue, m_pData + a_uiOffset, 4);
    return uiValue;
  }
  // A string (address) inside the data and terminated there.
  bool String(TUINT32 a_uiAddress) const
  {
    const int64_t iOffset = OffsetOf(a_uiAddress, 1);
    // The search stops at the end of the data, so a string missing its terminator is refused
    // instead of read past the image.
    return iOffset >= 0 && memchr(m_pData + iOffset, 0, m_uiSize - uint64_t(iOffset)) != TNULL;
  }
  // A word-aligned array of a_uiBytes at the address.
  int64_t Array(TUINT32 a_uiAddress, uint64_t a_uiBytes) const
  {
    const int64_t iOffset = OffsetOf(a_uiAddress, a_uiBytes);
    return iOffset >= 0 && iOffset % 4 == 0 ? iOffset : -1;
  }

  bool Relocate(TUINT32 a_uiListOffset, TUINT32 a_uiListSize, TUINT32 a_uiBase);
  bool Track(TUINT32 a_uiOffset) const;

private:
  bool Command(uint64_t a_uiOffset) const;

  TUINT8* m_pData;
  TUINT32 m_uiSize;
};

bool ASSeqImageCheck::Relocate(TUINT32 a_uiListOffset, TUINT32 a_uiListSize, TUINT32 a_uiBase)
{
  // A list size that is no multiple of 4 loses its remainder: 10 bytes give 2 entries.
  const TUINT32 uiCount = a_uiListSize / 4;
  if (!Inside(a_uiListOffset, uint64_t(uiCount) * 4) || a_uiBase > m_uiSize) return false;
  const uint64_t uiBase = reinterpret_cast<uintptr_t>(m_pData) + a_uiBase;
  for (TUINT32 i = 0; i < uiCount; i++)
  {
    const TUINT32 uiEntry = ReadWord(uint64_t(a_uiListOffset) + uint64_t(i) * 4);
    if (!Inside(uiEntry, 4)) return false;
    // The stored word is an offset from the base. With data at 0x10000000 and base 0x20, a stored
    // 0x40 becomes 0x10000060. A second pass over the same image would add the base again.
    const uint64_t uiValue = uiBase + ReadWord(uiEntry);
    // The result must fit a 32-bit field, so the cast below loses nothing. Whether it points into
    // the data is tested later, by String and Array.
    if (uiValue >= 0x80000000u) return false;
    const TUINT32 uiRelocated = TUINT32(uiValue);
    memcpy(m_pData + uiEntry, &uiRelocated, 4);
  }
  return true;
}

bool ASSeqImageCheck::Command(uint64_t a_uiOffset) const
{
  const TINT32 eType = TINT32(ReadWord(a_uiOffset));
  const TINT32 iFlag = TINT32(ReadWord(a_uiOffset + 8));
  // The type is range-checked before GetSize sees it, and the size before any word past the header
  // is read.
  if (eType < 0 || eType >= SSEQCMD_NUMOF || iFlag < 0 || iFlag >= ASSeq::NUM_FLAGS) return false;
  if (!Inside(a_uiOffset, TUINT32(ASSeqCommand::GetSize(eType)))) return false;
  if (eType == SSEQCMD_WAIT)
  {
    const TINT32 iWaitFlag = TINT32(ReadWord(a_uiOffset + 12));
    return iWaitFlag >= 0 && iWaitFlag < ASSeq::NUM_FLAGS;
  }
  if (eType == SSEQCMD_ANIMATION) return String(ReadWord(a_uiOffset + 16));
  if (eType != SSEQCMD_NAMED) return true;
  if (!String(ReadWord(a_uiOffset + 12))) return false;
  // Words 4 to 6 are the optional string arguments at bytes 16, 20 and 24; zero means none. The
  // name at byte 12 is required.
  for (TUINT32 uiWord = 4; uiWord <= 6; uiWord++)
  {
    const TUINT32 uiArgument = ReadWord(a_uiOffset + uiWord * 4);
    if (uiArgument != 0 && !String(uiArgument)) return false;
  }
  return true;
}

bool ASSeqImageCheck::Track(TUINT32 a_uiOffset) const
{
  // Records only move forward, so the walk ends inside the data.
  uint64_t uiOffset = a_uiOffset;
  for (;;)
  {
    if (uiOffset % 4 != 0 || !Inside(uiOffset, ASSeqCommand::HEADER_SIZE) || !Command(uiOffset)) return false;
    const TINT32 eType = TINT32(ReadWord(uiOffset));
    if (eType == SSEQCMD_END) return true;
    uiOffset += TUINT32(ASSeqCommand::GetSize(eType));
  }
}

// One path component: no separator, not "." or "..".
bool IsSSeqBaseName(const char* a_szName)
{
  if (!a_szName || !*a_szName || strchr(a_szName, '/') || strchr(a_szName, '\\')) return false;
  return strcmp(a_szName, ".") != 0 && strcmp(a_szName, "..") != 0;
}

}  // namespace

TBOOL ASSeq::CheckAndRelocate(TUINT8* a_pImage, TUINT32 a_uiSize)
{
  if (a_uiSize < sizeof(ASSeqFileHeader)) return TFALSE;
  ASSeqFileHeader oHeader;
  memcpy(&oHeader, a_pImage, sizeof(oHeader));
  ASSeqImageCheck oCheck(a_pImage + sizeof(ASSeqFileHeader), a_uiSize - TUINT32(sizeof(ASSeqFileHeader)));
  // Relocation comes first, because the checks below read the name and table fields as final
  // addresses.
  if (!oCheck.Relocate(oHeader.m_uiFixUpOffsetA, oHeader.m_uiFixUpSizeA, oHeader.m_uiBaseOffsetA)) return TFALSE;
  if (!oCheck.Relocate(oHeader.m_uiFixUpOffsetB, oHeader.m_uiFixUpSizeB, oHeader.m_uiBaseOffsetB)) return TFALSE;
  if (!oCheck.Inside(0, sizeof(ASSeqInfo))) return TFALSE;

  // Words at 0, 8, 12 and 16 are the name, track count, kinds and track offsets of ASSeqInfo; a
  // change to that struct must be repeated here.
  const TINT32 iNumTracks = TINT32(oCheck.ReadWord(8));
  if (!oCheck.String(oCheck.ReadWord(0)) || iNumTracks < 0) return TFALSE;
  const uint64_t uiArrayBytes = uint64_t(iNumTracks) * 4;
  const int64_t iKinds = oCheck.Array(oCheck.ReadWord(12), uiArrayBytes);
  const int64_t iOffsets = oCheck.Array(oCheck.ReadWord(16), uiArrayBytes);
  if (iKinds < 0 || iOffsets < 0) return TFALSE;
  for (TINT32 i = 0; i < iNumTracks; i++)
  {
    const TINT32 iKind = TINT32(oCheck.ReadWord(uint64_t(iKinds) + uint64_t(i) * 4));
    if (iKind < 0 || iKind >= ASSeqActorData::NUM_ACTOR_KINDS) return TFALSE;
    // The table's entries are data offsets, not addresses, so they go to Track without OffsetOf.
    if (!oCheck.Track(oCheck.ReadWord(uint64_t(iOffsets) + uint64_t(i) * 4))) return TFALSE;
  }
  return TTRUE;
}

ASSeq::ASSeq(ASSeqController* a_pController)
    : m_pszFileName(TNULL),
      m_pFileData(TNULL),
      m_pInfo(TNULL),
      m_apTrackCommands(TNULL),
      m_bPlaying(TFALSE),
      m_oFlags(NUM_FLAGS),
      m_iNumEndedTracks(0),
      m_afTrackTime(TNULL),
      m_pController(a_pController),
      m_bBegun(TFALSE),
      m_vOrigin(0.0f, 0.0f, 0.0f, 0.0f),
      m_fFadeTime(0.0f),
      m_oUI(TFALSE, TFALSE),
      m_pSubtitle(TNULL),
      m_bWaitingForVoice(TFALSE),
      m_fMasterWaitTarget(0.0f),
      m_bSetFlagLatch(TFALSE),
      m_bHasTransform(TFALSE),
      m_mTransform(TMatrix44::IDENTITY),
      m_apEffects(),
      m_fVoiceRequestTime(0.0f),
      m_iAbandonedSubStream(-1)
{
}

ASSeq::~ASSeq()
{
  // The image goes last, since the name, track count and command records are read from it.
  if (m_bPlaying) Finish();
  RemoveEffects();
  RemoveSubtitle();
  FreeImage();
}

void ASSeq::FreeImage()
{
  // m_pInfo is only cleared, not freed, because it points into m_pFileData.
  TFree(m_pszFileName);
  TFree(m_pFileData);
  TFree(m_apTrackCommands);
  TFree(m_afTrackTime);
  m_pszFileName = TNULL;
  m_pFileData = TNULL;
  m_pInfo = TNULL;
  m_apTrackCommands = TNULL;
  m_afTrackTime = TNULL;
}

TBOOL ASSeq::Load(const char* a_szName, const TVector4& a_rOrigin)
{
  if (m_pFileData) return TFALSE;
  // A null name succeeds with nothing loaded: IsLoaded stays false and the track count 0.
  if (!a_szName) return TTRUE;
  if (!IsSSeqBaseName(a_szName))
  {
    TUtil::Log(TUtil::LogType_Warning, "Scripted sequence \"%s\" is not a file name of the sequence folder\n", a_szName);
    return TFALSE;
  }
  TFile* pFile = TFile::Create(TString8("Data/ScriptedSequence/") + a_szName, TFILEMODE_READ);
  if (!pFile) return TFALSE;
  const TUINT32 uiSize = pFile->GetSize();
  // The image lies in the engine heap: its addresses fit the 32-bit fields.
  TUINT8* pBuffer = static_cast<TUINT8*>(TTryMemalign(uiSize ? uiSize : 1, 16));
  if (!pBuffer) TUtil::Log(TUtil::LogType_Error, "Scripted sequence \"%s\": %u bytes are more than the memory can hold, not read\n", a_szName, uiSize);
  const TUINT32 uiRead = pBuffer ? pFile->Read(pBuffer, uiSize) : 0;
  // The file is closed before the result is judged, so every failure path below has only the
  // buffer to free.
  pFile->Destroy();
  if (!pBuffer || uiRead < uiSize) { TFree(pBuffer); return TFALSE; }
  if (!CheckAndRelocate(pBuffer, uiSize))
  {
    TUtil::Log(TUtil::LogType_Warning, "Scripted sequence \"%s\" is not a valid sequence file\n", a_szName);
    TFree(pBuffer);
    return TFALSE;
  }

  m_pFileData = pBuffer;
  const TUINT32 uiNameSize = TUINT32(strlen(a_szName)) + 1;
  m_pszFileName = static_cast<char*>(TMalloc(uiNameSize));
  memcpy(m_pszFileName, a_szName, uiNameSize);
  m_pInfo = reinterpret_cast<ASSeqInfo*>(pBuffer + sizeof(ASSeqFileHeader));
  // Needs m_pInfo set above, as GetNumTracks returns 0 without it. An image with no tracks still
  // gets one-element arrays.
  const TUINT32 uiTracks = TUINT32(GetNumTracks());
  m_apTrackCommands = static_cast<const ASSeqCommand**>(TMalloc((uiTracks ? uiTracks : 1) * sizeof(ASSeqCommand*)));
  m_afTrackTime = static_cast<TFLOAT*>(TMalloc((uiTracks ? uiTracks : 1) * sizeof(TFLOAT)));
  for (TUINT32 i = 0; i < uiTracks; i++)
  {
    m_apTrackCommands[i] = TNULL;
    m_afTrackTime[i] = 0.0f;
  }
  m_vOrigin = a_rOrigin;
  return TTRUE;
}

TINT32 ASSeq::GetTrackActorKind(TINT32 a_iTrack) const
{
  // The index is not checked: it must be below GetNumTracks on a loaded image. The kind itself was
  // range-checked at load.
  TINT32 iKind;
  memcpy(&iKind, m_pInfo->m_piActorKinds.Get() + a_iTrack, sizeof(iKind));
  return iKind;
}

void ASSeq::SetTransform(const TMatrix44& a_rMatrix)
{
  m_mTransform = a_rMatrix;
  // The flag tells a transform that was set from the identity the constructor stores.
  m_bHasTransform = TTRUE;
}
