/*
 * Moves the game between the front end, the main game, mini-games, named game states and scripted
 * sequences. A request function notes the target in static members and brings up the load screen;
 * UpdateTransitionTask later picks the request up and runs the matching transition from start to
 * end in one call. A transition tears down the old level, releases the pack that the loaded flags
 * and the sequence index point at, loads the new pack and pushes the new state. Those statics are
 * shared by the whole class, so the order in which they are read, cleared and set matters.
 * Managers are reached through their singletons, and a step whose manager is absent is mostly
 * passed over.
 */
#include "Helpers/AGameLoader.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "ALoadScreen.h"
#include "ARandom.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AAssetLoader.h"
#include "Assets/AAssetStreamer.h"
#include "Assets/AKeyFrameLibraryManager.h"
#include "Assets/AMaterialLibraryManager.h"
#include "Assets/AModelInstance.h"
#include "Assets/AModelLoader.h"
#include "Assets/AModelRepos.h"
#include "Cameras/ABoneAttachCameraHelper.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "FSM/AFunctionTable.h"
#include "FX/AAniEffectManager.h"
#include "FX/AGameTimeFXManager.h"
#include "GUI/AFadeManager.h"
#include "GUI/AGUI2.h"
#include "GUI/AGUISlideshow.h"
#include "GameInterface/AFrontEndMainMenuState2.h"
#include "GameInterface/AGameStateController.h"
#include "GameInterface/AHackedQuickSave.h"
#include "GameInterface/AMiniGameInstructionState.h"
#include "GameInterface/ASSeqState.h"
#include "HUD/AHudManager.h"
#include "Helpers/ABikeManager.h"
#include "Helpers/AGameTimeManager.h"
#include "Helpers/AGateManager.h"
#include "Helpers/AHighScoreManager.h"
#include "Helpers/AHintManager.h"
#include "Helpers/AInstanceManager.h"
#include "Helpers/APlayerProgress.h"
#include "Helpers/ARegrowthManager.h"
#include "Helpers/ASimPersistData.h"
#include "Helpers/ATreasureManager.h"
#include "Helpers/ATreeManager.h"
#include "Helpers/AWeatherManager.h"
#include "Input/AInputHandler.h"
#include "MiniGame/AGopherShopInterface.h"
#include "MiniGame/AMiniGameManager.h"
#include "MiniGame/AReplayManager.h"
#include "Physics/ACollisionManager.h"
#include "Math/TMath.h"
#include "Render/TRenderInterface.h"
#include "UnitMovement/Steering/ABikeSteer.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Quests/AQuestManager.h"
#include "Render/ARenderer.h"
#include "Render/AShadowManager.h"
#include "Render/ASkyDome.h"
#include "Sound/AMusicManager.h"
#include "Sound/ASoundManager.h"
#include "Tasks/AGameSystemManager.h"
#include "Tasks/ARootTask.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/APlayerSteer.h"
#include "Units/AAnimalPopulationManager.h"
#include "Units/AAnimatedUnit.h"
#include "Units/AInteractionManager.h"
#include "Units/AInventoryComponentInterface.h"
#include "Units/ASimpleProjectileManager.h"
#include "Units/AUnitManager.h"
#include "Units/AUnitNameManager.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

// Before the class record: the record's destruction may still deinitialise it.
AFunctionTable AGameLoader::ms_oFunctionTable(&TGetClass(AGameLoader), TNULL);
// A class of static functions: no objects are made of it.
TClass AGameLoader::ms_oClass("AGameLoader", &TGetClass(TObject), TNULL, TNULL, &AGameLoader::InitialiseClass, &AGameLoader::DeinitialiseClass,
                              0, 1, sizeof(AGameLoader), alignof(AGameLoader));

void AGameLoader::InitialiseClass()
{
  ms_oFunctionTable.Initialise(TNULL);
}

void AGameLoader::DeinitialiseClass()
{
  ms_strGameState = TPString8();
  ms_strPlayerStartGoal = TPString8();
  ms_strDevTierSequenceStartGoal = TPString8();
  ms_oFunctionTable.Deinitialise();
}

// The request flags. UpdateTransitionTask tests main game, mini-game, game state, front end and
// then sequence, and serves one per call, so with two requests pending the earlier in that order
// runs first. A sequence has no flag: a value other than -1 in ms_iScriptedSequence is its
// request.
TBOOL AGameLoader::ms_bTransitionToMainGame = TFALSE;
TBOOL AGameLoader::ms_bTransitionToMiniGame = TFALSE;
TBOOL AGameLoader::ms_bTransitionToGameState = TFALSE;
TBOOL AGameLoader::ms_bReturningToFrontEnd = TFALSE;
// Holds what the last transition returned, so that UpdateTransitionTask can go on answering with
// it while nothing is pending.
TBOOL AGameLoader::ms_bTransitionResult = TFALSE;
// Goes up at the end of TransitionToMainGame and down in ReturnToFrontEnd. While it is up,
// mini-games and sequences save before they start, LeaveMiniGame goes back into the game, and a
// new main game transition restores the world instead of starting afresh.
TBOOL AGameLoader::ms_bStoryMode = TFALSE;
// The loaded flags tell the next transition which pack to destroy. The front end's pack has no
// flag and is taken to be the one loaded when no flag is set and no sequence is noted.
TBOOL AGameLoader::ms_bMainGameLoaded = TFALSE;
TBOOL AGameLoader::ms_bMiniGameLoaded = TFALSE;
TBOOL AGameLoader::ms_bGameStateLibraryLoaded = TFALSE;
// Makes SpawnSimPlayer use the unit variants 2 and 3 in place of 0 and 1.
TBOOL AGameLoader::ms_bBarnExploreMiniGame = TFALSE;
// Tells whether the named state last left was the barn one. It is worked out from ms_strGameState
// and therefore before ReleaseGameStatePack empties that string.
TBOOL AGameLoader::ms_bWasBarnExploreMiniGame = TFALSE;
// Up from LoadSavedGame until the main game or a named state has been entered. It keeps the sim
// flags from being cleared and sends TransitionToMainGame down its restoring branch.
TBOOL AGameLoader::ms_bLoadingSavedGame = TFALSE;
TBOOL AGameLoader::ms_bPlaceAtStartGoal = TFALSE;
TBOOL AGameLoader::ms_bSimBikeStored = TFALSE;
TBOOL AGameLoader::ms_bSequenceGateOpen = TFALSE;
TBOOL AGameLoader::ms_bHoneyReplaysChanged = TFALSE;
// The class of the state to go back to after a mini-game or a sequence. Null has two meanings:
// LeaveMiniGame takes it as the main game when in story mode, LeaveScriptedSequence as the front
// end.
const TClass* AGameLoader::ms_pPrevGameStateClass = TNULL;
ATerrainInterface* AGameLoader::ms_pTerrain = TNULL;
TPString8 AGameLoader::ms_strGameState;
TPString8 AGameLoader::ms_strPlayerStartGoal;
// One bit for each loading picture, bit n standing for row n of ms_aSimLoadingPictures. The value
// 5, for example, unlocks rows 0 and 2. It is written to and read from the save slot as progress
// value 3.
TUINT32 AGameLoader::ms_uiSimLoadingPictures = 0;
TINT32 AGameLoader::ms_iCurrMiniGame = -1;
// Keeps the mini-game asked for while the screen fades, so that ms_iCurrMiniGame goes on naming
// the one that is still running.
TINT32 AGameLoader::ms_iNextMiniGame = -1;
TINT32 AGameLoader::ms_iScriptedSequence = -1;
// Set together with ms_iScriptedSequence but not cleared by ReleaseSequencePack, so the last
// sequence is still known after its pack is gone.
TINT32 AGameLoader::ms_iLastScriptedSequence = -1;
TUINT32 AGameLoader::ms_uiCurrentTerrain = 39;
TINT32 AGameLoader::ms_iTerrainVIS = -1;
// Negative means that no start section is asked for; Terrain_SetMainGame then takes the section
// kept in ASimPersistData.
TINT32 AGameLoader::ms_iMainGameStartSection = -1;
TINT32 AGameLoader::ms_iSequenceGateType = -1;
TINT32 AGameLoader::ms_iForcedVISGroup = 0;
TVector4 AGameLoader::ms_vSimBikePosition(0.0f, 0.0f, 0.0f, 0.0f);
TVector4 AGameLoader::ms_vSimBikeDirection(0.0f, 0.0f, 0.0f, 0.0f);
AGameLoader::t_TraceCallback AGameLoader::ms_fnTrace = TNULL;

// The tables

namespace {

// MiB(4) gives 4 * 1048576 = 4194304. The product is 32 bits wide, so 4095 is the largest count
// that does not wrap.
constexpr TUINT32 MiB(TUINT32 a_uiCount)
{
  return a_uiCount * 1048576u;
}

// The step handed to the HUD and the music manager when a transition updates them by hand, one
// thirtieth of a second.
constexpr TFLOAT kFrameTime = 1.0f / 30.0f;
const char* const kFrontEndLibrary = "lib_frontend";
const char* const kGameLoaderMainGameLibrary = "lib_maingame";
const char* const kSequenceFolder = "ScriptedSequence/";
const char* const kGolfFlagType = "sim_golf_flag";
const char* const kGolfFlagAnimation = "waveflag";
const char* const kGolfFlagLocator = "golf_flag";
const char* const kPlayerUnitType = "player";
const char* const kPlayerUnitName = "simplayer";
const char* const kGameLoaderPlayerStartGoal = "park2_goals_playerstart";
const char* const kHoneyReplay = "honey_collecting_replay";
const char* const kSunglasses = "sunglasses";
const char* const kSunglassesQuest = "Tamsin Pastrel Secrets";
const char* const kBarnExploreState = "ABarnExploreMinigameState";
const char* const kCowTippingState = "ACowTippingMiniGameState";
const char* const kCookingState = "ACookingMiniGame";
const char* const kGopherShopState = "AGopherShopGame";
const char* const kEndGameState = "AEndGameState";
const char* const kSimState = "ASimState";

// The states a mini-game or sequence does not go back to.
TBOOL IsMainGameState(const char* a_szName)
{
  // Going back to one of these three runs TransitionToMainGame, which pushes ASimState whichever
  // of them it was. Other names go back through SetTransitionToGameState. A null name counts as
  // not being one of them.
  return a_szName && (strcmp(a_szName, kSimState) == 0 || strcmp(a_szName, "AReplayVariantSelectState") == 0 ||
                      strcmp(a_szName, "AAnimalConversationState") == 0);
}

// Shorthand for the singleton getter. The result can be null, which is why callers test it before
// use.
template <typename T>
T* Get()
{
  return T::GetSingleton();
}

}  // namespace

// The row number is the terrain's id: 28 is "cowtipping", which the SSCT_Intro sequence asks for,
// and 45 is "ss01". The sequence table holds these numbers bare, so a row put in or taken out in
// the middle would shift the ones after it. The name doubles as folder and file name in
// FormatTerrainPath.
const AGameLoader::TerrainInfo AGameLoader::ms_aTerrains[NUM_TERRAINS] = {
    {"EnvMain", MiB(4)},        {"gatecrash", MiB(5)},      {"envbarnint", MiB(4)},     {"golf1", MiB(6)},          {"golf2", MiB(6)},
    {"golf3", MiB(6)},          {"golf4", MiB(6)},          {"golf5", MiB(6)},          {"golf6", MiB(6)},          {"golf7", MiB(6)},
    {"golf8", MiB(6)},          {"golf9", MiB(6)},          {"golf10", MiB(6)},         {"golf11", MiB(6)},         {"golf12", MiB(6)},
    {"golf13", MiB(6)},         {"golf14", MiB(6)},         {"golf15", MiB(6)},         {"golf16", MiB(6)},         {"golf17", MiB(6)},
    {"golf18", MiB(6)},         {"ormondrange", MiB(9)},    {"frontend", MiB(3)},       {"statue", MiB(4)},         {"env_pellowint", MiB(4)},
    {"envwoods", MiB(8)},       {"envbarnintday", MiB(4)},  {"envblackmarket", MiB(1)}, {"cowtipping", MiB(6)},     {"veggiedef", MiB(6)},
    {"EnvPoolTable", MiB(4)},   {"envpoolboat", MiB(4)},    {"EnvWacARac", MiB(1)},     {"tappers", MiB(5)},        {"envcarrace", MiB(11)},
    {"kitchen", MiB(4)},        {"cocktail", MiB(4)},       {"chasingchicks2", MiB(8)}, {"envtovinshill", MiB(8)},  {"envpellowfarm", MiB(8)},
    {"envcoopint", MiB(4)},     {"envfarmerint", MiB(4)},   {"envdarts_large", MiB(4)}, {"EnvSSDarts", MiB(4)},     {"test1", MiB(4)},
    {"ss01", MiB(4)},           {"ss02", MiB(4)},           {"ss03", MiB(4)},           {"ss04", MiB(4)},           {"ss05", MiB(4)},
    {"ss06", MiB(4)},           {"ss07a", MiB(4)},          {"ss07b", MiB(4)},          {"ss08", MiB(4)},           {"ss09", MiB(4)},
    {"ss10", MiB(4)},           {"ss11", MiB(4)},
};

// The arguments are not in the order of the fields: the library comes first here but second in the
// row, after the title. COL and ROW pick the override effect for the time of day.
#define SSEQ_STORY(LIB, TITLE, SEQ, CAM, TERRAIN, COL, ROW, SET, BYTE) {TITLE, LIB, SEQ, CAM, 1, TERRAIN, 0, COL, ROW, -1, 0, 0, SET, BYTE}
// For rows whose title, library and sequence share one name; u##LIB pastes the u prefix onto the
// literal to get the wide title. The effect column is -1, so these rows set no override effect,
// and they use instance set 2.
#define SSEQ_INTRO(LIB, CAM, TERRAIN) {u##LIB, LIB, LIB, CAM, 1, TERRAIN, 1, -1, 0, -1, 0, 0, 2, 0}

