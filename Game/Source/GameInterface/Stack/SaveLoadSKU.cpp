/*
 * Carries a save or load through as a chain of steps, run by OnUpdate until one returns null; the
 * state then hands over to m_pNextState or removes itself. StartSave fills and checksums the
 * progress buffer, and OnInsertion picks the first step from m_eMode, so the mode has to be set by
 * then. The steps reach the disc through s_pFileLayer, which can be swapped. A save goes to a
 * temporary file that is then renamed over the old one. The path of a refused file is static, so a
 * later instance's save can still put that file aside.
 */
#include "GameInterface/Stack/SaveLoadSKU.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "AOptions.h"
#include "GUI/AGUI2Dialog.h"
#include "GUI/AGUI2TextBox.h"
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Helpers/APlayerProgress.h"
#include "Locale/ALocaleManager.h"
#include "Player/APlayerSimProfile.h"
#include "Services/AStateStackService.h"
#include "Vorlen/TUtil.h"
#include "Win32/Win32RegularFile.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(SaveLoadSKU, SaveLoad, 0, 1)

SaveLoadSKU* SaveLoadSKU::ms_pInstance = TNULL;
char SaveLoadSKU::ms_szDevSavePath[MAX_DEV_PATH + 1] = {};
char SaveLoadSKU::ms_szRefusedPath[MAX_PATH_LENGTH + 1] = {};
// 0 means no notice, 1 one waiting and 2 one already taken. RefuseFile moves it from 0 to 1 and
// TakeUnreadableNotice from 1 to 2, so further refusals stay silent until ResetRefusal.
TINT32 SaveLoadSKU::ms_iUnreadableNotice = 0;

namespace {

constexpr TUINT32 kCacheSize = 260;
char s_szSaveDirectory[kCacheSize] = {};
SaveLoadSKU::NativeFileLayer s_oNativeLayer;
SaveLoadSKU::FileLayer* s_pFileLayer = &s_oNativeLayer;

const char* const kCopiedFiles[] = {"savedata.pz", "Quelbrook.cfg", "Quelbrook_dev.cfg"};

TBOOL IsSeparator(char a_c)
{
  return a_c == '\\' || a_c == '/';
}

// The last separator of the path, or null.
const char* FindLastSeparator(const char* a_szPath)
{
  const char* pLast = TNULL;
  for (const char* p = a_szPath; *p; p++)
    if (IsSeparator(*p)) pLast = p;
  return pLast;
}

// The separator a path is written with.
char SeparatorOf(const char* a_szPath)
{
  const char* pLast = FindLastSeparator(a_szPath);
  return pLast ? *pLast : '/';
}

// Bounded formatting: false when the result did not fit (it is then empty).
TBOOL FormatPath(char* a_szOut, TUINT32 a_uiSize, const char* a_szFormat, ...) __attribute__((format(printf, 3, 4)));
TBOOL FormatPath(char* a_szOut, TUINT32 a_uiSize, const char* a_szFormat, ...)
{
  va_list vArgs;
  va_start(vArgs, a_szFormat);
  const int iLength = vsnprintf(a_szOut, a_uiSize, a_szFormat, vArgs);
  va_end(vArgs);
  // vsnprintf returns the length the full text needs without its terminator, so 7 characters fit a
  // size of 8 and 8 are refused.
  if (iLength < 0 || TUINT32(iLength) >= a_uiSize)
  {
    a_szOut[0] = '\0';
    return TFALSE;
  }
  return TTRUE;
}

TBOOL IsDirectory(const char* a_szPath)
{
  TBOOL bDirectory = TFALSE;
  return a_szPath[0] && s_pFileLayer->GetAttributes(a_szPath, bDirectory) && bDirectory;
}

// A folder is writable when it exists (or can be made) and a file can be
// created in it.
TBOOL IsWritable(const char* a_szFolder)
{
  TBOOL bDirectory = TFALSE;
  if (!s_pFileLayer->GetAttributes(a_szFolder, bDirectory) && !s_pFileLayer->MakeDirectory(a_szFolder)) return TFALSE;
  char szTest[kCacheSize + 16];
  if (!FormatPath(szTest, sizeof(szTest), "%s%c~writetest.tmp", a_szFolder, SeparatorOf(a_szFolder))) return TFALSE;
  return s_pFileLayer->CanCreateFile(szTest);
}

const TWCHAR* MessageText(TINT32 a_iMessage)
{
  return ALocaleManager::FindString(a_iMessage);
}

}  // namespace

