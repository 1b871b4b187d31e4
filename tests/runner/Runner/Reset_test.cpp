// The one reset list: after a loaded game and a world in play, Runtime_ResetAll leaves every table
// empty and every global at its first value; the end of a run (Runtime_ResetRun) releases the same
// things but keeps what a chained game's restart needs.
#include <AL/alc.h>
#include <gtest/gtest.h>

#include <array>

#include <functional>
#include <string>
#include <vector>

#include "Files/Buffer/Buffer_Async.h"
#include "Files/Buffer/Buffer_Table.h"
#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Numeric.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Function/Function_DataStructures.h"
#include "Files/Function/Function_Table.h"
#include "Files/GameData/GameData_Compiled.h"
#include "Files/Interpreter/VM_Debug.h"
#include "Files/Interpreter/VM_Exec.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/IAP/IAP.h"
#include "Files/Language/Language_Main.h"
#include "Files/Object/Object_Base.h"
#include "Files/Debug/DebugLink.h"
#include "Files/Networking/Networking.h"
#include "Files/Option/Option_Run.h"
#include "Files/Run/Run_Main.h"
#include "Files/Physics/Physics_World.h"
#include "Files/Room/Room_Run.h"
#include "Files/Run/Run_PendingRoom.h"
#include "Files/Run/Run_Timing.h"
#include "Files/Runner/Runner_Main.h"
#include "Files/Runner/Runner_Reset.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Sound.h"
#include "Files/Graphics/Graphics_Lights.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics3D/Graphics3D_Model.h"
#include "Files/Particles/Particles.h"
#include "Files/Shader/Shader.h"
#include "runner/Run/Run_TestClock.h"
#include "runner/World/WorldTestSupport.h"
#include "support/SoundFixtures.h"

namespace {

class ResetList : public WorldTest {
protected:
    // A loaded game with a room entered, and a little of everything else the areas hold.
    void Play() {
        VM_Trace = true;
        VM_StepState().kind = VM_STEP_OVER;
        game = SampleGame();
        game.options.flags |= 0x4;  // the audio engine, with one sound playing on an emitter
        gamedata::Sound sound;
        sound.name = "snd";
        sound.audio = 0;
        game.sounds = {sound};
        game.audio = {soundfixture::SineWav(8000, 800, 440.0, 8000.0)};
        gamedata::Shader shader;
        shader.name = "sh_probe";
        shader.glslVertex = "void main() {}";
        shader.glslFragment = "void main() {}";
        game.shaders = {shader};
        ASSERT_TRUE(Load(game)) << GameData_File.Error();
        ASSERT_TRUE(Sound_Prepare());
        ASSERT_GT(Audio_PlaySoundOn(Audio_CreateEmitter(), 0, 1, 1), kFirstVoiceId);
        BuildObjectEventLists();
        Room_StartFirst();
        ASSERT_NE(CurrentRoom, nullptr);
        Function_Add("probe", nullptr, 0, 0);
        map = DsMap_CreateFromPairs({{"k", 1, nullptr}});
        buffer = Buffer_Create(16, 1, 1);
        Network_CreateSocket(NETWORK_UDP, -1, &socket);
        Buffer_AsyncGroupBegin("open");  // a group left open, its load pinning the buffer
        Buffer_LoadAsync(buffer, "f.bin", 0, -1);
        texture = Texture_Create(4, 4);
        vertexBuffer = VertexBuffer_Create(256);
        GR_Light_DefineAmbient(0x123456);
        ParticleSystem_CreateParticles(ParticleSystem_Create(), 0, 0, ParticleType_Create(), 3);
        Effect_Create(true, EF_RING, 0, 0, 1, 0xFF);
        model = Model_Create();
        fixture = PhysicsFixture_Create()->id;
        Model_AddPrimitive(model, 10, std::array<float, 8>{0, 0, 0, 1, 1, 1, 1, 1}.data(), 8, 0);
        Model_Draw(model, 0, 0, 0, -1);
        IAP_PostStatus(0);  // the store answers "available"
        for (int32_t answer = IAP_NextPurchase(); answer >= 0; answer = IAP_NextPurchase())
            DsMap_DestroyByIndex(answer);
        RunConfig.debugMode = true;  // a debugger link listening, paused, with output kept
        RunConfig.debugPort = 0;
        ASSERT_TRUE(Debug_InitRemoteInterface());
        DebuggerPaused = true;
        Debug_AppendOutputText("kept");
        ComparisonEpsilon = 0.5;
        PendingRoom = 1;
        ScriptErrorPending = true;
    }