// The row number is the sequence's id. StartNewGame plays row 0 and TransitionToScriptedSequence
// treats row 5 in its own way, so rows must keep their places.
const AGameLoader::ScriptedSequenceInfo AGameLoader::ms_aScriptedSequences[NUM_SCRIPTED_SEQUENCES] = {
    SSEQ_STORY("SS01_start", u"SS01_start", "SS01_start", "SS01_cameraB", 45, 1, 0, 2, 1),
    SSEQ_STORY("SS02_rac", u"SS02_rac", "SS02_rac", "SS02_cameraB", 46, 2, 0, 2, 1),
    SSEQ_STORY("SS03_story3", u"SS03_story3", "SS03", "SS03_cameraB", 47, 2, 0, 2, 1),
    SSEQ_STORY("SS04_party", u"SS04_party", "SS04", "SS04_cameraB", 48, 4, 0, 2, 1),
    SSEQ_STORY("SS05_story", u"SS05_story", "SS05", "SS05_cameraB", 45, 4, 2, 2, 1),
    SSEQ_STORY("SS06_story", u"SS06_story", "SS06", "SS06_cameraB", 50, 2, 0, 2, 1),
    SSEQ_STORY("SS07a_stroy", u"SS07a_story", "SS07a", "SS07_cameraB", 51, 4, 0, 2, 1),
    SSEQ_STORY("SS07b_stroy", u"SS07b_story", "SS07b", "SS07_cameraB", 52, 4, 0, 3, 0),
    SSEQ_STORY("SS08_story", u"SS08_story", "SS08", "SS08_cameraB", 53, 0, 0, 2, 1),
    SSEQ_STORY("SS09_story", u"SS09_story", "SS09", "SS09_cameraB", 54, 3, 0, 2, 1),
    SSEQ_STORY("SS10_end", u"SS10_end", "SS10", "SS10_cameraB", 55, 4, 0, 2, 0),
    SSEQ_STORY("SS11_prolog", u"SS11_prologue", "SS11", "SS11_cameraB", 56, 2, 0, 2, 0),
    SSEQ_INTRO("SSCT_Intro", "SSCT_CameraB", 28),
    SSEQ_INTRO("SSDART_Intro", "SSDART_CameraB", 43),
    SSEQ_INTRO("SSPOOL_Intro", "SSPOOL_CameraB", 31),
    SSEQ_INTRO("SSSS_Intro", "SSSS_CameraB", 0),
    SSEQ_INTRO("SSTAP_Intro", "SSTAP_CameraB", 33),
    SSEQ_INTRO("SSWAR_Intro", "SSWAR_CameraB", 32),
    SSEQ_INTRO("SSFTK_FollowTheKids", "SSFTK_CameraB", 34),
    SSEQ_INTRO("SSCC_ChasingChicks", "SSCC_CameraB", 37),
    SSEQ_INTRO("SSBR_Main", "SSBR_CameraB", 0),
    SSEQ_INTRO("SSCCDef_ChickCoopDefender", "SSCCDef_CameraB", 0),
    SSEQ_INTRO("SSEF_Main", "SSEF_CameraB", 0),
    SSEQ_INTRO("SSMJ_Main", "SSMJ_CameraB", 1),
    SSEQ_INTRO("SSVEG_Intro", "SSVEG_VicAndDef_CameraB", 29),
    SSEQ_INTRO("SSNBO_main", "SSNBO_CameraB", 0),
    SSEQ_INTRO("SSNBC_main", "SSNBC_CameraB", 0),
    SSEQ_INTRO("SSEND_Champ", "SSEND_CameraB", 2),
    SSEQ_INTRO("SSEND_Detail", "SSEND_CameraB", 2),
};

#undef SSEQ_STORY
#undef SSEQ_INTRO

namespace {

// The ids of the instance sets, the ranges written out in list order.
const TINT32 kMainGameIds[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 24, 29, 30,  31,  32,
                               36, 37, 38, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 52, 53, 54, 56, 59, 60, 61, 62, 65, 64,  66,
                               68, 69, 70, 72, 73, 75, 76, 77, 117, 118, 79, 90, 89, 128, 129, 130, 131, 132, 133, 134};
// The order differs from that of the other lists on purpose of the data, not by sorting, so
// compare the sets id by id when changing one.
const TINT32 kFrontEndIds[] = {19, 20, 21, 22, 74, 75, 132, 71, 56, 63, 55, 70, 0,  1,  2,  3,  4,  5,  6,   7,   8,  9,  10,  11,  12,  13, 14,
                               15, 16, 17, 18, 24, 29, 30,  31, 32, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45,  46,  47, 48, 49,  52,  53,  54, 57,
                               58, 59, 60, 61, 62, 65, 64,  66, 67, 68, 69, 72, 73, 76, 77, 117, 118, 79, 90, 89, 128, 129, 130, 131, 133, 134};
const TINT32 kSequenceIds[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,  21,  22, 24, 29,  30,  31,
                               32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 52, 53, 54,  57,  58, 59, 60,  61,  62,
                               65, 64, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 117, 118, 79, 90, 89, 128, 129, 130, 131, 56, 63, 55};
// The ids of set 3, which among the sequences is used by the SS07b row alone; mini-games reach it
// through the set number in their descriptor.
const TINT32 kBigWorldIds[] = {18, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98,
                               99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 40, 44};

// Takes the begin and end pointers so that the count in ms_aInstanceSets follows from the array
// itself and cannot drift from it.
constexpr TINT32 CountOf(const TINT32* a_piBegin, const TINT32* a_piEnd)
{
  return TINT32(a_piEnd - a_piBegin);
}

// These pin the lengths: adding or dropping an id stops the build until the number here is changed
// too. Swapping one id for another goes unnoticed.
static_assert(sizeof(kMainGameIds) / sizeof(TINT32) == 68);
static_assert(sizeof(kFrontEndIds) / sizeof(TINT32) == 80);
static_assert(sizeof(kSequenceIds) / sizeof(TINT32) == 80);
static_assert(sizeof(kBigWorldIds) / sizeof(TINT32) == 41);

}  // namespace

// The row number is the instance set number that goes to SetupInstanceSet and LoadModels: 0 for
// the main game and named states, 1 for the front end, 2 and 3 for sequences, and whatever the
// descriptor names for a mini-game. The third value is passed on as both of the flags of
// LoadModels.
const AGameLoader::InstanceSetInfo AGameLoader::ms_aInstanceSets[NUM_INSTANCE_SETS] = {
    {kMainGameIds, CountOf(std::begin(kMainGameIds), std::end(kMainGameIds)), 1, 720},
    {kFrontEndIds, CountOf(std::begin(kFrontEndIds), std::end(kFrontEndIds)), 0, 720},
    {kSequenceIds, CountOf(std::begin(kSequenceIds), std::end(kSequenceIds)), 0, 720},
    {kBigWorldIds, CountOf(std::begin(kBigWorldIds), std::end(kBigWorldIds)), 1, 4000},
};

// The position of a name is its bit in ms_uiSimLoadingPictures, and that mask goes into save
// slots. Reordering the names would make an old save unlock other pictures; new ones belong at the
// end, with the 0x1FFF mask in LoadSavedGame widened to match.
const char* const AGameLoader::ms_aSimLoadingPictures[NUM_SIM_LOADING_PICTURES] = {
    "bkg_SIM_how_to_move", "bkg_SIM_inventory", "bkg_SIM_missions", "bkg_SIM_text_messages", "bkg_SIM_barn_champ",
    "bkg_SIM_bike",        "bkg_SIM_goldrush",  "bkg_SIM_gopher",   "bkg_SIM_metal",         "bkg_SIM_milkweed",
    "bkg_SIM_party",       "bkg_SIM_recipe",    "bkg_SIM_sunglasses"};

const char* const AGameLoader::ms_aFrontEndForcedSections[NUM_FRONTEND_FORCED_SECTIONS] = {"Barn",     "Barnnorth", "BGbarneast", "BGbarnwest",
                                                                                           "Hillbase", "Hilltop",   "Meadowsouth"};

// The trace

void AGameLoader::Trace(const char* a_szStep)
{
  if (ms_fnTrace) ms_fnTrace(a_szStep);
}

namespace {

// The attribute has the compiler check the arguments from the third on against the format string,
// which it would not do for a plain variadic function.
void TraceFormat(AGameLoader::t_TraceCallback a_fnTrace, const char* a_szFormat, ...) __attribute__((format(printf, 2, 3)));
void TraceFormat(AGameLoader::t_TraceCallback a_fnTrace, const char* a_szFormat, ...)
{
  // Without a callback nothing is formatted, so traced steps cost next to nothing when no one
  // listens.
  if (!a_fnTrace) return;
  char szStep[160];
  va_list vArgs;
  va_start(vArgs, a_szFormat);
  // vsnprintf ends the text within the buffer, so a step longer than 159 characters reaches the
  // callback cut short.
  vsnprintf(szStep, sizeof(szStep), a_szFormat, vArgs);
  va_end(vArgs);
  a_fnTrace(szStep);
}

}  // namespace

// Finds ms_fnTrace by class scope, so it works inside the members of AGameLoader but not in the
// free functions of this file.
#define TRACEF(...) TraceFormat(ms_fnTrace, __VA_ARGS__)

// Shared steps

void AGameLoader::UpdateLoadScreen()
{
  // A transition does its work inside one call, so it calls this between its slow steps to move
  // the load screen on.
  g_oLoadScreen.Update(1.0f, TTRUE);
}

void AGameLoader::EmptyStack()
{
  Trace("EmptyStack");
  if (AGameStateController* pStates = Get<AGameStateController>()) pStates->ResetStack();
}

void AGameLoader::UpdateHUD()
{
  Trace("UpdateHUD");
  if (AHudManager* pHud = Get<AHudManager>()) pHud->OnUpdate(kFrameTime);
}

// The manager is updated by hand right after being switched off, which gives it one frame to act
// on the change before ResetSound, the next step in the transitions.
void AGameLoader::StopMusic()
{
  Trace("StopMusic");
  if (AMusicManager* pMusic = Get<AMusicManager>())
  {
    pMusic->SetEnabled(TFALSE, TTRUE);
    pMusic->OnUpdate(kFrameTime);
  }
}

void AGameLoader::StartMusic()
{
  Trace("StartMusic");
  if (AMusicManager* pMusic = Get<AMusicManager>())
  {
    pMusic->SetEnabled(TTRUE, TTRUE);
    pMusic->OnUpdate(kFrameTime);
  }
}

// Also drops the samples of the "music" wave bank. LoadMusicSamples brings them back in the
// transitions that call it, after the new pack is in.
void AGameLoader::ResetSound()
{
  Trace("ResetSound");
  if (ASoundManager* pSound = Get<ASoundManager>())
  {
    pSound->Reset();
    pSound->UnloadWaveBankSamples("music");
  }
}

void AGameLoader::LoadMusicSamples()
{
  Trace("LoadMusicSamples");
  if (ASoundManager* pSound = Get<ASoundManager>())
  {
    // The flag is up just for the wave bank load and comes down before the sound bank samples are
    // loaded, so the sound manager does not touch the load screen outside of it.
    ASoundManager::ms_bShouldUpdateLoadingScreen = TTRUE;
    pSound->LoadWaveBankSamples("music", 0, -1);
    ASoundManager::ms_bShouldUpdateLoadingScreen = TFALSE;
    pSound->LoadSoundBankSamples("music");
  }
}

void AGameLoader::ResetInstances()
{
  Trace("ResetInstances");
  if (AInstanceManager* pInstances = Get<AInstanceManager>()) pInstances->Reset();
}

void AGameLoader::FlushDyingResources()
{
  Trace("FlushDyingResources");
  if (TRenderInterface* pRenderer = TRenderInterface::GetSingleton()) pRenderer->FlushDyingResources();
}

// The manager is made anew rather than reset: teardown deletes it, and the main game and named
// state transitions create another one once their terrain or pack is loaded.
void AGameLoader::DeleteAniEffectManager()
{
  Trace("DeleteAniEffectManager");
  if (AAniEffectManager* pEffects = Get<AAniEffectManager>()) delete pEffects;
}

// Does nothing when one exists, so it can be called without a delete before it. The new object is
// not kept here; it is found again through its singleton.
void AGameLoader::CreateAniEffectManager()
{
  Trace("CreateAniEffectManager");
  if (!Get<AAniEffectManager>()) new AAniEffectManager;
}

void AGameLoader::DeactivateRegrowth()
{
  Trace("DeactivateRegrowth");
  if (ARegrowthManager* pRegrowth = Get<ARegrowthManager>()) pRegrowth->Deactivate();
}

// Both player sets are cleared whichever is current: set 0 is the main game's and set 1 the
// mini-games'. A set that kept its unit pointer would point at a unit that the reset has removed.
void AGameLoader::ResetGameSystem()
{
  Trace("ResetGameSystem");
  if (AGameSystemManager* pSystem = Get<AGameSystemManager>()) pSystem->Reset();
  // The units are gone: no player set keeps one.
  if (APlayerManager* pPlayers = Get<APlayerManager>())
    for (TINT32 i = 0; i < 2; i++)
      if (APlayerSet* pSet = pPlayers->GetPlayerSet(i)) pSet->ResetPlayerUnits();
}

// Acts just when the bone helper is the current one; another helper in charge is left alone.
// a_bRelease also detaches it, which the main game transition and the exit ask for and the
// mini-game and sequence transitions do not.
void AGameLoader::StopBoneCameraHelper(TBOOL a_bRelease)
{
  Trace("StopBoneCameraHelper");
  ACameraManager* pCameras = Get<ACameraManager>();
  ACameraHelper* pBone = pCameras ? pCameras->GetCameraHelper(ACameraManager::CAMERAHELPER_BONEATTACH) : TNULL;
  if (!pBone || pCameras->GetCurrentCameraHelper() != pBone) return;
  static_cast<ABoneAttachCameraHelper*>(pBone)->Stop();
  if (a_bRelease) pBone->OnDetach();
}

void AGameLoader::DetachCameraHelpers()
{
  Trace("DetachCameraHelpers");
  if (ACameraManager* pCameras = Get<ACameraManager>())
  {
    pCameras->DetachCameraHelpers();
    pCameras->ResetHelperTargets();
  }
}

void AGameLoader::SetupInstanceSet(TINT32 a_iInstanceSet)
{
  TRACEF("SetupInstanceSet %d", a_iInstanceSet);
  ACollisionManager::SetupForInstanceSet(a_iInstanceSet);
}

// Mode 1 is set for the main game and for named states, mode 2 for mini-games.
void AGameLoader::SetGameSystemMode(TINT32 a_iMode)
{
  TRACEF("GameSystemMode %d", a_iMode);
  if (AGameSystemManager* pSystem = Get<AGameSystemManager>()) pSystem->SetMode(a_iMode);
}

// Puts the weather back to 0 and locks or unlocks it there. The front end passes TTRUE to hold it;
// SetTransitionToMainGame passes TFALSE so that it may change again.
void AGameLoader::SetWeather(TBOOL a_bLocked)
{
  if (AWeatherManager* pWeather = Get<AWeatherManager>())
  {
    pWeather->SetWeather(0);
    pWeather->SetLocked(a_bLocked);
  }
}

void AGameLoader::ChangePhaseOfDay(TINT32 a_iPhase)
{
  TRACEF("ChangePhaseOfDay %d", a_iPhase);
  if (AGameTimeManager* pTime = Get<AGameTimeManager>()) pTime->ChangePhaseOfDay(a_iPhase, TTRUE, TTRUE);
}

void AGameLoader::PushGameTime()
{
  if (AGameTimeManager* pTime = Get<AGameTimeManager>()) pTime->PushUpdateState();
}

void AGameLoader::PopGameTime()
{
  if (AGameTimeManager* pTime = Get<AGameTimeManager>()) pTime->PopUpdateState();
}

// DestroyLevel deletes the gate manager along with the terrain, so a level that needs gates has to
// call this after the teardown. A manager that is already there is kept with its gates.
void AGameLoader::CreateGateManager()
{
  if (!Get<AGateManager>())
  {
    Trace("CreateGateManager");
    new AGateManager;
  }
}

void AGameLoader::OpenGates(TINT32 a_iType)
{
  if (AGateManager* pGates = Get<AGateManager>()) pGates->OpenGatesOfType(a_iType, TFALSE);
}

void AGameLoader::DeactivateTreasure()
{
  if (ATreasureManager* pTreasure = Get<ATreasureManager>()) pTreasure->Deactivate();
}

void AGameLoader::DestroyPack(const char* a_szLibrary)
{
  TRACEF("DestroyPack %s", a_szLibrary);
  AAssetLoader::DestroyAssetPackOfLibrary(a_szLibrary);
}

// ms_iCurrMiniGame must still name the mini-game being left, because the library name is looked up
// from it.
void AGameLoader::ReleaseMiniGamePack()
{
  AMiniGameManager* pMiniGames = Get<AMiniGameManager>();
  DestroyPack(pMiniGames ? pMiniGames->GetMiniGameLibraryName(ms_iCurrMiniGame) : "");
  ms_bMiniGameLoaded = TFALSE;
}

