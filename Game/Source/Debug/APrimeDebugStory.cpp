// Story jumps: a new game at any act and tier, and the current story
// position in read-only variables.
#include <cstdlib>
#include <cstring>

#include "Debug/APrimeDebug.h"
#include "Plugins/PDebug/PDebugMenu.h"
#include "Quests/AQuest.h"
#include "Quests/AQuestInstance.h"
#include "Quests/AQuestManager.h"
#include "Tasks/ADevDriverTask.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

// constinit makes the compiler insist on constant initialisation, so these objects exist before
// any static constructor runs. They stay unregistered until RegisterStoryTools.
constinit crCVar APrimeDebug::ms_oStoryAct = {};
constinit crCVar APrimeDebug::ms_oStoryTier = {};
constinit crCVar APrimeDebug::ms_aoStoryInfo[APrimeDebug::NUM_STORY_INFO] = {};
constinit crCFunc APrimeDebug::ms_oStoryGoto = {};
constinit crCFunc APrimeDebug::ms_oStoryAdvance = {};
constinit crCFunc APrimeDebug::ms_oStoryReset = {};
constinit crCFunc APrimeDebug::ms_oQuestAssign = {};
// Registration hands out pointers to these integers and texts, so they have to be static and
// outlive the variables. The commands write the target pair directly as well.
TINT32 APrimeDebug::ms_iStoryAct = 1;
TINT32 APrimeDebug::ms_iStoryTier = 1;
TINT32 APrimeDebug::ms_aiStoryInfo[3] = {};
// Slot 0 is the assigned quest, slots 1 to 3 the quests of the current tier.
char APrimeDebug::ms_aacStoryQuests[4][APrimeDebug::STORY_TEXT_SIZE] = {};

namespace {

// Entry i names variable 4 + i of ms_aoStoryInfo, which shows text slot 1 + i. The three have to
// stay in step.
constexpr const char* kStoryTierQuestNames[3] = {"story.info.tier_quest1", "story.info.tier_quest2", "story.info.tier_quest3"};

}  // namespace

void APrimeDebug::RegisterStoryTools()
{
  ms_iStoryAct = 1;
  ms_iStoryTier = 1;
  // Both target variables get the same callback, because the highest valid tier depends on the
  // act.
  crCVar_CreateIntPtr(&ms_oStoryAct, "story.act", "The act story.goto goes to", CR_CVAR_VALIDATE_RANGE, &ms_iStoryAct, &APrimeDebug::ClampStoryTarget,
                      0, 1, 3, 1);
  // The fixed limit of 20 only fits the longest act. ClampStoryTarget narrows it for the acts with
  // 16 and 18 tiers.
  crCVar_CreateIntPtr(&ms_oStoryTier, "story.tier", "The tier of story.act story.goto goes to (16, 20 and 18 tiers)", CR_CVAR_VALIDATE_RANGE,
                      &ms_iStoryTier, &APrimeDebug::ClampStoryTarget, 0, 1, 20, 1);
  // Filled before the variables are created, so the texts already read "-" or a real name instead
  // of being empty.
  SyncStoryInfo();
  crCVar_CreateIntPtr(&ms_aoStoryInfo[0], "story.info.act", "The current act (0 before the story has started)", CR_CVAR_READ_ONLY,
                      &ms_aiStoryInfo[0], TNULL, 0, 0, 0, 0);
  crCVar_CreateIntPtr(&ms_aoStoryInfo[1], "story.info.tier", "The current tier of the act", CR_CVAR_READ_ONLY, &ms_aiStoryInfo[1], TNULL, 0, 0, 0, 0);
  crCVar_CreateIntPtr(&ms_aoStoryInfo[2], "story.info.abs_tier", "The current tier counted over all the acts", CR_CVAR_READ_ONLY,
                      &ms_aiStoryInfo[2], TNULL, 0, 0, 0, 0);
  crCVar_Create(&ms_aoStoryInfo[3], "story.info.quest", "The assigned quest", CR_CVAR_READ_ONLY, CR_CVAR_STRING, TNULL, ms_aacStoryQuests[0],
                TNULL, 0);
  for (TINT32 i = 0; i < 3; i++)
    crCVar_Create(&ms_aoStoryInfo[4 + i], kStoryTierQuestNames[i], "A quest of the current tier", CR_CVAR_READ_ONLY, CR_CVAR_STRING, TNULL,
                  ms_aacStoryQuests[1 + i], TNULL, 0);
  // The -1 goes with the commands that check their argument count themselves. StoryAdvance reads
  // its argument unchecked and relies on the 1 in its own registration.
  crCFunc_Create(&ms_oStoryGoto, "story.goto",
                 "Starts a new game at the act and tier (story.act and story.tier without arguments), the quests of the earlier tiers "
                 "completed. A game going on returns to the frontend first.",
                 "story.goto {act tier}", &APrimeDebug::StoryGoto, -1, 0);
  crCFunc_Create(&ms_oStoryAdvance, "story.advance", "Starts a new game at the tier n tiers after the first one (like story.goto).",
                 "story.advance <n>", &APrimeDebug::StoryAdvance, 1, 0);
  crCFunc_Create(&ms_oStoryReset, "story.reset", "Starts a new game at act 1 tier 1 (the dev save file, never the game's save).", "story.reset",
                 &APrimeDebug::StoryReset, 0, 0);
  crCFunc_Create(&ms_oQuestAssign, "quest.assign", "Assigns the quest of that name (the words joined by spaces) without a giver.",
                 "quest.assign <name>", &APrimeDebug::QuestAssign, -1, 0);
  PDebugMenu_AddSubmenu(".", "Quests");
  PDebugMenu_AddVar("./Quests", "story.act");
  PDebugMenu_AddVar("./Quests", "story.tier");
  PDebugMenu_AddCommandLine("./Quests", "Go to act/tier", "story.goto");
  PDebugMenu_AddCommandLine("./Quests", "Reset story", "story.reset");
  PDebugMenu_AddSubmenu("./Quests", "Current");
  PDebugMenu_AddVar("./Quests/Current", "story.info.*");
}