// The native file layer

TUINT32 SaveLoadSKU::NativeFileLayer::GetModuleFileName(char* a_szOut, TUINT32 a_uiSize)
{
  // The user's data folder holds the program's saves.
  const char* szDataHome = getenv("XDG_DATA_HOME");
  const char* szHome = getenv("HOME");
  TBOOL bFits;
  // GetSaveDirectory replaces the last component with Save, so /d/x/x becomes /d/x/Save, a folder
  // inside the program's own. Relative values are ignored; the bare name at the end leads to a
  // Save folder in the current one.
  if (szDataHome && szDataHome[0] == '/')
    bFits = FormatPath(a_szOut, a_uiSize, "%s/pastrel/pastrel", szDataHome);
  else if (szHome && szHome[0] == '/')
    bFits = FormatPath(a_szOut, a_uiSize, "%s/.local/share/pastrel/pastrel", szHome);
  else
    bFits = FormatPath(a_szOut, a_uiSize, "pastrel");
  return bFits ? TUINT32(strlen(a_szOut)) : 0;
}

const char* SaveLoadSKU::NativeFileLayer::GetEnvironment(const char* a_szName)
{
  return getenv(a_szName);
}

TBOOL SaveLoadSKU::NativeFileLayer::MakeDirectory(const char* a_szPath)
{
  // The folders above it in the user's data folder are made too.
  std::string oPath(a_szPath);
  // Starts at 1 to pass over a leading slash; for /a/b/c it makes /a and /a/b. Failures are
  // ignored, since a parent may exist already and a real problem shows in the last mkdir.
  for (size_t i = 1; i < oPath.size(); i++)
  {
    if (oPath[i] != '/') continue;
    std::string oParent = oPath.substr(0, i);
    mkdir(oParent.c_str(), 0700);
  }
  // Also false when the folder exists already, so callers test for it first or ignore the result.
  return mkdir(a_szPath, 0700) == 0;
}

TBOOL SaveLoadSKU::NativeFileLayer::GetAttributes(const char* a_szPath, TBOOL& a_rbDirectory)
{
  struct stat oStat;
  if (stat(a_szPath, &oStat) != 0) return TFALSE;
  a_rbDirectory = S_ISDIR(oStat.st_mode);
  return TTRUE;
}

TBOOL SaveLoadSKU::NativeFileLayer::CanCreateFile(const char* a_szPath)
{
  // O_TRUNC empties a file of this name and unlink then removes it, so the path must be one that
  // holds nothing of value.
  const int iFile = Win32Layer::OpenRegularFile(a_szPath, O_CREAT | O_WRONLY | O_TRUNC, 0644);
  if (iFile < 0) return TFALSE;
  close(iFile);
  unlink(a_szPath);
  return TTRUE;
}

TBOOL SaveLoadSKU::NativeFileLayer::CopyFileNoOverwrite(const char* a_szFrom, const char* a_szTo)
{
  const int iFrom = Win32Layer::OpenRegularFile(a_szFrom, O_RDONLY);
  if (iFrom < 0) return TFALSE;
  // O_EXCL lets the open fail when the target exists, which keeps files already in the target
  // folder from being overwritten.
  const int iTo = Win32Layer::OpenRegularFile(a_szTo, O_CREAT | O_EXCL | O_WRONLY, 0644);
  if (iTo < 0)
  {
    close(iFrom);
    return TFALSE;
  }
  TBOOL bOk = TTRUE;
  char acBuffer[8192];
  for (;;)
  {
    const ssize_t iRead = read(iFrom, acBuffer, sizeof(acBuffer));
    if (iRead == 0) break;
    if (iRead < 0 || write(iTo, acBuffer, size_t(iRead)) != iRead)
    {
      bOk = TFALSE;
      break;
    }
  }
  close(iFrom);
  if (close(iTo) != 0) bOk = TFALSE;
  // A partial copy has to go, or O_EXCL would block the next attempt and the remnant would pass
  // for the real file.
  if (!bOk) unlink(a_szTo);
  return bOk;
}