// The name is emptied last, since the pack is found by it. TransitionToGameState cannot use this
// function: by then ms_strGameState holds the state being entered, so it takes the old name from
// ms_pPrevGameStateClass.
void AGameLoader::ReleaseGameStatePack()
{
  DestroyPack(ms_strGameState.GetCString());
  ms_bGameStateLibraryLoaded = TFALSE;
  ms_strGameState = TPString8();
}

// Builds the library path from the row, "ScriptedSequence/SS01_start" for row 0. The index goes to
// -1 even when it was out of range, because UpdateTransitionTask would take another value for a
// pending sequence.
void AGameLoader::ReleaseSequencePack()
{
  if (ms_iScriptedSequence >= 0 && ms_iScriptedSequence < NUM_SCRIPTED_SEQUENCES)
  {
    char szLibrary[128];
    snprintf(szLibrary, sizeof(szLibrary), "%s%s", kSequenceFolder, ms_aScriptedSequences[ms_iScriptedSequence].m_szLibrary);
    DestroyPack(szLibrary);
  }
  ms_iScriptedSequence = -1;
}

// The treasure is activated after this pack has been loaded, and so it is deactivated before the
// pack is destroyed.
void AGameLoader::ReleaseMainGamePack()
{
  DeactivateTreasure();
  DestroyPack(kGameLoaderMainGameLibrary);
  ms_bMainGameLoaded = TFALSE;
}

// Drawing of the world is switched off around DeleteTerrain by its callers and switched on again
// afterwards, so that no frame is drawn from a terrain being deleted.
void AGameLoader::SetRenderWorld(TBOOL a_bRenderWorld)
{
  if (ARootTask* pRootTask = Get<ARootTask>()) pRootTask->SetRenderWorld(a_bRenderWorld);
}

void AGameLoader::SetCameraFOV(TFLOAT a_fFOV)
{
  ACameraManager* pCameras = Get<ACameraManager>();
  if (ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL) pCamera->SetFOV(a_fFOV);
}

// The flag comes down before the player is looked for, so one request is tried once even if there
// is no player yet. The warp needs an APlayerSteer; a player steered by something else, in a
// vehicle say, stays where it is.
void AGameLoader::PlacePlayerAtStartGoal()
{
  ms_bPlaceAtStartGoal = TFALSE;
  TRACEF("PlaceAtGoal %s", ms_strPlayerStartGoal.GetCString());
  APlayerManager* pPlayers = Get<APlayerManager>();
  APlayerSet* pSet = pPlayers ? pPlayers->GetPlayerSet(0) : TNULL;
  AUnit* pPlayer = pSet ? pSet->GetHumanPlayerUnit(0) : TNULL;
  ASteer* pSteer = pPlayer ? pPlayer->GetSteer() : TNULL;
  if (pSteer && pSteer->IsA(&TGetClass(APlayerSteer))) static_cast<APlayerSteer*>(pSteer)->WarpToGoalNamed(ms_strPlayerStartGoal, TTRUE, TTRUE);
}

// An empty name is left out of the trace but still handed to the load screen, so callers need not
// test for a missing picture.
void AGameLoader::SetPicture(const TPString8& a_rPicture)
{
  if (!a_rPicture.IsEmpty()) TRACEF("SetPicture %s", a_rPicture.GetCString());
  g_oLoadScreen.SetPicture(a_rPicture, TTRUE);
}

// With no picture unlocked the load screen keeps the one it has.
void AGameLoader::SetRandomSimLoadingPicture()
{
  const TINT32 iPicture = PickSimLoadingPicture();
  if (iPicture < 0) return;
  TPString8 oPicture;
  GetSimLoadingPicture(oPicture, iPicture);
  SetPicture(oPicture);
}

// TTRUE is for leaving the main game and saves the world. TFALSE is for leaving a named state and
// saves just the day and the profile, so the world saved earlier is not written over. It has to
// run before the stack and the level are torn down.
void AGameLoader::KeepQuickSave(TBOOL a_bAll)
{
  AHackedQuickSave* pQuickSave = Get<AHackedQuickSave>();
  if (!pQuickSave) return;
  if (a_bAll)
  {
    Trace("SaveWorld");
    pQuickSave->SaveWorld();
    return;
  }
  Trace("SaveDayState");
  pQuickSave->SaveDayState();
  Trace("SaveProfileState");
  pQuickSave->SaveProfileState();
}

// AGameLoader owns the terrain. The pointer is nulled so that a second call, or a teardown with no
// terrain, deletes nothing.
void AGameLoader::DeleteTerrain()
{
  delete ms_pTerrain;
  ms_pTerrain = TNULL;
}

// Requests

void AGameLoader::BeginRequest()
{
  // The loading state started here is ended by UpdateTransitionTask once the transition is
  // through, or by the mini-game and sequence transitions themselves.
  g_oLoadScreen.StartLoading(100, TTRUE);
  if (ARootTask* pRootTask = Get<ARootTask>()) pRootTask->SetTransitioning(TTRUE);
  if (AGUI2* pGUI = Get<AGUI2>()) pGUI->SetCursorVisible(TFALSE);
}

// Drops whatever was asked for but leaves the loaded flags alone: they describe packs that are
// still in memory and that a later transition must release.
void AGameLoader::ResetRequests()
{
  ms_bTransitionToMainGame = TFALSE;
  ms_bTransitionToMiniGame = TFALSE;
  ms_bTransitionToGameState = TFALSE;
  ms_bReturningToFrontEnd = TFALSE;
  ms_iNextMiniGame = -1;
  ms_iScriptedSequence = -1;
  ms_iLastScriptedSequence = -1;
  ms_pPrevGameStateClass = TNULL;
  g_oLoadScreen.Reset();
}

// The first half of a request made with a_bNow off: it marks the controller and starts the fade
// but begins no transition. The same request has to be made again with a_bNow on for that. Without
// a controller the call has no effect.
void AGameLoader::FadeOutFirst(TUINT16 a_uiFlags)
{
  AGameStateController* pController = Get<AGameStateController>();
  if (!pController) return;
  pController->AddFlags(a_uiFlags);
  pController->SetFlags(AGameStateController::FLAGS_FADE_OUT);
}

// The sim flags are left alone for a saved game even if a_bClearSimFlags is set. LoadSavedGame
// relies on this: it passes TTRUE with ms_bLoadingSavedGame already up.
void AGameLoader::SetTransitionToMainGame(TBOOL a_bClearSimFlags)
{
  Trace("SetTransitionToMainGame");
  BeginRequest();
  DetachCameraHelpers();
  ms_bTransitionToMainGame = TTRUE;
  SetWeather(TFALSE);
  if (a_bClearSimFlags && !ms_bLoadingSavedGame)
    if (ASimPersistData* pPersist = Get<ASimPersistData>()) pPersist->ClearFlags(7);
  EmptyStack();
}

// With a_bNow off only ms_iNextMiniGame is written. ms_iCurrMiniGame changes in the second half,
// and the stack is emptied later still, in TransitionToMiniGame, after the quick save has been
// taken.
void AGameLoader::SetTransitionToMiniGame(TINT32 a_iMiniGame, TBOOL a_bNow)
{
  if (!a_bNow)
  {
    Trace("SetTransitionToMiniGame (fade)");
    ms_iNextMiniGame = a_iMiniGame;
    return FadeOutFirst(AGameStateController::FLAGS_IGNORE_INPUT | AGameStateController::FLAGS_NEXT_MINIGAME);
  }
  TRACEF("SetTransitionToMiniGame %d", a_iMiniGame);
  BeginRequest();
  AGameStateController* pStates = Get<AGameStateController>();
  // A lone state at the bottom of the stack is not one to go back to, so null is kept for it. With
  // more than one, the class on top is remembered.
  ms_pPrevGameStateClass = pStates && pStates->GetNumStates() > 1 ? pStates->GetCurrentState()->GetClass() : TNULL;
  DetachCameraHelpers();
  ms_bTransitionToMiniGame = TTRUE;
  ms_iCurrMiniGame = a_iMiniGame;
  if (APlayerManager* pPlayers = Get<APlayerManager>()) pPlayers->ResetPlayerIterator();
}

// An unknown name, or no mini-game manager, gives -1, and the request is dropped without a fade or
// a load screen.
void AGameLoader::SetTransitionToMiniGame(const TPString8& a_rName, TBOOL a_bNow)
{
  AMiniGameManager* pMiniGames = Get<AMiniGameManager>();
  const TINT32 iMiniGame = pMiniGames ? pMiniGames->GetMiniGameIndex(a_rName.GetCString()) : -1;
  if (iMiniGame != -1) SetTransitionToMiniGame(iMiniGame, a_bNow);
}

// The name is stored before the fade branch, so it is already in place when the faded request is
// made for the second time.
void AGameLoader::SetTransitionToGameState(const TPString8& a_rName, TBOOL a_bNow)
{
  ms_strGameState = a_rName;
  if (!a_bNow)
  {
    Trace("SetTransitionToGameState (fade)");
    return FadeOutFirst(AGameStateController::FLAGS_IGNORE_INPUT);
  }
  TRACEF("SetTransitionToGameState %s", a_rName.GetCString());
  BeginRequest();
  AGameStateController* pStates = Get<AGameStateController>();
  // Has to be read before EmptyStack below removes the state. TransitionToGameState also uses this
  // class to find the pack of a named state it replaces.
  ms_pPrevGameStateClass = pStates && pStates->GetNumStates() > 1 ? pStates->GetCurrentState()->GetClass() : TNULL;
  ms_bTransitionToGameState = TTRUE;
  EmptyStack();
}

void AGameLoader::SetTransitionToScriptedSequence(TINT32 a_iRow)
{
  // A bad row is turned away before BeginRequest, so the load screen does not come up for a
  // sequence that cannot play.
  if (a_iRow < 0 || a_iRow >= NUM_SCRIPTED_SEQUENCES)
  {
    TUtil::Log(TUtil::LogType_Warning, "AGameLoader: there is no scripted sequence %d\n", a_iRow);
    return;
  }
  TRACEF("SetTransitionToScriptedSequence %d", a_iRow);
  BeginRequest();
  DetachCameraHelpers();
  AGameStateController* pStates = Get<AGameStateController>();
  const TClass* pCurrent = pStates && pStates->GetNumStates() > 1 ? pStates->GetCurrentState()->GetClass() : TNULL;
  // A sequence started from the debug list gets no state to go back to, and LeaveScriptedSequence
  // then returns to the front end.
  ms_pPrevGameStateClass = pCurrent && strcmp(pCurrent->GetName(), "AFrontEndDebugSSeqState") == 0 ? TNULL : pCurrent;
  if (pStates) pStates->ResetOverlays();
  // Writing the index is the request itself: UpdateTransitionTask runs the sequence when it is not
  // -1.
  ms_iScriptedSequence = ms_iLastScriptedSequence = a_iRow;
}

// The previous class is set after the request, because the request writes that member too. With
// ASimState in it, leaving the opening sequence leads to the main game; ms_bStoryMode being down
// there makes TransitionToMainGame start a new game.
void AGameLoader::StartNewGame()
{
  Trace("StartNewGame");
  SetTransitionToScriptedSequence(0);
  ms_pPrevGameStateClass = TClass::Find(kSimState);
}

// Copies the slot's data into the managers and then asks for the main game; the quick save is
// applied to the world later, by LoadDayState and LoadWorld in TransitionToMainGame. Without a
// current slot the request is still made, with nothing read.
void AGameLoader::LoadSavedGame(TBOOL a_bNow)
{
  if (!a_bNow)
  {
    Trace("LoadSavedGame (fade)");
    return FadeOutFirst(AGameStateController::FLAGS_IGNORE_INPUT | AGameStateController::FLAGS_LOAD_SAVED_GAME | AGameStateController::FLAGS_FADE_SOUND);
  }
  Trace("LoadSavedGame");
  // Must be up before SetTransitionToMainGame at the end, which would otherwise clear the sim
  // flags.
  ms_bLoadingSavedGame = TTRUE;
  APlayerProgress* pProgress = Get<APlayerProgress>();
  if (APlayerProgress::SaveSlot* pSlot = pProgress ? pProgress->GetCurrentSlot() : TNULL)
  {
    if (AHackedQuickSave* pQuickSave = Get<AHackedQuickSave>()) pQuickSave->LoadFromSlotData(pSlot->m_aQuickSave, APlayerProgress::QUICKSAVE_SIZE);
    if (AHintManager* pHints = Get<AHintManager>()) pHints->LoadState(pSlot->m_aHints, APlayerProgress::HINTS_SIZE);
    if (AHighScoreManager* pScores = Get<AHighScoreManager>()) pScores->Load(pSlot->m_aHighScores, APlayerProgress::HIGHSCORES_SIZE);

    // Values no profile or picture has are not taken.
    const TINT32 iGender = pSlot->GetProgressInfo(0);
    const TINT32 iCostume = pSlot->GetProgressInfo(1);
    const TINT32 iAct = pSlot->GetProgressInfo(2);
    const TUINT32 uiPictures = TUINT32(pSlot->GetProgressInfo(3));
    if (APlayerProfileManager* pProfiles = Get<APlayerProfileManager>())
    {
      if (iGender >= 0 && iGender <= 2) pProfiles->SetMainGender(iGender);
      if (iCostume >= 0 && iCostume < APlayerSimProfile::NUM_COSTUMES) pProfiles->SetMainCostume(iCostume);
    }
    // Keeps the 13 bits that have a picture: a stored 0x2005 becomes 0x0005, pictures 0 and 2, and
    // bit 13 is dropped.
    ms_uiSimLoadingPictures = uiPictures & 0x1FFF;
    if (ASimPersistData* pPersist = Get<ASimPersistData>())
    {
      if (iAct >= 0 && iAct <= 3) pPersist->SetAct(iAct);
      // Forgets the section the player was in. Terrain_SetMainGame turns -1 into section 0 unless
      // a start section is given.
      pPersist->SetPlayerSectionIndex(-1);
    }
  }
  SetTransitionToMainGame(TTRUE);
}

// Starts the current mini-game over in place: no request flag is set, and pack and terrain are
// left as they are. The controller makes the state anew, and the instructions go above it again if
// the descriptor names a picture for them.
void AGameLoader::RestartMiniGame(TBOOL a_bNow)
{
  if (!a_bNow)
  {
    Trace("RestartMiniGame (fade)");
    return FadeOutFirst(AGameStateController::FLAGS_IGNORE_INPUT | AGameStateController::FLAGS_RESTART_MINIGAME);
  }
  Trace("RestartMiniGame");
  g_oLoadScreen.StartLoading(100, TTRUE);
  AMiniGameManager* pMiniGames = Get<AMiniGameManager>();
  const AMiniGameManager::Descriptor* pDescriptor = pMiniGames ? pMiniGames->GetDescriptor(ms_iCurrMiniGame) : TNULL;
  // StartLoading has already run, so the load screen must be taken down again before giving up.
  if (!pDescriptor)
  {
    TUtil::Log(TUtil::LogType_Warning, "AGameLoader: there is no mini-game %d to restart\n", ms_iCurrMiniGame);
    g_oLoadScreen.Reset();
    g_oLoadScreen.SetLoadingState(TFALSE, TTRUE);
    return;
  }
  // The cow tipping mini-game shows "bkg_Showdown" at level index 2 and its descriptor's picture
  // at the others. With neither, the name stays empty. TransitionToMiniGame chooses in the same
  // way, so a change belongs in both places.
  TPString8 oPicture;
  if (pDescriptor->m_szStateClass && strcmp(pDescriptor->m_szStateClass, kCowTippingState) == 0 && pMiniGames->GetLevelIndex() == 2)
    oPicture = AGUISlideshow::LocaliseName(TPString8("bkg_Showdown"));
  else if (pDescriptor->m_szLoadingPicture && pDescriptor->m_szLoadingPicture[0])
    oPicture = AGUISlideshow::LocaliseName(TPString8(pDescriptor->m_szLoadingPicture));
  SetPicture(oPicture);
  UpdateLoadScreen();
  const TPString8 oClass(pDescriptor->m_szStateClass ? pDescriptor->m_szStateClass : "");
  AGameStateController* pStates = Get<AGameStateController>();
  if (pStates) pStates->RecreateMiniGameState(oClass);
  SetRenderWorld(TTRUE);
  g_oLoadScreen.ResetIndicators(TFALSE);
  if (pStates && pDescriptor->m_szPictureName && pDescriptor->m_szPictureName[0])
    if (AGameState* pState = pStates->FindGameStateOnStack(oClass)) pStates->PushState(new AMiniGameInstructionState(pState));
  if (ASoundManager* pSound = Get<ASoundManager>()) pSound->Reset();
  if (AMusicManager* pMusic = Get<AMusicManager>()) pMusic->Reset();
}