// Destroys everything in the reverse order of RegisterStoryTools.
void APrimeDebug::UnregisterStoryTools()
{
  crCFunc_Destroy(&ms_oQuestAssign);
  crCFunc_Destroy(&ms_oStoryReset);
  crCFunc_Destroy(&ms_oStoryAdvance);
  crCFunc_Destroy(&ms_oStoryGoto);
  for (TINT32 i = NUM_STORY_INFO - 1; i >= 0; i--) crCVar_Destroy(&ms_aoStoryInfo[i]);
  crCVar_Destroy(&ms_oStoryTier);
  crCVar_Destroy(&ms_oStoryAct);
}

// Limits the act first, since the tier limit is looked up from it: act 5 tier 25 becomes act 3,
// then tier 18. The parameter is ignored, which lets the commands pass null.
TBOOL APrimeDebug::ClampStoryTarget(crCVar*)
{
  ms_iStoryAct = ms_iStoryAct < 1 ? 1 : (ms_iStoryAct > 3 ? 3 : ms_iStoryAct);
  const TINT32 iTiers = ADevDriverTask::Dev_GetNumTiersInAct(ms_iStoryAct);
  ms_iStoryTier = ms_iStoryTier > iTiers ? iTiers : ms_iStoryTier;
  // The lower limit comes last, so the tier is at least 1 whatever tier count was returned.
  ms_iStoryTier = ms_iStoryTier < 1 ? 1 : ms_iStoryTier;
  return TTRUE;
}

// The count includes the command's own name: 3 means act and tier were given, 1 means neither. Any
// other count fails before the target is touched.
TBOOL APrimeDebug::StoryGoto(TINT32 a_iArgc, char** a_ppArgv, crCFunc*)
{
  if (a_iArgc == 3)
  {
    // atoi gives 0 for text that is not a number, which the clamp below turns into 1. The values
    // stay in the variables, so a later story.goto without arguments repeats the jump.
    ms_iStoryAct = atoi(a_ppArgv[1]);
    ms_iStoryTier = atoi(a_ppArgv[2]);
  }
  else if (a_iArgc != 1)
    return TFALSE;
  ClampStoryTarget(TNULL);
  ADevDriverTask::Dev_RequestStory(ms_iStoryAct, ms_iStoryTier);
  return TTRUE;
}