// True says that the file opened; how much of it came is in a_ruiRead, which the caller must
// compare with the size it wants. A read error ends the loop just as the end of the file does.
TBOOL SaveLoadSKU::NativeFileLayer::ReadFile(const char* a_szPath, void* a_pBuffer, TUINT32 a_uiSize, TUINT32& a_ruiRead)
{
  a_ruiRead = 0;
  const int iFile = Win32Layer::OpenRegularFile(a_szPath, O_RDONLY);
  if (iFile < 0) return TFALSE;
  char* pData = static_cast<char*>(a_pBuffer);
  while (a_ruiRead < a_uiSize)
  {
    const ssize_t iRead = read(iFile, pData + a_ruiRead, a_uiSize - a_ruiRead);
    if (iRead < 0 && errno == EINTR) continue;
    if (iRead <= 0) break;
    a_ruiRead += TUINT32(iRead);
  }
  close(iFile);
  return TTRUE;
}

TBOOL SaveLoadSKU::NativeFileLayer::WriteFile(const char* a_szPath, const void* a_pBuffer, TUINT32 a_uiSize)
{
  const int iFile = Win32Layer::OpenRegularFile(a_szPath, O_CREAT | O_TRUNC | O_WRONLY, 0644);
  if (iFile < 0) return TFALSE;
  const char* pData = static_cast<const char*>(a_pBuffer);
  TUINT32 uiWritten = 0;
  while (uiWritten < a_uiSize)
  {
    const ssize_t iWritten = write(iFile, pData + uiWritten, a_uiSize - uiWritten);
    if (iWritten < 0 && errno == EINTR) continue;
    if (iWritten <= 0) break;
    uiWritten += TUINT32(iWritten);
  }
  // The data has to be on the disc before ReplaceFile renames the file, or a crash could leave the
  // real name on an incomplete save. close runs even when fsync failed, so the descriptor is
  // freed.
  const TBOOL bSynced = fsync(iFile) == 0;
  const TBOOL bClosed = close(iFile) == 0;
  return uiWritten == a_uiSize && bSynced && bClosed;
}

TBOOL SaveLoadSKU::NativeFileLayer::RemoveFile(const char* a_szPath)
{
  return unlink(a_szPath) == 0 || errno == ENOENT;
}