// Undoes the switch to player set 1 made on entry and then picks the way out: the front end
// outside story mode, else the named state the mini-game was started from, or the main game.
void AGameLoader::LeaveMiniGame(TBOOL a_bNow)
{
  if (!a_bNow)
  {
    Trace("LeaveMiniGame (fade)");
    return FadeOutFirst(AGameStateController::FLAGS_IGNORE_INPUT);
  }
  Trace("LeaveMiniGame");
  g_oLoadScreen.StartLoading(100, TTRUE);
  if (APlayerManager* pPlayers = Get<APlayerManager>()) pPlayers->SetCurrentPlayerSet(0);
  if (!ms_bStoryMode)
  {
    DetachCameraHelpers();
    ReturnToFrontEnd(TNULL, TTRUE, TTRUE);
    return;
  }
  // Taken out and cleared first, because SetTransitionToGameState writes the member again from
  // what is on the stack. A mini-game started from AGopherShopGame goes back there; one started
  // from ASimState goes to the main game.
  const TClass* pPrevious = ms_pPrevGameStateClass;
  ms_pPrevGameStateClass = TNULL;
  if (pPrevious && !IsMainGameState(pPrevious->GetName()))
    SetTransitionToGameState(TPString8(pPrevious->GetName()), TTRUE);
  else
    SetTransitionToMainGame(TFALSE);
}

// Chooses where to go from the class noted when the sequence was asked for: none leads to the
// front end, the car chase to its mini-game, a main game state to the main game, and another name
// to that state.
void AGameLoader::LeaveScriptedSequence(TBOOL a_bNow)
{
  if (!a_bNow)
  {
    Trace("LeaveScriptedSequence (fade)");
    return FadeOutFirst(AGameStateController::FLAGS_IGNORE_INPUT | AGameStateController::FLAGS_LEAVE_SSEQ);
  }
  Trace("LeaveScriptedSequence");
  g_oLoadScreen.StartLoading(100, TTRUE);
  AGateManager* pGates = Get<AGateManager>();
  if (pGates && ms_iSequenceGateType != -1)
  {
    if (ms_bSequenceGateOpen)
      pGates->OpenGatesOfType(ms_iSequenceGateType, TFALSE);
    else
      pGates->CloseGatesOfType(ms_iSequenceGateType);
  }
  // The stack is emptied before the next request, so the sequence's own state is not on it when
  // the request notes a state to go back to.
  EmptyStack();

  const TClass* pPrevious = ms_pPrevGameStateClass;
  if (!pPrevious)
  {
    ReturnToFrontEnd(TNULL, TTRUE, TTRUE);
    return;
  }
  // A sequence shown in the middle of the car chase leads back into the current mini-game at level
  // index 5. The previous class is set after the request, which overwrites it, so that leaving the
  // chase later ends in the main game.
  if (strcmp(pPrevious->GetName(), "ACarChaseMiniGameState") == 0)
  {
    AMiniGameManager* pMiniGames = Get<AMiniGameManager>();
    if (pMiniGames) pMiniGames->SetLevelIndex(5);
    SetTransitionToMiniGame(pMiniGames ? pMiniGames->GetCurrentMiniGameID() : -1, TTRUE);
    ms_pPrevGameStateClass = TClass::Find(kSimState);
    return;
  }
  ms_pPrevGameStateClass = TNULL;
  if (!IsMainGameState(pPrevious->GetName()))
    SetTransitionToGameState(TPString8(pPrevious->GetName()), TTRUE);
  else
    SetTransitionToMainGame(TFALSE);
}

// Ends the running game: replays, main profile, persistent data and spawn data go back to their
// starting values, so what is to be kept must have been saved before this call.
void AGameLoader::ReturnToFrontEnd(const char* a_szState, TBOOL a_bResetMiniGamePlayers, TBOOL a_bNow)
{
  if (!a_bNow)
  {
    Trace("ReturnToFrontEnd (fade)");
    return FadeOutFirst(AGameStateController::FLAGS_IGNORE_INPUT | AGameStateController::FLAGS_RETURN_TO_FRONTEND);
  }
  Trace("ReturnToFrontEnd");
  BeginRequest();
  if (APlayerProfileManager* pProfiles = Get<APlayerProfileManager>()) pProfiles->GetMainProfile()->Reset();
  AReplayManager* pReplays = Get<AReplayManager>();
  if (pReplays) pReplays->ResetReplays();
  ms_bReturningToFrontEnd = TTRUE;
  EmptyStack();
  // Set 1 holds the mini-game players. Callers that want the same players for another round pass
  // TFALSE.
  if (a_bResetMiniGamePlayers)
    if (APlayerManager* pPlayers = Get<APlayerManager>())
      if (APlayerSet* pSet = pPlayers->GetPlayerSet(1)) pSet->Reset();
  if (pReplays) pReplays->ClearCurrentReplay();
  if (ASimPersistData* pPersist = Get<ASimPersistData>()) pPersist->ResetForNewGame();
  if (AAnimalPopulationManager* pPopulation = Get<AAnimalPopulationManager>()) pPopulation->LoadSpawnData();
  if (AInteractionManager* pInteractions = Get<AInteractionManager>()) pInteractions->ClearRequirementOverrides();
  SetWeather(TTRUE);
  ChangePhaseOfDay(0);
  ms_bPlaceAtStartGoal = TFALSE;
  ms_bSimBikeStored = TFALSE;
  // From here on the next TransitionToMainGame counts as a new game unless a saved one is being
  // loaded.
  ms_bStoryMode = TFALSE;
  ms_bWasBarnExploreMiniGame = TFALSE;
  // Names a state for TransitionToFrontEnd to push above the menu. Null leaves ms_strGameState as
  // it is.
  if (a_szState) ms_strGameState = TPString8(a_szState);
}

// The transition task

TBOOL AGameLoader::UpdateTransitionTask()
{
  // A flag is cleared after its transition has returned true, so one that returns false is run
  // again on the next call. The return value tells the caller whether everything asked for is
  // done.
  if (ms_bTransitionToMainGame)
  {
    ms_bTransitionResult = TransitionToMainGame();
    if (!ms_bTransitionResult) return TFALSE;
    ms_bTransitionToMainGame = TFALSE;
  }
  else if (ms_bTransitionToMiniGame)
  {
    // This branch returns without the shared clean-up at the end: TransitionToMiniGame takes the
    // load screen down itself, or leaves it in its loading state below the instructions. If the
    // mini-game could not start, the return value is false and the front end is entered on the
    // next call.
    ms_bTransitionResult = TransitionToMiniGame();
    if (!ms_bTransitionResult) return TFALSE;
    ms_bTransitionToMiniGame = TFALSE;
    // A mini-game that could not start has asked for the front end.
    return !ms_bReturningToFrontEnd;
  }
  else if (ms_bTransitionToGameState)
  {
    ms_bTransitionResult = TransitionToGameState();
    if (!ms_bTransitionResult) return TFALSE;
    ms_bTransitionToGameState = TFALSE;
  }
  else if (ms_bReturningToFrontEnd || ms_iScriptedSequence != -1)
  {
    // The front end goes before a sequence. The sequence index is not cleared afterwards, since
    // ReleaseSequencePack needs it to name the pack; calling this again while a sequence plays,
    // with no other request, would start that sequence over.
    ms_bTransitionResult = ms_bReturningToFrontEnd ? TransitionToFrontEnd() : TransitionToScriptedSequence();
    if (!ms_bTransitionResult) return TFALSE;
    ms_bReturningToFrontEnd = TFALSE;
  }
  else
  {
    // With nothing pending, the terrain that is now current gets its callbacks. They are set on
    // the terrain object, so a new terrain needs them set again.
    if (ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton())
    {
      pTerrain->SetCollisionModelLoadCallback(&OnCollisionModelLoaded);
      pTerrain->SetOnVISGroupChangedCallback(&OnVISGroupChanged);
      Debug_VerifyModelsInAssetPack(AAssetLoader::GetAssetKVZ(AAssetType_Library));
    }
    return ms_bTransitionResult;
  }
  g_oLoadScreen.Reset();
  g_oLoadScreen.SetLoadingState(TFALSE, TTRUE);
  return TTRUE;
}

// Hands the model to the interior networks, the state on top of the stack and the shadows, in that
// order. Without a terrain the section index is -1, and the state is given a null section.
void AGameLoader::OnCollisionModelLoaded(ATerrainInterface::ModelNode* a_pNode)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  const TINT32 iSection = pTerrain ? pTerrain->GetCollisionModelSectionIndex(a_pNode) : -1;
  if (AInteriorNetworkManager* pNetworks = Get<AInteriorNetworkManager>()) pNetworks->OnCollisionModelLoaded(a_pNode, iSection);
  AGameStateController* pStates = Get<AGameStateController>();
  if (pStates && pStates->GetNumStates() > 0)
    pStates->GetCurrentState()->OnCollisionModelLoaded(a_pNode, pTerrain && iSection >= 0 ? pTerrain->GetSection(iSection) : TNULL);
  if (AShadowManager* pShadows = Get<AShadowManager>()) pShadows->OnCollisionModelLoaded(a_pNode, iSection);
}

// The effects get -1 when there is no new section; the state on top gets both pointers as they
// came, so it has to cope with null.
void AGameLoader::OnVISGroupChanged(ATerrainSection* a_pNewSection, ATerrainSection* a_pOldSection)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (AGameTimeFXManager* pEffects = Get<AGameTimeFXManager>())
    pEffects->UpdateAreaEffects(pTerrain && a_pNewSection ? pTerrain->GetSectionIndex(a_pNewSection) : -1);
  AGameStateController* pStates = Get<AGameStateController>();
  if (pStates && pStates->GetNumStates() > 0) pStates->GetCurrentState()->OnVISGroupChanged(a_pNewSection, a_pOldSection);
}

void AGameLoader::Debug_VerifyModelsInAssetPack(TKVZ*)
{
  // Nothing to report: a skeleton without its model is found when the model
  // is asked for.
}

// Writes four values, so a_pOut needs room for that many: gender, costume, act and picture mask.
// LoadSavedGame reads them back by the same positions 0 to 3, and the two must change together.
TBOOL AGameLoader::SaveProgressInfo(TINT32* a_pOut)
{
  if (!a_pOut) return TFALSE;
  APlayerProfileManager* pProfiles = Get<APlayerProfileManager>();
  ASimPersistData* pPersist = Get<ASimPersistData>();
  a_pOut[0] = pProfiles ? pProfiles->GetMainGender() : 0;
  a_pOut[1] = pProfiles ? pProfiles->GetMainCostume() : 0;
  a_pOut[2] = pPersist ? pPersist->GetAct() : 0;
  a_pOut[3] = TINT32(ms_uiSimLoadingPictures);
  return TTRUE;
}

// The main game