TBOOL APrimeDebug::StoryAdvance(TINT32, char** a_ppArgv, crCFunc*)
{
  // The target pair is passed to receive the result, and is clamped like a typed one before the
  // request.
  ADevDriverTask::Dev_GetAdvancedTier(atoi(a_ppArgv[1]), ms_iStoryAct, ms_iStoryTier);
  ClampStoryTarget(TNULL);
  ADevDriverTask::Dev_RequestStory(ms_iStoryAct, ms_iStoryTier);
  return TTRUE;
}

TBOOL APrimeDebug::StoryReset(TINT32, char**, crCFunc*)
{
  ms_iStoryAct = 1;
  ms_iStoryTier = 1;
  // Sends 0, 0, which the other two commands cannot send because they clamp to at least 1, 1. The
  // variables still show act 1 tier 1.
  ADevDriverTask::Dev_RequestStory(0, 0);
  return TTRUE;
}

TBOOL APrimeDebug::QuestAssign(TINT32 a_iArgc, char** a_ppArgv, crCFunc*)
{
  char acName[STORY_TEXT_SIZE] = "";
  // Each word is written at the current end of the text with only the remaining room as its limit.
  // The space goes before every word but the first.
  for (TINT32 i = 1; i < a_iArgc; i++)
    FormatString(acName + strlen(acName), TINT32(sizeof(acName) - strlen(acName)), i > 1 ? " %s" : "%s", a_ppArgv[i]);
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  const TPString8 strName(acName);
  // The tests run from left to right, so AssignQuest is reached only with a name, a manager and no
  // such quest assigned yet. Its own failure ends in the same warning.
  if (!*acName || !pQuests || pQuests->FindAssignedQuest(strName, 1) || !pQuests->AssignQuest(TNULL, strName))
  {
    TUtil::Log(TUtil::LogType_Warning, "[primedebug] quest.assign: cannot assign '%s'\n", acName);
    return TFALSE;
  }
  TUtil::Log(TUtil::LogType_Info, "[primedebug] quest '%s' assigned\n", acName);
  return TTRUE;
}

// Puts every value back to its default first, so each early return below leaves a consistent
// "nothing to show" state and no leftovers.
void APrimeDebug::SyncStoryInfo()
{
  for (TINT32 i = 0; i < 3; i++) ms_aiStoryInfo[i] = 0;
  for (TINT32 i = 0; i < 4; i++) CopyString(ms_aacStoryQuests[i], STORY_TEXT_SIZE, "-");
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  if (!pQuests || pQuests->GetAct() <= 0 || pQuests->GetTier() <= 0 || pQuests->GetNumTiers() <= 0) return;
  ms_aiStoryInfo[0] = pQuests->GetAct();
  ms_aiStoryInfo[1] = pQuests->GetTier();
  ms_aiStoryInfo[2] = pQuests->GetCurAbsQuestTier();
  // Act and tier are already stored here and stay visible. Only the quest texts keep their "-"
  // when the absolute tier is out of range.
  if (ms_aiStoryInfo[2] <= 0 || ms_aiStoryInfo[2] > pQuests->GetNumTiers()) return;
  AQuestInstance* pAssigned = pQuests->GetNumAssignedQuests() > 0 ? pQuests->GetAssignedQuest(0) : TNULL;
  if (pAssigned && pAssigned->GetQuest()) CopyString(ms_aacStoryQuests[0], STORY_TEXT_SIZE, pAssigned->GetQuest()->GetName().GetString());
  AQuestManager::QuestTier* pTier = pQuests->GetCurrentQuestTier();
  // Stops at three quests because there are only three text slots. Slots beyond the tier's count
  // keep "-".
  for (TINT32 i = 0; pTier && i < pTier->m_uiCount && i < 3; i++)
  {
    AQuest* pQuest = pQuests->GetQuest(pTier->m_auiQuests[i]);
    // Bit i of m_uiCompleted belongs to quest i: a value of 5 marks the first and third as done. A
    // quest that is not found leaves its name empty.
    FormatString(ms_aacStoryQuests[1 + i], STORY_TEXT_SIZE, "%s%s", pQuest ? pQuest->GetName().GetString() : "",
                 (pTier->m_uiCompleted >> i) & 1 ? " (done)" : "");
  }
}