    // What must be empty after the loaded game is released, as (name, still held).
    std::vector<std::pair<const char*, bool>> Held() const {
        return {{"objects", Object_GetCount() != 0},
                {"rooms", Room_GetCount() != 0},
                {"room order", Room_OrderCount() != 0},
                {"scripts", Script_GetCount() != 0},
                {"timelines", TimeLine_GetCount() != 0},
                {"option constants", Option_ConstantCount != 0},
                {"languages", LanguageCount != 0},
                {"live room", CurrentRoom != nullptr},
                {"built-ins", Function_Count() != 0},
                {"data structure", DsMap_Get(map) != nullptr},
                {"buffer", Buffer_Get(buffer) != nullptr},
                {"socket", Network_InUse(socket)},
                {"buffer group", Buffer_AsyncGroupOpen()},
                {"texture", Texture_Exists(texture)},
                {"shaders", Shader_GetCount() != 0},
                {"user vertex buffer", VertexBuffer_Get(vertexBuffer) != nullptr},
                {"lights", g_Lights.ambient != 0xFFFFFFFFu},
                {"particle systems", ParticleSystem_Exists(0)},
                {"particle types", ParticleType_Exists(0)},
                {"effect systems", Effect_BelowSystem() != -1},
                {"3-D models", Model_Exists(model)},
                {"store status", IAP_StoreStatus() != -2},
                {"store answer map", IAP_DataMap() != -1},
                {"comparison epsilon", ComparisonEpsilon != COMPARISON_EPSILON_DEFAULT},
                {"pending room", PendingRoom != ROOM_NONE},
                {"sounds", Audio_AssetCount() != 0},
                {"voices", !Audio_Voices().empty()},
                {"emitters", Audio_EmitterSlots() != 0},
                {"sound device", alcGetCurrentContext() != nullptr},
                {"physics fixtures", PhysicsFixture_Find(fixture) != nullptr},
                {"interpreter trace and step", VM_Trace || VM_StepState().kind != VM_STEP_NONE},
                {"debugger server", Debug_ServerPort() >= 0},
                {"debugger pause", DebuggerPaused}};
    }
    static void ExpectNoneHeld(const std::vector<std::pair<const char*, bool>>& held) {
        for (const auto& [name, stillHeld] : held)
            EXPECT_FALSE(stillHeld) << name;
    }

    int32_t map = -1, buffer = -1, texture = -1, socket = -1, vertexBuffer = -1, model = -1, fixture = -1;
};

TEST_F(ResetList, ResetAllReleasesEveryAreaAndTakesBackWhatWasHandedOver) {
    Play();
    Runtime_ResetAll();
    ExpectNoneHeld(Held());
    EXPECT_FALSE(ScriptErrorPending);
    // The start state: the standard consoles, no compiled game, nothing left in the object table.
    EXPECT_NE(TraceConsole, &trace);
    EXPECT_NE(MessageConsole, &message);
    EXPECT_FALSE(HeadlessMode);
    EXPECT_EQ(GameData_GetCompiledGame(), nullptr);
    EXPECT_FALSE(CompiledCode);
    EXPECT_EQ(ObjectTable_Count(), 0);
    // A second reset finds nothing to do, and the game loads again from the start.
    Runtime_ResetAll();
    GameData_SetCompiledGame(&info);
    TraceConsole = &trace;
    MessageConsole = &message;
    ASSERT_TRUE(Load(game)) << GameData_File.Error();
    EXPECT_EQ(Object_GetCount(), 2);
    EXPECT_EQ(Room_OrderCount(), 2);
}

TEST_F(ResetList, TheEndOfARunKeepsWhatAChainedGameNeeds) {
    testclock::Install(5000000);
    CommandLineArguments = {"isofront", "-game", "next.win"};
    RunConfig.hasExitGame = true;
    ChainedGameRunning = true;
    Play();
    Runtime_ResetRun();
    ExpectNoneHeld(Held());
    EXPECT_EQ(GameData_GetCompiledGame(), &info);
    EXPECT_TRUE(CompiledCode);
    EXPECT_EQ(CommandLineArguments, (std::vector<std::string>{"isofront", "-game", "next.win"}));
    EXPECT_TRUE(RunConfig.hasExitGame);
    EXPECT_TRUE(ChainedGameRunning);
    EXPECT_EQ(TraceConsole, &trace);
    testclock::Step() = 0;
    const int64_t now = Timing_Now();
    testclock::Now() += 40;
    EXPECT_EQ(Timing_Now(), now + 40) << "the test clock is still the clock";
}

}  // namespace