TBOOL AGameLoader::TransitionToMainGame()
{
  Trace("TransitionToMainGame");
  // 1. Teardown.
  ms_pPrevGameStateClass = TNULL;
  // The states go first, while the level, instances and units they work with still exist.
  EmptyStack();
  UpdateHUD();
  StopMusic();
  ResetSound();
  StopBoneCameraHelper(TTRUE);
  DestroyLevel();
  ResetInstances();
  ResetGameSystem();
  // Comes after the terrain, instances and units have let go of their resources, so that the
  // memory is free before the next pack is loaded.
  FlushDyingResources();
  DeleteAniEffectManager();
  DeactivateRegrowth();
  UpdateLoadScreen();

  // 2. The pack left behind.
  if (ms_bMiniGameLoaded)
  {
    ReleaseMiniGamePack();
  }
  else if (ms_bGameStateLibraryLoaded)
  {
    UpdateLoadScreen();
    // Must stand before the release, which empties ms_strGameState.
    ms_bWasBarnExploreMiniGame = ms_strGameState == TPString8(kBarnExploreState);
    ReleaseGameStatePack();
  }
  else if (ms_iScriptedSequence == -1)
  {
    // No loaded flag and no sequence: the game comes from the front end.
    DestroyPack(kFrontEndLibrary);
  }
  else
  {
    ReleaseSequencePack();
  }

  // 3, 4. The main game's pack, collision and instances.
  SetRandomSimLoadingPicture();
  Trace("LoadAssetPack lib_maingame");
  AAssetLoader::LoadAssetPackOfLibrary(kGameLoaderMainGameLibrary, TTRUE);
  UpdateLoadScreen();
  SetupInstanceSet(0);
  if (ARegrowthManager* pRegrowth = Get<ARegrowthManager>())
  {
    // The regrowth models are brought in before the instance manager loads its own set.
    pRegrowth->Activate(TTRUE);
    pRegrowth->LoadModels();
    pRegrowth->SetInUse(TTRUE);
  }
  if (AInstanceManager* pInstances = Get<AInstanceManager>())
  {
    Trace("LoadInstanceModels 0");
    const InstanceSetInfo& rSet = ms_aInstanceSets[0];
    // The set's one flag fills both of the boolean arguments, and the last value is 720 for this
    // set against 4000 for the big world.
    pInstances->LoadModels(0, rSet.m_iNumIds, rSet.m_piIds, rSet.m_iFlag != 0, rSet.m_iFlag != 0, rSet.m_iValue);
  }
  FlushDyingResources();

  // 5. The terrain.
  Terrain_SetMainGame(TTRUE, ms_iMainGameStartSection, TFALSE);
  Terrain_Load();

  // 6. Assets.
  CreateAniEffectManager();
  SetGameSystemMode(1);
  Trace("CreateAssets lib_maingame");
  AAssetLoader::CreateAssetsFromLibrary(kGameLoaderMainGameLibrary);

  // 7. Bikes.
  if (ABikeManager* pBikes = Get<ABikeManager>())
  {
    Trace("Bikes");
    // Bike types 0 to 4 have their saved values at 309 to 313, and a value above 0 gives the
    // player that bike. The flags have to be set before LoadCurrentBikeLibrary is called below.
    for (TINT32 iType = 0; iType <= 4; iType++)
      if (AGopherShopInterface::HasSavedValue(309 + iType) > 0) pBikes->SetBikeFlags(ABikeManager::GetBikeTypeFlag(iType), TTRUE);
    pBikes->LoadCurrentBikeLibrary();
  }
  AModelLoader::UpdateMaterials();
  if (AInteriorNetworkManager* pNetworks = Get<AInteriorNetworkManager>()) pNetworks->SetCurrentNetwork("park2");
  UpdateLoadScreen();

  // 8. The world's managers and the player.
  CreateGateManager();
  if (ATreasureManager* pTreasure = Get<ATreasureManager>()) pTreasure->Activate();
  if (ASimpleProjectileManager* pProjectiles = Get<ASimpleProjectileManager>())
  {
    pProjectiles->CreatePool(2, 10);
    pProjectiles->CreatePool(0, 25);
  }
  if (AGameTimeFXManager* pEffects = Get<AGameTimeFXManager>()) pEffects->ClearOverrideFX();
  if (AWeatherManager* pWeather = Get<AWeatherManager>()) pWeather->SetLocked(TFALSE);
  ChangePhaseOfDay(0);
  // The player has to exist before the world is loaded: RestoreLostSunglasses looks for that
  // unit's inventory, and the start goal moves that unit.
  SpawnSimPlayer();
  AHackedQuickSave* pQuickSave = Get<AHackedQuickSave>();
  Trace("LoadDayState");
  if (pQuickSave) pQuickSave->LoadDayState();

  // 9. Coming back, or a saved game; else a new game.
  AAnimalPopulationManager* pPopulation = Get<AAnimalPopulationManager>();
  AGameTimeManager* pTime = Get<AGameTimeManager>();
  // Population 6 is for the night and 5 for the day, which is also used when there is no time
  // manager.
  const TINT32 iPopulation = pTime && pTime->IsItNight() ? 6 : 5;
  AQuestManager* pQuests = Get<AQuestManager>();
  if (ms_bStoryMode || ms_bLoadingSavedGame)
  {
    Trace("LoadWorld");
    if (pQuickSave) pQuickSave->LoadWorld();
    // The world just loaded brought the main profile's three honey values with it; they are copied
    // into the replay once, and the flag comes down so that later returns leave the replay alone.
    if (ms_bHoneyReplaysChanged)
    {
      APlayerProfileManager* pProfiles = Get<APlayerProfileManager>();
      AReplayManager* pReplays = Get<AReplayManager>();
      if (pProfiles && pReplays)
      {
        APlayerSimProfile* pProfile = pProfiles->GetMainProfile();
        pReplays->SetReplayValues(TPString8(kHoneyReplay), pProfile->GetHoneyReplay(0), pProfile->GetHoneyReplay(1), pProfile->GetHoneyReplay(2));
      }
      ms_bHoneyReplaysChanged = TFALSE;
    }
    TRACEF("Populate %d", iPopulation);
    if (pPopulation) pPopulation->Populate(iPopulation, TFALSE);
    // Asks whether a quest is complete, and so has to wait until LoadWorld has restored the
    // quests.
    RestoreLostSunglasses();
    // A saved game starts at the fixed goal. Coming back from a mini-game or a state, the player
    // is placed only if SetPlayerStartGoal was called in the meantime.
    if (ms_bLoadingSavedGame)
    {
      ms_strPlayerStartGoal = TPString8(kGameLoaderPlayerStartGoal);
      ms_bPlaceAtStartGoal = TTRUE;
    }
    APlayerProgress* pProgress = Get<APlayerProgress>();
    // In a slot marked as hero, the quests of act 3, tier 16 are removed after each load.
    APlayerProgress::SaveSlot* pSlot = pProgress ? pProgress->GetCurrentSlot() : TNULL;
    if (pSlot && (pSlot->m_uiFlags & APlayerProgress::SLOTFLAG_HERO) && pQuests && pQuests->GetAct() == 3 && pQuests->GetTier() == 16)
      pQuests->RemoveQuestsOfCurrentTier();
  }
  else
  {
    Trace("NewGame");
    ms_strPlayerStartGoal = TPString8(kGameLoaderPlayerStartGoal);
    ms_bPlaceAtStartGoal = TTRUE;
    // Asks whether a particular point of the story was requested. If so, the quest manager already
    // stands there and the animals are matched to it below; if not, the game begins at
    // SetQuestTier(1, 1, 0).
    const TBOOL bApplied = Dev_ApplyStoryRequest();
    if (bApplied && ms_iScriptedSequence != -1)
    {
      Dev_HandOverTierSequence(ms_iScriptedSequence, ms_pPrevGameStateClass, ms_strPlayerStartGoal);
      // The sequence has been handed over along with the state and goal, so the index is cleared;
      // left set, it would look like a pending request to UpdateTransitionTask.
      ms_iScriptedSequence = -1;
      ms_iLastScriptedSequence = -1;
    }
    TRACEF("Populate %d", iPopulation);
    if (pPopulation) pPopulation->Populate(iPopulation, TFALSE);
    if (bApplied)
    {
      if (pPopulation && pQuests) pPopulation->SetQuestTier(pQuests->GetAbsQuestTier(pQuests->GetAct(), pQuests->GetTier()), TFALSE, 0);
      // Runs after the quest tier has been passed to the population, so units marked by that step
      // are gone before play starts.
      if (AUnitManager* pUnits = Get<AUnitManager>()) pUnits->DeleteMarkedUnits();
    }
    else if (pQuests)
    {
      pQuests->SetQuestTier(1, 1, 0);
    }
    Dev_FinishStoryRequest();
    if (pTime) pTime->SetTime(10u, 0u, 0u, TFALSE, TTRUE);
  }

  // 10, 11.
  PopGameTime();
  // The player was spawned at the origin and may have been moved by the saved world since; the
  // warp comes last so that the goal wins.
  if (ms_bPlaceAtStartGoal) PlacePlayerAtStartGoal();

  // 12. The play state.
  SetCameraFOV(ACamera::sm_fCurrentFOV);
  SetRenderWorld(TTRUE);
  ms_bMainGameLoaded = TTRUE;
  AGameState* pState = nullptr;
  // The state is made from its class name, so this file needs no header for it. If the class is
  // not found, the transition still ends with everything loaded but no play state.
  if (TClass* pClass = TClass::Find(kSimState, &TGetClass(AGameState))) pState = static_cast<AGameState*>(pClass->CreateObject());
  AGameStateController* pStates = Get<AGameStateController>();
  if (pState && pStates)
  {
    Trace("PushState ASimState");
    pStates->PushState(pState);
  }
  else if (pState)
  {
    // Without a controller to take the state it is deleted here, and the null pointer keeps
    // OnLoaded below from being called on it.
    pState->Delete();
    pState = TNULL;
  }
  StartMusic();
  // Both flags change only now because the steps above read them: story mode going up any earlier
  // would make a new game look like a return.
  ms_bLoadingSavedGame = TFALSE;
  ms_bStoryMode = TTRUE;
  // Pushing the state may have put another one above it; OnLoaded is called only if it is still on
  // top.
  if (pState && pStates && pStates->GetCurrentState() == pState) pState->OnLoaded();
  if (ASimPersistData* pPersist = Get<ASimPersistData>()) pPersist->SetFlags(ASimPersistData::FLAG_FIRST_DAY);
  g_oLoadScreen.ResetIndicators(TTRUE);
  return TTRUE;
}

// Gives the sunglasses back to a player who finished the quest but no longer has them. It runs on
// each return to the main game, so the search before the add is what prevents a second pair.
void AGameLoader::RestoreLostSunglasses()
{
  AQuestManager* pQuests = Get<AQuestManager>();
  if (!pQuests || !pQuests->IsQuestComplete(kSunglassesQuest)) return;
  APlayerManager* pPlayers = Get<APlayerManager>();
  APlayerSet* pSet = pPlayers ? pPlayers->GetPlayerSet(0) : TNULL;
  AUnit* pPlayer = pSet ? pSet->GetHumanPlayerUnit(0) : TNULL;
  AInventoryComponentInterface* pInventory = AInventoryComponentInterface::FindInventoryComponent(pPlayer);
  if (!pInventory) return;
  const TPString8 oSunglasses(kSunglasses);
  if (pInventory->FindItemByTypeName(oSunglasses)) return;
  pInventory->AddItemByName(oSunglasses, 1);
  TUtil::Log(TUtil::LogType_Info, "The lost sunglasses are back in the inventory\n");
}

// A mini-game

TBOOL AGameLoader::TransitionToMiniGame()
{
  TRACEF("TransitionToMiniGame %d", ms_iCurrMiniGame);
  AMiniGameManager* pMiniGames = Get<AMiniGameManager>();
  const AMiniGameManager::Descriptor* pDescriptor = pMiniGames ? pMiniGames->GetDescriptor(ms_iCurrMiniGame) : TNULL;
  if (!pDescriptor)
  {
    // A mini-game nobody registered: the game goes back to the front end.
    TUtil::Log(TUtil::LogType_Warning, "AGameLoader: there is no mini-game %d\n", ms_iCurrMiniGame);
    // ReturnToFrontEnd raises its own flag, and returning TTRUE lets UpdateTransitionTask clear
    // the mini-game's. The front end is then entered on the next call.
    ms_iCurrMiniGame = -1;
    ReturnToFrontEnd(TNULL, TTRUE, TTRUE);
    return TTRUE;
  }

  // 1, 2.
  if (AGameTimeFXManager* pEffects = Get<AGameTimeFXManager>()) pEffects->ReleaseOverrideResources();
  ms_bWasBarnExploreMiniGame = ms_strGameState == TPString8(kBarnExploreState);
  // Saves while the stack and the level are still there. When a sequence comes in between it is
  // skipped: the sequence's transition saved before tearing the main game down, and what is loaded
  // now is not worth keeping.
  if (ms_bStoryMode && ms_iScriptedSequence == -1)
  {
    if (APlayerProfileManager* pProfiles = Get<APlayerProfileManager>()) pProfiles->GetMainProfile()->StoreQuestTier();
    // Coming from the main game the whole world is saved; coming from a named state, the day and
    // the profile.
    KeepQuickSave(!ms_bGameStateLibraryLoaded);
    pMiniGames->ClearCurrentMiniGame();
    UpdateLoadScreen();
  }

  // 3. Teardown.
  EmptyStack();
  UpdateHUD();
  StopMusic();
  ResetSound();
  UpdateLoadScreen();
  DestroyLevel();
  ResetInstances();
  FlushDyingResources();
  DeleteAniEffectManager();
  DeactivateRegrowth();
  ResetGameSystem();
  StopBoneCameraHelper(TFALSE);
  UpdateLoadScreen();

  // 4. The pack left behind.
  if (ms_bStoryMode)
  {
    if (!ms_bGameStateLibraryLoaded)
    {
      if (ms_iScriptedSequence == -1)
        ReleaseMainGamePack();
      else
        ReleaseSequencePack();
    }
    else
    {
      // The mini-game was started from a named state, whose name is still in ms_strGameState.
      ReleaseGameStatePack();
    }
  }
  else if (ms_iScriptedSequence != -1)
  {
    ReleaseSequencePack();
  }
  else
  {
    DestroyPack(kFrontEndLibrary);
    FlushDyingResources();
    FlushDyingResources();
  }

  // 5. The picture.
  TPString8 oPicture;
  if (pDescriptor->m_szStateClass && strcmp(pDescriptor->m_szStateClass, kCowTippingState) == 0 && pMiniGames->GetLevelIndex() == 2)
    oPicture = AGUISlideshow::LocaliseName(TPString8("bkg_Showdown"));
  else if (pDescriptor->m_szLoadingPicture && pDescriptor->m_szLoadingPicture[0])
    oPicture = AGUISlideshow::LocaliseName(TPString8(pDescriptor->m_szLoadingPicture));
  SetPicture(oPicture);

  // 6.
  pMiniGames->SetCurrentMiniGame(ms_iCurrMiniGame);
  PushGameTime();
  // Mini-games play with set 1; LeaveMiniGame and SpawnSimPlayer switch back to set 0.
  if (APlayerManager* pPlayers = Get<APlayerManager>()) pPlayers->SetCurrentPlayerSet(1);
  UpdateLoadScreen();
  SetGameSystemMode(2);

  // 7, 8. The mini-game's pack.
  const char* szLibrary = pMiniGames->GetMiniGameLibraryName(ms_iCurrMiniGame);
  TRACEF("LoadAssetPack %s", szLibrary);
  AAssetLoader::LoadAssetPackOfLibrary(szLibrary, TTRUE);
  UpdateLoadScreen();
  // The collision set-up gets the number as it stands, while the models below are loaded only for
  // a number that has a row in ms_aInstanceSets.
  SetupInstanceSet(pDescriptor->m_iInstanceSet);
  if (pDescriptor->m_iInstanceSet >= 0 && pDescriptor->m_iInstanceSet < NUM_INSTANCE_SETS)
  {
    // Bit value 2 of the descriptor's flags asks for regrowth, and bit value 1, tested further
    // down, for a gate manager.
    if (pDescriptor->m_uiFlags & 2)
      if (ARegrowthManager* pRegrowth = Get<ARegrowthManager>())
      {
        pRegrowth->Activate(TTRUE);
        pRegrowth->LoadModels();
      }
    if (AInstanceManager* pInstances = Get<AInstanceManager>())
    {
      const InstanceSetInfo& rSet = ms_aInstanceSets[pDescriptor->m_iInstanceSet];
      pInstances->LoadModels(pDescriptor->m_iInstanceSet, rSet.m_iNumIds, rSet.m_piIds, rSet.m_iFlag != 0, rSet.m_iFlag != 0, rSet.m_iValue);
    }
  }
  TRACEF("CreateAssets %s", szLibrary);
  AAssetLoader::CreateAssetsFromLibrary(szLibrary);
  LoadMusicSamples();
  UpdateLoadScreen();

  // 9. The mini-game's state.
  AGameState* pState = TNULL;
  // A missing class name or an unknown class leaves pState null. The steps below allow for that:
  // the pack stays loaded, nothing is pushed and the field of view is not changed.
  if (TClass* pClass = pDescriptor->m_szStateClass ? TClass::Find(pDescriptor->m_szStateClass, &TGetClass(AGameState)) : TNULL)
    pState = static_cast<AGameState*>(pClass->CreateObject());
  AGameStateController* pStates = Get<AGameStateController>();
  if (pState && pStates)
  {
    TRACEF("PushState %s", pDescriptor->m_szStateClass);
    pStates->PushState(pState);
  }
  else if (pState)
  {
    pState->Delete();
    pState = TNULL;
  }
  UpdateLoadScreen();
  // Set even when no state could be made, because the pack is in memory and the next transition
  // has to release it.
  ms_bMiniGameLoaded = TTRUE;

  // 10. Gates.
  if ((pDescriptor->m_uiFlags & 1) && !Get<AGateManager>()) CreateGateManager();
  // Opens the gates for the bike race by level index: types 3, 1 and 2 at index 2, types 6 and 2
  // at 3, type 7 at 4, and types 3, 6, 7 and 1 at 5. Other levels leave the gates as they are. The
  // teardown deleted the former manager, so this needs one made since.
  if (AGateManager* pGates = Get<AGateManager>(); pGates && pDescriptor->m_szStateClass && strcmp(pDescriptor->m_szStateClass, "ABikeRaceMicroGame") == 0)
  {
    switch (pMiniGames->GetLevelIndex())
    {
      case 2:
        for (TINT32 iType : {3, 1, 2}) pGates->OpenGatesOfType(iType, TFALSE);
        // Gate 3 of type 3 stays shut: with no gates placed yet, only the
        // type is known.
        break;
      case 3:
        for (TINT32 iType : {6, 2}) pGates->OpenGatesOfType(iType, TFALSE);
        break;
      case 4: pGates->OpenGatesOfType(7, TFALSE); break;
      case 5:
        for (TINT32 iType : {3, 6, 7, 1}) pGates->OpenGatesOfType(iType, TFALSE);
        break;
      default: break;
    }
  }

  // 11 to 13.
  if (pState) SetCameraFOV(pState->GetFOV());
  SetRenderWorld(TTRUE);
  // Without a picture for the instructions the load screen is taken down here. With one, the
  // instruction state goes on top of the mini-game and the loading state is left on.
  if (!pDescriptor->m_szPictureName || !pDescriptor->m_szPictureName[0] || !pState || !pStates)
  {
    g_oLoadScreen.Reset();
    g_oLoadScreen.SetLoadingState(TFALSE, TTRUE);
  }
  else
  {
    Trace("PushState AMiniGameInstructionState");
    pStates->PushState(new AMiniGameInstructionState(pState));
  }
  g_oLoadScreen.ResetIndicators(TTRUE);
  if (AWeatherManager* pWeather = Get<AWeatherManager>()) pWeather->SetLocked(TFALSE);
  return TTRUE;
}