TBOOL SaveLoadSKU::NativeFileLayer::ReplaceFile(const char* a_szFrom, const char* a_szTo)
{
  if (rename(a_szFrom, a_szTo) != 0) return TFALSE;
  // The new name reaches the disc with its folder.
  std::string oFolder(a_szTo);
  const size_t uiSlash = oFolder.rfind('/');
  // /a/b.tmp gives /a, /b gives / and a bare name gives the current folder.
  oFolder = uiSlash == std::string::npos ? "." : (uiSlash == 0 ? "/" : oFolder.substr(0, uiSlash));
  const int iFolder = open(oFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (iFolder >= 0)
  {
    fsync(iFolder);
    close(iFolder);
  }
  return TTRUE;
}

// The steps

class SaveLoadSKU::MessageStep : public SaveLoadSKU::Step
{
public:
  MessageStep(SaveLoadSKU* a_pOwner, TINT32 a_iMessage) : Step(a_pOwner), m_fElapsed(0.0f)
  {
    a_pOwner->m_iLastMessage = a_iMessage;
    // SetMessage also sets m_fMessageTime, which Update compares against: 1.25 seconds in save or
    // idle mode, but 0 in the load modes or without a text, so that the step then ends at its
    // first update.
    a_pOwner->SetMessage(MessageText(a_iMessage));
  }

  Step* Update(TFLOAT a_fDeltaTime) override
  {
    m_fElapsed += a_fDeltaTime;
    return m_fElapsed >= m_pOwner->m_fMessageTime ? TNULL : this;
  }

private:
  TFLOAT m_fElapsed;
};

// Reads the file into the progress's save buffer and accepts it after three checks in order:
// length, Validate, then CheckSlots, which interprets the contents and so comes last. A
// MessageStep follows whatever the outcome.
class SaveLoadSKU::LoadStep : public SaveLoadSKU::Step
{
public:
  explicit LoadStep(SaveLoadSKU* a_pOwner) : Step(a_pOwner) {}

  Step* Update(TFLOAT) override
  {
    APlayerProgress* pProgress = m_pOwner->m_pProgress;
    const char* szPath = m_pOwner->m_szSavePath;
    TUINT32 uiRead = 0;
    TBOOL bLoaded = TFALSE;
    if (pProgress && s_pFileLayer->ReadFile(szPath, pProgress->GetSaveBuffer(), pProgress->GetSaveSize(), uiRead))
    {
      if (uiRead != pProgress->GetSaveSize())
      {
        TUtil::Log(TUtil::LogType_Warning, "SaveLoadSKU: '%s' is too short (%u of %u bytes)\n", szPath, uiRead, pProgress->GetSaveSize());
        pProgress->ClearAllSlots();
      }
      else if (!pProgress->Validate())
      {
        TUtil::Log(TUtil::LogType_Warning, "SaveLoadSKU: '%s' is not a save of this game, or it is damaged\n", szPath);
      }
      else if (const char* szProblem = CheckSlots(pProgress))
      {
        TUtil::Log(TUtil::LogType_Warning, "SaveLoadSKU: '%s' is damaged: %s\n", szPath, szProblem);
        pProgress->ClearAllSlots();
      }
      else
      {
        bLoaded = TTRUE;
      }
    }
    else if (pProgress)
    {
      TUtil::Log(TUtil::LogType_Warning, "SaveLoadSKU: '%s' cannot be read\n", szPath);
    }

    // Covers a file that could not be read as well as one that failed a check; SaveStep will then
    // rename it instead of writing over it.
    if (pProgress && !bLoaded) m_pOwner->RefuseFile();
    if (bLoaded)
    {
      // The file at the path reads now: nothing refused is left there.
      if (strcmp(ms_szRefusedPath, szPath) == 0) ms_szRefusedPath[0] = '\0';
      m_pOwner->SetResult(RESULT_SUCCESS);
      m_pOwner->ApplyLoadedSave();
      return new MessageStep(m_pOwner, MESSAGE_LOADED);
    }
    m_pOwner->SetResult(RESULT_FAILED);
    return new MessageStep(m_pOwner, MESSAGE_LOAD_FAILED);
  }
};

// First step of the load modes. A missing folder or file is no error, so the result is set to
// success at the start, and LoadStep replaces it when there is something to read.
class SaveLoadSKU::CheckFileStep : public SaveLoadSKU::Step
{
public:
  explicit CheckFileStep(SaveLoadSKU* a_pOwner) : Step(a_pOwner) {}

  Step* Update(TFLOAT) override
  {
    m_pOwner->SetResult(RESULT_SUCCESS);
    if (!m_pOwner->IsSaveDirectoryPresent()) return TNULL;
    TBOOL bDirectory = TFALSE;
    if (!s_pFileLayer->GetAttributes(m_pOwner->m_szSavePath, bDirectory))
    {
      TUtil::Log(TUtil::LogType_Info, "SaveLoadSKU: no save file '%s'\n", m_pOwner->m_szSavePath);
      return new MessageStep(m_pOwner, MESSAGE_LOAD_FAILED);
    }
    return new LoadStep(m_pOwner);
  }
};

// Writes the progress buffer in one update, so StartSave must have filled it. The result becomes
// success when the file was written and, unless just the settings were asked for, the slot was
// filled.
class SaveLoadSKU::SaveStep : public SaveLoadSKU::Step
{
public:
  explicit SaveStep(SaveLoadSKU* a_pOwner) : Step(a_pOwner) {}

  Step* Update(TFLOAT) override
  {
    APlayerProgress* pProgress = m_pOwner->m_pProgress;
    const char* szPath = m_pOwner->m_szSavePath;
    const char* szFolder = m_pOwner->m_szSaveDirectory;
    TBOOL bWritten = TFALSE;
    if (pProgress && m_pOwner->m_bPathUsable && (IsDirectory(szFolder) || s_pFileLayer->MakeDirectory(szFolder)))
    {
      // The old save stays whole until the new one is on the disc.
      char szTemp[MAX_PATH_LENGTH + 8];
      if (FormatPath(szTemp, sizeof(szTemp), "%s%s", szPath, TEMP_FILE_SUFFIX))
      {
        // The order matters: the new save is complete under its temporary name before the refused
        // file is moved aside, and that is done before the path is taken over. The first failure
        // skips the rest.
        bWritten = s_pFileLayer->WriteFile(szTemp, pProgress->GetSaveBuffer(), pProgress->GetSaveSize()) && KeepRefusedFile(szPath) &&
                   s_pFileLayer->ReplaceFile(szTemp, szPath);
        // A save that failed leaves nothing behind.
        if (!bWritten) s_pFileLayer->RemoveFile(szTemp);
      }
    }
    if (!bWritten)
    {
      TUtil::Log(TUtil::LogType_Warning, "SaveLoadSKU: the save could not be written to '%s'\n", szPath);
      return new MessageStep(m_pOwner, MESSAGE_SAVE_FAILED);
    }
    // The file is on the disc here, but the game itself did not reach a slot, so the player is
    // told that the save failed.
    if (!m_pOwner->m_bSettingsOnly && !m_pOwner->m_bSlotSaved)
    {
      TUtil::Log(TUtil::LogType_Warning, "SaveLoadSKU: the game could not be stored in a slot of '%s'\n", szPath);
      return new MessageStep(m_pOwner, MESSAGE_SAVE_FAILED);
    }
    m_pOwner->SetResult(RESULT_SUCCESS);
    return new MessageStep(m_pOwner, MESSAGE_SAVED);
  }

private:
  // A file at the path that a load refused is renamed beside it before the
  // new save takes its place; false when it is there and cannot be kept.
  static TBOOL KeepRefusedFile(const char* a_szPath)
  {
    if (strcmp(ms_szRefusedPath, a_szPath) != 0) return TTRUE;
    TBOOL bDirectory = TFALSE;
    char szKept[MAX_PATH_LENGTH + 8];
    if (!s_pFileLayer->GetAttributes(a_szPath, bDirectory))
    {
      ms_szRefusedPath[0] = '\0';
      return TTRUE;
    }
    if (bDirectory || !FormatPath(szKept, sizeof(szKept), "%s%s", a_szPath, REFUSED_FILE_SUFFIX) || !s_pFileLayer->ReplaceFile(a_szPath, szKept))
    {
      TUtil::Log(TUtil::LogType_Warning, "SaveLoadSKU: the unreadable save '%s' cannot be kept aside, so it is not overwritten\n", a_szPath);
      return TFALSE;
    }
    TUtil::Log(TUtil::LogType_Info, "SaveLoadSKU: the unreadable save is kept as '%s'\n", szKept);
    // Forgotten once kept, or the next save would move the good file just written onto the kept
    // one.
    ms_szRefusedPath[0] = '\0';
    return TTRUE;
  }
};

// The state

SaveLoadSKU::SaveLoadSKU(APlayerProgress* a_pProgress, TBOOL a_bBackground, AGameState* a_pNextState)
    : SaveLoad(a_pProgress, a_bBackground),
      m_eMode(MODE_IDLE),
      m_pStep(TNULL),
      m_pNextState(a_pNextState),
      m_iResult(RESULT_NONE),
      m_iLastMessage(-1),
      m_bPathUsable(TFALSE),
      m_bCancelled(TFALSE),
      m_bSettingsOnly(TFALSE),
      m_bSlotSaved(TFALSE)
{
  ms_pInstance = this;
  m_szSaveDirectory[0] = '\0';
  m_szSavePath[0] = '\0';

  if (ms_szDevSavePath[0])
  {
    const char* pSeparator = FindLastSeparator(ms_szDevSavePath);
    m_bPathUsable = FormatPath(m_szSavePath, sizeof(m_szSavePath), "%s", ms_szDevSavePath);
    // A path without a folder is in the current folder.
    if (!pSeparator)
      m_bPathUsable = m_bPathUsable && FormatPath(m_szSaveDirectory, sizeof(m_szSaveDirectory), ".");
    else
      m_bPathUsable = m_bPathUsable && FormatPath(m_szSaveDirectory, sizeof(m_szSaveDirectory), "%.*s", int(pSeparator - ms_szDevSavePath), ms_szDevSavePath);
  }
  else
  {
    const char* szDirectory = GetSaveDirectory();
    // The path is built from m_szSaveDirectory, so the folder has to be formatted first; the &&
    // chain sees to that and stops at an empty folder name.
    m_bPathUsable = szDirectory[0] && FormatPath(m_szSaveDirectory, sizeof(m_szSaveDirectory), "%s", szDirectory) &&
                    FormatPath(m_szSavePath, sizeof(m_szSavePath), "%s%c%s", m_szSaveDirectory, SeparatorOf(m_szSaveDirectory), SAVE_FILE_NAME);
  }
  if (!m_bPathUsable)
  {
    TUtil::Log(TUtil::LogType_Warning, "SaveLoadSKU: the save folder's path is too long to be used\n");
    m_szSaveDirectory[0] = '\0';
    m_szSavePath[0] = '\0';
  }
}

SaveLoadSKU::~SaveLoadSKU()
{
  delete m_pStep;
  // Not null just when OnUpdate has neither handed the state over nor deleted it, as it clears the
  // pointer in both cases.
  delete m_pNextState;
  if (ms_pInstance == this) ms_pInstance = TNULL;
}

void SaveLoadSKU::RefuseFile()
{
  if (!m_bPathUsable || !m_szSavePath[0]) return;
  memcpy(ms_szRefusedPath, m_szSavePath, sizeof(ms_szRefusedPath));
  if (ms_iUnreadableNotice == 0) ms_iUnreadableNotice = 1;
}

TBOOL SaveLoadSKU::TakeUnreadableNotice()
{
  if (ms_iUnreadableNotice != 1) return TFALSE;
  ms_iUnreadableNotice = 2;
  return TTRUE;
}

void SaveLoadSKU::ResetRefusal()
{
  ms_szRefusedPath[0] = '\0';
  ms_iUnreadableNotice = 0;
}

TBOOL SaveLoadSKU::IsSaveDirectoryPresent() const
{
  if (!m_bPathUsable) return TFALSE;
  return IsDirectory(m_szSaveDirectory);
}

void SaveLoadSKU::StartSave(TBOOL, TBOOL a_bSettingsOnly, TBOOL a_bSnapshot)
{
  m_bSettingsOnly = a_bSettingsOnly;
  // Runs before the header and checksum are made, since it changes the settings and the slot. When
  // it fails for want of a slot the file is still written, and SaveStep reports the failure.
  m_bSlotSaved = SaveToSlot(a_bSettingsOnly, a_bSnapshot);
  if (m_pProgress)
  {
    m_pProgress->SetupHeader();
    m_pProgress->UpdateChecksum();
  }
  m_eMode = MODE_SAVE;
}

void SaveLoadSKU::OnInsertion()
{
  SaveLoad::OnInsertion();
  // Relies on the enum placing the load modes together from MODE_LOAD to MODE_3. In MODE_IDLE no
  // step is made and the first OnUpdate ends the state.
  if (m_eMode >= MODE_LOAD && m_eMode <= MODE_3)
  {
    delete m_pStep;
    m_pStep = new CheckFileStep(this);
    m_iLastMessage = MESSAGE_LOADING;
    SetMessage(MessageText(MESSAGE_LOADING));
  }
  else if (m_eMode == MODE_SAVE)
  {
    delete m_pStep;
    m_pStep = new SaveStep(this);
    m_iLastMessage = MESSAGE_SAVING;
    SetMessage(MessageText(MESSAGE_SAVING));
  }
}

void SaveLoadSKU::OnRemoval()
{
  if (m_pDialog) m_pDialog->Hide();
  SaveLoad::OnRemoval();
}

void SaveLoadSKU::SetMessage(const TWCHAR* a_wszText)
{
  T2GUIElement* pShown = m_pDialog ? static_cast<T2GUIElement*>(m_pDialog) : m_pMessageBox;
  if ((m_eMode == MODE_SAVE || m_eMode == MODE_IDLE) && a_wszText)
  {
    if (m_pMessageBox)
    {
      m_pMessageBox->SetDimensions(m_fTextWidth, m_pMessageBox->GetHeight());
      m_pMessageBox->SetText(a_wszText);
    }
    if (pShown) pShown->Show();
    m_fMessageTime = MESSAGE_TIME;
    return;
  }
  if (pShown) pShown->Hide();
  m_fMessageTime = 0.0f;
}

TBOOL SaveLoadSKU::OnUpdate(TFLOAT a_fDeltaTime)
{
  AGameState::OnUpdate(a_fDeltaTime);
  if (m_pStep)
  {
    // A step returns itself to go on, a new step to follow it, or null at the end of the chain.
    Step* pNext = m_pStep->Update(a_fDeltaTime);
    if (pNext != m_pStep)
    {
      delete m_pStep;
      m_pStep = pNext;
    }
    return TTRUE;
  }

  if (m_pNextState)
  {
    // In MODE_2 the next state needs a successful load; the other modes enter it whatever the
    // result.
    if (m_eMode != MODE_2 || m_iResult == RESULT_SUCCESS)
    {
      AGameState* pNext = m_pNextState;
      // Cleared first, so that the destructor does not delete a state that the stack now has.
      m_pNextState = TNULL;
      if (AStateStackService* pController = AStateStackService::GetStack())
      {
        pController->ReplaceState(pNext);
        return TTRUE;
      }
      delete pNext;
    }
    else
    {
      delete m_pNextState;
      m_pNextState = TNULL;
      if (m_pProgress) m_pProgress->ClearAllSlots();
    }
  }
  Remove();
  return TTRUE;
}

// The save folder

const char* SaveLoadSKU::GetSaveDirectory()
{
  if (s_szSaveDirectory[0]) return s_szSaveDirectory;

  char szModule[MAX_MODULE_PATH + 1];
  const TUINT32 uiLength = s_pFileLayer->GetModuleFileName(szModule, sizeof(szModule));
  if (uiLength == 0 || uiLength > MAX_MODULE_PATH)
  {
    TUtil::Log(TUtil::LogType_Warning, "SaveLoadSKU: the program's path is unknown or too long\n");
    return s_szSaveDirectory;
  }
  const char* pSeparator = FindLastSeparator(szModule);
  char szFirst[kCacheSize];
  // The precision keeps the text up to and including the last separator: C:\Games\app.exe gives 9
  // characters and so C:\Games\Save. Without a separator it is 0, which leaves Save in the current
  // folder.
  if (!FormatPath(szFirst, sizeof(szFirst), "%.*sSave", pSeparator ? int(pSeparator + 1 - szModule) : 0, szModule)) return s_szSaveDirectory;
  // Stored before the test, so the early returns below give this folder even when it cannot be
  // written.
  memcpy(s_szSaveDirectory, szFirst, sizeof(szFirst));
  if (IsWritable(szFirst)) return s_szSaveDirectory;

  const char* szLocalAppData = s_pFileLayer->GetEnvironment("LOCALAPPDATA");
  if (!szLocalAppData || szModule[0] == '\0' || szModule[1] != ':') return s_szSaveDirectory;

  char szFallback[kCacheSize];
  TBOOL bFallback = FormatPath(szFallback, sizeof(szFallback), "%s\\VirtualStore%s", szLocalAppData, szFirst + 2);
  if (bFallback)
  {
    for (TUINT32 i = 3; szFallback[i]; i++)
    {
      if (!IsSeparator(szFallback[i])) continue;
      const char cSeparator = szFallback[i];
      szFallback[i] = '\0';
      s_pFileLayer->MakeDirectory(szFallback);
      szFallback[i] = cSeparator;
    }
    s_pFileLayer->MakeDirectory(szFallback);
    TBOOL bDirectory = TFALSE;
    bFallback = s_pFileLayer->GetAttributes(szFallback, bDirectory) && IsWritable(szFallback);
  }
  if (!bFallback)
  {
    TUtil::Log(TUtil::LogType_Warning, "SaveLoadSKU: neither %s nor %s is writable\n", szFirst, szFallback);
    return s_szSaveDirectory;
  }

  // Brings existing files along to the new folder. A missing source or an existing target makes
  // the copy fail, and that is ignored.
  for (const char* szFile : kCopiedFiles)
  {
    char szFrom[kCacheSize + 32], szTo[kCacheSize + 32];
    if (FormatPath(szFrom, sizeof(szFrom), "%s\\%s", szFirst, szFile) && FormatPath(szTo, sizeof(szTo), "%s\\%s", szFallback, szFile))
      s_pFileLayer->CopyFileNoOverwrite(szFrom, szTo);
  }
  TUtil::Log(TUtil::LogType_Info, "SaveLoadSKU: %s isn't writable, saving to %s\n", szFirst, szFallback);
  memcpy(s_szSaveDirectory, szFallback, sizeof(szFallback));
  return s_szSaveDirectory;
}

void SaveLoadSKU::ResetSaveDirectory()
{
  s_szSaveDirectory[0] = '\0';
}

void SaveLoadSKU::SetFileLayer(FileLayer* a_pLayer)
{
  // The layer is not deleted here, so its owner must keep it alive while it is set. The cached
  // folder was found through the former layer and has to be looked for again.
  s_pFileLayer = a_pLayer ? a_pLayer : &s_oNativeLayer;
  ResetSaveDirectory();
}

SaveLoadSKU::FileLayer* SaveLoadSKU::GetFileLayer()
{
  return s_pFileLayer;
}

void SaveLoadSKU::Dev_SetSavePath(const char* a_szPath)
{
  // A length of MAX_DEV_PATH still fits, as the array has one byte more. Null or a longer path
  // turns the developer path off; states already constructed keep the path they took.
  if (!a_szPath || strlen(a_szPath) > MAX_DEV_PATH)
  {
    if (a_szPath) TUtil::Log(TUtil::LogType_Warning, "SaveLoadSKU: the developer save path is too long\n");
    ms_szDevSavePath[0] = '\0';
    return;
  }
  memcpy(ms_szDevSavePath, a_szPath, strlen(a_szPath) + 1);
}

// The loaded slots

const char* SaveLoadSKU::CheckSlots(APlayerProgress* a_pProgress)
{
  AOptions::SavedSettings oSettings;
  memcpy(&oSettings, a_pProgress->GetSaveData()->m_aSettings, sizeof(oSettings));
  if (oSettings.m_iLanguage < -1 || oSettings.m_iLanguage >= ALocaleManager::Lang_NUMOF) return "the language is unknown";

  for (TINT32 i = 0; i < APlayerProgress::NUM_SAVE_SLOTS; i++)
  {
    APlayerProgress::SaveSlot* pSlot = a_pProgress->GetSlot(i);
    if (pSlot->m_uiInUse > 1) return "a slot's in-use mark is neither 0 nor 1";
    if (pSlot->m_uiInUse == 0) continue;
    if (pSlot->m_uiFlags & 0xF0) return "a slot's flags are unknown";
    const TINT32 iGender = pSlot->GetProgressInfo(0);
    const TINT32 iCostume = pSlot->GetProgressInfo(1);
    const TINT32 iAct = pSlot->GetProgressInfo(2);
    // Read as unsigned, so a negative value shows up as high bits: bits 0 to 12 are allowed below,
    // and 0x2000 or -1 is refused.
    const TUINT32 uiPictures = TUINT32(pSlot->GetProgressInfo(3));
    if (iGender < 0 || iGender > 2) return "a slot's gender is unknown";
    if (iCostume < 0 || iCostume >= APlayerSimProfile::NUM_COSTUMES) return "a slot's costume is unknown";
    if (iAct < 0 || iAct > 3) return "a slot's act is unknown";
    if (uiPictures & ~0x1FFFu) return "a slot unlocks loading pictures that do not exist";
    if (const char* szProblem = AHackedQuickSave::CheckSlotData(pSlot->m_aQuickSave, APlayerProgress::QUICKSAVE_SIZE)) return szProblem;

    // The profile's record, as far as the buffer was written.
    TUINT8* pImage = pSlot->m_aQuickSave + AHackedQuickSave::GetSlotDataOffset(AHackedQuickSave::BUFFER_PROFILE) - 8;
    // Two words precede the buffer's data, the flags and then the cursor. With bit 0 of the flags
    // clear the record is skipped; otherwise the cursor is the length given to the Buffer that
    // CheckRecord reads.
    TUINT32 uiFlags, uiCursor;
    memcpy(&uiFlags, pImage, 4);
    memcpy(&uiCursor, pImage + 4, 4);
    if (!(uiFlags & 1)) continue;
    AHackedQuickSave::Buffer oRecord(pImage + 8, uiCursor);
    if (const char* szProblem = APlayerSimProfile::CheckRecord(&oRecord)) return szProblem;
  }
  return TNULL;
}
