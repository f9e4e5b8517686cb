/*
 * Loads the minigame's tuning floats from a KVZ property file into a caller's struct. Constant
 * tables pair each key name with a struct member and group the keys by block, so one nested loop
 * reads, checks and stores them all. The struct is updated in place, so its values on entry serve
 * as the defaults.
 */
#include "MiniGame/ChickenLaunch/AChickenFireData.h"

#include "File/TKVZ.h"
#include "Math/TMath.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

struct ChickenKey
{
  const char* m_szKey;
  // Pointer to member, applied to the caller's struct in LoadData; a new tuning value needs a
  // field and a table row, not new loading code.
  TFLOAT AChickenFireTuning::*m_pMember;
  TBOOL m_bClamp;
};

struct ChickenBlock
{
  const char* m_szName;
  const ChickenKey* m_pKeys;
  TINT32 m_iNumKeys;
};

const ChickenKey s_aChickenBashKeys[] = {
    {"BashInc", &AChickenFireTuning::m_fBashInc, TFALSE},
    {"BashRed", &AChickenFireTuning::m_fBashRed, TFALSE},
    {"MinBash", &AChickenFireTuning::m_fMinBash, TFALSE},
    {"UnderPowerBash", &AChickenFireTuning::m_fUnderPowerBash, TTRUE},
    {"OverPowerBash", &AChickenFireTuning::m_fOverPowerBash, TTRUE},
    {"IdealPowerBash", &AChickenFireTuning::m_fIdealPowerBash, TTRUE},
};
const ChickenKey s_aChickenTimeOutKeys[] = {
    {"UnderPowerTimeout", &AChickenFireTuning::m_fUnderPowerTimeout, TFALSE},
    {"OverPowerTimeout", &AChickenFireTuning::m_fOverPowerTimeout, TFALSE},
    {"LaunchTimeout", &AChickenFireTuning::m_fLaunchTimeout, TFALSE},
    {"BoostTimeout", &AChickenFireTuning::m_fBoostTimeout, TFALSE},
};
const ChickenKey s_aChickenMiscKeys[] = {
    {"OrmondBoostAccel", &AChickenFireTuning::m_fOrmondBoostAccel, TFALSE},
};
// The count for Misc is a literal, so it must grow with s_aChickenMiscKeys.
const ChickenBlock s_aChickenBlocks[] = {
    {"BashParams", s_aChickenBashKeys, TINT32(sizeof(s_aChickenBashKeys) / sizeof(s_aChickenBashKeys[0]))},
    {"TimeOuts", s_aChickenTimeOutKeys, TINT32(sizeof(s_aChickenTimeOutKeys) / sizeof(s_aChickenTimeOutKeys[0]))},
    {"Misc", s_aChickenMiscKeys, 1},
};

}  // namespace

TBOOL AChickenFireData::LoadData(AChickenFireTuning& a_rTuning, const char* a_szFileName)
{
  TKVZ oFile;
  if (oFile.Load(TString8(a_szFileName), 0) != TKVZ::LOAD_OK)
  {
    TUtil::Log(TUtil::LogType_Warning, "AChickenFireMinigameState: \"%s\" does not load; default tuning\n", a_szFileName);
    // Leaves before the loop, so here even the clamping is skipped.
    return TFALSE;
  }
  const PBProperties* pMain = PBProperties::GetMainFromKVZ(oFile);
  oFile.DeleteSymbolTable();
  // Tracks only Main and the blocks: a missing key or a refused number still returns true.
  TBOOL bComplete = pMain != TNULL;
  for (const ChickenBlock& rBlock : s_aChickenBlocks)
  {
    const PBProperties* pBlock = pMain ? pMain->GetOptionalProperties(rBlock.m_szName) : TNULL;
    if (!pBlock && pMain)
    {
      TUtil::Log(TUtil::LogType_Warning, "AChickenFireMinigameState: no block \"%s\"; its defaults kept\n", rBlock.m_szName);
      bComplete = TFALSE;
    }
    for (TINT32 i = 0; i < rBlock.m_iNumKeys; i++)
    {
      TFLOAT& rValue = a_rTuning.*(rBlock.m_pKeys[i].m_pMember);
      // Starts from the current value, so a key that is not read stores the same number back.
      TFLOAT fRead = rValue;
      if (pBlock) pBlock->GetOptionalFloat(rBlock.m_pKeys[i].m_szKey, fRead);
      if (TMath::IsFinite(fRead))
        rValue = fRead;
      else
        TUtil::Log(TUtil::LogType_Warning, "AChickenFireMinigameState: \"%s\" of \"%s\" in %s is no finite number: refused\n", rBlock.m_pKeys[i].m_szKey,
                   rBlock.m_szName, a_szFileName);
      // Clips the stored value, not just a fresh one: 1.3 becomes 1.0 even when the block is
      // missing.
      if (rBlock.m_pKeys[i].m_bClamp) TMath::Clip(rValue, 0.0f, 1.0f);
    }
  }
  oFile.Close();
  return bComplete;
}