// A named game state

TBOOL AGameLoader::TransitionToGameState()
{
  // The saving comes before the stack is emptied: the whole world when the main game is loaded,
  // the day and profile when another named state is.
  TRACEF("TransitionToGameState %s", ms_strGameState.GetCString());
  // 1.
  if (ms_bMainGameLoaded)
    KeepQuickSave(TTRUE);
  else if (ms_bGameStateLibraryLoaded)
    KeepQuickSave(TFALSE);

  // 2.
  EmptyStack();
  UpdateHUD();
  StopMusic();
  ResetSound();
  UpdateLoadScreen();
  DestroyLevel();
  UpdateLoadScreen();
  ResetInstances();
  UpdateLoadScreen();
  DeleteAniEffectManager();
  DeactivateRegrowth();
  UpdateLoadScreen();
  ResetGameSystem();
  FlushDyingResources();
  UpdateLoadScreen();

  // 3. The pack left behind.
  if (ms_bMiniGameLoaded)
  {
    ReleaseMiniGamePack();
  }
  else if (ms_bMainGameLoaded)
  {
    ReleaseMainGamePack();
  }
  else if (ms_bStoryMode && ms_bGameStateLibraryLoaded)
  {
    // One named state follows another: ms_strGameState already holds the new name, so the old pack
    // is found by the previous state's class name. This works because a named state's library is
    // called after its class. With no class noted, no pack is destroyed.
    const TPString8 oPrevious = ms_pPrevGameStateClass ? GetPrevGameStateName() : TPString8();
    if (!oPrevious.IsEmpty()) DestroyPack(oPrevious.GetCString());
  }
  else if (ms_iScriptedSequence == -1)
  {
    DestroyPack(kFrontEndLibrary);
  }
  else
  {
    ReleaseSequencePack();
  }

  // 4. The picture.
  const char* szName = ms_strGameState.GetCString();
  if (strcmp(szName, kGopherShopState) == 0)
    SetPicture(AGUISlideshow::LocaliseName(TPString8("bkg_SIM_gopher")));
  else if (strcmp(szName, kCookingState) == 0)
    SetPicture(AGUISlideshow::LocaliseName(TPString8("bkg_SIM_recipe")));
  else
    SetRandomSimLoadingPicture();

  // 5.
  TRACEF("LoadAssetPack %s", szName);
  AAssetLoader::LoadAssetPackOfLibrary(szName, TTRUE);
  UpdateLoadScreen();
  SetupInstanceSet(0);
  UpdateLoadScreen();
  // The cooking game, the gopher shop and the end of the game do without the models of set 0.
  // These names are compared without regard to case, unlike those for the picture above.
  if (T2String8::CompareNoCase(szName, kCookingState, -1) != 0 && T2String8::CompareNoCase(szName, kGopherShopState, -1) != 0 &&
      T2String8::CompareNoCase(szName, kEndGameState, -1) != 0)
  {
    if (AInstanceManager* pInstances = Get<AInstanceManager>())
    {
      const InstanceSetInfo& rSet = ms_aInstanceSets[0];
      pInstances->LoadModels(0, rSet.m_iNumIds, rSet.m_piIds, rSet.m_iFlag != 0, rSet.m_iFlag != 0, rSet.m_iValue);
    }
    UpdateLoadScreen();
  }

  // 6.
  CreateAniEffectManager();
  const TBOOL bBarnExplore = ms_strGameState == TPString8(kBarnExploreState);
  // Raised before the state is made and pushed, so that a player spawned from then on through
  // SpawnSimPlayer gets the barn variants.
  if (bBarnExplore) ms_bBarnExploreMiniGame = TTRUE;
  TRACEF("CreateAssets %s", szName);
  AAssetLoader::CreateAssetsFromLibrary(szName);
  LoadMusicSamples();
  UpdateLoadScreen();
  if (bBarnExplore)
    if (ARegrowthManager* pRegrowth = Get<ARegrowthManager>())
    {
      pRegrowth->Activate(TTRUE);
      pRegrowth->LoadModels();
      UpdateLoadScreen();
    }

  // 7. The state, with the quick save around its push.
  SetCameraFOV(ACamera::sm_fCurrentFOV);
  SetGameSystemMode(1);
  AGameState* pState = TNULL;
  if (TClass* pClass = TClass::Find(szName, &TGetClass(AGameState))) pState = static_cast<AGameState*>(pClass->CreateObject());
  // The transition is carried through even so, ending with the pack loaded and no state pushed.
  if (!pState) TUtil::Log(TUtil::LogType_Warning, "AGameLoader: there is no game state '%s'\n", szName);
  AHackedQuickSave* pQuickSave = Get<AHackedQuickSave>();
  Trace("LoadDayState");
  if (pQuickSave) pQuickSave->LoadDayState();
  UpdateLoadScreen();
  AGameStateController* pStates = Get<AGameStateController>();
  if (pState && pStates)
  {
    TRACEF("PushState %s", szName);
    pStates->PushState(pState);
  }
  else if (pState)
  {
    pState->Delete();
    pState = TNULL;
  }
  UpdateLoadScreen();
  Trace("LoadProfileState");
  // Waits until the state has been pushed, while the day was restored before the state was made.
  // Keep the two on their own sides of the push.
  if (pQuickSave) pQuickSave->LoadProfileState();
  UpdateLoadScreen();

  // 8, 9.
  if (pState && pState->ShouldPlacePlayerAtStartGoal() && ms_bPlaceAtStartGoal) PlacePlayerAtStartGoal();
  // OnLoaded comes after the quick save and the placing of the player, so the state finds both
  // done. It is skipped if another state has gone on top.
  if (pState && pStates && pStates->GetCurrentState() == pState) pState->OnLoaded();
  UpdateLoadScreen();
  // Goes up late because until the old pack was released it spoke of the state being left.
  ms_bGameStateLibraryLoaded = TTRUE;
  ms_bLoadingSavedGame = TFALSE;
  SetRenderWorld(TTRUE);
  if (AWeatherManager* pWeather = Get<AWeatherManager>()) pWeather->SetLocked(TFALSE);
  StartMusic();
  g_oLoadScreen.ResetIndicators(TTRUE);
  return TTRUE;
}

// A scripted sequence

TBOOL AGameLoader::TransitionToScriptedSequence()
{
  TRACEF("TransitionToScriptedSequence %d", ms_iScriptedSequence);
  // Guards the table lookup below. Clearing the index is needed as well, since
  // UpdateTransitionTask would run this again for a value other than -1.
  if (ms_iScriptedSequence < 0 || ms_iScriptedSequence >= NUM_SCRIPTED_SEQUENCES)
  {
    ms_iScriptedSequence = -1;
    return TTRUE;
  }
  const ScriptedSequenceInfo& rRow = ms_aScriptedSequences[ms_iScriptedSequence];
  char szLibrary[128];
  snprintf(szLibrary, sizeof(szLibrary), "%s%s", kSequenceFolder, rRow.m_szLibrary);

  // 1 to 3.
  EmptyStack();
  UpdateHUD();
  UpdateLoadScreen();
  StopMusic();
  ResetSound();
  UpdateLoadScreen();
  // After a mini-game there is nothing new to save here: its own transition saved before it began,
  // and saving now would overwrite that with a world already torn down.
  if (ms_bStoryMode && !ms_bMiniGameLoaded)
  {
    KeepQuickSave(!ms_bGameStateLibraryLoaded);
    if (AMiniGameManager* pMiniGames = Get<AMiniGameManager>()) pMiniGames->ClearCurrentMiniGame();
    UpdateLoadScreen();
  }
  DestroyLevel();
  UpdateLoadScreen();
  ResetInstances();
  UpdateLoadScreen();
  FlushDyingResources();
  DeleteAniEffectManager();
  UpdateLoadScreen();
  DeactivateRegrowth();
  UpdateLoadScreen();
  ResetGameSystem();
  UpdateLoadScreen();
  StopBoneCameraHelper(TFALSE);
  UpdateLoadScreen();

  // 4. The pack left behind; the main game counts as loaded all the same.
  if (ms_bMiniGameLoaded)
  {
    ReleaseMiniGamePack();
  }
  else if (ms_bStoryMode)
  {
    if (!ms_bGameStateLibraryLoaded)
    {
      // Done step by step and not through ReleaseMainGamePack, which would also clear
      // ms_bMainGameLoaded.
      DeactivateTreasure();
      DestroyPack(kGameLoaderMainGameLibrary);
    }
    else
    {
      ReleaseGameStatePack();
    }
  }
  else if (!ms_bGameStateLibraryLoaded)
  {
    DestroyPack(kFrontEndLibrary);
    FlushDyingResources();
    FlushDyingResources();
  }

  // 5.
  TRACEF("LoadAssetPack %s", szLibrary);
  AAssetLoader::LoadAssetPackOfLibrary(szLibrary, TTRUE);
  UpdateLoadScreen();
  SetupInstanceSet(rRow.m_iInstanceSet);
  UpdateLoadScreen();
  if (AInstanceManager* pInstances = Get<AInstanceManager>(); pInstances && rRow.m_iInstanceSet >= 0 && rRow.m_iInstanceSet < NUM_INSTANCE_SETS)
  {
    const InstanceSetInfo& rSet = ms_aInstanceSets[rRow.m_iInstanceSet];
    pInstances->LoadModels(rRow.m_iInstanceSet, rSet.m_iNumIds, rSet.m_piIds, rSet.m_iFlag != 0, rSet.m_iFlag != 0, rSet.m_iValue);
  }
  UpdateLoadScreen();

  // 6. The terrain, held at its "Dummy" section.
  Terrain_Set(rRow.m_iTerrain, TTRUE, TTRUE, 0, 0, 0, -1);
  if (ATerrainInterface* pTerrain = ms_pTerrain; pTerrain && pTerrain->GetNumSections() > 0)
  {
    // A terrain without a "Dummy" section is held at section 0. The terrain was set without
    // waiting, so that the section can be forced before Terrain_Load starts to wait.
    const TINT32 iDummy = pTerrain->GetSectionIndex("Dummy");
    const TINT32 iSection = iDummy >= 0 ? iDummy : 0;
    pTerrain->ForceSection(iSection, TFALSE);
    ms_iForcedVISGroup = iSection;
    // Row 5, SS06_story, also installs its own callback for the current group. The number it goes
    // with is set back to -1 as soon as the load is over.
    if (ms_iScriptedSequence == 5) pTerrain->SetGetCurrentVISGroupCallback(&GetForcedVISGroup);
  }
  Terrain_Load();
  if (ms_iScriptedSequence == 5) ms_iForcedVISGroup = -1;

  // 7.
  PushGameTime();
  UpdateLoadScreen();
  TRACEF("CreateAssets %s", szLibrary);
  AAssetLoader::CreateAssetsFromLibrary(szLibrary);
  UpdateLoadScreen();

  // 8. The time of day.
  TBOOL bOverride = TFALSE;
  if (AGameTimeFXManager* pEffects = Get<AGameTimeFXManager>(); pEffects && rRow.m_iEffectColumn != -1)
  {
    // The table gives column before row, while GetSettings takes the row first. SS05_story has
    // column 4 and row 2, hence GetSettings(2, 4). The state is told through bOverride that an
    // effect was set.
    pEffects->SetOverrideFX(pEffects->GetSettings(rRow.m_iEffectRow, rRow.m_iEffectColumn));
    bOverride = TTRUE;
  }

  // 9. Gates.
  ms_iSequenceGateType = -1;
  if (AGateManager* pGates = Get<AGateManager>(); pGates && rRow.m_iGateType != -1)
  {
    if (rRow.m_uiRememberGate)
    {
      ms_iSequenceGateType = rRow.m_iGateType;
      ms_bSequenceGateOpen = pGates->IsGateOpen(rRow.m_iGateType, 0);
    }
    if (rRow.m_uiOpenGates)
      pGates->OpenGatesOfType(rRow.m_iGateType, TFALSE);
    else
      pGates->CloseGatesOfType(rRow.m_iGateType);
  }

  // 10. The sequence's state.
  ASSeqState* pState = new ASSeqState(rRow.m_szLibrary, rRow.m_szSequence, rRow.m_szCamera, TVector4(0.0f, 0.0f, 0.0f, 1.0f), 0, 1, 0, 0,
                                      rRow.m_iParameter, bOverride, rRow.m_uiLastByte, 1, 0);
  pState->SetSkippable(rRow.m_iSkippable != 0);
  AGameStateController* pStates = Get<AGameStateController>();
  if (pStates)
  {
    Trace("PushState ASSeqState");
    pStates->PushState(pState);
    if (pStates->GetNumStates() > 1) pStates->GetCurrentState()->SetOverlay(AGameState::OVERLAY_BLACK);
  }
  else
  {
    // With no controller to push it on, the state is deleted here; it is not used after this
    // point.
    pState->Delete();
  }
  SetCameraFOV(ACamera::sm_fCurrentFOV);
  SetRenderWorld(TTRUE);
  g_oLoadScreen.ResetIndicators(TTRUE);
  g_oLoadScreen.Reset();
  g_oLoadScreen.SetLoadingState(TFALSE, TTRUE);
  if (ARenderer* pRenderer = Get<ARenderer>()) pRenderer->ForceUpdate30FPS();
  return TTRUE;
}

// The front end

TBOOL AGameLoader::TransitionToFrontEnd()
{
  Trace("TransitionToFrontEnd");
  // 1.
  if (AMiniGameManager* pMiniGames = Get<AMiniGameManager>()) pMiniGames->ClearNextMiniGameFlag();
  EmptyStack();
  UpdateHUD();
  UpdateLoadScreen();
  StopMusic();
  ResetSound();
  UpdateLoadScreen();
  // Nothing of the game left behind is kept: the quick save's buffers are emptied, so a later main
  // game cannot restore from them.
  if (AHackedQuickSave* pQuickSave = Get<AHackedQuickSave>()) pQuickSave->ResetBuffers(TTRUE);
  DeleteAniEffectManager();
  UpdateLoadScreen();
  DestroyLevel();
  ResetInstances();
  UpdateLoadScreen();
  FlushDyingResources();
  DeactivateRegrowth();
  UpdateLoadScreen();
  ResetGameSystem();
  UpdateLoadScreen();
  UpdateHUD();
  UpdateLoadScreen();

  // 2. The pack left behind.
  if (ms_bMiniGameLoaded)
    ReleaseMiniGamePack();
  else if (ms_bGameStateLibraryLoaded)
    ReleaseGameStatePack();
  else if (ms_iScriptedSequence == -1)
    ReleaseMainGamePack();
  else
    ReleaseSequencePack();
  UpdateLoadScreen();

  // 3.
  Trace("LoadAssetPack lib_frontend");
  AAssetLoader::LoadAssetPackOfLibrary(kFrontEndLibrary, TTRUE);
  UpdateLoadScreen();
  SetupInstanceSet(1);
  if (AInstanceManager* pInstances = Get<AInstanceManager>())
  {
    const InstanceSetInfo& rSet = ms_aInstanceSets[1];
    pInstances->LoadModels(1, rSet.m_iNumIds, rSet.m_piIds, rSet.m_iFlag != 0, rSet.m_iFlag != 0, rSet.m_iValue);
  }
  UpdateLoadScreen();

  // 4. The front end's terrain, its sections forced from the last to "Barn".
  Terrain_Set(TERRAIN_FRONTEND, TFALSE, TTRUE, 0, 0, 0, 0);
  if (ATerrainInterface* pTerrain = ms_pTerrain; pTerrain && pTerrain->GetNumSections() > 0)
    for (TINT32 i = NUM_FRONTEND_FORCED_SECTIONS - 1; i >= 0; i--)
    {
      const TINT32 iSection = pTerrain->GetSectionIndex(ms_aFrontEndForcedSections[i]);
      // A name the terrain does not have gives a negative index and is passed over.
      if (iSection >= 0) pTerrain->ForceSection(iSection, TTRUE);
    }

  // 5, 6.
  Trace("CreateAssets lib_frontend");
  AAssetLoader::CreateAssetsFromLibrary(kFrontEndLibrary);
  LoadMusicSamples();
  UpdateLoadScreen();
  DetachCameraHelpers();
  AFrontEndMainMenuState2::SetupCamera();
  ChangePhaseOfDay(1);
  UpdateLoadScreen();

  // 7. The menu, and the state asked for above it.
  AGameStateController* pStates = Get<AGameStateController>();
  // The menu is pushed first so that it lies below the state asked for and is there when that
  // state goes. A name with no class behind it leaves just the menu.
  if (pStates)
  {
    Trace("PushState AFrontEndMainMenuState2");
    pStates->PushState(new AFrontEndMainMenuState2(TNULL, 0));
    if (!ms_strGameState.IsEmpty())
    {
      TClass* pClass = TClass::Find(ms_strGameState.GetCString(), &TGetClass(AGameState));
      if (AGameState* pState = pClass ? static_cast<AGameState*>(pClass->CreateObject()) : TNULL)
      {
        TRACEF("PushState %s", ms_strGameState.GetCString());
        pStates->PushState(pState);
      }
    }
  }

  // 8.
  SetRenderWorld(TTRUE);
  g_oLoadScreen.ResetIndicators(TTRUE);
  PopGameTime();
  if (AGameTimeFXManager* pEffects = Get<AGameTimeFXManager>()) pEffects->ClearOverrideFX();
  SetWeather(TTRUE);
  // DestroyLevel deleted the gate manager, so one is made before gate types 0 and 8 can be opened.
  CreateGateManager();
  OpenGates(0);
  OpenGates(8);
  return TTRUE;
}

// The first load of the front end

void AGameLoader::LoadFrontEnd()
{
  // Does the work of TransitionToFrontEnd for the start of the program, when there is no level,
  // pack or stack to tear down. It is not reached through UpdateTransitionTask and takes the load
  // screen down itself. The two share most of their steps, so a change to one often belongs in the
  // other.
  Trace("LoadFrontEnd");
  if (ASoundManager* pSound = Get<ASoundManager>())
  {
    // The banks stay loaded across the transitions, which drop and reload just the music samples;
    // UnloadForExit takes both out again.
    pSound->LoadSoundBank("ui", TFALSE, TTRUE);
    pSound->LoadSoundBank("music", TFALSE, TFALSE);
  }
  Debug_VerifyModelsInAssetPack(AAssetLoader::GetAssetKVZ(AAssetType_Startup));
  Trace("LoadAssetPack lib_frontend");
  AAssetLoader::LoadAssetPackOfLibrary(kFrontEndLibrary, TTRUE);
  SetupInstanceSet(1);
  if (AInstanceManager* pInstances = Get<AInstanceManager>())
  {
    const InstanceSetInfo& rSet = ms_aInstanceSets[1];
    pInstances->LoadModels(1, rSet.m_iNumIds, rSet.m_piIds, rSet.m_iFlag != 0, rSet.m_iFlag != 0, rSet.m_iValue);
  }

  // Set without waiting, so the wait is the Terrain_Load that follows.
  Terrain_Set(TERRAIN_FRONTEND, TTRUE, TTRUE, 0, 0, 0, 0);
  Terrain_Load();
  Trace("CreateAssets lib_frontend");
  AAssetLoader::CreateAssetsFromLibrary(kFrontEndLibrary);
  LoadMusicSamples();
  PopGameTime();

  if (AGameTimeFXManager* pEffects = Get<AGameTimeFXManager>()) pEffects->BlendToPeriod(0, 0.0f, TNULL);
  SetWeather(TTRUE);

  AFrontEndMainMenuState2* pMenu = new AFrontEndMainMenuState2(TNULL, 0);
  // Returns at once if the front end's terrain is still the current one, so it loads again only
  // when making the menu has changed the terrain.
  Terrain_Set(TERRAIN_FRONTEND, TFALSE, TTRUE, 0, 0, 0, 0);
  AFrontEndMainMenuState2::SetupCamera();
  Terrain_Load();
  SetRenderWorld(TTRUE);
  if (AGameStateController* pStates = Get<AGameStateController>())
  {
    Trace("PushState AFrontEndMainMenuState2");
    pStates->PushState(pMenu);
  }
  else
  {
    // Without a controller the menu has nowhere to go and is deleted.
    pMenu->Delete();
  }

  Debug_VerifyModelsInAssetPack(AAssetLoader::GetAssetKVZ(AAssetType_Library));
  CreateGateManager();
  OpenGates(0);
  OpenGates(8);
  g_oLoadScreen.Reset();
  g_oLoadScreen.SetLoadingState(TFALSE, TTRUE);
  if (AFadeManager* pFades = Get<AFadeManager>()) pFades->StartFade(0xFF000000, 0x00000000, 1.0f);
}

// The terrain

const char* AGameLoader::GetTerrainName(TUINT32 a_uiTerrain)
{
  // Comparing as unsigned covers negative ids too: -1 becomes 4294967295, is past the end of the
  // table and gives null.
  return a_uiTerrain < TUINT32(NUM_TERRAINS) ? ms_aTerrains[a_uiTerrain].m_szName : TNULL;
}

// "EnvMain" becomes Data\Terrain\EnvMain\EnvMain.kvz. snprintf returns the length the whole path
// needs without its terminator, so a length equal to the size is already too long. Callers pass a
// null path on when it does not fit, rather than a path cut short.
void AGameLoader::FormatTerrainPath(char* a_szOut, TUINT32 a_uiSize, const char* a_szName, TBOOL& a_rbFits)
{
  const int iLength = snprintf(a_szOut, a_uiSize, "Data\\Terrain\\%s\\%s.kvz", a_szName, a_szName);
  a_rbFits = iLength >= 0 && TUINT32(iLength) < a_uiSize;
}

// Replaces the current terrain with the one of the given id. With a_bNoWait the file is opened but
// the wait is left to the caller, who can force sections first and must then call Terrain_Load. An
// unknown id leaves the old terrain in place.
void AGameLoader::Terrain_Set(TINT32 a_iTerrain, TBOOL a_bNoWait, TBOOL a_bLoadFlag, TINT32 a_iParam1, TINT32 a_iParam2, TINT32 a_iMemSize,
                              TINT32 a_iStartVIS)
{
  // Asking for the current terrain does nothing. To load the same one again, ms_uiCurrentTerrain
  // has to be changed first, as DestroyLevel does.
  if (TUINT32(a_iTerrain) == ms_uiCurrentTerrain) return;
  const char* szName = GetTerrainName(TUINT32(a_iTerrain));
  if (!szName)
  {
    TUtil::Log(TUtil::LogType_Warning, "AGameLoader: there is no terrain %d\n", a_iTerrain);
    return;
  }
  TRACEF("Terrain_Set %d", a_iTerrain);
  // The flags stand at locators of the old terrain, so they go before it does.
  RemoveGolfFlags();
  SetRenderWorld(TFALSE);
  DeleteTerrain();
  FlushDyingResources();

  // The front end starts at section 0 whatever the caller passed, and a memory size below 1 means
  // the default size.
  if (TUINT32(a_iTerrain) == TERRAIN_FRONTEND) a_iStartVIS = 0;
  if (a_iMemSize < 1) a_iMemSize = DEFAULT_TERRAIN_MEMSIZE;
  ms_pTerrain = new ATerrainInterface(a_iParam1, a_iParam2, TUINT32(a_iMemSize), a_iStartVIS);

  char szPath[TERRAIN_PATH_SIZE];
  TBOOL bFits = TFALSE;
  FormatTerrainPath(szPath, sizeof(szPath), szName, bFits);
  ms_pTerrain->LoadFromFile(bFits ? szPath : TNULL, TTRUE, a_bLoadFlag);
  // The id is taken over without looking at how the load went; a terrain that failed is noticed in
  // Terrain_Load, by its missing VIS.
  ms_uiCurrentTerrain = TUINT32(a_iTerrain);
  if (AGameTimeFXManager* pEffects = Get<AGameTimeFXManager>()) pEffects->ResetEffects();

  if (!a_bNoWait) Terrain_Load();
  SetRenderWorld(TTRUE);
}

// Blocks until the current terrain is loaded. During a change of terrain the group to load comes
// from a callback of this class, since the player's position says nothing yet; afterwards the
// terrain goes back to the section the player is in.
void AGameLoader::Terrain_Load()
{
  Trace("Terrain_Load");
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (!pTerrain) return;
  pTerrain->SetIsLoaded(TFALSE);
  if (IsChangingTerrain()) pTerrain->SetGetCurrentVISGroupCallback(&GetTerrainVISForCallback);
  pTerrain->Update();
  // A terrain whose file did not load has nothing to wait for.
  if (!pTerrain->GetVIS())
  {
    TUtil::Log(TUtil::LogType_Error, "AGameLoader: the terrain '%s' failed to load\n", GetTerrainName(ms_uiCurrentTerrain) ? GetTerrainName(ms_uiCurrentTerrain) : "");
  }
  else
  {
    // The rest of the game stands still during this loop, so renderer, streamer and terrain have
    // to be updated here; without the streamer's update the data waited for might not arrive and
    // the loop would not end.
    while (!pTerrain->IsLoaded())
    {
      if (TRenderInterface* pRenderer = TRenderInterface::GetSingleton()) pRenderer->Update(0.01f);
      if (AAssetStreamer* pStreamer = AAssetStreamer::GetSingleton()) pStreamer->Update();
      pTerrain->Update();
      g_oLoadScreen.Update(1.0f, TTRUE);
    }
  }
  // Set after a failed load as well, so that nothing goes on waiting for that terrain.
  pTerrain->SetIsLoaded(TTRUE);
  if (IsChangingTerrain()) pTerrain->SetGetCurrentVISGroupCallback(&ATerrainInterface::GetSectionPlayerIsIn);
}

// Loads the main game's terrain at a given section, or at the one kept for the player. It returns
// TTRUE on both of its paths, so the result does not tell whether the file was loaded.
TBOOL AGameLoader::Terrain_SetMainGame(TBOOL a_bReloadCheck, TINT32 a_iStartSection, TBOOL a_bNoWait)
{
  Trace("Terrain_SetMainGame");
  // Keeps the terrain if it is already the main game's and the wanted section has its first LOD
  // loaded. The range is tested before GetSection is called. After DestroyLevel the id no longer
  // matches, so the transition to the main game does load.
  if (ms_uiCurrentTerrain == TERRAIN_MAINGAME && a_bReloadCheck && a_iStartSection >= 0 && ms_pTerrain &&
      a_iStartSection < ms_pTerrain->GetNumSections() && ms_pTerrain->GetSection(a_iStartSection)->IsLODLoaded(ATerrainLODType(0)))
    return TTRUE;

  RemoveGolfFlags();
  SetRenderWorld(TFALSE);
  DeleteTerrain();
  ms_uiCurrentTerrain = NO_TERRAIN;
  SetRenderWorld(TTRUE);
  FlushDyingResources();

  ASimPersistData* pPersist = Get<ASimPersistData>();
  TINT32 iVIS = pPersist ? pPersist->GetPlayerSectionIndex() : -1;
  // A start section of 0 or more wins, then the kept section, then 0: with 12 kept and -1 given
  // the result is 12, with 3 given it is 3, and with -1 for both it is 0.
  if (iVIS == -1) iVIS = 0;
  if (a_iStartSection >= 0) iVIS = a_iStartSection;
  ms_iTerrainVIS = iVIS;

  // 5242880 is 5 MiB and 7340032 is 7 MiB; the latter stands where Terrain_Set passes its memory
  // size.
  ms_pTerrain = new ATerrainInterface(4, 5242880, 7340032, iVIS);
  char szPath[TERRAIN_PATH_SIZE];
  TBOOL bFits = TFALSE;
  FormatTerrainPath(szPath, sizeof(szPath), ms_aTerrains[TERRAIN_MAINGAME].m_szName, bFits);
  ms_pTerrain->LoadFromFile(bFits ? szPath : TNULL, TTRUE, a_bReloadCheck);
  ms_uiCurrentTerrain = TERRAIN_MAINGAME;
  if (!a_bNoWait) Terrain_Load();

  // Needs the locators of the new terrain, so it comes after the load.
  CreateGolfFlags();
  if (AGameTimeFXManager* pEffects = Get<AGameTimeFXManager>()) pEffects->ResetEffects();
  return TTRUE;
}

// Can be called when there are no flags: without the type it returns before touching anything. The
// objects are destroyed before their type is unloaded, and the libraries that the type uses go
// last.
void AGameLoader::RemoveGolfFlags()
{
  AAnimatableObjectManager* pObjects = Get<AAnimatableObjectManager>();
  const TPString8 oType(kGolfFlagType);
  AAnimatableObjectType* pType = pObjects ? pObjects->FindAnimatableObjectType(oType) : TNULL;
  if (!pType) return;
  Trace("RemoveGolfFlags");
  pObjects->DestroyAnimatableObjectsOfType(pType);
  pObjects->UnloadAnimatableObjectType(oType);
  if (AKeyFrameLibraryManager* pKeyLibs = Get<AKeyFrameLibraryManager>()) pKeyLibs->UnrefLibrary(oType);
  if (AMaterialLibraryManager* pMatLibs = Get<AMaterialLibraryManager>()) pMatLibs->UnloadLibrary(oType, TTRUE);
}

// The key frame and material libraries are loaded before the type that uses them. RemoveGolfFlags
// undoes all of this, even when the terrain had no locator and no flag was made.
void AGameLoader::CreateGolfFlags()
{
  AAnimatableObjectManager* pObjects = Get<AAnimatableObjectManager>();
  if (!pObjects) return;
  // The flags come from the main game's pack: without one there are none.
  TKVZ* pAssets = AAssetLoader::GetAssetKVZ(AAssetType_Library);
  if (!pAssets || pAssets->GetNumSymbols() == 0) return;
  const TPString8 oType(kGolfFlagType);
  if (AKeyFrameLibraryManager* pKeyLibs = Get<AKeyFrameLibraryManager>()) pKeyLibs->LoadLibrary(oType, pAssets);
  if (AMaterialLibraryManager* pMatLibs = Get<AMaterialLibraryManager>()) pMatLibs->LoadLibrary(oType, pAssets, TFALSE);
  pObjects->LoadAnimatableObjectType(oType, TNULL, TFALSE);
  AAnimatableObjectType* pType = pObjects->FindAnimatableObjectType(oType);
  ATerrainLocatorList* pLocators = ms_pTerrain && ms_pTerrain->GetVIS() ? ms_pTerrain->GetLocatorList() : TNULL;
  if (!pType || !pLocators) return;
  const TPString8 oAnimation(kGolfFlagAnimation);
  for (TINT32 i = 0; i < pLocators->GetNumLocators(); i++)
  {
    const char* szName = pLocators->GetLocatorName(i);
    const ATerrainLocator* pLocator = pLocators->GetLocator(i);
    // Each locator named exactly "golf_flag" gets a flag; the other locators are passed over.
    if (!szName || !pLocator || strcmp(szName, kGolfFlagLocator) != 0) continue;
    AAnimatableObject* pFlag = pObjects->CreateAnimatableObject(pType, TNULL, 0);
    if (!pFlag) continue;
    TMatrix44 oMatrix;
    // The locator's world matrix is copied to the model once, so a flag stays where it was put.
    pLocators->GetWorldMatrix(*pLocator, oMatrix);
    if (AModelInstance* pInstance = pFlag->GetModelInstance().Get()) pInstance->SetTransform(oMatrix);
    pFlag->SetVisible(TTRUE, TTRUE);
    pFlag->QueueAnimation(oAnimation);
  }
}

// Levels

void AGameLoader::DestroyLevel()
{
  // Removes the flags first, then the terrain with drawing of the world switched off, then the
  // gate manager. It leaves the other managers and the packs alone; those are for the caller.
  Trace("DestroyLevel");
  if (Get<AAnimatableObjectManager>()) RemoveGolfFlags();
  SetRenderWorld(TFALSE);
  DeleteTerrain();
  // Marks that there is no terrain, so that the next Terrain_Set loads even if it asks for the one
  // just deleted.
  ms_uiCurrentTerrain = NO_TERRAIN;
  SetRenderWorld(TTRUE);
  if (AGateManager* pGates = Get<AGateManager>()) delete pGates;
}

// Goes further than DestroyLevel: the tree, instance, regrowth and treasure managers are deleted,
// not reset, and models and libraries are unloaded. Those who use what is unloaded go first:
// states, terrain and managers, then models, then the libraries.
void AGameLoader::DestroyAll()
{
  Trace("DestroyAll");
  g_oLoadScreen.RemoveElements();
  if (AGameStateController* pStates = Get<AGameStateController>()) pStates->ResetStack();
  SetRenderWorld(TFALSE);
  DeleteTerrain();
  ms_uiCurrentTerrain = NO_TERRAIN;
  SetRenderWorld(TTRUE);
  if (AGateManager* pGates = Get<AGateManager>()) delete pGates;
  if (ATreeManager* pTrees = Get<ATreeManager>()) delete pTrees;
  if (AInstanceManager* pInstances = Get<AInstanceManager>()) delete pInstances;
  if (ARegrowthManager* pRegrowth = Get<ARegrowthManager>()) delete pRegrowth;
  if (ATreasureManager* pTreasure = Get<ATreasureManager>()) delete pTreasure;
  ARenderer* pRenderer = Get<ARenderer>();
  if (ASkyDome* pSkyDome = pRenderer ? pRenderer->GetSkyDome() : TNULL) pSkyDome->UnloadStars();
  if (AModelRepos* pRepos = Get<AModelRepos>())
  {
    pRepos->UnloadAllModels();
    pRepos->MarkAllModelsUnused();
    pRepos->UnloadUnusedModels();
  }
  // Run between the models and the libraries and again at the end, so that resources released in
  // either step are flushed.
  FlushDyingResources();
  if (AKeyFrameLibraryManager* pKeyLibs = Get<AKeyFrameLibraryManager>()) pKeyLibs->UnloadAllLibraries();
  if (AMaterialLibraryManager* pMatLibs = Get<AMaterialLibraryManager>()) pMatLibs->UnloadAllLibraries(TFALSE);
  FlushDyingResources();
  FlushDyingResources();
}

// Takes apart whatever is loaded at the time of exit and loads nothing in its place. Nothing is
// saved here, and the persistent data is reset at the very start.
void AGameLoader::UnloadForExit()
{
  Trace("UnloadForExit");
  if (ASimPersistData* pPersist = Get<ASimPersistData>()) pPersist->ResetForNewGame();
  // The steps test for their manager themselves; testing here as well keeps steps that have
  // nothing to act on out of the trace.
  if (Get<AGameStateController>()) EmptyStack();
  if (Get<AHudManager>()) UpdateHUD();
  if (Get<AMusicManager>()) StopMusic();
  if (ASoundManager* pSound = Get<ASoundManager>()) pSound->Reset();
  g_oLoadScreen.StartLoading(100, TTRUE);
  if (Get<ACameraManager>()) StopBoneCameraHelper(TTRUE);
  DestroyLevel();
  if (Get<AInstanceManager>()) ResetInstances();
  if (Get<ARegrowthManager>()) DeactivateRegrowth();
  if (ABikeManager* pBikes = Get<ABikeManager>())
  {
    pBikes->UnloadCurrentBikeLibrary();
    pBikes->ResetBikeFlags();
  }
  if (Get<AGameSystemManager>()) ResetGameSystem();
  if (TRenderInterface::GetSingleton()) FlushDyingResources();
  g_oLoadScreen.Update(1.0f, TFALSE);
  if (ms_bMiniGameLoaded)
    ReleaseMiniGamePack();
  else if (ms_bGameStateLibraryLoaded)
    ReleaseGameStatePack();
  // Tested apart from the flags above and not as a further branch, because the main game's flag
  // can still be up while a mini-game's or a state's pack is loaded.
  if (ms_bMainGameLoaded)
    ReleaseMainGamePack();
  else
    DestroyPack(kFrontEndLibrary);
  if (ASoundManager* pSound = Get<ASoundManager>())
  {
    pSound->UnloadSoundBank("music", TFALSE);
    pSound->UnloadSoundBank("ui", TFALSE);
  }
}

// Makes set 0 current with one human player and gives that player a fresh unit at the origin.
// Callers place it afterwards, through the saved world or the start goal.
void AGameLoader::SpawnSimPlayer()
{
  Trace("SpawnSimPlayer");
  APlayerManager* pPlayers = Get<APlayerManager>();
  APlayerSet* pSet = pPlayers ? pPlayers->GetPlayerSet(0) : TNULL;
  if (pSet)
  {
    // Emptied before the player is added, so that coming back to the main game does not leave two
    // human players in the set.
    pSet->Reset();
    AInputHandler* pInput = Get<AInputHandler>();
    pSet->AddHumanPlayer(pInput ? pInput->GetMainController() : TNULL, -1);
    pPlayers->SetCurrentPlayerSet(0);
  }

  APlayerProfileManager* pProfiles = Get<APlayerProfileManager>();
  const TINT32 iGender = pProfiles ? pProfiles->GetMainGender() : 0;
  // Gender 1 takes variant 1 and other values variant 0; in the barn game these become 3 and 2.
  TINT32 iVariant = iGender == 1 ? 1 : 0;
  if (ms_bBarnExploreMiniGame) iVariant = iGender == 1 ? 3 : 2;

  AUnitManager* pUnits = Get<AUnitManager>();
  const AUnitSpawnParams oParams(TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(1.0f, 0.0f, 0.0f, 0.0f), 0, iVariant, -1, TTRUE);
  AUnit* pUnit = pUnits ? pUnits->SpawnUnitByName(TPString8(kPlayerUnitType), oParams) : TNULL;
  if (!pUnit)
  {
    TUtil::Log(TUtil::LogType_Warning, "AGameLoader: the player's unit could not be made\n");
    // The set keeps its player but without a unit, so code that asks it for one has to expect
    // null.
    return;
  }
  if (pSet) pSet->SetPlayerUnit(pUnit, 0);
  if (pUnit->IsA(&TGetClass(AAnimatedUnit)))
  {
    AAnimatedUnit* pAnimated = static_cast<AAnimatedUnit*>(pUnit);
    pAnimated->ApplyTextureSwap(pProfiles ? pProfiles->GetMainCostume() : 0, TTRUE);
    if (AModelInstance* pInstance = pAnimated->GetModelInstance()) pInstance->SetFlagBits(64);
  }
  // The unit is registered under the name "simplayer", tied to its id.
  if (AUnitNameManager* pNames = Get<AUnitNameManager>()) pNames->SetUnitName(TPString8(kPlayerUnitName), pUnit->GetId());
}

namespace {

// The direction follows the ground's slope between the position and a point
// the distance ahead, probing the height within the range.
void AlignDirectionToGround(const TVector4& a_rPosition, TVector4& a_rDirection, TFLOAT a_fDistance, TFLOAT a_fRange)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (!pTerrain) return;
  const TFLOAT fLength = TMath::Sqrt(a_rDirection.x * a_rDirection.x + a_rDirection.z * a_rDirection.z);
  // A direction that points straight up or down has no heading on the ground. It is left as it is,
  // which also avoids dividing by zero.
  if (fLength <= 0.0f) return;
  const TFLOAT fX = a_rDirection.x / fLength, fZ = a_rDirection.z / fLength;
  const TFLOAT fStart = pTerrain->GetGroundHeight(a_rPosition.x, a_rPosition.y - a_fRange, a_rPosition.z, 0xFFFFFFFF);
  const TFLOAT fAhead = pTerrain->GetGroundHeight(a_rPosition.x + fX * a_fDistance, a_rPosition.y - a_fRange, a_rPosition.z + fZ * a_fDistance, 0xFFFFFFFF);
  const TFLOAT fRise = fAhead - fStart;
  // With heading (0, 0, 1), a distance of 2 and ground heights of 10 and 11.5, the rise is 1.5 and
  // the norm 2.5, which gives (0, 0.6, 0.8). The result has length 1, and w is kept.
  const TFLOAT fNorm = TMath::Sqrt(a_fDistance * a_fDistance + fRise * fRise);
  a_rDirection.Set(fX * a_fDistance / fNorm, fRise / fNorm, fZ * a_fDistance / fNorm, a_rDirection.w);
}

}  // namespace

// Notes where the bike nearest to the player stands, for RestoreSimBike to use later. If there is
// no bike, or its entry flag is set, nothing is written and an earlier note stays valid.
void AGameLoader::StoreSimBike()
{
  APlayerManager* pPlayers = Get<APlayerManager>();
  AUnit* pPlayer = pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL;
  ABikeManager* pBikes = Get<ABikeManager>();
  if (!pPlayer || !pBikes || !pPlayer->GetSteer()) return;
  AUnit* pBike = pBikes->FindNearestBike(pPlayer->GetSteer()->GetPositionRef());
  ASteer* pSteer = pBike ? pBike->GetSteer() : TNULL;
  if (!pSteer || pBikes->GetBikeEntryFlag(pBike)) return;
  ms_vSimBikePosition = pSteer->GetPositionRef();
  pSteer->GetFacing(ms_vSimBikeDirection);
  // For a bike steer the direction is tilted to the slope of the ground over the next 2 units, so
  // the stored direction can have a height part.
  if (pSteer->IsA(&TGetClass(ABikeSteer))) AlignDirectionToGround(ms_vSimBikePosition, ms_vSimBikeDirection, 2.0f, 40.0f);
  ms_bSimBikeStored = TTRUE;
}

// The note does not say which bike it was: the bike nearest to the player at this moment is moved
// there. The note is used up even if no bike is found.
void AGameLoader::RestoreSimBike()
{
  if (!ms_bSimBikeStored) return;
  APlayerManager* pPlayers = Get<APlayerManager>();
  AUnit* pPlayer = pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL;
  ABikeManager* pBikes = Get<ABikeManager>();
  if (pPlayer && pBikes && pPlayer->GetSteer())
  {
    AUnit* pBike = pBikes->FindNearestBike(pPlayer->GetSteer()->GetPositionRef());
    if (ASteer* pSteer = pBike ? pBike->GetSteer() : TNULL)
    {
      pSteer->SetPosition(ms_vSimBikePosition);
      pSteer->SetDirection(ms_vSimBikeDirection);
      pBikes->SetBikeEntryFlag(pBike, TFALSE);
    }
  }
  ms_bSimBikeStored = TFALSE;
}

// Queries and pictures

void AGameLoader::SetPlayerStartGoal(const TPString8& a_rGoal)
{
  // Name and flag belong together. PlacePlayerAtStartGoal clears the flag and keeps the name, so
  // the name alone does not mean that a placing is wanted.
  ms_strPlayerStartGoal = a_rGoal;
  ms_bPlaceAtStartGoal = TTRUE;
}

TPString8 AGameLoader::GetPrevGameStateName()
{
  // Callers are to test the class first, as TransitionToGameState does; where the assertion does
  // not stop, null gives an empty name.
  TASSERT(ms_pPrevGameStateClass != TNULL);
  return ms_pPrevGameStateClass ? TPString8(ms_pPrevGameStateClass->GetName()) : TPString8();
}

void AGameLoader::UnlockSimLoadingPicture(TINT32 a_iPicture)
{
  // The mask by 31 keeps the shift within the word, as shifting by 32 or more is undefined. An
  // index past the end therefore wraps: 33 sets bit 1.
  ms_uiSimLoadingPictures |= 1u << (TUINT32(a_iPicture) & 31);
}

// The name must match the table's exactly, without the changes LocaliseName makes. TFALSE means
// that there is no such picture; one that was unlocked before gives TTRUE again.
TBOOL AGameLoader::UnlockSimLoadingPicture(const TPString8& a_rName)
{
  for (TINT32 i = 0; i < NUM_SIM_LOADING_PICTURES; i++)
    if (a_rName.GetCString() && strcmp(a_rName.GetCString(), ms_aSimLoadingPictures[i]) == 0)
    {
      UnlockSimLoadingPicture(i);
      return TTRUE;
    }
  return TFALSE;
}

TBOOL AGameLoader::IsSimLoadingPictureUnlocked(TINT32 a_iPicture)
{
  return (ms_uiSimLoadingPictures & (1u << (TUINT32(a_iPicture) & 31))) != 0;
}

void AGameLoader::GetSimLoadingPicture(TPString8& a_rOut, TINT32 a_iPicture)
{
  // An index out of range leaves a_rOut as the caller had it, so an empty string going in stays
  // empty.
  if (a_iPicture < 0 || a_iPicture >= NUM_SIM_LOADING_PICTURES) return;
  a_rOut = AGUISlideshow::LocaliseName(TPString8(ms_aSimLoadingPictures[a_iPicture]));
}

// Picks evenly among the unlocked pictures by counting them, drawing a place in that count and
// walking to it. With bits 0, 2 and 5 set the count is 3, and a draw of 1 gives picture 2. -1
// means that none is unlocked.
TINT32 AGameLoader::PickSimLoadingPicture()
{
  TINT32 iCount = 0;
  for (TINT32 i = 0; i < NUM_SIM_LOADING_PICTURES; i++) iCount += IsSimLoadingPictureUnlocked(i) ? 1 : 0;
  if (iCount == 0) return -1;
  ARandom* pRandom = Get<ARandom>();
  // Without a random generator the first unlocked picture is taken.
  const TINT32 iPick = pRandom ? pRandom->m_oRandom.GetInt(TUINT32(iCount)) : 0;
  // iSeen goes up only for unlocked pictures, because the test before it cuts the expression short
  // for the others.
  for (TINT32 i = 0, iSeen = 0; i < NUM_SIM_LOADING_PICTURES; i++)
    if (IsSimLoadingPictureUnlocked(i) && iSeen++ == iPick) return i;
  return -1;
}
